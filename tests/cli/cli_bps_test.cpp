// bps and apply with BPS patches: made, recognised by their magic, refused for another
// ROM unless --force, and never leaving an output behind on failure.
#include "cli_test_support.h"
#include "patch/bps_reader.h"
#include "patch/ips_writer.h"

namespace korvix::cli::test {
namespace {

// Builds BPS patches with the bps command, applies them with apply, and compares the resulting
// files with what ApplyBPS returns for the same bytes. The tests share three ROMs: demo.nes is the
// source of the patches, hack.nes their target, and other.nes a ROM they were not made for. The
// failure tests take a Snapshot before the run and compare it afterwards, so whatever a test
// prepares itself must be on disk before that call.
class CliBpsTest : public CliTest {
 protected:
  // demo.nes, hack.nes (4 lives) and other.nes (2 lives, another ROM) in the work folder.
  void SetUp() override {
    CliTest::SetUp();
    UseDemo();
    // With --output the result goes to a new file, so the second set starts from the same demo.nes
    // as the first. A failure here ends the test before its body runs.
    ASSERT_EQ(Run({"set", "demo.nes", "--lives", "4", "--output", "hack.nes"}).Status, 0);
    ASSERT_EQ(Run({"set", "demo.nes", "--lives", "2", "--output", "other.nes"}).Status, 0);
  }
};

TEST_F(CliBpsTest, BpsThenApplyGivesTheHackAndKeepsTheMetadata) {
  const TRun made = Run({"bps", "demo.nes", "hack.nes", "hack.bps", "--metadata", "Four lives"});
  ASSERT_EQ(made.Status, 0) << made.Err;
  const Bytes patch = ReadWholeFile(W("hack.bps"));
  // The two ROMs differ in little, so the patch must copy from its source; the limit catches one
  // that carries the ROM's data along.
  EXPECT_LT(patch.size(), 2000u);
  EXPECT_EQ(ReadBPSHeader(patch).Metadata, "Four lives");
  EXPECT_EQ(ApplyBPS(patch, ReadWholeFile(W("demo.nes"))), ReadWholeFile(W("hack.nes")));

  const TRun applied = Run({"apply", "hack.bps", "demo.nes", "back.nes"});
  ASSERT_EQ(applied.Status, 0) << applied.Err;
  EXPECT_EQ(ReadWholeFile(W("back.nes")), ReadWholeFile(W("hack.nes")));

  // Without --metadata the patch has none; apply tells IPS from BPS by the bytes alone.
  ASSERT_EQ(Run({"bps", "demo.nes", "hack.nes", "plain.patch"}).Status, 0);
  EXPECT_EQ(ReadBPSHeader(ReadWholeFile(W("plain.patch"))).Metadata, "");
  WriteFileAtomic(W("ips.patch"),
                  CreateIPS(ReadWholeFile(W("demo.nes")), ReadWholeFile(W("hack.nes"))));
  for (const char* name : {"plain.patch", "ips.patch"}) {
    // Without the removal, the file of the previous apply could pass for the result of this one.
    fs::remove(W("back.nes"));
    ASSERT_EQ(Run({"apply", name, "demo.nes", "back.nes"}).Status, 0) << name;
    EXPECT_EQ(ReadWholeFile(W("back.nes")), ReadWholeFile(W("hack.nes"))) << name;
  }
}

TEST_F(CliBpsTest, AnotherRomIsRefusedUntilForced) {
  ASSERT_EQ(Run({"bps", "demo.nes", "hack.nes", "hack.bps"}).Status, 0);
  // Taken after hack.bps is written, so the comparison finds a stray out.nes and not the patch.
  const auto before = Snapshot();
  const TRun refused = Run({"apply", "hack.bps", "other.nes", "out.nes"});
  ExpectOneLineError(refused, "\"other.nes\": This patch is for a different ROM (CRC32 expected ");
  EXPECT_NE(refused.Err.find("--force"), std::string::npos) << refused.Err;
  EXPECT_EQ(Snapshot(), before);

  const TRun forced = Run({"apply", "hack.bps", "other.nes", "out.nes", "--force"});
  ASSERT_EQ(forced.Status, 0) << forced.Err;
  // The lives byte is the patch's; the rest is what the patch made of the other ROM.
  EXPECT_EQ(ReadWholeFile(W("out.nes")),
            ApplyBPS(ReadWholeFile(W("hack.bps")), ReadWholeFile(W("other.nes")),
                     TBPSSourceCheck::Force));
}

TEST_F(CliBpsTest, BrokenPatchesAndBadPathsFailWithOneLineAndWriteNothing) {
  ASSERT_EQ(Run({"bps", "demo.nes", "hack.nes", "hack.bps"}).Status, 0);
  Bytes damaged = ReadWholeFile(W("hack.bps"));
  // Flipping a bit changes the byte whatever its value and keeps the length, so the checksum at
  // the end of a BPS patch has to find the damage.
  damaged[damaged.size() / 2] ^= 0x20;
  WriteFileAtomic(W("damaged.bps"), damaged);
  Bytes cut = ReadWholeFile(W("hack.bps"));
  // A BPS patch ends in three CRC32 values of 4 bytes; cutting 5 bytes takes the patch's own
  // checksum and one byte of the target's.
  cut.resize(cut.size() - 5);
  WriteFileAtomic(W("cut.bps"), cut);
  WriteFileAtomic(W("upside.bps"), std::string("UPS1 is another format"));
  struct TCase {
    std::vector<std::string> Args;
    std::string Names;
  };
  for (const TCase& c : std::vector<TCase>{
           {{"apply", "damaged.bps", "demo.nes", "out.nes"},
            "\"damaged.bps\": This is not a valid BPS patch"},
           {{"apply", "cut.bps", "demo.nes", "out.nes"}, "cut.bps"},
           {{"apply", "upside.bps", "demo.nes", "out.nes"}, "neither an IPS nor a BPS patch"},
           {{"apply", "absent.bps", "demo.nes", "out.nes"}, "absent.bps"},
           {{"bps", "demo.nes", "hack.nes", "hack.nes"}, "hack.nes"},
           {{"bps", "demo.nes", "absent.nes", "x.bps"}, "absent.nes"},
           {{"bps", "demo.nes", "hack.nes", "no/dir/x.bps"}, "no/dir/x.bps"},
       }) {
    SCOPED_TRACE(c.Args[1]);
    // Taken anew for each row. In the row whose output is hack.nes, it proves that the input was
    // not overwritten.
    const auto before = Snapshot();
    ExpectOneLineError(Run(c.Args), c.Names);
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(CliBpsTest, HelpDescribesBpsAndForce) {
  EXPECT_NE(Run({"--help"}).Out.find("bps"), std::string::npos);
  const TRun bps = Run({"bps", "--help"});
  EXPECT_EQ(bps.Status, 0);
  EXPECT_NE(bps.Out.find("--metadata"), std::string::npos) << bps.Out;
  const TRun apply = Run({"apply", "--help"});
  EXPECT_NE(apply.Out.find("--force"), std::string::npos) << apply.Out;
  EXPECT_NE(apply.Out.find("BPS"), std::string::npos) << apply.Out;
}

}  // namespace
}  // namespace korvix::cli::test
