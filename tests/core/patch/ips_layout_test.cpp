// The record planner against an exhaustive search and against the classic way of
// building IPS patches, over many random pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "ips_test_support.h"
#include "patch/ips_reader.h"
#include "patch/ips_writer.h"

namespace korvix {
namespace {

using test::Bytes;

// The cheapest cost of every layout of records from position x on, found by trying every
// record that may start at each position (literal or run, every length).
class TExhaustive {
 public:
  // A memo entry of -1 means not worked out yet, as real costs are 0 or more. Unchanged bytes at
  // the end are cut off first, since covering them could only add cost.
  TExhaustive(const Bytes& original, const Bytes& modified, const TIPSLimits& limits)
      : original_(original), modified_(modified), limits_(limits), memo_(modified.size() + 1, -1) {
    end_ = modified.size();
    while (end_ > 0 && !MustWrite(end_ - 1)) --end_;
  }

  // Takes the cheapest of skipping the byte or starting a record here, each followed by the best
  // layout of the rest. The sum counts records only, not the patch's header or end mark. The
  // recursion can go as deep as there are positions, so it suits small files.
  long Best(size_t x = 0) {
    if (x >= end_) return 0;
    if (memo_[x] >= 0) return memo_[x];
    // Half the maximum leaves room to add a record's cost without overflow. It remains the result
    // where a byte must be written but no record may start, which rules out layouts that stop just
    // before it.
    long best = std::numeric_limits<long>::max() / 2;
    if (!MustWrite(x)) best = Best(x + 1);
    // A changed byte at this offset can only be covered by a record that began earlier.
    if (x != limits_.ForbiddenOffset) {
      bool constant = true;
      for (size_t length = 1; length <= limits_.MaxRecordSize && x + length <= end_; ++length) {
        // Stays true as long as the record so far holds one value, which is when a run record may
        // stand in for a literal.
        constant = constant && modified_[x + length - 1] == modified_[x];
        best = std::min(best, long(5 + length) + Best(x + length));
        // A run costs 8 whatever its length: 3 bytes of offset, 2 of zero size, 2 of length and 1
        // of value. A literal of 3 costs the same 8, so a run wins from 4 bytes on.
        if (constant) best = std::min(best, 8 + Best(x + length));
      }
    }
    return memo_[x] = best;
  }

 private:
  bool MustWrite(size_t x) const { return x >= original_.size() || original_[x] != modified_[x]; }

  // Both files are held by reference and must outlive the object; the limits are copied, so a
  // temporary will do for them.
  const Bytes& original_;
  const Bytes& modified_;
  TIPSLimits limits_;
  std::vector<long> memo_;
  size_t end_ = 0;
};

// Random pairs over a small alphabet, so that runs and equal gaps are common.
std::pair<Bytes, Bytes> RandomPair(std::mt19937& random, size_t maxSize, int alphabet) {
  // Either file may come out empty, as the sizes run from 0 to maxSize.
  Bytes original(random() % (maxSize + 1));
  for (auto& b : original) b = uint8_t(random() % alphabet);
  Bytes modified = original;
  // Cuts the copy short or extends it with one repeated value, so added bytes begin as a run.
  modified.resize(random() % (maxSize + 1), uint8_t(random() % alphabet));
  const int edits = int(random() % 8);
  for (int e = 0; e < edits && !modified.empty(); ++e) {
    const size_t at = random() % modified.size();
    // The length is at least 1 and clamped to the file's end; with maxSize 40 it is drawn from 1
    // to 22.
    const size_t length = std::min<size_t>(1 + random() % (12 + maxSize / 4), modified.size() - at);
    const bool run = random() % 2;
    const uint8_t value = uint8_t(random() % alphabet);
    for (size_t k = 0; k < length; ++k)
      modified[at + k] = run ? value : uint8_t(random() % alphabet);
  }
  return {original, modified};
}

TEST(IpsLayout, MatchesAnExhaustiveSearchUnderSmallLimits) {
  std::mt19937 random(2024);
  const TIPSLimits shapes[] = {
      {4, 5, 0x1000000}, {2, 1, 0x1000000}, {7, 3, 0x1000000}, {3, 100, 0x1000000}};
  for (const TIPSLimits& limits : shapes) {
    for (int round = 0; round < 1500; ++round) {
      // Every fifth round uses 200 values, where runs are rare; the others use 1 to 4. Round 7
      // gets 4 values, and with a single value all bytes are zero.
      const int alphabet = round % 5 == 4 ? 200 : 1 + round % 4;
      const auto [original, modified] = RandomPair(random, 40, alphabet);
      const auto records = PlanIPSRecords(original, modified, limits);
      // Validity is checked before cost, since a layout that leaves out a changed byte could look
      // cheap.
      ASSERT_TRUE(test::IsValidLayout(records, original, modified, limits)) << "round " << round;
      // Only the costs are compared, because different layouts can be equally cheap.
      ASSERT_EQ(long(test::LayoutCost(records)), TExhaustive(original, modified, limits).Best())
          << "round " << round << " max " << limits.MaxRecordSize;
    }
  }
}

TEST(IpsLayout, MatchesAnExhaustiveSearchUnderTheFormatsLimits) {
  std::mt19937 random(77);
  for (int round = 0; round < 60; ++round) {
    const auto [original, modified] = RandomPair(random, 2500, round % 2 ? 3 : 256);
    const auto records = PlanIPSRecords(original, modified);
    ASSERT_TRUE(test::IsValidLayout(records, original, modified)) << "round " << round;
    ASSERT_EQ(long(test::LayoutCost(records)), TExhaustive(original, modified, {}).Best())
        << "round " << round;
  }
}

// The classic writer: a record starts at the first changed byte (a byte earlier at the
// offset that reads "EOF"), swallows gaps of up to 5 equal bytes and stops before a run of
// 4 or more equal bytes, which becomes a run record of its own.
Bytes ClassicIPS(const Bytes& original, const Bytes& modified) {
  auto mustWrite = [&](size_t x) { return x >= original.size() || original[x] != modified[x]; };
  size_t end = modified.size();
  while (end > 0 && !mustWrite(end - 1)) --end;
  // Counts equal bytes from x on, x included, whether changed or not, and stops at 0xFFFF, the
  // most a run's length field holds.
  auto runLength = [&](size_t x) {
    size_t r = 1;
    while (x + r < end && r < 0xFFFF && modified[x + r] == modified[x]) ++r;
    return r;
  };
  Bytes patch = {'P', 'A', 'T', 'C', 'H'};
  // Writes the low n bytes of v, highest first: put(0x0102, 2) appends 01 02.
  auto put = [&](uint32_t v, int n) {
    for (int s = 8 * (n - 1); s >= 0; s -= 8) patch.push_back(uint8_t(v >> s));
  };
  size_t x = 0;
  while (x < end) {
    if (!mustWrite(x)) {
      ++x;
      continue;
    }
    const size_t start = x == 0x454F46 ? x - 1 : x;
    if (const size_t r = runLength(start); r >= 4) {
      // A size of zero marks a run record; the run's length and its one value follow.
      put(uint32_t(start), 3), put(0, 2), put(uint32_t(r), 2), patch.push_back(modified[start]);
      x = start + r;
      continue;
    }
    size_t e = start;
    while (e < end && e - start < 0xFFFF) {
      // The first byte needs no test, as its run was already found shorter than 4.
      if (e > start && runLength(e) >= 4) break;
      if (mustWrite(e)) {
        ++e;
        continue;
      }
      size_t gap = 0;
      while (e + gap < end && gap <= 5 && !mustWrite(e + gap)) ++gap;
      // The count above stops at 6. A gap that long costs more than the 5 bytes of a new header,
      // one that reaches the end needs no writing, and one past 0xFFFF would not fit the size
      // field.
      if (gap > 5 || e + gap >= end || e + gap - start > 0xFFFF) break;
      e += gap;
    }
    put(uint32_t(start), 3), put(uint32_t(e - start), 2);
    patch.insert(patch.end(), modified.begin() + start, modified.begin() + e);
    x = e;
  }
  patch.insert(patch.end(), {'E', 'O', 'F'});
  // Records can't shorten a file, so the new length follows the end mark.
  if (modified.size() < original.size()) put(uint32_t(modified.size()), 3);
  return patch;
}

TEST(IpsLayout, NeverLargerThanTheClassicWriterAndAlwaysAppliesBack) {
  std::mt19937 random(99);
  size_t ours = 0, classic = 0;
  for (int round = 0; round < 3000; ++round) {
    const auto [original, modified] = RandomPair(random, 600, 2 + round % 200);
    const Bytes patch = CreateIPS(original, modified);
    ASSERT_EQ(ApplyIPS(patch, original), modified) << "round " << round;
    const Bytes reference = ClassicIPS(original, modified);
    // The reference must apply back too, or its size would be no fair measure.
    ASSERT_EQ(ApplyIPS(reference, original), modified) << "round " << round;
    ASSERT_LE(patch.size(), reference.size()) << "round " << round;
    ours += patch.size();
    classic += reference.size();
  }
  // Single rounds may tie, so only the totals must differ.
  EXPECT_LT(ours, classic);  // and strictly smaller overall
}

TEST(IpsLayout, NeverLargerThanTheClassicWriterAroundTheEofOffset) {
  std::mt19937 random(5);
  Bytes base(0x454F46 + 64);
  for (auto& b : base) b = uint8_t(random() % 3);
  for (int round = 0; round < 40; ++round) {
    Bytes modified = base;
    // The edits fall from 8 bytes before the offset to 15 after it, so records have to start near
    // it or reach across it. With three values an edit may also leave its byte unchanged.
    for (int k = 0; k < 6; ++k) modified[0x454F46 - 8 + random() % 24] = uint8_t(random() % 3);
    const Bytes patch = CreateIPS(base, modified);
    ASSERT_EQ(ApplyIPS(patch, base), modified);
    ASSERT_LE(patch.size(), ClassicIPS(base, modified).size());
    for (const TIPSRecord& r : PlanIPSRecords(base, modified)) ASSERT_NE(r.Offset, 0x454F46u);
  }
}

}  // namespace
}  // namespace korvix
