// korvix-cli play: the game on the emulator core without a window.
#include "cli_test_support.h"

namespace korvix::cli::test {
namespace {

// "level L, frame F: W x H, CRC-32 XXXXXXXX" -> the CRC.
std::string FrameCrc(const TRun& run) {
  const size_t at = run.Out.find("CRC-32 ");
  // The label "CRC-32 " is 7 characters long, so the 8 hex digits start at `at + 7`. Output
  // without the label gives an empty string.
  return at == std::string::npos ? "" : run.Out.substr(at + 7, 8);
}

class CliPlay : public CliTest {};

TEST_F(CliPlay, WritesTheFrameAsAPngAndLeavesTheRomAlone) {
  UseDemo();
  // Taken after UseDemo, so the bytes of demo.nes are part of what must stay the same.
  const auto before = Snapshot();
  const TRun run =
      Run({"play", "demo.nes", "--level", "2", "--frames", "10", "--png", W("frame.png")});
  ASSERT_EQ(run.Status, 0) << run.Err;
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(run.Out.rfind("level 2, frame 10: 256 x 240, CRC-32 ", 0), 0u) << run.Out;
  const Bytes png = ReadWholeFile(W("frame.png"));
  // The reads below go up to byte 24: 8 of signature, 4 of chunk length, 4 of chunk type, then
  // width and height. A shorter file has to stop the test here.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(Bytes(png.begin(), png.begin() + 8),
            (Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
  // IHDR: width and height, big-endian.
  EXPECT_EQ(Bytes(png.begin() + 16, png.begin() + 24), (Bytes{0, 0, 1, 0, 0, 0, 0, 240}));
  auto after = Snapshot();
  // The picture is written into the work folder, so Snapshot lists it too. With that entry gone,
  // any other new, missing or changed file still fails the comparison.
  after.erase(std::remove_if(after.begin(), after.end(),
                             [](const auto& f) { return f.first == "frame.png"; }),
              after.end());
  EXPECT_EQ(after, before);
}

TEST_F(CliPlay, PressesAndLevelsReachTheSamePicture) {
  // Select during play skips to the next level in the demo: level 3 with Select
  // pressed ends on the picture that level 4 starts with; without the press it stays
  // on level 3.
  UseDemo();
  const TRun level4 = Run({"play", "demo.nes", "--level", "4"});
  const TRun pressed =
      Run({"play", "demo.nes", "--level", "3", "--frames", "20", "--press", "select@2-4"});
  // The same 20 frames without the press, so that only Select can account for a different picture.
  const TRun idle = Run({"play", "demo.nes", "--level", "3", "--frames", "20"});
  ASSERT_EQ(level4.Status, 0) << level4.Err;
  ASSERT_EQ(pressed.Status, 0) << pressed.Err;
  ASSERT_EQ(idle.Status, 0) << idle.Err;
  EXPECT_EQ(FrameCrc(pressed), FrameCrc(level4));
  // Without this check the test would also pass if both levels looked alike, or if no run printed
  // a CRC.
  EXPECT_NE(FrameCrc(idle), FrameCrc(level4));
}

TEST_F(CliPlay, BadValuesAreUsageErrors) {
  UseDemo();
  // In order: an unknown button, no @ part, frame 0, a range that runs backwards and a frame that
  // is no number; then bad counts and levels.
  const std::vector<std::vector<std::string>> cases = {
      {"--press", "Turbo@3"}, {"--press", "A3"},  {"--press", "A@0"}, {"--press", "A@5-2"},
      {"--press", "A@x"},     {"--frames", "-1"}, {"--level", "0"},   {"--frames", "many"},
  };
  for (const auto& options : cases) {
    std::vector<std::string> args = {"play", "demo.nes"};
    args.insert(args.end(), options.begin(), options.end());
    const TRun run = Run(args);
    // Status 2 marks a malformed command line; failures of a well-formed one give 1, as in
    // ExpectOneLineError.
    EXPECT_EQ(run.Status, 2) << options[0] << " " << options[1] << ": " << run.Err;
    EXPECT_NE(run.Err.find("Usage: korvix-cli play ROM"), std::string::npos) << run.Err;
  }
}

TEST_F(CliPlay, AMissingCoreNamesThePackageToInstall) {
  UseDemo();
  const TRun run = Run({"play", "demo.nes", "--core", W("no_core.so"), "--png", W("f.png")});
  ExpectOneLineError(run, "libretro-nestopia");
  EXPECT_NE(run.Err.find(W("no_core.so")), std::string::npos) << run.Err;
  EXPECT_FALSE(fs::exists(W("f.png")));
}

TEST_F(CliPlay, TheCoreComesFromThePreferencesUnlessNamed) {
  UseDemo();
  const std::string missing = W("preferred_libretro.so");
  const std::string options = "[PlayTest]\r\nCore=" + missing + "\r\n";
  WriteFileAtomic((Home() / "options.ini").string(), options);
  // The preferred core does not exist, so an error with its path proves that the preference was
  // read.
  ExpectOneLineError(Run({"play", "demo.nes"}), missing);
  // --core wins over the preference.
  const TRun named = Run({"play", "demo.nes", "--core", KORVIX_NES_CORE});
  EXPECT_EQ(named.Status, 0) << named.Err;
}

// As in every command that takes a level: exit status 2, with or without a core.
TEST_F(CliPlay, ALevelTheRomDoesNotHaveIsAUsageError) {
  UseDemo();
  for (const std::string& core : {std::string(KORVIX_NES_CORE), W("no_core.so")}) {
    const TRun run = Run({"play", "demo.nes", "--level", "9", "--core", core});
    EXPECT_EQ(run.Status, 2) << run.Err;
    EXPECT_NE(run.Err.find("\"demo.nes\": there is no level 9; its levels are 1 to 8"),
              std::string::npos)
        << run.Err;
  }
}

}  // namespace
}  // namespace korvix::cli::test
