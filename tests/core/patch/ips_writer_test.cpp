/*
 * Checks CreateIPS for correct and smallest output. A table of file pairs states the exact patch
 * size, and often the exact records, for edge cases such as the offset that reads "EOF", records
 * over the size limit and files that grow or shrink. One parameterised test builds each pair,
 * applies the patch back and compares the plan; later tests pin the byte layout, the limits of the
 * 3-byte fields and a large round trip.
 */
#include "patch/ips_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ips_test_support.h"
#include "patch/ips_reader.h"
#include "rom/errors.h"

namespace korvix {
namespace {

using test::Bytes;
using test::Unrepeating;

// The bytes 45 4F 46 are "EOF" in ASCII, so a record starting here would look like the end of the
// patch.
constexpr uint32_t kEofOffset = 0x454F46;

struct TPairCase {
  std::string Name;
  // A function rather than the files themselves, so pairs of several megabytes are built only when
  // their test runs.
  std::function<std::pair<Bytes, Bytes>()> Make;  // original, modified
  std::vector<TIPSRecord> Expected;               // empty: only the size is checked
  // The whole patch: 8 bytes for "PATCH" and "EOF", then 5 plus the length for a literal, 8 for a
  // run, and 3 more if the file shrinks.
  size_t ExpectedSize;
};

std::pair<Bytes, Bytes> Changed(size_t size, const std::vector<size_t>& positions) {
  Bytes original = Unrepeating(size);
  Bytes modified = original;
  // Flipping all bits is sure to change the byte, but a position listed twice would be changed
  // back.
  for (size_t p : positions) modified[p] ^= 0xFF;
  return {original, modified};
}

// Single bytes `gap` equal bytes apart: absorbing a gap costs `gap` bytes, a new header 5.
TPairCase Scattered(size_t gap) {
  std::vector<size_t> positions;
  for (size_t k = 0; k < 10; ++k) positions.push_back(10 + k * (gap + 1));
  // Ten changed bytes, one header and nine gaps, each bridged or replaced by a header, whichever
  // is cheaper. A gap of 3 gives 10 + 5 + 27 = 42 and a patch of 50 bytes.
  const size_t cost = 10 + 5 + 9 * std::min<size_t>(gap, 5);
  return {"scattered_gap_" + std::to_string(gap),
          [=] { return Changed(200, positions); },
          {},
          8 + cost};
}

std::vector<TPairCase> PairCases() {
  std::vector<TPairCase> cases = {
      {"identical",
       [] {
         return std::pair{Unrepeating(1000), Unrepeating(1000)};
       },
       {},
       8},
      {"first_byte", [] { return Changed(1000, {0}); }, {{0, 1, false}}, 14},
      {"last_byte", [] { return Changed(1000, {999}); }, {{999, 1, false}}, 14},
      // A record may not start where its offset would read "EOF": start a byte earlier.
      {"byte_at_eof_offset",
       [] { return Changed(kEofOffset + 100, {kEofOffset}); },
       {{kEofOffset - 1, 2, false}},
       8 + 7},
      {"run_at_eof_offset_after_other_byte",
       [] {
         auto [original, modified] = Changed(kEofOffset + 100, {});
         for (size_t k = 0; k < 20; ++k) modified[kEofOffset + k] = original[kEofOffset + k] ^ 0xFF;
         // The run can't start at its own first byte. A 2-byte literal takes the byte before and
         // the first 0xAA for 7, and the other 19 form a run for 8.
         std::fill(modified.begin() + kEofOffset, modified.begin() + kEofOffset + 20, 0xAA);
         modified[kEofOffset - 1] = original[kEofOffset - 1];
         return std::pair{original, modified};
       },
       {{kEofOffset - 1, 2, false}, {kEofOffset + 1, 19, true}},
       8 + 7 + 8},
      {"run_at_eof_offset_extends_back",
       [] {
         Bytes original = Unrepeating(kEofOffset + 100);
         // The byte before the offset already holds the run's value, so the run can start there:
         // 21 bytes in a single record of 8.
         original[kEofOffset - 1] = 0xAA;
         original[kEofOffset] = 0x00;
         Bytes modified = original;
         std::fill(modified.begin() + kEofOffset, modified.begin() + kEofOffset + 20, 0xAA);
         return std::pair{original, modified};
       },
       {{kEofOffset - 1, 21, true}},
       16},
      {"change_of_70000_bytes",
       [] {
         Bytes original = Unrepeating(80000);
         Bytes modified = original;
         // 70000 bytes are more than the 65535 one record holds, so two headers are needed.
         for (size_t k = 100; k < 70100; ++k) modified[k] ^= 0xFF;
         return std::pair{original, modified};
       },
       {},
       8 + 70000 + 2 * 5},
      {"run_of_300",
       [] {
         Bytes original = Unrepeating(1000);
         Bytes modified = original;
         // Some byte in this range holds 0x55 already, as the pattern goes through all 256 values;
         // the run simply covers it.
         std::fill(modified.begin() + 200, modified.begin() + 500, 0x55);
         return std::pair{original, modified};
       },
       {{200, 300, true}},
       16},
      // A run is cut into one run record per 65535 bytes.
      {"run_of_70000",
       [] {
         Bytes original(100000, 0x00);
         Bytes modified = original;
         // Split as 65535 and 4465 bytes, two run records of 8 each.
         std::fill(modified.begin() + 10, modified.begin() + 70010, 0x77);
         return std::pair{original, modified};
       },
       {},
       8 + 16},
      // Equal bytes inside a run ride along for free.
      {"run_across_equal_bytes",
       [] {
         Bytes original = Unrepeating(1000);
         Bytes modified = original;
         std::fill(original.begin() + 300, original.begin() + 400, 0x33);
         // Only the bytes at 299 and 400 differ. One run over all 102 costs 8, while two 1-byte
         // literals would cost 12.
         std::fill(modified.begin() + 299, modified.begin() + 401, 0x33);
         return std::pair{original, modified};
       },
       {{299, 102, true}},
       16},
      {"longer",
       [] {
         Bytes original = Unrepeating(1000);
         // The pattern depends only on the index, so the first 1000 bytes agree and just the 50
         // added ones are written.
         Bytes modified = Unrepeating(1050);
         return std::pair{original, modified};
       },
       {{1000, 50, false}},
       8 + 55},
      // Zeros past the end are written too: the result must reach the last byte.
      {"longer_by_zeros",
       [] {
         Bytes original = Unrepeating(1000);
         Bytes modified = original;
         modified.resize(1040, 0);
         return std::pair{original, modified};
       },
       {{1000, 40, true}},
       16},
      {"shorter",
       [] {
         Bytes original = Unrepeating(1000);
         // What remains is unchanged, so the patch has no records, only the new length after the
         // end mark.
         Bytes modified(original.begin(), original.begin() + 900);
         return std::pair{original, modified};
       },
       {},
       8 + 3},
      {"shorter_and_changed",
       [] {
         Bytes original = Unrepeating(1000);
         Bytes modified(original.begin(), original.begin() + 900);
         modified[899] ^= 1;
         return std::pair{original, modified};
       },
       {{899, 1, false}},
       8 + 6 + 3},
      {"shorter_to_nothing",
       [] {
         return std::pair{Unrepeating(10), Bytes{}};
       },
       {},
       11},
      {"from_nothing",
       [] {
         // Three different bytes cost 8 as a literal, and with no original every byte must be
         // written.
         return std::pair{Bytes{}, Unrepeating(3)};
       },
       {{0, 3, false}},
       16},
  };
  // A gap of 5 costs the same bridged or split, and at 6 a new header becomes cheaper, so these
  // sizes span the turning point.
  for (size_t gap = 1; gap <= 6; ++gap) cases.push_back(Scattered(gap));
  return cases;
}

void PrintTo(const TPairCase& c, std::ostream* out) {
  *out << c.Name;
}

class IpsPairTest : public ::testing::TestWithParam<TPairCase> {};

TEST_P(IpsPairTest, AppliesBackAndHasTheCheapestLayout) {
  const auto [original, modified] = GetParam().Make();
  const Bytes patch = CreateIPS(original, modified);
  EXPECT_EQ(ApplyIPS(patch, original), modified);
  EXPECT_EQ(patch.size(), GetParam().ExpectedSize);
  const std::vector<TIPSRecord> records = PlanIPSRecords(original, modified);
  EXPECT_TRUE(test::IsValidLayout(records, original, modified));
  if (!GetParam().Expected.empty()) {
    EXPECT_EQ(records, GetParam().Expected);
  }
  // Stops the test here if the patch is too short, as the next line reads its first five bytes.
  ASSERT_GE(patch.size(), 8u);
  EXPECT_EQ(std::string(patch.begin(), patch.begin() + 5), "PATCH");
}

INSTANTIATE_TEST_SUITE_P(Pairs, IpsPairTest, ::testing::ValuesIn(PairCases()),
                         [](const auto& info) { return info.param.Name; });

TEST(IpsWriter, IdenticalFilesGiveAnEmptyPatch) {
  const Bytes rom = Unrepeating(4096);
  EXPECT_EQ(CreateIPS(rom, rom), (Bytes{'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F'}));
}

TEST(IpsWriter, WritesRecordsBigEndianWithTruncationLength) {
  Bytes original(0x20000, 0);
  Bytes modified(0x1F000, 0);
  modified[0x10203] = 0xAB;
  modified[0x10204] = 0xCD;
  std::fill(modified.begin() + 0x12000, modified.begin() + 0x12010, 0xEE);
  // In order: a literal at 0x010203 with size 2, a run at 0x012000 with size 0, length 0x10 and
  // value 0xEE, then the end mark and the new length 0x01F000.
  const Bytes expected = {'P',  'A',  'T',  'C',  'H',  0x01, 0x02, 0x03, 0x00,
                          0x02, 0xAB, 0xCD, 0x01, 0x20, 0x00, 0x00, 0x00, 0x00,
                          0x10, 0xEE, 'E',  'O',  'F',  0x01, 0xF0, 0x00};
  EXPECT_EQ(CreateIPS(original, modified), expected);
}

TEST(IpsWriter, ReachesTheLastExpressibleOffsetAndRefusesBeyond) {
  Bytes original(0x1000001, 0);
  Bytes modified = original;
  // 0xFFFFFF is the highest offset three bytes can hold. The file itself may be longer, as long as
  // nothing beyond changes.
  modified[0xFFFFFF] = 1;
  const Bytes patch = CreateIPS(original, modified);
  EXPECT_EQ(ApplyIPS(patch, original), modified);

  modified[0x1000000] = 1;
  EXPECT_THROW(CreateIPS(original, modified), ERangeError);
  // Growing by one zero byte counts as a change at 0x1000000, because a byte past the original's
  // end must be written.
  Bytes longer(0x1000001, 0);
  EXPECT_THROW(CreateIPS(Bytes(0x1000000, 0), longer), ERangeError);
}

TEST(IpsWriter, RefusesATruncationLengthTheFieldCannotHold) {
  const Bytes original(0x1000001, 0);
  // 0x1000000 needs a fourth byte, while 0xFFFFFF below is the largest length that fits.
  EXPECT_THROW(CreateIPS(original, Bytes(0x1000000, 0)), ERangeError);
  const Bytes patch = CreateIPS(original, Bytes(0xFFFFFF, 0));
  EXPECT_EQ(patch.size(), 11u);
  EXPECT_EQ(ApplyIPS(patch, original).size(), 0xFFFFFFu);
}

TEST(IpsWriter, RoundTripsTwoLargeImagesWithScatteredEdits) {
  std::mt19937 random(7);
  Bytes original(4 << 20);
  for (auto& b : original) b = uint8_t(random());
  Bytes modified = original;
  for (int k = 0; k < 3000; ++k) {
    // Keeping 64 bytes clear of the end leaves room for the longest edit, 40 bytes.
    const size_t at = random() % (modified.size() - 64);
    const size_t length = 1 + random() % 40;
    const uint8_t value = uint8_t(random());
    // Odd edits write one repeated value and even ones random bytes, so both kinds of record come
    // into play.
    for (size_t j = 0; j < length; ++j) modified[at + j] = (k % 2) ? value : uint8_t(random());
  }
  const Bytes patch = CreateIPS(original, modified);
  EXPECT_EQ(ApplyIPS(patch, original), modified);
  for (const TIPSRecord& r : PlanIPSRecords(original, modified)) EXPECT_NE(r.Offset, kEofOffset);
}

}  // namespace
}  // namespace korvix
