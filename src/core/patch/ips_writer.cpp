#include "patch/ips_writer.h"

#include <algorithm>
#include <bit>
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
// Marks a byte that needs no writing inside a short gap: the trace steps over it.
constexpr uint32_t kEqualByte = 0x40000000u;
// Gaps of equal bytes up to this length are walked byte by byte; longer ones are
// skipped in one step and remembered as gaps.
constexpr size_t kShortGap = 8;

std::string Dec(size_t value) {
  return std::to_string(value);
}

uint64_t Word(const uint8_t* at) {
  uint64_t word;
  std::memcpy(&word, at, 8);
  return word;
}

bool HasZeroByte(uint64_t v) {
  return ((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) != 0;
}

// Where in memory order the first and the last differing byte of two unequal words lie.
size_t FirstDifferingByte(uint64_t a, uint64_t b) {
  const uint64_t d = a ^ b;
  return (std::endian::native == std::endian::little ? std::countr_zero(d) : std::countl_zero(d)) /
         8;
}
size_t LastDifferingByte(uint64_t a, uint64_t b) {
  const uint64_t d = a ^ b;
  return 7 -
         (std::endian::native == std::endian::little ? std::countl_zero(d) : std::countr_zero(d)) /
             8;
}

// Which bytes of `modified` a patch must write: those that differ from `original` and
// every byte past the end of `original`.
class TDifference {
 public:
  // Equal stretches are compared a block at a time by memcmp, which the library
  // vectorises; the block that differs is searched 32 bytes and then a word at a time.
  static constexpr size_t kBlock = 4096;

  TDifference(std::span<const uint8_t> original, std::span<const uint8_t> modified)
      : o_(original.data()),
        m_(modified.data()),
        originalSize_(original.size()),
        modifiedSize_(modified.size()),
        common_(std::min(original.size(), modified.size())) {}

  bool MustWrite(size_t x) const { return x >= common_ || o_[x] != m_[x]; }

  // The first position at or after `x` that must be written, at most `end`.
  size_t NextToWrite(size_t x, size_t end) const {
    while (x + kBlock <= common_ && std::memcmp(o_ + x, m_ + x, kBlock) == 0) x += kBlock;
    while (x + 32 <= common_ && !Differ32(x)) x += 32;
    for (; x + 8 <= common_; x += 8) {
      const uint64_t a = Word(o_ + x), b = Word(m_ + x);
      if (a != b) return std::min(x + FirstDifferingByte(a, b), end);
    }
    while (x < common_ && o_[x] == m_[x]) ++x;
    return std::min(x, end);
  }

  // The first position at or after `x` (at least 1), at most `limit`, that needs no
  // writing or repeats the modified byte before it.
  size_t LiteralEnd(size_t x, size_t limit) const {
    const size_t words = std::min(limit, common_);
    while (x + 8 <= words) {
      const uint64_t m = Word(m_ + x);
      if (HasZeroByte(Word(o_ + x) ^ m) || HasZeroByte(Word(m_ + x - 1) ^ m)) break;
      x += 8;
    }
    while (x < limit && MustWrite(x) && m_[x] != m_[x - 1]) ++x;
    return x;
  }

  // One past the last position that must be written; 0 when there is none.
  size_t End() const {
    if (modifiedSize_ > originalSize_) return modifiedSize_;
    size_t x = common_;
    while (x >= kBlock && std::memcmp(o_ + x - kBlock, m_ + x - kBlock, kBlock) == 0) x -= kBlock;
    while (x >= 32 && !Differ32(x - 32)) x -= 32;
    for (; x >= 8; x -= 8) {
      const uint64_t a = Word(o_ + x - 8), b = Word(m_ + x - 8);
      if (a != b) return x - 8 + LastDifferingByte(a, b) + 1;
    }
    while (x > 0 && o_[x - 1] == m_[x - 1]) --x;
    return x;
  }

 private:
  bool Differ32(size_t x) const {
    return ((Word(o_ + x) ^ Word(m_ + x)) | (Word(o_ + x + 8) ^ Word(m_ + x + 8)) |
            (Word(o_ + x + 16) ^ Word(m_ + x + 16)) | (Word(o_ + x + 24) ^ Word(m_ + x + 24))) != 0;
  }

  const uint8_t* o_;
  const uint8_t* m_;
  size_t originalSize_;
  size_t modifiedSize_;
  size_t common_;
};

// A double-ended queue of candidate record starts in a fixed ring; it never holds more
// than a record's length of them plus a few.
class TStartQueue {
 public:
  explicit TStartQueue(uint32_t maxRecordSize) {
    size_t capacity = 1;
    while (capacity < size_t{maxRecordSize} + 8) capacity <<= 1;
    ring_.reset(new uint32_t[capacity]);  // only read where written
    mask_ = capacity - 1;
  }
  bool Empty() const { return head_ == tail_; }
  uint32_t Front() const { return ring_[head_ & mask_]; }
  uint32_t Back() const { return ring_[(tail_ - 1) & mask_]; }
  void PushBack(uint32_t a) { ring_[tail_++ & mask_] = a; }
  void PopBack() { --tail_; }
  void PopFront() { ++head_; }

 private:
  std::unique_ptr<uint32_t[]> ring_;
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
// Long stretches of equal bytes are skipped in one step, and long stretches of literal
// or run bytes are filled a phase at a time (LiteralStretch, RunStretch), so the work is
// little more than one comparison pass; Step handles every other byte on its own.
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
      throw ERangeError("The modified file differs from the original at offset " + Dec(end_ - 1) +
                        ", beyond " + Dec(limits_.OffsetLimit - 1) +
                        ", the last offset an IPS patch can reach.");
    }
    size_t window = 1;
    while (window < size_t{limits_.MaxRecordSize} + 4) window <<= 1;
    cost_.reset(new uint32_t[window]);  // only read where written
    cost_[0] = 0;
    costMask_ = window - 1;
    from_.reset(new uint32_t[end_]);
    size_t x = 0;
    while (x < end_) {
      if (!diff_.MustWrite(x)) {
        x = PassEqual(x);
      } else if (x > 0 && x != limits_.ForbiddenOffset && modified_[x] == modified_[x - 1]) {
        x = RunStretch(x);
      } else {
        Step(static_cast<uint32_t>(x));
        x = LiteralStretch(x + 1);
      }
    }
    return Trace();
  }

 private:
  uint32_t& Cost(size_t i) { return cost_[i & costMask_]; }

  // cost[i] = base + slope * i for i in [first, last), a piece of the ring at a time so
  // that each piece is a plain loop.
  void FillCost(size_t first, size_t last, int64_t base, int64_t slope) {
    while (first < last) {
      const size_t at = first & costMask_;
      const size_t count = std::min(last - first, costMask_ + 1 - at);
      uint32_t* piece = cost_.get() + at;
      const int64_t start = base + slope * int64_t(first);
      for (size_t k = 0; k < count; ++k) {
        piece[k] = static_cast<uint32_t>(start + slope * int64_t(k));
      }
      first += count;
    }
  }

  void FillFrom(size_t count, uint32_t choice) {
    std::fill(from_.get() + steps_, from_.get() + steps_ + count, choice);
    steps_ += count;
  }

  int64_t Key(uint32_t a) { return int64_t{Cost(a)} - a; }

  void Offer(uint32_t a) {
    if (a == limits_.ForbiddenOffset) return;
    while (!starts_.Empty() && Key(starts_.Back()) >= Key(a)) starts_.PopBack();
    starts_.PushBack(a);
  }

  // Bytes from x on need no writing up to the next one that does.
  size_t PassEqual(size_t x) {
    // Most gaps between changed bytes are short: look a few bytes ahead first.
    size_t q = x + 1;
    while (q < end_ && q - x <= kShortGap && !diff_.MustWrite(q)) ++q;
    if (q - x > kShortGap) q = diff_.NextToWrite(q, end_);
    if (q - x > kShortGap) return SkipEqual(x, q);
    for (size_t y = x; y < q; ++y) {
      Cost(y + 1) = Cost(y);
      if (y == 0 || modified_[y] != modified_[y - 1]) runStart_ = static_cast<uint32_t>(y);
      from_[steps_++] = kEqualByte;
    }
    if (q == limits_.ForbiddenOffset) Offer(static_cast<uint32_t>(q - 1));
    return q;
  }

  // Bytes [x, q) need no writing, so cost stays flat across them. Of the starts in there
  // only the last can matter (it is cheapest and leaves the window last), and the record
  // at q starts at q itself unless q is the forbidden offset. Later steps look up cost
  // only at q, at q - 1 and where a run that reaches q begins, so only that tail is set.
  size_t SkipEqual(size_t x, size_t q) {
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

  // Bytes from x on that must be written and each differ from the byte before: a run
  // record never pays there, and a literal record from the cheapest start in the window
  // does. While that start stays in the window, cost[i] = key + 5 + i and every new
  // start offers the same key, so a whole phase is filled at once and only its last
  // start is offered. Stops before the forbidden offset, which Step handles.
  size_t LiteralStretch(size_t x) {
    size_t limit = end_;
    if (limits_.ForbiddenOffset >= x && limits_.ForbiddenOffset < limit) {
      limit = limits_.ForbiddenOffset;
    }
    const size_t stop = diff_.LiteralEnd(x, limit);
    const size_t maxSize = limits_.MaxRecordSize;
    const size_t first = x;
    while (x < stop) {
      Offer(static_cast<uint32_t>(x));
      while (starts_.Front() + maxSize < x + 1) starts_.PopFront();
      const uint32_t front = starts_.Front();
      const int64_t key = Key(front) + 5;
      const size_t phaseEnd = std::min(stop, size_t{front} + maxSize);
      FillCost(x + 1, phaseEnd + 1, key, 1);
      FillFrom(phaseEnd - x, front);
      if (phaseEnd - 1 > x) Offer(static_cast<uint32_t>(phaseEnd - 1));
      x = phaseEnd;
    }
    if (stop > first) runStart_ = static_cast<uint32_t>(stop - 1);
    return x;
  }

  // Bytes from x on that must be written and repeat the byte before them, from a run
  // that starts at runStart_. While the run record from there is cheaper than any
  // literal record and the size field still reaches, cost stays flat at its cost and
  // every new start offers a smaller key, so a whole phase is filled at once and only
  // its last start is offered. Where a literal record wins (a run joining a literal
  // one) or the run is longer than one record, the byte goes through Step.
  size_t RunStretch(size_t x) {
    size_t stop = x;
    while (stop < end_ && stop != limits_.ForbiddenOffset && diff_.MustWrite(stop) &&
           modified_[stop] == modified_[stop - 1]) {
      ++stop;
    }
    const size_t maxSize = limits_.MaxRecordSize;
    while (x < stop) {
      const uint32_t lo = runStart_ + (runStart_ == limits_.ForbiddenOffset ? 1 : 0);
      const size_t reach = size_t{runStart_} + maxSize;  // i may go up to here
      if (x + 1 > reach || lo > x) {
        Step(static_cast<uint32_t>(x));
        ++x;
        continue;
      }
      Offer(static_cast<uint32_t>(x));
      while (starts_.Front() + maxSize < x + 1) starts_.PopFront();
      const uint32_t front = starts_.Front();
      const int64_t literal = Key(front) + 5 + int64_t(x) + 1;
      const uint32_t run = Cost(lo) + 8;
      if (literal <= run) {
        Cost(x + 1) = static_cast<uint32_t>(literal);
        from_[steps_++] = front;
        ++x;
        continue;
      }
      const size_t phaseEnd = std::min(stop, reach);
      FillCost(x + 1, phaseEnd + 1, run, 0);
      FillFrom(phaseEnd - x, lo | kRunFlag);
      if (phaseEnd - 1 > x) Offer(static_cast<uint32_t>(phaseEnd - 1));
      x = phaseEnd;
    }
    return x;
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
      if (choice == kEqualByte) {
        --i;
        continue;
      }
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
  std::unique_ptr<uint32_t[]> cost_;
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
    throw ERangeError("The modified file is shorter than the original but " + Dec(modified.size()) +
                      " bytes long; an IPS patch can cut a file only to " +
                      Dec(limits.OffsetLimit - 1) + " bytes or fewer.");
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
