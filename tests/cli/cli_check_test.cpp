// The check command on the demo cartridge: lines, JSON parsed back, exit statuses.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli_test_support.h"
#include "model/rom_data.h"
#include "rom/mem_ini_hex_file.h"

namespace korvix::cli::test {
namespace {

// Runs check on the demo ROM with three variants of its data file, and reads the findings as text
// and as JSON. SetUp derives the variants from the shipped data file: plain.ini has no tile
// classes, while nopellet.ini and tiles.ini end in a Tiles section without and with the pellet
// tile. WallInAPellet plants one known error in demo.nes on disk and returns its cell, from which
// the tests build the expected message. It must therefore run before the check that should find
// the error.
class CliCheckTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    UseDemo();
    // The demo described by a Tiles section alone, as a ROM without a table of its
    // own would be; and with the start on the corridor above the ghost house in every maze (col 11
    // row 10).
    std::string text = ReadText(Home() / "Resources" / "Korvix Demo.ini");
    std::string kept;
    size_t from = 0;
    while (from < text.size()) {
      size_t end = text.find('\n', from);
      // The line keeps its break, and a last line without one ends at the text's size. For "a\nb"
      // the first end is 2 and the second, where find gives npos, is 3, which stops the loop.
      end = end == std::string::npos ? text.size() : end + 1;
      const std::string line = text.substr(from, end - from);
      // rfind from position 0 can match only at the start of the line, so this is a prefix test.
      if (line.rfind("TileClasses=", 0) != 0) kept += line;
      from = end;
    }
    // Written before kept grows below. The nopellet.ini text is a copy for the same reason:
    // tiles.ini must not get two added Tiles sections.
    WriteFileAtomic(W("plain.ini"), Bytes(kept.begin(), kept.end()));
    // A Tiles section that names no pellet tiles: tile 3 stays the pellet.
    const std::string noPellet =
        kept + "\n[Tiles]\nPath=00\nPowerPellet=04\nDoor=09\nTunnel=07,08\n";
    WriteFileAtomic(W("nopellet.ini"), Bytes(noPellet.begin(), noPellet.end()));
    kept += "\n[Tiles]\nPath=00\nPellet=03\nPowerPellet=04\nDoor=09\nTunnel=07,08\n";
    WriteFileAtomic(W("tiles.ini"), Bytes(kept.begin(), kept.end()));
    // There is no --output, so the start goes into demo.nes itself and holds for whichever data
    // file a test then names.
    const TRun set = Run({"set", "demo.nes", "--start", "84,76", "--data", "tiles.ini"});
    ASSERT_EQ(set.Status, 0) << set.Err;
  }

  // Walls in the pellet of level Level that has walls above and below; its cell.
  int WallInAPellet(int level) {
    // The level counts from 0 here and from 1 in the command: WallInAPellet(2) plants the error
    // reported for level 3.
    TROMData rom(W("demo.nes"), W("tiles.ini"));
    TLevel& maze = rom.Level(level);
    // Path, pellets and tunnels are open; whatever else there is counts as wall, the door (tile 9)
    // included.
    auto wall = [&](int c) {
      const uint8_t t = maze.Tiles[c];
      return t != 0 && t != 3 && t != 4 && t != 7 && t != 8;
    };
    // Two rows are left out at the top and bottom, so the cells above and below c exist.
    for (int c = 2 * kLevelColumns; c < kLevelCells - 2 * kLevelColumns; ++c) {
      const int col = c % kLevelColumns;
      if (col < 2 || col > 20 || maze.Tiles[c] != 3) continue;
      // With walls above and below, closing the left and right cells isolates exactly this pellet,
      // hence "1 pellet" in the messages. A pellet in a side cell is overwritten, so it does not
      // count as unreachable.
      if (!wall(c - kLevelColumns) || !wall(c + kLevelColumns)) continue;
      maze.Tiles[c - 1] = 16;
      maze.Tiles[c + 1] = 16;
      // The commands read the ROM from disk, so the walls have to be saved before the next Run.
      EXPECT_TRUE(rom.Save());
      return c;
    }
    ADD_FAILURE() << "no pellet between two walls";
    return -1;
  }

  static QJsonObject Parse(const std::string& text) {
    // A parse error gives an empty object, whose lookups yield 0 and "". The check is an EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return json.object();
  }
};

TEST_F(CliCheckTest, TheShippedMazesHaveNoError) {
  const TRun run = Run({"check", "demo.nes", "--data", "tiles.ini"});
  EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
  EXPECT_EQ(run.Err, "");
  // A note leaves the exit status at 0.
  EXPECT_NE(run.Out.find("level 5: note: The maze is the same as level 1's"), std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("8 levels checked: 0 errors, "), std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.find("not run"), std::string::npos) << run.Out;
  // The blank tile outside the walls and inside the ghost house is no pocket.
  EXPECT_EQ(run.Out.find("walled off"), std::string::npos) << run.Out;
}

TEST_F(CliCheckTest, ATilesSectionWithoutPelletsKeepsTile3ThePellet) {
  const TRun run = Run({"check", "demo.nes", "--data", "nopellet.ini"});
  EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
  EXPECT_NE(run.Out.find("8 levels checked: 0 errors, "), std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.find("not run"), std::string::npos) << run.Out;

  // The helper reads with tiles.ini, but its walls are in the ROM. The error below can appear only
  // if tile 3 still counts as a pellet under nopellet.ini.
  const int cell = WallInAPellet(1);
  const TRun walled = Run({"check", "demo.nes", "2", "--data", "nopellet.ini"});
  EXPECT_EQ(walled.Status, 1) << walled.Out;
  EXPECT_NE(walled.Out.find("level 2: error: 1 pellet cannot be reached (col " +
                            std::to_string(cell % kLevelColumns) + " row " +
                            std::to_string(cell / kLevelColumns) + ")\n"),
            std::string::npos)
      << walled.Out;
}

TEST_F(CliCheckTest, AWalledOffPelletIsAnErrorLineAndExitStatus1) {
  const int cell = WallInAPellet(2);
  const std::string where = "col " + std::to_string(cell % kLevelColumns) + " row " +
                            std::to_string(cell / kLevelColumns);

  const TRun run = Run({"check", "demo.nes", "--data", "tiles.ini"});
  EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
  EXPECT_NE(run.Out.find("level 3: error: 1 pellet cannot be reached (" + where + ")\n"),
            std::string::npos)
      << run.Out;

  const TRun one = Run({"check", "demo.nes", "3", "--json", "--data", "tiles.ini"});
  EXPECT_EQ(one.Status, 1);
  const QJsonObject json = Parse(one.Out);
  EXPECT_EQ(json["level"].toInt(), 3);
  EXPECT_EQ(json["levels"].toInt(), 8);
  EXPECT_EQ(json["errors"].toInt(), 1);
  EXPECT_EQ(json["tileClasses"].toString(), "the data file's Tiles section");
  const QJsonArray findings = json["findings"].toArray();
  // Errors come first; the walls also leave dead ends beside the pellet.
  ASSERT_GE(findings.size(), 1);
  const QJsonObject finding = findings[0].toObject();
  EXPECT_EQ(finding["level"].toInt(), 3);
  EXPECT_EQ(finding["severity"].toString(), "error");
  EXPECT_EQ(finding["check"].toString(), "unreachable-pellets");
  EXPECT_EQ(finding["text"].toString(), "1 pellet cannot be reached");
  const QJsonArray cells = finding["cells"].toArray();
  ASSERT_EQ(cells.size(), 1);
  EXPECT_EQ(cells[0].toObject()["col"].toInt(), cell % kLevelColumns);
  EXPECT_EQ(cells[0].toObject()["row"].toInt(), cell / kLevelColumns);
  // The figures of the level shown: the pellet walled in is still counted, and each
  // wall beside it leaves a dead end.
  const QJsonArray figures = json["figures"].toArray();
  ASSERT_EQ(figures.size(), 1);
  const QJsonObject level3 = figures[0].toObject();
  EXPECT_EQ(level3["level"].toInt(), 3);
  EXPECT_EQ(level3["pellets"].toInt(),
            TROMData(W("demo.nes"), W("tiles.ini")).Level(2).PelletCount());
  EXPECT_EQ(level3["powerPellets"].toInt(), 4);
  EXPECT_GE(level3["deadEnds"].toInt(), 2);
  EXPECT_GT(level3["junctions3"].toInt(), 0);
  EXPECT_GT(level3["longestCorridor"].toInt(), 10);

  // Another level of the same ROM has no error.
  const TRun other = Run({"check", "demo.nes", "1", "--data", "tiles.ini"});
  EXPECT_EQ(other.Status, 0) << other.Out;
  EXPECT_EQ(other.Out, "level 1 checked: 0 errors, 0 warnings, 0 notes\n");
}

TEST_F(CliCheckTest, WithoutTileClassesThePathChecksAreNotRunAndSaySo) {
  WallInAPellet(0);
  const TRun run = Run({"check", "demo.nes", "--data", "plain.ini"});
  EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
  EXPECT_NE(run.Out.find("not run: start-not-on-path, unreachable-pellets, one-sided-tunnel, "
                         "closed-pocket, dead-end: the data file names no tile classes"),
            std::string::npos)
      << run.Out;

  const QJsonObject json = Parse(Run({"check", "demo.nes", "--json", "--data", "plain.ini"}).Out);
  EXPECT_EQ(json["errors"].toInt(), 0);
  EXPECT_EQ(json["notRun"].toArray().size(), 5);
  EXPECT_EQ(json["notRun"].toArray()[1].toObject()["check"].toString(), "unreachable-pellets");
  EXPECT_TRUE(json["notRun"].toArray()[1].toObject()["level"].isNull());
  // Without walls only the pellets are counted; the walk's figures are null.
  const QJsonArray figures = json["figures"].toArray();
  ASSERT_EQ(figures.size(), 8);
  EXPECT_GT(figures[0].toObject()["pellets"].toInt(), 200);
  EXPECT_TRUE(figures[0].toObject()["junctions3"].isNull());
  EXPECT_TRUE(figures[7].toObject()["longestCorridor"].isNull());
}

TEST_F(CliCheckTest, AWalledStartCellListsTheChecksFromItAsNotRunOnItsLevel) {
  const int cell = WallInAPellet(1);
  ASSERT_GE(cell, 0);
  {
    // The start (84, 76) stands on col 11 row 10; a wall there on level 2.
    TROMData rom(W("demo.nes"), W("tiles.ini"));
    rom.Level(1).Tiles[10 * kLevelColumns + 11] = 16;
    ASSERT_TRUE(rom.Save());
  }
  const TRun run = Run({"check", "demo.nes", "--data", "tiles.ini"});
  EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
  EXPECT_NE(run.Out.find("level 2: error: The start position is on a wall"), std::string::npos)
      << run.Out;
  // The walled-in pellet is not judged, and the line says so.
  EXPECT_EQ(run.Out.find("cannot be reached"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("level 2: not run: unreachable-pellets, closed-pocket, dead-end: the "
                         "start position is not on a walkable cell"),
            std::string::npos)
      << run.Out;

  const QJsonObject json = Parse(Run({"check", "demo.nes", "--json", "--data", "tiles.ini"}).Out);
  const QJsonArray notRun = json["notRun"].toArray();
  ASSERT_EQ(notRun.size(), 3);
  EXPECT_EQ(notRun[0].toObject()["level"].toInt(), 2);
  EXPECT_EQ(notRun[0].toObject()["check"].toString(), "unreachable-pellets");

  // Level 1 alone: its checks all ran.
  const TRun one = Run({"check", "demo.nes", "1", "--data", "tiles.ini"});
  EXPECT_EQ(one.Status, 0) << one.Out;
  EXPECT_EQ(one.Out.find("not run"), std::string::npos) << one.Out;
  const QJsonObject oneJson =
      Parse(Run({"check", "demo.nes", "1", "--json", "--data", "tiles.ini"}).Out);
  EXPECT_TRUE(oneJson["notRun"].toArray().isEmpty());
}

TEST_F(CliCheckTest, UsageErrorsExitWith2) {
  // Levels count from 1, so 0 is refused, and 9 is one past the demo's 8.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"check"},
                                               {"check", "demo.nes", "x"},
                                               {"check", "demo.nes", "0"},
                                               {"check", "demo.nes", "9", "--data", "tiles.ini"},
                                               {"check", "demo.nes", "--grid"}}) {
    const TRun run = Run(args);
    EXPECT_EQ(run.Status, 2) << testing::PrintToString(args) << run.Err;
    EXPECT_NE(run.Err.find("Usage: korvix-cli check ROM [LEVEL]"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
  }
  // A ROM that cannot be opened is an error of its own, not a usage error.
  const TRun missing = Run({"check", "missing.nes", "--data", "tiles.ini"});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_NE(missing.Err.find("missing.nes"), std::string::npos) << missing.Err;
}

}  // namespace
}  // namespace korvix::cli::test
