/*
 * Checks that IPS patches are applied record by record and that malformed ones are refused with a
 * message naming the fault. Patches are written out as bytes with Text and operator+, then passed
 * to ApplyIPS with a small input. A table covers the broken forms, and a seeded random run checks
 * that nothing but a result or an EIPSFormatError comes out.
 */
#include "patch/ips_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ips_test_support.h"

namespace korvix {
namespace {

using test::Bytes;

Bytes Text(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(IpsReader, AppliesLiteralRunOverlappingAndGrowingRecords) {
  const Bytes input = {1, 2, 3, 4};
  // A record is a 3-byte offset and a 2-byte size, high byte first, then the data; size 0 means a
  // run, with a 2-byte count and one value. The literal gives 1 9 9 4, the run overwrites from 2
  // and grows the file to 1 9 7 7 7, and the record at 8 fills the gap from 5 to 7 with zeros.
  const Bytes patch = Text("PATCH") + Bytes{0, 0, 1, 0, 2, 9, 9} +  // literal at 1
                      Bytes{0, 0, 2, 0, 0, 0, 3, 7} +               // run over 2..4
                      Bytes{0, 0, 8, 0, 1, 5} + Text("EOF");        // past the end
  EXPECT_EQ(ApplyIPS(patch, input), (Bytes{1, 9, 7, 7, 7, 0, 0, 0, 5}));
}

TEST(IpsReader, TruncatesToTheLengthAfterEof) {
  // Three bytes after EOF are the final length, high byte first; without them the size stays.
  const Bytes patch = Text("PATCHEOF") + Bytes{0, 0, 2};
  EXPECT_EQ(ApplyIPS(patch, Bytes{1, 2, 3, 4}), (Bytes{1, 2}));
  EXPECT_EQ(ApplyIPS(Text("PATCHEOF"), Bytes{1, 2, 3}), (Bytes{1, 2, 3}));
}

struct TMalformed {
  std::string Name;
  Bytes Patch;
  std::string Says;
};

void PrintTo(const TMalformed& c, std::ostream* out) {
  *out << c.Name;
}

class IpsReaderMalformedTest : public ::testing::TestWithParam<TMalformed> {};

TEST_P(IpsReaderMalformedTest, RefusesWithAClearMessage) {
  try {
    // The size of 16 matters to the table: a truncation length of 17 is the first one past the
    // end.
    ApplyIPS(GetParam().Patch, Bytes(16, 0));
    FAIL() << "accepted";
  } catch (const EIPSFormatError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().Says), std::string::npos) << error.what();
  }
}

// The first record stands at byte 5, after the header. In position_in_decimal it takes 3 + 2 + 1
// bytes, so the second starts at 11; that one claims 9 data bytes and has 4 left, counting EOF.
INSTANTIATE_TEST_SUITE_P(
    Patches, IpsReaderMalformedTest,
    ::testing::Values(
        TMalformed{"empty", {}, "does not start with \"PATCH\""},
        TMalformed{"other_header", Text("PATCX") + Text("EOF"), "does not start"},
        TMalformed{"no_eof", Text("PATCH"), "without \"EOF\""},
        TMalformed{"header_cut", Text("PATCH") + Bytes{0, 0, 1, 0}, "is cut short"},
        TMalformed{"data_cut", Text("PATCH") + Bytes{0, 0, 1, 0, 9, 1, 2} + Text("EOF"),
                   "at byte 5 is cut short"},
        TMalformed{"run_cut", Text("PATCH") + Bytes{0, 0, 1, 0, 0, 0}, "is cut short"},
        TMalformed{"empty_run", Text("PATCH") + Bytes{0, 0, 1, 0, 0, 0, 0, 7} + Text("EOF"),
                   "is empty"},
        TMalformed{"trailing_byte", Text("PATCHEOF") + Bytes{1}, "it has 1 unexpected byte after"},
        TMalformed{"trailing_bytes", Text("PATCHEOF") + Bytes{1, 2, 3, 4},
                   "it has 4 unexpected bytes after"},
        TMalformed{"position_in_decimal",
                   Text("PATCH") + Bytes{0, 0, 0, 0, 1, 7, 0, 0, 1, 0, 9, 1} + Text("EOF"),
                   "the record at byte 11 is cut short"},
        TMalformed{"truncation_in_decimal", Text("PATCHEOF") + Bytes{0x10, 0, 0},
                   "its truncation length 1048576 lies past the end"},
        TMalformed{"truncation_past_end", Text("PATCHEOF") + Bytes{0, 0, 17}, "past the end"}),
    [](const auto& info) { return info.param.Name; });

TEST(IpsReader, SurvivesRandomPatches) {
  std::mt19937 random(1);
  const Bytes input(64, 0xAA);
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    Bytes patch = Text("PATCH");
    const size_t length = random() % 40;
    for (size_t k = 0; k < length; ++k)
      patch.push_back(uint8_t(random() % 4 ? random() % 3 : random()));
    // Half of the patches get a proper end, since random bytes would hardly ever spell EOF and
    // nearly all would be refused.
    if (random() % 2) patch = patch + Text("EOF");
    try {
      const Bytes output = ApplyIPS(patch, input);
      // The highest offset plus the longest record, the furthest a patch can make the file grow.
      EXPECT_LE(output.size(), 0xFFFFFFu + 0xFFFFu);
      ++accepted;
    } catch (const EIPSFormatError&) {
    }
  }
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace korvix
