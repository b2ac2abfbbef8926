// Failing commands: exit status 1 with one line naming the file and the problem, or 2
// for a usage error, and in every case the files on disk as they were.
#include <fstream>

#include "cli_test_support.h"
#include "fault_fixtures.h"
#include "fixtures/rom_fixture.h"

namespace korvix::cli::test {
namespace {

using fixtures::TGameFixture;

// For the cases that need more than a table of arguments: some damage or rearrange the demo's
// files, others write a small game of their own.
class CliErrorsTest : public CliTest {
 protected:
  // A fixture game as fixture.nes with its data file fixture.ini in the work folder.
  void WriteFixture(const TGameFixture& game, const fixtures::TDataFileKeys& keys) {
    // The keys are passed apart from the game, so a test can make the data file disagree with the
    // image, as the StartingScore and mapper tests do.
    WriteFileAtomic(W("fixture.nes"), game.Image());
    WriteFileAtomic(W("fixture.ini"), fixtures::ToText(keys));
    WriteFileAtomic((Home() / "Resources" / "palhack.bin").string(), Bytes(64, 0x60));
  }
  // Two mazes that fit, as FixtureGameSavesWhenItFits shows, so a test that changes one thing in
  // this game knows what made the command fail.
  static TGameFixture TwoMazes() {
    TGameFixture game;
    game.Mazes = {fixtures::PatternMaze(1), fixtures::PatternMaze(2)};
    return game;
  }
};

// One failing command line. The same type serves both tables below, which differ in the exit
// status they expect.
struct TErrorCase {
  // Becomes the end of the test's name, so it must be unique in its table and hold only letters,
  // digits and underscores.
  std::string Name;
  // The words after the program's name, the command first; empty for a run without any.
  std::vector<std::string> Args;
  std::string Names;  // what the one line must mention
};

// GoogleTest finds this through the namespace of TErrorCase, so the two must stay together.
// Without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const TErrorCase& c, std::ostream* out) {
  *out << c.Name;
}

class CliDemoErrorsTest : public CliTest, public ::testing::WithParamInterface<TErrorCase> {};

TEST_P(CliDemoErrorsTest, FailsWithOneLineAndChangesNothing) {
  UseDemo();
  // Serves both as a level file with a wrong header and as a malformed patch. It is written before
  // the snapshot, so that it does not count as a change made by the command.
  WriteFileAtomic(W("bogus.pac"), std::string("not a level file at all"));
  const auto before = Snapshot();
  const TRun run = Run(GetParam().Args);
  ExpectOneLineError(run, GetParam().Names);
  EXPECT_EQ(Snapshot(), before);
}

// The absent files and the folder no/dir are never created, so these cases fail on the path
// itself. The patch over its ROM names demo.nes as both input and output, and the snapshot proves
// that it was not overwritten. /dev/zero never ends, so a command that read the patch to its end
// before judging it would hang here.
INSTANTIATE_TEST_SUITE_P(
    Demo, CliDemoErrorsTest,
    ::testing::Values(
        TErrorCase{"missing_rom", {"info", "absent.nes"}, "absent.nes"},
        TErrorCase{"missing_data_file", {"info", "demo.nes", "--data", "none.ini"}, "none.ini"},
        TErrorCase{"level_text_outside_windows_1252",
                   {"export-level", "demo.nes", "1", "x.pac", "--author", "Me \u2713"},
                   "\"x.pac\": The level's author cannot be stored in a level file: "
                   "\u201C\u2713\u201D (U+2713) is not a Windows-1252 character."},
        TErrorCase{"wrong_pac_header", {"import-level", "demo.nes", "1", "bogus.pac"}, "bogus.pac"},
        TErrorCase{"missing_pac", {"import-level", "demo.nes", "1", "absent.pac"}, "absent.pac"},
        TErrorCase{"offset_outside",
                   {"extract", "demo.nes", "FFFFF"},
                   "\"demo.nes\": The packed maze at offset 0xFFFFF"},
        TErrorCase{"missing_palette",
                   {"render", "demo.nes", "1", "x.png", "--palette", "no.pal"},
                   "no.pal"},
        TErrorCase{"unwritable_output",
                   {"set", "demo.nes", "--lives", "2", "--output", "no/dir/x.nes"},
                   "no/dir/x.nes"},
        TErrorCase{"patch_over_its_rom", {"ips", "demo.nes", "demo.nes", "demo.nes"}, "demo.nes"},
        TErrorCase{"missing_patch_input", {"ips", "demo.nes", "absent.nes", "x.ips"}, "absent.nes"},
        TErrorCase{"malformed_patch", {"apply", "bogus.pac", "demo.nes", "out.nes"}, "bogus.pac"},
        TErrorCase{"endless_patch", {"apply", "/dev/zero", "demo.nes", "out.nes"}, "/dev/zero"}),
    [](const auto& info) { return info.param.Name; });

class CliUsageTest : public CliTest, public ::testing::WithParamInterface<TErrorCase> {};

// Here only the status and a part of the error text are checked, not that the error is a single
// line.
TEST_P(CliUsageTest, ExitsWithTwoAndChangesNothing) {
  UseDemo();
  const auto before = Snapshot();
  const TRun run = Run(GetParam().Args);
  EXPECT_EQ(run.Status, 2) << run.Err;
  EXPECT_NE(run.Err.find(GetParam().Names), std::string::npos) << run.Err;
  EXPECT_EQ(Snapshot(), before);
}

// The demo has 8 levels, so 9 is the first number out of range. Some cases also fix which problem
// is told first: import-level is given demo.nes as its level file and play a core that the test
// does not create, yet both must complain about the level.
INSTANTIATE_TEST_SUITE_P(
    Usage, CliUsageTest,
    ::testing::Values(
        TErrorCase{"no_command", {}, "no command"},
        TErrorCase{"unknown_command", {"paint", "demo.nes"}, "paint"},
        TErrorCase{"unknown_option", {"info", "demo.nes", "--colour"}, "--colour"},
        TErrorCase{"missing_argument", {"render", "demo.nes", "1"}, "missing"},
        TErrorCase{"too_many", {"info", "demo.nes", "x"}, "too many"},
        TErrorCase{"value_missing", {"render", "demo.nes", "1", "x.png", "--scale"}, "--scale"},
        TErrorCase{"level_not_a_number", {"render", "demo.nes", "one", "x.png"}, "LEVEL"},
        TErrorCase{
            "scale_too_large", {"render", "demo.nes", "1", "x.png", "--scale", "17"}, "--scale"},
        TErrorCase{"lives_zero", {"set", "demo.nes", "--lives", "0"}, "--lives"},
        TErrorCase{"stage_33", {"set", "demo.nes", "--stage", "33"}, "--stage"},
        TErrorCase{"score_letters", {"set", "demo.nes", "--score", "12a456"}, "--score"},
        TErrorCase{"start_outside", {"set", "demo.nes", "--start", "176,0"}, "--start"},
        TErrorCase{"nothing_to_set", {"set", "demo.nes"}, "nothing to set"},
        TErrorCase{"offset_not_hex", {"extract", "demo.nes", "$3F0"}, "OFFSET"},
        // A level the ROM does not have is a usage error in every command that takes one.
        TErrorCase{"render_level_out_of_range",
                   {"render", "demo.nes", "9", "x.png"},
                   "\"demo.nes\": there is no level 9; its levels are 1 to 8"},
        TErrorCase{"export_level_out_of_range",
                   {"export-level", "demo.nes", "12", "x.pac"},
                   "\"demo.nes\": there is no level 12; its levels are 1 to 8"},
        TErrorCase{"import_level_out_of_range",
                   {"import-level", "demo.nes", "9", "demo.nes"},
                   "\"demo.nes\": there is no level 9; its levels are 1 to 8"},
        TErrorCase{"check_level_out_of_range",
                   {"check", "demo.nes", "9"},
                   "\"demo.nes\": there is no level 9; its levels are 1 to 8"},
        TErrorCase{"play_level_out_of_range",
                   {"play", "demo.nes", "--level", "9", "--core", "no_core.so"},
                   "\"demo.nes\": there is no level 9; its levels are 1 to 8"}),
    [](const auto& info) { return info.param.Name; });

// A word with a dash in front is an option, even when a file of that name exists;
// after "--" (or with its folder in front) it is the file.
TEST_F(CliErrorsTest, AFileNamedWithALeadingDashFollowsTheDoubleDash) {
  UseDemo();
  // The file has to exist, so that the failure below comes from reading the word as an option and
  // not from a missing ROM.
  fs::copy_file(W("demo.nes"), W("-demo.nes"));
  const TRun asOption = Run({"info", "-demo.nes"});
  EXPECT_EQ(asOption.Status, 2) << asOption.Err;
  EXPECT_NE(asOption.Err.find("-demo.nes"), std::string::npos) << asOption.Err;
  for (const std::vector<std::string>& words : {std::vector<std::string>{"info", "--", "-demo.nes"},
                                                std::vector<std::string>{"info", "./-demo.nes"}}) {
    const TRun run = Run(words);
    EXPECT_EQ(run.Status, 0) << words.back() << ": " << run.Err;
    // The name of the data file in the output shows that the ROM was really opened and recognised,
    // not just that the words were accepted.
    EXPECT_NE(run.Out.find("Korvix Demo.ini"), std::string::npos) << run.Out;
  }
}

TEST_F(CliErrorsTest, NoDataFileMatches) {
  UseDemo();
  Bytes image = ReadWholeFile(W("demo.nes"));
  // The 16 bytes of the iNES header stay and all after them becomes 0x11. The image therefore
  // still passes as iNES, and what fails is the match with the demo's signature.
  std::fill(image.begin() + 16, image.end(), 0x11);  // an iNES image of another game
  WriteFileAtomic(W("other.nes"), image);
  const auto before = Snapshot();
  const TRun run = Run({"info", "other.nes"});
  // The data file whose signature was tried, and the default that is not there.
  ExpectOneLineError(run,
                     "\"other.nes\": no data file matches this ROM: the signature of "
                     "\"Korvix Demo.ini\" (listed in \"" +
                         (Home() / "Resources" / "data.dat").string() +
                         "\") does not match it, and the default data file \"");
  // The message continues with the path of the default data file, which the test leaves open, so
  // the text after the path is checked separately.
  EXPECT_NE(run.Err.find("\" does not exist; name one with --data."), std::string::npos) << run.Err;
  EXPECT_EQ(Snapshot(), before);

  // Two listed, and none at all.
  fs::copy_file(Home() / "Resources" / "Korvix Demo.ini", Home() / "Resources" / "Second.ini");
  // Gone.ini is listed but does not exist. The message expected below names only the other two, as
  // only their signatures could be tried.
  WriteFileAtomic((Home() / "Resources" / "data.dat").string(),
                  std::string("Korvix Demo.ini\nGone.ini\nSecond.ini\n"));
  ExpectOneLineError(Run({"info", "other.nes"}),
                     "the signatures of \"Korvix Demo.ini\", \"Second.ini\" (listed in");
  // Without the list no signature can be tried, and the message has to name the missing list
  // itself.
  fs::remove(Home() / "Resources" / "data.dat");
  ExpectOneLineError(Run({"info", "other.nes"}), "no data file matches this ROM: there is no \"" +
                                                     (Home() / "Resources" / "data.dat").string() +
                                                     "\" to recognise it by");
}

// A path that is no ROM file says what it is instead; a file that is not an iNES image
// says so first, before whatever the data file finds wrong with it.
TEST_F(CliErrorsTest, OddPathsSayWhatTheyAre) {
  UseDemo();
  fs::create_directories(Work() / "folder.nes");
  WriteFileAtomic(W("empty.nes"), Bytes{});
  Bytes plain = ReadWholeFile(W("demo.nes"));
  // Only the first byte differs from the demo, so "NES" is gone while the rest would still suit
  // demo.ini. This shows that the header is judged even when the data file fits the remaining
  // bytes.
  plain[0] = 'X';
  WriteFileAtomic(W("plain.bin"), plain);
  // As long as the demo but matching no signature, so the run without --data has two things to
  // report: the header first, then that no data file matches.
  WriteFileAtomic(W("noise.bin"), Bytes(plain.size(), 0x11));
  // Only 100 bytes, so demo.ini finds something wrong as well, and the header must still come
  // first in the message.
  WriteFileAtomic(W("tiny.bin"), Bytes(100, 0x11));
  fs::copy_file(Home() / "Resources" / "Korvix Demo.ini", W("demo.ini"));
  // Says is a part of the error line. The cases that begin with "korvix-cli: " also fix the
  // wording straight after the program's name.
  struct TCase {
    std::vector<std::string> Args;
    std::string Says;
  };
  for (const TCase& c : std::vector<TCase>{
           {{"info", "folder.nes"}, "\"folder.nes\": is a directory, not a ROM file."},
           {{"check", "folder.nes"}, "\"folder.nes\": is a directory"},
           {{"info", "empty.nes"}, "\"empty.nes\": is empty; it is no ROM file."},
           {{"info", "/dev/null"}, "\"/dev/null\": is not a regular file; a ROM file is needed."},
           {{"info", "missing.nes"}, "\"missing.nes\": no such ROM file."},
           {{"info", "demo.nes", "--data", "folder.nes"},
            "\"folder.nes\": is a directory, not a data file."},
           {{"info", "demo.nes", "--data", "/dev/null"}, "\"/dev/null\": is not a regular file"},
           {{"info", "demo.nes", "--data", "empty.nes"}, "\"empty.nes\": is empty"},
           {{"info", "plain.bin", "--data", "demo.ini"},
            "korvix-cli: \"plain.bin\" is not an iNES image (it does not start with \"NES\"); "},
           {{"info", "tiny.bin", "--data", "demo.ini"},
            "korvix-cli: \"tiny.bin\" is not an iNES image (it does not start with \"NES\"); with "
            "\"demo.ini\": "},
           {{"info", "noise.bin"},
            "korvix-cli: \"noise.bin\" is not an iNES image (it does not start with \"NES\"); no "
            "data file matches"},
       }) {
    // Names the arguments in a failure message, since all the cases share the same checks.
    SCOPED_TRACE(testing::PrintToString(c.Args));
    const auto before = Snapshot();
    const TRun run = Run(c.Args);
    ExpectOneLineError(run, c.Says);
    // Compares two truths: the message may say "no such" only where the case expects it. A folder,
    // an empty file or a device exists, so calling it missing would be wrong even if the expected
    // text also appeared.
    EXPECT_EQ(run.Err.find("no such") != std::string::npos,
              c.Says.find("no such") != std::string::npos)
        << run.Err;
    EXPECT_EQ(Snapshot(), before);
  }
}

// A data.dat line that names a folder is no data file: the editor passes over it, and
// so does korvix-cli, on to the next line.
TEST_F(CliErrorsTest, ADataListLineNamingAFolderIsPassedOver) {
  UseDemo();
  // The folder has the ending of a data file, so its name alone does not give it away.
  fs::create_directories(Home() / "Resources" / "A Folder.ini");
  WriteFileAtomic((Home() / "Resources" / "data.dat").string(),
                  std::string("A Folder.ini\r\nKorvix Demo.ini\r\n"));
  // Success needs the second line of the list to be reached and its carriage return to be dropped
  // from the name.
  const TRun run = Run({"info", "demo.nes"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("Korvix Demo.ini"), std::string::npos) << run.Out;
  // With the folder alone no data file matches, and the message says so.
  WriteFileAtomic((Home() / "Resources" / "data.dat").string(), std::string("A Folder.ini\n"));
  // The same ROM as before, so the failure comes from the list alone.
  const TRun alone = Run({"info", "demo.nes"});
  ExpectOneLineError(alone, "no data file matches");
}

TEST_F(CliErrorsTest, DataFileValueOutsideTheRom) {
  const TGameFixture game = TwoMazes();
  // A copy of the game's keys, changed before the files are written; the image itself stays sound.
  auto keys = game.Keys();
  // Read as hexadecimal this is offset 16,777,200, far past the end of the small image. The
  // command below sets only the lives, so the test also shows that a bad offset is reported when
  // the command does not touch that value.
  fixtures::SetKey(keys, "General", "StartingScore", "FFFFF0");
  WriteFixture(game, keys);
  const auto before = Snapshot();
  const TRun run = Run({"set", "fixture.nes", "--lives", "2", "--data", "fixture.ini"});
  ExpectOneLineError(run, "StartingScore");
  EXPECT_NE(run.Err.find("fixture.nes"), std::string::npos) << run.Err;
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliErrorsTest, MazesThatDoNotFitTellTheBytesMissing) {
  TGameFixture game;
  game.Mazes = {fixtures::WorstCaseMaze(), fixtures::PatternMaze(3)};
  // From 0x2000 to 0x20FF there are 256 bytes at most, while the first maze alone needs 594 when
  // packed, as the next test shows.
  game.FreeSpace = {{0x2000, 0x20FF}};
  WriteFixture(game, game.Keys());
  const auto before = Snapshot();
  // Only the lives are changed, yet the command fails over the mazes: saving needs room for all of
  // them, whatever was edited.
  const TRun run = Run({"set", "fixture.nes", "--lives", "2", "--data", "fixture.ini"});
  ExpectOneLineError(run, "fixture.nes");
  EXPECT_NE(run.Err.find("bytes missing"), std::string::npos) << run.Err;
  EXPECT_EQ(Snapshot(), before);
}

// The same game as in the test above, checked for the other half of the message: which level found
// no room and how large it is.
TEST_F(CliErrorsTest, MazesThatDoNotFitNameTheLevel) {
  TGameFixture game;
  game.Mazes = {fixtures::WorstCaseMaze(), fixtures::PatternMaze(3)};
  game.FreeSpace = {{0x2000, 0x20FF}};
  WriteFixture(game, game.Keys());
  const TRun run = Run({"set", "fixture.nes", "--lives", "2", "--data", "fixture.ini"});
  ExpectOneLineError(run, "fixture.nes");
  // The worst-case maze is the first in the list, and levels count from 1 in messages. Its 594
  // bytes exceed the 256 that are free.
  EXPECT_NE(run.Err.find("Level 1 (594 bytes packed) finds no room"), std::string::npos) << run.Err;
}

// A save that cannot write its file gives the operating system's reason on the one
// error line, and the ROM stays as it was.
TEST_F(CliErrorsTest, ASaveThatCannotWriteNamesItsCause) {
  UseDemo();
  // An ordinary file, used below as if it were a folder, so the system refuses the path with its
  // own reason.
  WriteFileAtomic(W("plain-file"), std::string("not a folder"));
  // Only the ROM is compared, not a snapshot, because the test itself adds a folder between the
  // two runs.
  const auto before = ReadWholeFile(W("demo.nes"));
  const TRun toFile = Run({"set", "demo.nes", "--lives", "2", "--output", "plain-file/out.nes"});
  ExpectOneLineError(toFile, "plain-file/out.nes");
  EXPECT_NE(toFile.Err.find("Not a directory"), std::string::npos) << toFile.Err;
  std::filesystem::create_directory(W("folder"));
  // Here the output path exists but is a folder, which gives a different reason from the one
  // above.
  const TRun toFolder = Run({"set", "demo.nes", "--lives", "2", "--output", "folder"});
  ExpectOneLineError(toFolder, "folder");
  EXPECT_NE(toFolder.Err.find("Is a directory"), std::string::npos) << toFolder.Err;
  EXPECT_EQ(ReadWholeFile(W("demo.nes")), before);
}

// The same for a ROM in a folder that refuses writes, and on a file system that is
// full: the cause on the one line, the ROM as it was.
TEST_F(CliErrorsTest, AReadOnlyFolderOrAFullDiskNamesTheCause) {
  UseDemo();
  const Bytes demo = ReadWholeFile(W("demo.nes"));
  {
    fs::create_directory(W("locked"));
    // The ROM must be in the folder before the folder is locked, as nothing can be written there
    // afterwards.
    WriteFileAtomic(W("locked/demo.nes"), demo);
    fixtures::TReadOnlyPath locked(W("locked"));
    // Where the folder cannot be made read-only the test is skipped as a whole, so the full disk
    // is not tried either.
    if (!locked.Ready()) GTEST_SKIP() << locked.Reason();
    const TRun run = Run({"set", "locked/demo.nes", "--lives", "2"});
    ExpectOneLineError(run, "locked/demo.nes");
    // The wording depends on how the folder was locked, so both reasons count.
    EXPECT_TRUE(run.Err.find("Permission denied") != std::string::npos ||
                run.Err.find("Operation not permitted") != std::string::npos)
        << run.Err;
    EXPECT_EQ(ReadWholeFile(W("locked/demo.nes")), demo);
  }
  fs::create_directory(W("small"));
  // 256 * 1024 is 262,144 bytes: room for the demo, and small enough to fill quickly.
  fixtures::TSmallFileSystem disk(W("small"), 256 * 1024);
  if (!disk.Ready()) GTEST_SKIP() << disk.Reason();
  // Copied before the filler, which leaves no room for it.
  WriteFileAtomic(W("small/demo.nes"), demo);
  {
    std::ofstream fill(W("small/filler"), std::ios::binary);
    const std::string block(4096, 'x');
    // Writes blocks of 4096 bytes until one fails. The flush sends each block to the disk at once;
    // otherwise a block could wait in the stream's buffer and the full disk would show too late.
    // At most 64 such blocks fit in 262,144 bytes.
    while (fill.write(block.data(), block.size()) && fill.flush()) {
    }
  }
  const TRun run = Run({"set", "small/demo.nes", "--lives", "2"});
  ExpectOneLineError(run, "small/demo.nes");
  EXPECT_NE(run.Err.find("No space left on device"), std::string::npos) << run.Err;
  // The old ROM must survive whole: a save that emptied the file before finding the disk full
  // would fail here.
  EXPECT_EQ(ReadWholeFile(W("small/demo.nes")), demo);
  fs::remove(W("small/filler"));
}

TEST_F(CliErrorsTest, RomOfAnotherMapperIsRefused) {
  TGameFixture game = TwoMazes();
  // Taken before the mapper number changes, so the data file is that of the unchanged game and
  // only the image says mapper 4.
  const auto keys = game.Keys();
  game.MapperNum = 4;
  WriteFixture(game, keys);
  const auto before = Snapshot();
  const TRun run = Run({"set", "fixture.nes", "--lives", "2", "--data", "fixture.ini"});
  ExpectOneLineError(run, "fixture.nes");
  EXPECT_NE(run.Err.find("mapper"), std::string::npos) << run.Err;
  EXPECT_EQ(Snapshot(), before);
  // The preference that refuses such a ROM outright does the same; no question can be
  // asked, so the default (ask) refuses too. Only "ignore" opens it, as in the editor.
  for (const char* warnings : {"0", "1"}) {
    WriteFileAtomic((Home() / "options.ini").string(),
                    std::string("[General]\r\nMapperWarnings=") + warnings + "\r\n");
    // Only the status is checked here; the wording was checked above, without an options file
    // written by this test.
    EXPECT_EQ(Run({"info", "fixture.nes", "--data", "fixture.ini"}).Status, 1) << warnings;
  }
  WriteFileAtomic((Home() / "options.ini").string(),
                  std::string("[General]\r\nMapperWarnings=2\r\n"));
  // The files are the same as in the refused runs, so the preference alone makes the difference.
  const TRun ignored = Run({"info", "fixture.nes", "--data", "fixture.ini"});
  EXPECT_EQ(ignored.Status, 0) << ignored.Err;
}

// The counterpart of the failing cases: the unchanged fixture game saves, so those failures come
// from what each test altered.
TEST_F(CliErrorsTest, FixtureGameSavesWhenItFits) {
  const TGameFixture game = TwoMazes();
  WriteFixture(game, game.Keys());
  const TRun run = Run({"set", "fixture.nes", "--stage", "3", "--data", "fixture.ini"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  // StartStage is the offset of the stage byte in the file, and the number is stored as given:
  // --stage 3 is written as 3.
  EXPECT_EQ(ReadWholeFile(W("fixture.nes"))[game.StartStage], 3);
}

}  // namespace
}  // namespace korvix::cli::test
