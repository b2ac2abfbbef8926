#include "patch/ips_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace korvix {
namespace {

struct TRecordView {
  uint32_t Offset = 0;
  uint32_t Size = 0;
  bool IsRun = false;
  uint8_t Value = 0;  // run records
  size_t DataAt = 0;  // literal records: where their bytes lie in the patch
};

struct TPatchView {
  std::vector<TRecordView> Records;
  bool Truncate = false;
  uint32_t TruncatedSize = 0;
  size_t GrownSize = 0;  // the size the records need, before truncation
};

std::string At(size_t position) {
  return std::to_string(position);
}

[[noreturn]] void Malformed(const std::string& what) {
  throw EIPSFormatError("This is not a valid IPS patch: " + what);
}

class TPatchParser {
 public:
  explicit TPatchParser(std::span<const uint8_t> patch) : patch_(patch) {}

  TPatchView Parse(size_t inputSize) {
    TPatchView view;
    view.GrownSize = inputSize;
    if (patch_.size() < 5 || std::memcmp(patch_.data(), "PATCH", 5) != 0) {
      Malformed("it does not start with \"PATCH\".");
    }
    pos_ = 5;
    for (;;) {
      const size_t recordAt = pos_;
      if (Left() < 3) Malformed("it ends at byte " + At(recordAt) + " without \"EOF\".");
      if (std::memcmp(patch_.data() + pos_, "EOF", 3) == 0) break;
      TRecordView record;
      record.Offset = Take(3, recordAt);
      record.Size = Take(2, recordAt);
      if (record.Size == 0) {
        record.IsRun = true;
        record.Size = Take(2, recordAt);
        record.Value = static_cast<uint8_t>(Take(1, recordAt));
        if (record.Size == 0) Malformed("the run record at byte " + At(recordAt) + " is empty.");
      } else {
        if (Left() < record.Size)
          Malformed("the record at byte " + At(recordAt) + " is cut short.");
        record.DataAt = pos_;
        pos_ += record.Size;
      }
      view.GrownSize = std::max(view.GrownSize, size_t{record.Offset} + record.Size);
      view.Records.push_back(record);
    }
    pos_ += 3;
    if (Left() == 3) {
      view.Truncate = true;
      view.TruncatedSize = Take(3, pos_);
      if (view.TruncatedSize > view.GrownSize) {
        Malformed("its truncation length " + At(view.TruncatedSize) +
                  " lies past the end of the file.");
      }
    } else if (Left() != 0) {
      Malformed("it has " + std::to_string(Left()) +
                (Left() == 1 ? " unexpected byte" : " unexpected bytes") + " after \"EOF\".");
    }
    return view;
  }

 private:
  size_t Left() const { return patch_.size() - pos_; }

  // Reads the high byte first: 01 02 03 gives 0x010203. recordAt serves only the message.
  uint32_t Take(int bytes, size_t recordAt) {
    if (Left() < size_t(bytes)) Malformed("the record at byte " + At(recordAt) + " is cut short.");
    uint32_t value = 0;
    for (int k = 0; k < bytes; ++k) value = (value << 8) | patch_[pos_++];
    return value;
  }

  std::span<const uint8_t> patch_;
  size_t pos_ = 0;
};

}  // namespace

std::vector<uint8_t> ApplyIPS(std::span<const uint8_t> patch, std::span<const uint8_t> input) {
  // Every offset and size is checked first; writing then needs no checks.
  const TPatchView view = TPatchParser(patch).Parse(input.size());
  std::vector<uint8_t> output(input.begin(), input.end());
  // Grown to its full size before any record is written, so that each record's target range lies
  // inside the buffer.
  output.resize(view.GrownSize, 0);
  // Written in patch order, so where records overlap the later one wins.
  for (const TRecordView& record : view.Records) {
    uint8_t* target = output.data() + record.Offset;
    if (record.IsRun) {
      std::fill(target, target + record.Size, record.Value);
    } else {
      std::copy(patch.begin() + record.DataAt, patch.begin() + record.DataAt + record.Size, target);
    }
  }
  // Comes last, since a record may reach past the final size.
  if (view.Truncate) output.resize(view.TruncatedSize);
  return output;
}

}  // namespace korvix
