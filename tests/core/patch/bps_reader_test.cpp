/*
 * Checks that BPS patches are read and applied correctly and that each kind of bad input gets its
 * own error. Most tests assemble a patch with TBPSBuilder, which holds the header and the actions,
 * then add the three closing checksums through Finish or Close and hand the bytes to ApplyBPS. The
 * result is either the target bytes or an exception whose class and text are compared. Force
 * waives mismatches of the source and target checksums, while broken actions and a source too
 * short for them are still refused. Broken patches come from one table that feeds a parameterized
 * test, and a seeded random run covers what the table does not list.
 */
#include "patch/bps_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <random>
#include <string>

#include "bps_test_support.h"
#include "patch/bps_number.h"
#include "patch/patch_size_limit.h"
#include "rom/crc32.h"

namespace korvix {
namespace {

using test::TBPSBuilder;
using test::TBytes;

uint32_t Crc(const TBytes& bytes) {
  return Crc32(bytes.data(), bytes.size());
}

// Eight uppercase hex digits with leading zeros, the form the error text uses; the comparison with
// that text is exact, so both must pad alike.
std::string CrcText(uint32_t crc) {
  char text[12];
  std::snprintf(text, sizeof text, "%08X", crc);
  return text;
}

TEST(BpsNumber, EveryValueHasOneFormThatReadsBack) {
  struct TCase {
    uint64_t Value;
    TBytes Form;
  };
  // Each byte holds seven bits, low ones first, and the high bit marks the last byte. One is
  // subtracted after each byte that is not the last, so no value has two forms: 128 leaves 0 in
  // the first byte, 128 >> 7 is 1, less one is 0, which gives 00 80. The cases sit on both sides
  // of the changes of length, at 127/128 and 16511/16512.
  for (const TCase& c :
       {TCase{0, {0x80}}, TCase{1, {0x81}}, TCase{127, {0xFF}}, TCase{128, {0x00, 0x80}},
        TCase{255, {0x7F, 0x80}}, TCase{16511, {0x7F, 0xFF}}, TCase{16512, {0x00, 0x00, 0x80}}}) {
    TBytes form;
    AppendBPSNumber(form, c.Value);
    EXPECT_EQ(form, c.Form) << c.Value;
    EXPECT_EQ(BPSNumberSize(c.Value), c.Form.size());
    size_t pos = 0;
    EXPECT_EQ(ReadBPSNumber(form, pos), c.Value);
    EXPECT_EQ(pos, form.size());
  }
  std::mt19937_64 random(4);
  for (int k = 0; k < 1000; ++k) {
    // Shifting by 16 to 63 bits spreads the values over lengths from 1 to 48 bits; unshifted
    // values would nearly all be too long for the reader's 56-bit limit.
    const uint64_t value = random() >> (random() % 48 + 16);
    TBytes form;
    AppendBPSNumber(form, value);
    size_t pos = 0;
    ASSERT_EQ(ReadBPSNumber(form, pos), value);
  }
  size_t pos = 0;
  EXPECT_FALSE(ReadBPSNumber(TBytes{0x00, 0x01}, pos)) << "no last byte";
  pos = 0;
  EXPECT_FALSE(ReadBPSNumber(TBytes(9, 0x00), pos)) << "more than 56 bits";
}

TEST(BpsReader, AppliesEveryActionWithRelativeOffsets) {
  const TBytes source = {10, 11, 12, 13, 14, 15, 16, 17};
  // SourceRead 2, TargetRead 2, SourceCopy from 6 then from 1 (offset back), TargetCopy
  // of a run overlapping what it writes, then back to the start of the target.
  const TBytes target = {10, 11, 99, 98, 16, 17, 11, 12, 12, 12, 12, 10, 11};
  // A copy offset counts from where the last copy of the same kind stopped. The first SourceCopy
  // ends at 8, so -7 starts the next at 1. TargetCopy(3, 7) runs when eight bytes are written, so
  // its second and third bytes are 12s it has just made itself; it stops at 10, and -10 leads back
  // to 0.
  const TBytes patch = TBPSBuilder(source.size(), target.size(), "meta")
                           .SourceRead(2)
                           .TargetRead({99, 98})
                           .SourceCopy(2, 6)
                           .SourceCopy(2, -7)
                           .TargetCopy(3, 7)
                           .TargetCopy(2, -10)
                           .Finish(source, target);
  EXPECT_EQ(ApplyBPS(patch, source), target);
  const TBPSHeader header = ReadBPSHeader(patch);
  EXPECT_EQ(header.SourceSize, source.size());
  EXPECT_EQ(header.TargetSize, target.size());
  EXPECT_EQ(header.Metadata, "meta");
  EXPECT_EQ(header.SourceCRC, Crc(source));
  EXPECT_EQ(header.TargetCRC, Crc(target));
}

TEST(BpsReader, AnotherSourceIsRefusedWithBothChecksumsUnlessForced) {
  const TBytes source = {1, 2, 3, 4, 5, 6};
  const TBytes target = {1, 2, 3, 9, 5, 6};
  const TBytes patch =
      TBPSBuilder(6, 6).SourceRead(3).TargetRead({9}).SourceCopy(2, 4).Finish(source, target);
  TBytes other = source;
  other[3] = 0x77;  // a byte the patch replaces anyway
  try {
    ApplyBPS(patch, other);
    FAIL() << "accepted another source";
  } catch (const EBPSWrongSourceError& error) {
    // The whole sentence is compared, so a change of wording in the reader has to be made here as
    // well.
    EXPECT_EQ(std::string(error.what()), "This patch is for a different ROM (CRC32 expected " +
                                             CrcText(Crc(source)) + ", found " +
                                             CrcText(Crc(other)) + ")");
    EXPECT_EQ(error.Expected(), Crc(source));
    EXPECT_EQ(error.Found(), Crc(other));
  }
  EXPECT_EQ(ApplyBPS(patch, other, TBPSSourceCheck::Force), target);

  // Forced onto a source that gives another result, the result is the patch's work.
  TBytes third = source;
  // SourceRead(3) copies byte 0, so unlike byte 3 this change shows up in the result. The result
  // then misses the patch's target checksum too, and Force must let that pass as well.
  third[0] = 0x55;
  EXPECT_THROW(ApplyBPS(patch, third), EBPSWrongSourceError);
  EXPECT_EQ(ApplyBPS(patch, third, TBPSSourceCheck::Force), (TBytes{0x55, 2, 3, 9, 5, 6}));

  // A source of another size is another ROM too; forced, the actions must still fit it.
  const TBytes longer = {1, 2, 3, 4, 5, 6, 7};
  // The extra seventh byte lies past the last one the actions read, index 5, so the forced result
  // is still the plain target.
  EXPECT_THROW(ApplyBPS(patch, longer), EBPSWrongSourceError);
  EXPECT_EQ(ApplyBPS(patch, longer, TBPSSourceCheck::Force), target);
}

// A source too short for the bytes the actions read is the file's fault, not the
// patch's, forced or not; one the actions never read past is only another ROM.
TEST(BpsReader, ASourceShorterThanTheActionsReadIsToldApartFromABrokenPatch) {
  TBytes source(300);
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 13);
  TBytes target = source;
  target[150] ^= 0xFF;
  // The actions read source bytes 0 to 149 and 151 to 299, so the highest one needed is the last
  // of the 300. That is why even a file of 299 bytes is too short.
  const TBytes patch = TBPSBuilder(300, 300)
                           .SourceRead(150)
                           .TargetRead({target[150]})
                           .SourceCopy(149, 151)
                           .Finish(source, target);
  ASSERT_EQ(ApplyBPS(patch, source), target);
  struct TCase {
    size_t Size;
    const char* Says;
  };
  for (const TCase& c : {TCase{0, "it has 0 bytes, the patch reads 300 bytes of the 300-byte file"},
                         TCase{1, "it has 1 byte, the patch reads 300 bytes"},
                         TCase{299, "it has 299 bytes, the patch reads 300 bytes"}}) {
    const TBytes shorter(source.begin(), source.begin() + c.Size);
    // With Verify the cut file fails the source checksum as well; the shortage has to be the error
    // reported, since it says more about what is wrong.
    for (const TBPSSourceCheck check : {TBPSSourceCheck::Verify, TBPSSourceCheck::Force}) {
      try {
        ApplyBPS(patch, shorter, check);
        ADD_FAILURE() << "accepted " << c.Size << " bytes";
      } catch (const EBPSShortSourceError& error) {
        EXPECT_NE(std::string(error.what())
                      .find("The file is shorter than the patch expects: " + std::string(c.Says)),
                  std::string::npos)
            << error.what();
      }
    }
  }
  // Only TargetReads: nothing of the source is read, so a shorter one is another ROM.
  const TBytes fresh = TBPSBuilder(300, 2).TargetRead({7, 8}).Finish(source, TBytes{7, 8});
  EXPECT_THROW(ApplyBPS(fresh, TBytes{}), EBPSWrongSourceError);
  EXPECT_EQ(ApplyBPS(fresh, TBytes{}, TBPSSourceCheck::Force), (TBytes{7, 8}));
  // A patch that reads past the source it announces is broken, whatever it is given.
  const TBytes pastItsSource = TBPSBuilder(4, 6).SourceRead(6).Finish(TBytes(4, 0), TBytes(6, 0));
  EXPECT_THROW(ApplyBPS(pastItsSource, TBytes(2, 0), TBPSSourceCheck::Force), EBPSFormatError);
  // EXPECT_THROW also accepts classes derived from the one it names, so it cannot rule out the
  // short-source error. This second run can, provided the handler for that error stays first,
  // because handlers are tried in order.
  try {
    ApplyBPS(pastItsSource, TBytes(2, 0), TBPSSourceCheck::Force);
  } catch (const EBPSShortSourceError& error) {
    ADD_FAILURE() << "blamed the source: " << error.what();
  } catch (const EBPSFormatError&) {
  }
}

TEST(BpsReader, AResultThatMissesItsChecksumIsRefusedUnlessForced) {
  const TBytes source = {1, 2, 3};
  // Close takes the two checksums as given, so the actions and the patch's own checksum are right
  // and the stated target checksum is the one thing that fails.
  const TBytes patch = TBPSBuilder(3, 3).SourceRead(3).Close(Crc(source), 0x12345678);
  try {
    ApplyBPS(patch, source);
    FAIL() << "accepted";
  } catch (const EBPSFormatError& error) {
    EXPECT_NE(std::string(error.what()).find("CRC32 expected 12345678"), std::string::npos)
        << error.what();
  }
  EXPECT_EQ(ApplyBPS(patch, source, TBPSSourceCheck::Force), source);
}

struct TMalformed {
  // Becomes part of the test's name, so it must be unique in the table and use just letters,
  // digits and underscores.
  const char* Name;
  TBytes Patch;
  // A part of the expected message, enough to prove that the patch was refused for the intended
  // reason and not for another defect.
  const char* Says;
};

// GoogleTest calls this to describe a failing case; without it the report would dump the patch
// bytes.
void PrintTo(const TMalformed& c, std::ostream* out) {
  *out << c.Name;
}

// The table's checksums are computed from these bytes and the test applies the patches to them.
// With another source, the Verify pass could stop at the source checksum before it reaches the
// defect.
const TBytes kSource = {1, 2, 3, 4, 5, 6, 7, 8};

// Takes its argument by value, so the good patch can serve several cases. The drop must not exceed
// the size, or the subtraction wraps around.
TBytes Cut(TBytes bytes, size_t drop) {
  bytes.resize(bytes.size() - drop);
  return bytes;
}

TBytes Flipped(TBytes bytes, size_t at) {
  bytes[at] ^= 0x01;
  return bytes;
}

std::vector<TMalformed> MalformedPatches() {
  const TBytes target(8, 0);
  // Gives a broken patch a footer that matches its bytes, so the reader gets past the patch's own
  // checksum and meets the defect itself. The target checksum is that of targetSize zeros.
  const auto closed = [&](const TBPSBuilder& b, size_t targetSize = 8) {
    return b.Close(Crc(kSource), Crc(TBytes(targetSize, 0)));
  };
  const TBytes good = closed(TBPSBuilder(8, 8).TargetRead(target));
  TBPSBuilder huge(8, kMaxPatchedFileSize + 1);
  TBPSBuilder longNumber(8, 8);
  // Keeps the four magic bytes and puts nine bytes without an end mark where the source size
  // belongs, one more than the 56 bits a number may have.
  longNumber.bytes.resize(4);
  longNumber.bytes.insert(longNumber.bytes.end(), 9, 0x00);
  TBPSBuilder metadataPastEnd(8, 8);
  // The last header byte is the metadata length, 0x80 while there is none.
  metadataPastEnd.bytes.back() = 0x90;  // 16 bytes of metadata, none there
  // With sizes below 128 and no metadata the header takes 4 + 1 + 1 + 1 bytes, so the first action
  // stands at byte 7. In the decimal case a TargetRead of 10 takes 1 + 10 bytes, which puts the
  // second action at byte 18, and 10 + 91 is one byte more than the 100 announced.
  return {
      {"empty", {}, "does not start with \"BPS1\""},
      {"other_magic", Flipped(good, 3), "does not start with \"BPS1\""},
      {"only_magic", {'B', 'P', 'S', '1'}, "cut short"},
      {"footer_cut", Cut(good, 1), "own checksum does not match"},
      {"damaged_byte", Flipped(good, 9), "own checksum does not match"},
      {"number_too_long", closed(longNumber), "source size is a number too large for any file"},
      {"positions_and_sizes_in_decimal",
       closed(TBPSBuilder(8, 100).TargetRead(TBytes(10, 1)).TargetRead(TBytes(91, 1)), 100),
       "the action at byte 18 writes past the end of the 100-byte result."},
      {"metadata_past_the_end", closed(metadataPastEnd), "metadata runs into the checksums"},
      {"huge_target", closed(huge), "at most"},
      {"source_read_past_source", closed(TBPSBuilder(8, 9).SourceRead(9), 9),
       "reads past the end of the file being patched"},
      {"target_read_past_patch",
       [&] {
         TBPSBuilder b(8, 8);
         // An action starts with (length - 1) << 2 | kind, here 7 << 2 | 1 = 29, and 0x80 ends the
         // number. The bytes are pushed by hand because the builder would add all eight data
         // bytes. The 12 checksum bytes that follow must not be taken as the missing six.
         b.bytes.push_back(((8 - 1) << 2 | 1) | 0x80);  // TargetRead 8 with 2 bytes there
         b.bytes.push_back(0);
         b.bytes.push_back(0);
         return closed(b);
       }(),
       "TargetRead at byte 7 is cut short"},
      {"source_copy_before_start", closed(TBPSBuilder(8, 8).SourceCopy(8, -1)),
       "starts outside the file it copies from"},
      {"source_copy_past_end", closed(TBPSBuilder(8, 8).SourceCopy(4, 5)),
       "reads past the end of the file being patched"},
      {"target_copy_of_nothing_written", closed(TBPSBuilder(8, 8).TargetCopy(8, 0)),
       "not written yet"},
      {"target_copy_ahead", closed(TBPSBuilder(8, 8).TargetRead({0}).TargetCopy(7, 1)),
       "not written yet"},
      {"target_copy_before_start", closed(TBPSBuilder(8, 8).TargetRead({0}).TargetCopy(7, -1)),
       "starts outside"},
      {"past_the_target", closed(TBPSBuilder(8, 8).SourceRead(8).TargetRead({0})),
       "writes past the end of the 8-byte result"},
      {"short_of_the_target", closed(TBPSBuilder(8, 8).SourceRead(7)), "actions make 7 bytes"},
      {"offset_cut_short",
       [&] {
         TBPSBuilder b(8, 8);
         // Kind 2 gives 7 << 2 | 2 = 30. The checksums come next, and the reader must not decode
         // them as the offset.
         b.bytes.push_back(((8 - 1) << 2 | 2) | 0x80);  // SourceCopy with no offset
         return closed(b);
       }(),
       "SourceCopy at byte 7 is cut short"},
  };
}

class BpsReaderMalformedTest : public ::testing::TestWithParam<TMalformed> {};

TEST_P(BpsReaderMalformedTest, RefusesWithAClearMessage) {
  // Force excuses a checksum that does not match, not a patch that is malformed, so both modes
  // must refuse with the same text.
  for (const TBPSSourceCheck check : {TBPSSourceCheck::Verify, TBPSSourceCheck::Force}) {
    try {
      ApplyBPS(GetParam().Patch, kSource, check);
      FAIL() << "accepted";
    } catch (const EBPSFormatError& error) {
      EXPECT_NE(std::string(error.what()).find(GetParam().Says), std::string::npos) << error.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Patches, BpsReaderMalformedTest, ::testing::ValuesIn(MalformedPatches()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(BpsReader, SurvivesRandomActions) {
  std::mt19937 random(9);
  const TBytes source(64, 0xAA);
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    TBPSBuilder builder(64, random() % 80);
    const size_t length = random() % 24;
    // Two bytes in three are complete numbers from 0 to 7, which as actions mean one of the four
    // kinds with length 1 or 2. Evenly random bytes would mostly give lengths far past the result
    // and be refused at the first action.
    for (size_t k = 0; k < length; ++k)
      builder.bytes.push_back(uint8_t(random() % 3 ? (random() % 8) | 0x80 : random()));
    const TBytes patch = builder.Close(Crc(source), 0);
    try {
      // Force is needed because the target checksum is a fixed 0. An exception of another type is
      // not caught below and fails the test.
      const TBytes output = ApplyBPS(patch, source, TBPSSourceCheck::Force);
      EXPECT_EQ(output.size(), ReadBPSHeader(patch).TargetSize);
      ++accepted;
    } catch (const EBPSFormatError&) {
    }
  }
  // Guards against a run in which every patch is refused, which would leave the size check above
  // unused.
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace korvix
