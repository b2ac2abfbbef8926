// maze-text and write-maze on the demo cartridge: the text form round trip, hex rows,
// refusals that change nothing, and the tiler's figures in info.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli_test_support.h"
#include "model/cell_block.h"
#include "model/rom_data.h"

namespace korvix::cli::test {
namespace {

// Takes a level out as text, puts it back, and checks the tiles in the saved ROM. Write places
// input files in the work folder, Run executes a command on them, and Open reads the resulting ROM
// with the demo's data file. Two input forms are covered: maze characters, from which tiles are
// chosen again, and hex rows, which name the tiles themselves. Refusals are checked by comparing
// snapshots of the work folder, and the last test reads the tiler's figures with and without tile
// classes.
class CliMazeTextTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    UseDemo();
  }
  void Write(const std::string& name, const std::string& text) {
    WriteFileAtomic(W(name), Bytes(text.begin(), text.end()));
  }
  TROMData Open(const std::string& name) {
    return TROMData(W(name), (Home() / "Resources" / "Korvix Demo.ini").string());
  }
};

TEST_F(CliMazeTextTest, TheTextOfALevelGoesBackRetiled) {
  const TRun text = Run({"maze-text", "demo.nes", "2"});
  ASSERT_EQ(text.Status, 0) << text.Err;
  // Each of the 27 lines holds 22 cells and a newline, so the cell at a row and column sits at row
  // * 23 + column. The edits below rely on this.
  ASSERT_EQ(text.Out.size(), 27u * 23u);
  EXPECT_EQ(text.Out.substr(0, 23), " #####################\n");

  // The same text written back gives back every cell.
  Write("same.txt", text.Out);
  const TRun same = Run({"write-maze", "demo.nes", "2", "same.txt", "--output", "same.nes"});
  ASSERT_EQ(same.Status, 0) << same.Err;
  EXPECT_EQ(same.Out, "Level 2: 0 cells changed, 0 tiles guessed\n");
  EXPECT_EQ(Open("same.nes").Level(1).Tiles, Open("demo.nes").Level(1).Tiles);

  // A pellet of row 3 made a wall: the cell and the walls it joins change.
  std::string edited = text.Out;
  const size_t row3 = 3 * 23;
  // The search starts at column 2, offset 71, so the cell to the left is still in the maze. It
  // must end before offset 91, the row's newline; a pellet from a later row, or none at all, fails
  // the assertion.
  const size_t pellet = edited.find('.', row3 + 2);
  ASSERT_LT(pellet, row3 + 22);
  edited[pellet] = '#';
  Write("edited.txt", edited);
  const TRun write = Run({"write-maze", "demo.nes", "1", "edited.txt"});
  ASSERT_EQ(write.Status, 0) << write.Err;
  EXPECT_EQ(write.Out.rfind("Level 1: ", 0), 0u) << write.Out;
  const TRun back = Run({"maze-text", "demo.nes", "1"});
  ASSERT_EQ(back.Status, 0) << back.Err;
  EXPECT_EQ(back.Out, edited);
  // The new wall and the border wall it joins (a T now) both changed.
  EXPECT_GE(std::stoi(write.Out.substr(9)), 2) << write.Out;
  const TROMData rom = Open("demo.nes");
  // Text rows are 23 characters wide but tile rows have no newline, so the offset must be
  // converted: a pellet at text offset 71 is column 2 of row 3, tile index 3 * 22 + 2 = 68.
  const int cell = static_cast<int>(3 * kLevelColumns + (pellet - row3));
  // demo.nes has been overwritten by now, so the copy saved earlier supplies level 1 as it was.
  const TROMData original = Open("same.nes");
  EXPECT_NE(rom.Level(0).Tiles[cell], original.Level(0).Tiles[cell]);
  EXPECT_NE(rom.Level(0).Tiles[cell - 1], original.Level(0).Tiles[cell - 1]);
}

TEST_F(CliMazeTextTest, HexRowsArePlacedTileForTile) {
  const TROMData demo = Open("demo.nes");
  // The block spans all 22 columns and 27 rows, so its text names a tile for every cell and the
  // result can be compared exactly.
  const TCellBlock block = TCellBlock::Copy(demo.Level(2).Tiles, 0, 0, 22, 27);
  Write("rows.txt", block.ToText());
  const TRun run = Run({"write-maze", "demo.nes", "1", "rows.txt", "--output", "out.nes"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(Open("out.nes").Level(0).Tiles, demo.Level(2).Tiles);
  // Rows of fewer cells than a maze are refused.
  Write("part.txt", TCellBlock::Copy(demo.Level(2).Tiles, 0, 0, 5, 4).ToText());
  // Taken after part.txt is written; otherwise the test's own input file would count as a change.
  const auto before = Snapshot();
  ExpectOneLineError(Run({"write-maze", "demo.nes", "1", "part.txt"}), "5 x 4 cells");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliMazeTextTest, BadTextIsRefusedWithLineAndColumnAndChangesNothing) {
  const std::string text = Run({"maze-text", "demo.nes", "1"}).Out;
  std::string wrong = text;
  wrong[4 * 23 + 4] = 'x';
  Write("wrong.txt", wrong);
  std::string shortLine = text;
  // Removes the last cell of the ninth line but keeps its newline. That leaves 21 characters, and
  // the error points at column 22, where the missing cell belongs.
  shortLine.erase(8 * 23 + 21, 1);
  Write("short.txt", shortLine);
  Write("lines.txt", text.substr(0, 26 * 23));
  const struct {
    const char* File;
    const char* Says;
  } kCases[] = {
      {"wrong.txt", "wrong.txt: line 5, column 5: 'x' is not a maze character"},
      {"short.txt", "short.txt: line 9, column 22: the line has 21 characters"},
      {"lines.txt", "lines.txt: line 27, column 1: the maze ends after 26 lines"},
      {"missing.txt", "missing.txt"},
  };
  const auto before = Snapshot();
  for (const auto& c : kCases) {
    ExpectOneLineError(Run({"write-maze", "demo.nes", "1", c.File}), c.Says);
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CliMazeTextTest, InfoShowsTheTilerAndAGameWithoutClassesHasNone) {
  const TRun info = Run({"info", "demo.nes", "--json"});
  ASSERT_EQ(info.Status, 0) << info.Err;
  const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(info.Out)).object();
  const QJsonObject tiler = json["wallTiler"].toObject();
  EXPECT_GT(tiler["rules"].toInt(), 0) << info.Out;
  EXPECT_GT(tiler["examples"].toInt(), tiler["rules"].toInt());
  EXPECT_GT(tiler["widenedTo5x5"].toInt(), 0);
  EXPECT_EQ(tiler["disagreeing"].toInt(), 0);
  EXPECT_EQ(tiler["guessesPerLevel"].toArray().size(), 8);
  for (const auto& guesses : tiler["guessesPerLevel"].toArray()) EXPECT_EQ(guesses.toInt(), 0);
  const TRun text = Run({"info", "demo.nes"});
  EXPECT_NE(text.Out.find("Wall tiler: " + std::to_string(tiler["rules"].toInt()) + " rules"),
            std::string::npos)
      << text.Out;

  // The demo's data file without its table of tile classes.
  std::string plain;
  const std::string ini = ReadText(Home() / "Resources" / "Korvix Demo.ini");
  // Copies the data file line by line, leaving out lines that begin with the 12 characters
  // "TileClasses=". Each piece includes its newline, and a last line without one ends at the file
  // size, so the position always moves forward and the loop ends.
  for (size_t from = 0; from < ini.size();) {
    size_t end = ini.find('\n', from);
    end = end == std::string::npos ? ini.size() : end + 1;
    if (ini.compare(from, 12, "TileClasses=") != 0) plain += ini.substr(from, end - from);
    from = end;
  }
  Write("plain.ini", plain);
  ExpectOneLineError(Run({"maze-text", "demo.nes", "1", "--data", "plain.ini"}), "TileClasses");
  // The same data file that makes maze-text fail must still let info succeed, with a reason given
  // in place of the figures.
  const TRun none = Run({"info", "demo.nes", "--json", "--data", "plain.ini"});
  ASSERT_EQ(none.Status, 0) << none.Err;
  const QJsonObject noTiler = QJsonDocument::fromJson(QByteArray::fromStdString(none.Out)).object();
  // An absent key would read as undefined, not null, so this also requires "wallTiler" to be
  // present in the output.
  EXPECT_TRUE(noTiler["wallTiler"].isNull());
  EXPECT_TRUE(noTiler["wallTilerMissing"].toString().contains("[Tiles]"));
}

}  // namespace
}  // namespace korvix::cli::test
