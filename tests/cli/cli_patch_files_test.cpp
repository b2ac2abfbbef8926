// The files ips, bps and apply read and write: apply never writes over its own patch or
// input, inputs are read only as far as the size limit and the refusal names the file
// that is too large, ips and apply agree on that limit, a short input is blamed as such,
// and --force writes a damaged patch's result only after a warning.
#include "cli_test_support.h"
#include "patch/bps_reader.h"
#include "patch/patch_size_limit.h"
#include "rom/crc32.h"

namespace korvix::cli::test {
namespace {

class CliPatchFilesTest : public CliTest {
 protected:
  // demo.nes, hack.nes (4 lives), the IPS and BPS patches between them.
  void SetUp() override {
    CliTest::SetUp();
    UseDemo();
    if (IsSkipped()) return;
    ASSERT_EQ(Run({"set", "demo.nes", "--lives", "4", "--output", "hack.nes"}).Status, 0);
    ASSERT_EQ(Run({"ips", "demo.nes", "hack.nes", "hack.ips"}).Status, 0);
    ASSERT_EQ(Run({"bps", "demo.nes", "hack.nes", "hack.bps"}).Status, 0);
  }
  // A file of `size` bytes that takes no room on disk, beside the work folder (so that
  // Snapshot does not read it); its path.
  std::string Sparse(const std::string& name, uintmax_t size) const {
    const std::string path = (Root() / name).string();
    WriteFileAtomic(path, Bytes{1});
    fs::resize_file(path, size);
    return path;
  }
};

// However the output names the patch or the file being patched (as given, through another
// folder, a symbolic or a hard link), it is refused with one line and nothing changes.
TEST_F(CliPatchFilesTest, ApplyNeverWritesOverItsOwnPatchOrInput) {
  fs::create_symlink("demo.nes", Work() / "soft.nes");
  fs::create_hard_link(Work() / "demo.nes", Work() / "hard.nes");
  fs::create_symlink("hack.bps", Work() / "soft.bps");
  struct TCase {
    std::vector<std::string> Args;
    std::string Says;
  };
  const std::string patchItself = "The output is the patch \"";
  const std::string inputItself = "The output is the file being patched \"";
  for (const TCase& c : std::vector<TCase>{
           {{"apply", "hack.ips", "demo.nes", "hack.ips"}, patchItself + "hack.ips\" itself"},
           {{"apply", "hack.bps", "demo.nes", "../work/hack.bps"}, patchItself + "hack.bps\""},
           {{"apply", "hack.bps", "demo.nes", "soft.bps"}, patchItself + "hack.bps\""},
           {{"apply", "hack.ips", "demo.nes", "./demo.nes"}, inputItself + "demo.nes\" itself"},
           {{"apply", "hack.ips", "demo.nes", W("demo.nes")}, inputItself + "demo.nes\""},
           {{"apply", "hack.bps", "demo.nes", "soft.nes"}, inputItself + "demo.nes\""},
           {{"apply", "hack.bps", "demo.nes", "hard.nes"}, inputItself + "demo.nes\""},
           {{"apply", "hack.bps", "soft.nes", "demo.nes"}, inputItself + "soft.nes\""},
       }) {
    SCOPED_TRACE(c.Args.back());
    const auto before = Snapshot();
    const TRun run = Run(c.Args);
    ExpectOneLineError(run, "\"" + c.Args.back() + "\": " + c.Says);
    EXPECT_EQ(Snapshot(), before);
  }
  // Another name is written as usual.
  const TRun fine = Run({"apply", "hack.bps", "soft.nes", "out.nes"});
  ASSERT_EQ(fine.Status, 0) << fine.Err;
  EXPECT_EQ(ReadWholeFile(W("out.nes")), ReadWholeFile(W("hack.nes")));
}

// ips and bps read at most the limit: an endless device under a memory limit and a
// large file both get the limit's message naming that file, at once, with nothing
// written; apply refuses the same files the same way.
TEST_F(CliPatchFilesTest, InputsOverTheLimitAreRefusedNamingThatFile) {
  const uintmax_t limit = kMaxPatchedFileSize;
  const std::string big = Sparse("big.bin", uintmax_t(1) << 30);
  const std::string over = Sparse("over.bin", limit + 1);
  const std::string at = Sparse("at.bin", limit);
  const std::string tooLarge = " is larger than " + std::to_string(limit) + " bytes";
  struct TCase {
    std::vector<std::string> Args;
    std::string Blamed;
  };
  for (const TCase& c : std::vector<TCase>{
           {{"bps", big, "demo.nes", "out.bps"}, big},
           {{"bps", "demo.nes", big, "out.bps"}, big},
           {{"ips", big, "demo.nes", "out.ips"}, big},
           {{"ips", "demo.nes", over, "out.ips"}, over},
           {{"bps", "/dev/zero", "demo.nes", "out.bps"}, "/dev/zero"},
           {{"ips", "demo.nes", "/dev/zero", "out.ips"}, "/dev/zero"},
           {{"apply", "hack.ips", over, "out.nes"}, over},
       }) {
    SCOPED_TRACE(c.Args[0] + " " + c.Args[1] + " " + c.Args[2]);
    const auto before = Snapshot();
    // Far less memory than a whole gigabyte, or an endless read, would need.
    const TRun run = RunWithMemoryLimit(c.Args, 600000);
    ExpectOneLineError(run, "\"" + c.Blamed + "\"" + tooLarge);
    EXPECT_EQ(Snapshot(), before);
  }
  // A file at the limit itself is taken.
  const TRun atLimit = Run({"ips", at, "demo.nes", "cut.ips"});
  EXPECT_EQ(atLimit.Status, 0) << atLimit.Err;
}

// What ips makes, apply takes: an original over the limit with a short modified file
// would give a patch whose input apply refuses, so ips refuses it first.
TEST_F(CliPatchFilesTest, IpsAndApplyAgreeOnTheLimit) {
  const std::string over = Sparse("over.bin", uintmax_t(kMaxPatchedFileSize) + 1);
  const auto before = Snapshot();
  ExpectOneLineError(Run({"ips", over, "demo.nes", "cut.ips"}), "\"" + over + "\"");
  EXPECT_EQ(Snapshot(), before);
  ExpectOneLineError(Run({"apply", "hack.ips", over, "out.nes"}), "\"" + over + "\"");
  EXPECT_EQ(Snapshot(), before);
  // Below the limit both go through, the truncation included.
  const std::string below = Sparse("below.bin", uintmax_t(kMaxPatchedFileSize) - 1);
  ASSERT_EQ(Run({"ips", below, "demo.nes", "cut.ips"}).Status, 0);
  const TRun applied = Run({"apply", "cut.ips", below, "out.nes"});
  ASSERT_EQ(applied.Status, 0) << applied.Err;
  EXPECT_EQ(ReadWholeFile(W("out.nes")), ReadWholeFile(W("demo.nes")));
}

// An empty or shorter file is named as the file at fault, with or without --force.
TEST_F(CliPatchFilesTest, AShortInputIsNamedAsShorterThanThePatchExpects) {
  Bytes cut = ReadWholeFile(W("demo.nes"));
  const size_t size = cut.size();
  cut.resize(size / 2);
  WriteFileAtomic(W("cut.nes"), cut);
  WriteFileAtomic(W("empty.nes"), Bytes{});
  const auto before = Snapshot();
  for (const std::string& input : {std::string("/dev/null"), std::string("empty.nes")}) {
    for (const bool force : {false, true}) {
      std::vector<std::string> args = {"apply", "hack.bps", input, "out.nes"};
      if (force) args.push_back("--force");
      const TRun run = Run(args);
      ExpectOneLineError(
          run, "\"" + input + "\": The file is shorter than the patch expects: it has 0 bytes");
      EXPECT_EQ(run.Err.find("not a valid"), std::string::npos) << run.Err;
    }
  }
  ExpectOneLineError(Run({"apply", "hack.bps", "cut.nes", "out.nes", "--force"}),
                     "\"cut.nes\": The file is shorter than the patch expects: it has " +
                         std::to_string(size / 2) + " bytes");
  EXPECT_EQ(Snapshot(), before);
}

// The source matches but the result does not: refused without --force, written with it
// only after a warning line; a forced patch for another ROM needs no such warning.
TEST_F(CliPatchFilesTest, ForceWritesADamagedPatchsResultOnlyAfterAWarning) {
  Bytes damaged = ReadWholeFile(W("hack.bps"));
  const size_t footer = damaged.size() - 12;
  damaged[footer + 4] ^= 0x01;  // the result's CRC-32
  const uint32_t patchCrc = Crc32(damaged.data(), damaged.size() - 4);
  for (int k = 0; k < 4; ++k) damaged[damaged.size() - 4 + k] = uint8_t(patchCrc >> (8 * k));
  WriteFileAtomic(W("damaged.bps"), damaged);

  const auto before = Snapshot();
  const TRun refused = Run({"apply", "damaged.bps", "demo.nes", "out.nes"});
  ExpectOneLineError(refused,
                     "\"damaged.bps\": This BPS patch does not make the file it was "
                     "made for (CRC32 expected ");
  EXPECT_NE(refused.Err.find("the patch is damaged"), std::string::npos) << refused.Err;
  EXPECT_EQ(Snapshot(), before);

  const TRun forced = Run({"apply", "damaged.bps", "demo.nes", "out.nes", "--force"});
  EXPECT_EQ(forced.Status, 0) << forced.Err;
  EXPECT_TRUE(
      forced.Err.starts_with("korvix-cli: warning: \"damaged.bps\": This BPS patch does "
                             "not make the file it was made for"))
      << forced.Err;
  EXPECT_NE(forced.Err.find("the patch is damaged"), std::string::npos) << forced.Err;
  EXPECT_EQ(forced.Err.find('\n'), forced.Err.size() - 1) << forced.Err;
  EXPECT_EQ(ReadWholeFile(W("out.nes")), ReadWholeFile(W("hack.nes")));

  ASSERT_EQ(Run({"set", "demo.nes", "--lives", "2", "--output", "other.nes"}).Status, 0);
  const TRun other = Run({"apply", "hack.bps", "other.nes", "other-out.nes", "--force"});
  EXPECT_EQ(other.Status, 0) << other.Err;
  EXPECT_EQ(other.Err, "");
}

}  // namespace
}  // namespace korvix::cli::test
