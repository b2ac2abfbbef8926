// The generate command on the demo cartridge: saved mazes, dry runs, JSON, errors.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "check/maze_checker.h"
#include "cli_test_support.h"
#include "model/rom_data.h"

namespace korvix::cli::test {
namespace {

// Runs the command as a user would and judges it by exit status, printed output and the ROM left
// on disk. SetUp prepares the demo before each test, Open loads a ROM together with the demo's
// data file, and Parse turns printed JSON into an object. The tests fix the seed, so a maze can be
// made again and compared cell by cell or across output forms. State needed for comparison is read
// before the run, because without --output or --dry-run the named ROM itself is rewritten.
class CliGenerateTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    UseDemo();
  }
  TROMData Open(const std::string& name = "demo.nes") const {
    return TROMData(W(name), (Home() / "Resources" / "Korvix Demo.ini").string());
  }
  // Text that is not a JSON object gives an empty object rather than a failure, so its fields read
  // as false, 0 or an empty array. Callers therefore also check something that a default cannot
  // satisfy, such as the size of "levels".
  static QJsonObject Parse(const std::string& text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
  }
};

TEST_F(CliGenerateTest, OneLevelIsReplacedAndSavedTheOthersStay) {
  const TROMData before = Open();
  const TRun run = Run({"generate", "demo.nes", "3", "--seed", "42", "--tunnels", "2"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check.
  EXPECT_EQ(run.Out.rfind("Level 3: seed 42, ", 0), 0u) << run.Out;
  EXPECT_NE(run.Out.find(" 0 dead ends"), std::string::npos) << run.Out;
  const TROMData after = Open();
  for (int i = 0; i < after.LevelCount(); ++i) {
    // Levels are numbered from 1 on the command line and from 0 here, so level 3 is index 2. The
    // comparison works both ways: index 2 must differ and the others must be equal.
    EXPECT_EQ(after.Level(i).Tiles == before.Level(i).Tiles, i != 2) << "level " << i + 1;
  }
  const TMazeReport report = TMazeChecker(TMazeChecker::ClassesOf(after)).Check(after);
  EXPECT_EQ(report.Count(TSeverity::Error), 0);
  EXPECT_EQ(report.Figures[2].DeadEnds, 0);
  int tunnels = 0;
  // Looks at column 1 of each 22-cell row, for example index 3 * 22 + 1 = 67 for row 3, and counts
  // the cells holding tile 7. The total must match the --tunnels value.
  for (int row = 0; row < kLevelRows; ++row) tunnels += after.Level(2).Tiles[row * 22 + 1] == 7;
  EXPECT_EQ(tunnels, 2);

  // The same seed into another copy gives the same maze.
  fs::copy_file(DemoRom(), Work() / "again.nes");
  ASSERT_EQ(Run({"generate", "again.nes", "3", "--seed", "42", "--tunnels", "2"}).Status, 0);
  EXPECT_EQ(Open("again.nes").Level(2).Tiles, after.Level(2).Tiles);
}

TEST_F(CliGenerateTest, DryRunPrintsTheTextAndFiguresAndWritesNothing) {
  const Bytes before = ReadWholeFile(W("demo.nes"));
  const TRun run = Run({"generate", "demo.nes", "1", "--seed", "7", "--dry-run"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(ReadWholeFile(W("demo.nes")), before);
  // 27 lines of the text form, then the figures.
  size_t lines = 0;
  for (char c : run.Out) lines += c == '\n';
  EXPECT_EQ(lines, 28u) << run.Out;
  EXPECT_NE(run.Out.find("##-##"), std::string::npos) << "the ghost house and its door";
  EXPECT_NE(run.Out.find("Level 1: seed 7, "), std::string::npos);

  // The JSON of the same seed: the same maze, said not to be saved.
  const TRun json = Run({"generate", "demo.nes", "1", "--seed", "7", "--dry-run", "--json"});
  ASSERT_EQ(json.Status, 0) << json.Err;
  const QJsonObject object = Parse(json.Out);
  EXPECT_FALSE(object["saved"].toBool());
  const QJsonArray levels = object["levels"].toArray();
  ASSERT_EQ(levels.size(), 1);
  const QJsonObject level = levels[0].toObject();
  EXPECT_EQ(level["level"].toInt(), 1);
  EXPECT_EQ(level["seed"].toInteger(), 7);
  EXPECT_EQ(level["deadEnds"].toInt(), 0);
  EXPECT_EQ(level["powerPellets"].toInt(), 4);
  EXPECT_GE(level["pellets"].toInt(), 240);
  EXPECT_LE(level["pellets"].toInt(), 280);
  EXPECT_LE(level["packedSize"].toInt(), level["room"].toInt());
  // The plain output up to its figures line is the maze text, final newline included. The JSON run
  // must carry exactly the same text, which ties the two output forms together.
  EXPECT_EQ(level["text"].toString().toStdString(), run.Out.substr(0, run.Out.find("Level 1:")));
  EXPECT_EQ(ReadWholeFile(W("demo.nes")), before);
}

TEST_F(CliGenerateTest, AllLevelsGetDistinctMazesThatFitAndPass) {
  // The result goes to new.nes, so the checks below must open that file and not demo.nes.
  const TRun run = Run({"generate", "demo.nes", "all", "--seed", "100", "--pellets", "245-270",
                        "--json", "--output", "new.nes"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const QJsonObject object = Parse(run.Out);
  EXPECT_TRUE(object["saved"].toBool());
  ASSERT_EQ(object["levels"].toArray().size(), 8);
  const TROMData rom = Open("new.nes");
  for (int i = 0; i < rom.LevelCount(); ++i) {
    // Starting j below i compares each pair once and never a level with itself: 28 comparisons for
    // eight levels.
    for (int j = 0; j < i; ++j) EXPECT_NE(rom.Level(i).Tiles, rom.Level(j).Tiles);
    EXPECT_GE(rom.Level(i).PelletCount(), 245);
    EXPECT_LE(rom.Level(i).PelletCount(), 270);
  }
  const TMazeReport report = TMazeChecker(TMazeChecker::ClassesOf(rom)).Check(rom);
  EXPECT_EQ(report.Count(TSeverity::Error), 0);
  EXPECT_EQ(report.Count(TSeverity::Note), 0) << "no two levels share a maze";
  const TRun check = Run({"check", "new.nes"});
  EXPECT_EQ(check.Status, 0) << check.Out;
}

TEST_F(CliGenerateTest, BadOptionsAndImpossibleMazesChangeNothing) {
  const Bytes before = ReadWholeFile(W("demo.nes"));
  struct TCase {
    std::vector<std::string> Args;
    int Status;
    const char* Says;
  };
  // Status 2 marks arguments that are refused, status 1 a well-formed request that fails: 10-20 is
  // a proper range, but no maze meets it. The seed 18446744073709551616 is 2^64, one more than 64
  // unsigned bits can hold.
  const TCase cases[] = {
      {{"generate", "demo.nes"}, 2, "Usage: korvix-cli generate ROM LEVEL|all"},
      {{"generate", "demo.nes", "9"}, 2, "\"demo.nes\": there is no level 9"},
      {{"generate", "demo.nes", "one"}, 2, "not a decimal number"},
      {{"generate", "demo.nes", "1", "--tunnels", "3"}, 2, "--tunnels"},
      {{"generate", "demo.nes", "1", "--seed", "-4"}, 2, "--seed"},
      {{"generate", "demo.nes", "1", "--seed", "18446744073709551616"}, 2, "--seed"},
      {{"generate", "demo.nes", "1", "--pellets", "260"}, 2, "is not A-B"},
      {{"generate", "demo.nes", "1", "--pellets", "270-250"}, 2, "A must not be above B"},
      {{"generate", "demo.nes", "1", "--pellets", "10-20"}, 1, "in 64 attempts"},
  };
  for (const TCase& c : cases) {
    const TRun run = Run(c.Args);
    EXPECT_EQ(run.Status, c.Status) << testing::PrintToString(c.Args) << run.Err;
    EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
  }
  // Compared once after the loop, so a write by any of the cases shows up here, though not which
  // case made it.
  EXPECT_EQ(ReadWholeFile(W("demo.nes")), before);
  // The largest seed is a seed.
  EXPECT_EQ(
      Run({"generate", "demo.nes", "1", "--seed", "18446744073709551615", "--dry-run"}).Status, 0);
}

}  // namespace
}  // namespace korvix::cli::test
