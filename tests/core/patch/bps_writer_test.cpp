/*
 * Checks that the BPS writer's patches lead back to the exact target and stay as small as the
 * change allows. A source and an edited copy go through CreateBPS, and ApplyBPS has to return the
 * copy, so these tests rely on the reader being right. The table of pairs runs through all three
 * methods with a size limit for the delta writer; further tests cover large files, random edits,
 * moved blocks, scattered changes, refused sizes and the metadata text.
 */
#include "patch/bps_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "bps_test_support.h"
#include "patch/bps_reader.h"
#include "patch/ips_writer.h"
#include "rom/errors.h"

namespace korvix {
namespace {

using test::RandomBytes;
using test::TBytes;

struct TPair {
  const char* Name;
  TBytes Source;
  TBytes Target;
  // The delta writer's actions take at most this many bytes: what the change needs.
  size_t DeltaActionsAtMost;
};

// Keeps failure reports to the name instead of a dump of two 20000-byte vectors.
void PrintTo(const TPair& pair, std::ostream* out) {
  *out << pair.Name;
}

// The bytes come in by value, so an edit never touches the base that the other pairs share.
TBytes With(TBytes bytes, const std::function<void(TBytes&)>& change) {
  change(bytes);
  return bytes;
}

std::vector<TPair> Pairs() {
  const TBytes base = RandomBytes(20000, 7);
  // The limits follow from the number lengths. One SourceRead of 20000 bytes is the number 19999
  // << 2 = 79996, which takes 3 bytes. For one_byte that is 3 bytes for the 12345 before the
  // change, 2 for a TargetRead with its byte, and 3 for the 7654 after it, 8 in all.
  return {
      {"identical", base, base, 3},
      {"empty_both", {}, {}, 0},
      {"empty_source", {}, RandomBytes(300, 1), 302},
      {"empty_target", base, {}, 0},
      {"one_byte", base, With(base, [](TBytes& b) { b[12345] ^= 0x40; }), 8},
      {"first_and_last_byte", base,
       With(base,
            [](TBytes& b) {
              b.front() ^= 1;
              b.back() ^= 1;
            }),
       7},
      {"grown", base, With(base, [](TBytes& b) { b.insert(b.end(), 1000, uint8_t(0xFF)); }), 12},
      {"shrunk", base, TBytes(base.begin(), base.begin() + 15000), 3},
      {"moved_block", base,
       With(base,
            [&](TBytes& b) {
              // Reads from the untouched base, so the 3000 bytes also exist in the source and a
              // SourceCopy can fetch them.
              std::copy(base.begin() + 1000, base.begin() + 4000, b.begin() + 12000);
            }),
       12},
      {"inserted_in_the_middle", base,
       With(base,
            [](TBytes& b) {
              // Everything after byte 9000 moves by five. SourceRead takes bytes at the output's
              // own position and no longer fits there, so the rest needs a SourceCopy with an
              // offset.
              b.insert(b.begin() + 9000, {1, 2, 3, 4, 5});
            }),
       16},
      {"repeated_pattern", base,
       With(base,
            [](TBytes& b) {
              // Once six bytes are written, a TargetCopy from six bytes back can overlap its own
              // output and make the other 9994, which is how 10000 changed bytes fit in the limit
              // of 20.
              for (size_t i = 5000; i < 15000; ++i) b[i] = "KORVIX"[i % 6];
            }),
       20},
      {"random", base, RandomBytes(20000, 8), 20010},
      {"source_larger_than_target_inside", RandomBytes(3000, 2),
       TBytes(base.begin(), base.begin() + 100), 102},
  };
}

class BpsRoundTrip : public ::testing::TestWithParam<TPair> {};

TEST_P(BpsRoundTrip, EveryWriterGivesBackTheTargetByteForByte) {
  const TPair& pair = GetParam();
  const std::string metadata = BPSMetadataXML("Pair " + std::string(pair.Name), "Tester");
  std::vector<size_t> sizes;
  // The order matters: the checks below use sizes[0] for Linear, [1] for Delta and [2] for
  // Smallest.
  for (const TBPSMethod method : {TBPSMethod::Linear, TBPSMethod::Delta, TBPSMethod::Smallest}) {
    SCOPED_TRACE(int(method));
    const TBytes patch = CreateBPS(pair.Source, pair.Target, metadata, method);
    EXPECT_EQ(ApplyBPS(patch, pair.Source), pair.Target);
    const TBPSHeader header = ReadBPSHeader(patch);
    EXPECT_EQ(header.Metadata, metadata);
    // Leaves the action bytes alone: 12 is the three 4-byte checksums at the end, and ActionsAt
    // skips the header with its metadata, whose length varies with the pair's name.
    sizes.push_back(patch.size() - 12 - header.ActionsAt);
  }
  EXPECT_LE(sizes[1], pair.DeltaActionsAtMost);
  EXPECT_EQ(sizes[2], std::min(sizes[0], sizes[1])) << "the default keeps the smaller patch";
}

INSTANTIATE_TEST_SUITE_P(Pairs, BpsRoundTrip, ::testing::ValuesIn(Pairs()),
                         [](const auto& info) { return std::string(info.param.Name); });

// The default writer finds a moved block however large the files are, up to the limit:
// more than 24 MiB of input together still gets a patch of a few bytes, not one that
// carries the block.
TEST(BpsWriter, TheDefaultFindsAMovedBlockInLargeFiles) {
  const TBytes source = RandomBytes((size_t{12} << 20) + 4096, 11);
  TBytes target = source;
  std::copy(source.begin() + (1 << 20), source.begin() + (1 << 20) + (256 << 10),
            target.begin() + (9 << 20));
  const TBytes patch = CreateBPS(source, target);
  EXPECT_LT(patch.size(), 200u);
  EXPECT_EQ(ApplyBPS(patch, source), target);
}

TEST(BpsWriter, RandomEditsRoundTrip) {
  std::mt19937 random(3);
  for (int round = 0; round < 200; ++round) {
    const TBytes source = RandomBytes(random() % 600, round);
    TBytes target = source;
    const int edits = int(random() % 6);
    for (int e = 0; e < edits; ++e) {
      // Earlier edits or an empty source can leave the target empty, and a modulo by zero must be
      // avoided.
      const size_t at = target.empty() ? 0 : random() % target.size();
      switch (random() % 4) {
        case 0:
          if (!target.empty()) target[at] = uint8_t(random());
          break;
        case 1:
          target.insert(target.begin() + at, random() % 40, uint8_t(random() % 3));
          break;
        case 2:
          // The end is clamped to the size, so an erase near the end cuts off the tail.
          target.erase(target.begin() + at,
                       target.begin() + std::min(target.size(), at + random() % 50));
          break;
        case 3:
          // Ensures that the modulo below is not zero and that 20 bytes can be read from the
          // chosen place.
          if (source.size() > 20) {
            const size_t from = random() % (source.size() - 20);
            target.insert(target.begin() + at, source.begin() + from, source.begin() + from + 20);
          }
          break;
      }
    }
    for (const TBPSMethod method : {TBPSMethod::Linear, TBPSMethod::Delta}) {
      ASSERT_EQ(ApplyBPS(CreateBPS(source, target, {}, method), source), target)
          << "round " << round << " method " << int(method);
    }
  }
}

TEST(BpsWriter, MovedDataCostsTheDeltaWriterOnlyItsPlace) {
  const TBytes source = RandomBytes(1 << 20, 11);
  TBytes target = source;
  std::copy(source.begin() + 100000, source.begin() + 200000, target.begin() + 700000);
  const TBytes linear = CreateBPS(source, target, {}, TBPSMethod::Linear);
  const TBytes delta = CreateBPS(source, target, {}, TBPSMethod::Delta);
  // The linear writer carries the 100000 moved bytes as data; the delta writer names their place
  // in the source.
  EXPECT_GT(linear.size(), 100000u);
  EXPECT_LT(delta.size(), 64u);
  EXPECT_EQ(ApplyBPS(delta, source), target);
}

TEST(BpsWriter, ScatteredSingleByteChangesCostAboutFourBytesEach) {
  const TBytes source = RandomBytes(1 << 20, 12);
  TBytes target = source;
  std::mt19937 random(5);
  // A place hit twice gets its old byte back, which can only lower the number of changes. The gaps
  // average 1048576 / 500, about 2097 bytes, and a SourceRead of up to 4128 fits in a 2-byte
  // number.
  for (int k = 0; k < 500; ++k) target[random() % target.size()] ^= 0x5A;
  const TBytes patch = CreateBPS(source, target);
  EXPECT_LE(patch.size(), 500u * 4 + 100);  // a SourceRead of up to 4 KiB and a 1-byte TargetRead
  EXPECT_EQ(ApplyBPS(patch, source), target);
}

TEST(BpsWriter, FilesTooLargeForAnyReaderAreRefused) {
  const TBytes small(10, 0);
  const TBytes huge(0x1000000 + 0x10000, 0);
  // The limit applies to the target and to the source alike, so each is tried with a small
  // partner.
  EXPECT_THROW(CreateBPS(small, huge), ERangeError);
  EXPECT_THROW(CreateBPS(huge, small), ERangeError);
}

TEST(BpsWriter, MetadataIsXmlWithEscapedTextOrNothing) {
  EXPECT_EQ(BPSMetadataXML("", ""), "");
  const std::string xml = BPSMetadataXML("Maze <Mania> & more", "Ann \"A\"");
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  // The ampersands of the new entities must not be escaped again, as in &amp;lt;.
  EXPECT_NE(xml.find("<name>Maze &lt;Mania&gt; &amp; more</name>"), std::string::npos);
  EXPECT_NE(xml.find("<author>Ann &quot;A&quot;</author>"), std::string::npos);
  EXPECT_EQ(BPSMetadataXML("Only a name", "").find("<author>"), std::string::npos);
}

}  // namespace
}  // namespace korvix
