#include "patch/ips_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "rom/errors.h"

namespace korvix {
namespace {

// Marks a run record in the planner's back-pointer table; offsets stay below 2^24.
constexpr uint32_t kRunFlag = 0x80000000u;
constexpr uint32_t kNoCost = 0xFFFFFFFFu;

std::string Hex(size_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%zX", value);
  return text;
}

// Which bytes of `modified` a patch must write: those that differ from `original` and
// every byte past the end of `original`.
class TDifference {
 public:
  TDifference(std::span<const uint8_t> original, std::span<const uint8_t> modified)
      : original_(original),
        modified_(modified),
        common_(std::min(original.size(), modified.size())) {}

  bool MustWrite(size_t x) const { return x >= common_ || original_[x] != modified_[x]; }

  // The first position at or after `x` that must be written, at most `end`.
  size_t NextToWrite(size_t x, size_t end) const {
    while (x + 8 <= common_) {
      uint64_t a, b;
      std::memcpy(&a, original_.data() + x, 8);
      std::memcpy(&b, modified_.data() + x, 8);
      if (a != b) break;
      x += 8;
    }
    while (x < common_ && original_[x] == modified_[x]) ++x;
    return std::min(x, end);
  }

  // One past the last position that must be written; 0 when there is none.
  size_t End() const {
    if (modified_.size() > original_.size()) return modified_.size();
    size_t x = common_;
    while (x >= 8) {
      uint64_t a, b;
      std::memcpy(&a, original_.data() + x - 8, 8);
      std::memcpy(&b, modified_.data() + x - 8, 8);
      if (a != b) break;
      x -= 8;
    }
    while (x > 0 && original_[x - 1] == modified_[x - 1]) --x;
    return x;
  }

 private:
  std::span<const uint8_t> original_;
  std::span<const uint8_t> modified_;
  size_t common_;
};

// A double-ended queue of candidate record starts in a fixed ring; it never holds more
// than a record's length of them plus a few.
class TStartQueue {
 public:
  explicit TStartQueue(uint32_t maxRecordSize) {
    size_t capacity = 1;
    while (capacity < size_t{maxRecordSize} + 8) capacity <<= 1;
    ring_.resize(capacity);
    mask_ = capacity - 1;
  }
  bool Empty() const { return head_ == tail_; }
  uint32_t Front() const { return ring_[head_ & mask_]; }
  uint32_t Back() const { return ring_[(tail_ - 1) & mask_]; }
  void PushBack(uint32_t a) { ring_[tail_++ & mask_] = a; }
  void PopBack() { --tail_; }
  void PopFront() { ++head_; }

 private:
  std::vector<uint32_t> ring_;
  size_t mask_ = 0;
  size_t head_ = 0;
  size_t tail_ = 0;
};

void CheckLimits(const TIPSLimits& limits) {
  if (limits.MaxRecordSize < 2 || limits.MaxRecordSize > 0xFFFF || limits.ForbiddenOffset < 1 ||
      limits.OffsetLimit > 0x1000000) {
    throw std::invalid_argument("IPS record limits out of range");
  }
}

// The record planner. cost[i] is the cheapest cover of every byte in [0, i) that must be
// written, using records that lie inside [0, i). It never decreases with i, and it stays
// the same across bytes that need no writing, so:
//  - a literal record [a, i) costs cost[a] - a + 5 + i: the cheapest start in the window
//    of the last MaxRecordSize positions comes from a monotonic queue;
//  - a run record [a, i) costs cost[a] + 8, cheapest at the earliest start the run and
//    the size field allow.
// Stretches of equal bytes are skipped in one step, so the work is one comparison pass
// plus a constant per byte that differs.
class TRecordPlanner {
 public:
  TRecordPlanner(std::span<const uint8_t> original, std::span<const uint8_t> modified,
                 const TIPSLimits& limits)
      : diff_(original, modified),
        modified_(modified),
        limits_(limits),
        starts_(limits.MaxRecordSize) {}

  std::vector<TIPSRecord> Plan() {
    end_ = diff_.End();
    if (end_ == 0) return {};
    if (end_ > limits_.OffsetLimit) {
      throw ERangeError("The modified file differs from the original at offset " + Hex(end_ - 1) +
                        ", beyond " + Hex(limits_.OffsetLimit - 1) +
                        ", the last offset an IPS patch can reach.");
    }
    size_t window = 1;
    while (window < size_t{limits_.MaxRecordSize} + 4) window <<= 1;
    cost_.assign(window, 0);
    costMask_ = window - 1;
    from_.reset(new uint32_t[end_]);
    size_t x = 0;
    while (x < end_) {
      if (diff_.MustWrite(x)) {
        Step(static_cast<uint32_t>(x));
        ++x;
      } else {
        x = SkipEqual(x);
      }
    }
    return Trace();
  }

 private:
  uint32_t& Cost(size_t i) { return cost_[i & costMask_]; }
  int64_t Key(uint32_t a) { return int64_t{Cost(a)} - a; }

  void Offer(uint32_t a) {
    if (a == limits_.ForbiddenOffset) return;
    while (!starts_.Empty() && Key(starts_.Back()) >= Key(a)) starts_.PopBack();
    starts_.PushBack(a);
  }

  // Bytes [x, q) need no writing, so cost stays flat across them. Of the starts in there
  // only the last can matter (it is cheapest and leaves the window last), and the record
  // at q starts at q itself unless q is the forbidden offset. Later steps look up cost
  // only at q, at q - 1 and where a run that reaches q begins, so only that tail is set.
  size_t SkipEqual(size_t x) {
    const size_t q = diff_.NextToWrite(x, end_);
    gaps_.emplace_back(static_cast<uint32_t>(x), static_cast<uint32_t>(q));
    size_t tail = q - 1;
    if (modified_[q] == modified_[q - 1]) tail = std::min(tail, TrackRunThrough(x, q));
    const uint32_t flat = Cost(x);
    for (size_t k = std::max(x + 1, tail); k <= q; ++k) Cost(k) = flat;
    if (q == limits_.ForbiddenOffset) Offer(static_cast<uint32_t>(q - 1));
    return q;
  }

  // Finds where the run of equal modified bytes that ends at q - 1 starts, and returns
  // the first byte of it inside [x, q). A run longer than one record is cut short: only
  // its last MaxRecordSize bytes can start a record.
  size_t TrackRunThrough(size_t x, size_t q) {
    const size_t reach = size_t{limits_.MaxRecordSize} + 1;
    const size_t floor = q - 1 > x + reach ? q - 1 - reach : x;
    size_t r = q - 1;
    while (r > floor && modified_[r - 1] == modified_[r]) --r;
    const bool continuesBefore = r == x && x > 0 && modified_[x - 1] == modified_[x];
    if (!continuesBefore) runStart_ = static_cast<uint32_t>(r);
    return r;
  }

  // Byte x must be written: find the cheapest cover of [0, x + 1) ending with a record.
  void Step(uint32_t x) {
    const uint32_t i = x + 1;
    const uint32_t maxSize = limits_.MaxRecordSize;
    Offer(x);
    if (x == 0 || modified_[x] != modified_[x - 1]) runStart_ = x;
    while (!starts_.Empty() && starts_.Front() + maxSize < i) starts_.PopFront();

    uint32_t best = kNoCost;
    uint32_t choice = 0;
    if (!starts_.Empty()) {
      const uint32_t a = starts_.Front();
      best = Cost(a) + 5 + (i - a);
      choice = a;
    }
    uint32_t lo = std::max(runStart_, i > maxSize ? i - maxSize : 0u);
    if (lo == limits_.ForbiddenOffset) ++lo;
    if (lo <= x && Cost(lo) + 8 < best) {
      best = Cost(lo) + 8;
      choice = lo | kRunFlag;
    }
    Cost(i) = best;
    from_[steps_++] = choice;
  }

  std::vector<TIPSRecord> Trace() const {
    std::vector<TIPSRecord> records;
    size_t i = end_;
    size_t g = gaps_.size();
    size_t skipped = 0;  // bytes in gaps_[0, g)
    for (const auto& gap : gaps_) skipped += gap.second - gap.first;
    while (i > 0) {
      while (g > 0 && gaps_[g - 1].first >= i) {
        --g;
        skipped -= gaps_[g].second - gaps_[g].first;
      }
      if (g > 0 && i <= gaps_[g - 1].second) {
        i = gaps_[g - 1].first;
        --g;
        skipped -= gaps_[g].second - gaps_[g].first;
        continue;
      }
      // Byte i - 1 was a step, and every gap before it has been skipped.
      const uint32_t choice = from_[i - 1 - skipped];
      const uint32_t a = choice & ~kRunFlag;
      records.push_back({a, static_cast<uint32_t>(i - a), (choice & kRunFlag) != 0});
      i = a;
    }
    std::reverse(records.begin(), records.end());
    return records;
  }

  TDifference diff_;
  std::span<const uint8_t> modified_;
  TIPSLimits limits_;
  TStartQueue starts_;
  size_t end_ = 0;
  // cost[i] for the last window of positions: no step looks further back than one
  // record, and within a stretch only its tail is set (see SkipEqual).
  std::vector<uint32_t> cost_;
  size_t costMask_ = 0;
  // steps_ entries: each step's record start, with kRunFlag for a run record. The
  // buffer is sized for every byte but only touched as far as there are steps.
  std::unique_ptr<uint32_t[]> from_;
  size_t steps_ = 0;
  std::vector<std::pair<uint32_t, uint32_t>> gaps_;  // [first, second) need no writing
  uint32_t runStart_ = 0;
};

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void PutText(std::vector<uint8_t>& out, const char* text) {
  while (*text != '\0') out.push_back(uint8_t(*text++));
}

}  // namespace

std::vector<TIPSRecord> PlanIPSRecords(std::span<const uint8_t> original,
                                       std::span<const uint8_t> modified,
                                       const TIPSLimits& limits) {
  CheckLimits(limits);
  return TRecordPlanner(original, modified, limits).Plan();
}

std::vector<uint8_t> CreateIPS(std::span<const uint8_t> original,
                               std::span<const uint8_t> modified) {
  const TIPSLimits limits;
  const bool truncate = modified.size() < original.size();
  if (truncate && modified.size() >= limits.OffsetLimit) {
    throw ERangeError("The modified file is shorter than the original but " + Hex(modified.size()) +
                      " bytes long; an IPS patch can cut a file only to " +
                      Hex(limits.OffsetLimit - 1) + " bytes or fewer.");
  }
  const std::vector<TIPSRecord> records = PlanIPSRecords(original, modified, limits);
  size_t size = 5 + 3 + (truncate ? 3 : 0);
  for (const TIPSRecord& record : records) size += IPSRecordCost(record);

  std::vector<uint8_t> patch;
  patch.reserve(size);
  PutText(patch, "PATCH");
  for (const TIPSRecord& record : records) {
    Put(patch, record.Offset, 3);
    if (record.IsRun) {
      Put(patch, 0, 2);
      Put(patch, record.Size, 2);
      patch.push_back(modified[record.Offset]);
    } else {
      Put(patch, record.Size, 2);
      patch.insert(patch.end(), modified.begin() + record.Offset,
                   modified.begin() + record.Offset + record.Size);
    }
  }
  PutText(patch, "EOF");
  if (truncate) Put(patch, static_cast<uint32_t>(modified.size()), 3);
  return patch;
}

}  // namespace korvix
