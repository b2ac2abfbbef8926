/*
 * Damages a clean synthetic maze in a chosen way and checks that TMazeChecker reports exactly that
 * damage, with its kind, severity, level and cells. The table kCases holds one-level mazes: each
 * case edits the result of CleanMaze, CheckOne runs the checker from a given start cell, and
 * findings are compared in order. The separate tests cover what a single maze cannot show, such as
 * equal mazes, missing packing space, skipped checks, counts and message texts. Levels and cells
 * count from 0 in the report, while the texts count levels from 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "check/finding_text.h"
#include "check/maze_checker.h"
#include "check/maze_grid_check.h"
#include "fixtures/check_tiles.h"
#include "fixtures/rom_fixture.h"
#include "model/level.h"

namespace korvix {
namespace {

using TCells = std::array<uint8_t, kLevelCells>;

// Tiles of the synthetic mazes, classed like the demo cartridge's.
using fixtures::Cell;
using fixtures::kBlank;
using fixtures::kDoor;
using fixtures::kGate;
using fixtures::kPellet;
using fixtures::kPower;
using fixtures::kWall;

TTileClasses Classes() {
  return fixtures::CheckTileClasses();
}

// An open field of pellets inside a wall ring (columns 1..21, rows 0..26), column 0
// blank, the ghost house stamped in the middle.
TCells CleanMaze() {
  // Within the ring every pellet cell has at least two open sides, so the field has no dead end,
  // and any finding in a test comes from its own edit.
  TLevel level;
  for (int r = 0; r < kLevelRows; ++r) {
    for (int c = 1; c < kLevelColumns; ++c) {
      const bool ring = r == 0 || r == kLevelRows - 1 || c == 1 || c == kLevelColumns - 1;
      level.Tiles[Cell(c, r)] = ring ? kWall : kPellet;
    }
  }
  // Stamped after the fill, which would otherwise overwrite it. The house takes columns 9 to 13
  // and rows 11 to 14, so drawings meant for other checks keep clear of that block.
  level.CreateGhostTrap();
  return level.Tiles;
}

// Puts the art's characters at (Col, Row) onwards: # wall, . pellet, o power pellet,
// space blank, ( tunnel gate.
void Draw(TCells& cells, int col, int row, const std::vector<std::string>& art) {
  // Nothing is clipped, so the art has to fit inside the maze. A space is not transparent: it
  // replaces the tile below it with a blank.
  for (size_t y = 0; y < art.size(); ++y) {
    for (size_t x = 0; x < art[y].size(); ++x) {
      const char ch = art[y][x];
      const uint8_t tile = ch == '#'   ? kWall
                           : ch == '.' ? kPellet
                           : ch == 'o' ? kPower
                           : ch == '(' ? kGate
                                       : kBlank;
      cells[Cell(col + static_cast<int>(x), row + static_cast<int>(y))] = tile;
    }
  }
}

// The start marker's corner that puts its centre into cell (Col, Row).
constexpr int StartX(int col) {
  // The centre lies 8 pixels from the corner. Column 11 gives 84, and (84 + 8) / 8 is 11 again;
  // column 0 gives the negative corner -4, whose centre at 4 is still in column 0.
  return col * 8 - 4;
}
constexpr int StartY(int row) {
  return row * 8 - 4;
}

// Cells are compared as a list, so they have to be given in the checker's order, row by row from
// the left.
struct TExpected {
  TFindingKind Kind;
  std::vector<int> Cells;
};

// Start values are cells, not pixels. Edit is a plain function pointer, so its lambdas cannot
// capture anything. Expected lists every finding in report order; an empty list means that the
// maze is clean.
struct TCase {
  const char* Name;
  void (*Edit)(TCells&);
  int StartCol, StartRow;
  std::vector<TExpected> Expected;
};

TMazeReport CheckOne(const TCells& cells, int startCol, int startRow) {
  TMazeCheckInput input;
  input.Mazes.emplace_back(cells);
  input.StartX = StartX(startCol);
  input.StartY = StartY(startRow);
  // The packing result has to be filled in: without it the checker lists NoRoom among the checks
  // not run, which the table test does not expect.
  input.Space = TPackingSpace{.Fits = true, .Needed = 300, .Usable = 1000};
  return TMazeChecker(Classes()).Check(input);
}

class MazeCheckTest : public testing::TestWithParam<TCase> {};

TEST_P(MazeCheckTest, FindsWhatTheMazeBreaksWithItsCells) {
  const TCase& c = GetParam();
  TCells cells = CleanMaze();
  c.Edit(cells);
  const TMazeReport report = CheckOne(cells, c.StartCol, c.StartRow);
  // Where the player cannot stand at the start, what it reaches is not known.
  const bool noStart = std::any_of(c.Expected.begin(), c.Expected.end(), [](const TExpected& e) {
    return e.Kind == TFindingKind::StartNotOnPath;
  });
  std::vector<TFindingKind> notRun;
  for (const TSkippedCheck& s : report.NotRun) {
    EXPECT_EQ(s.Level, 0);
    notRun.push_back(s.Kind);
  }
  // These three checks follow the paths from the start cell. Their order here is the order in
  // which the report lists them.
  const std::vector<TFindingKind> fromTheStart = {
      TFindingKind::UnreachablePellets, TFindingKind::ClosedPocket, TFindingKind::DeadEnd};
  EXPECT_EQ(notRun, noStart ? fromTheStart : std::vector<TFindingKind>());
  std::vector<std::string> lines;
  for (const TMazeFinding& f : report.Findings) lines.push_back(TFindingText::Line(f));
  // An ASSERT, because the loop below indexes both lists with the same i.
  ASSERT_EQ(report.Findings.size(), c.Expected.size()) << testing::PrintToString(lines);
  for (size_t i = 0; i < c.Expected.size(); ++i) {
    const TMazeFinding& f = report.Findings[i];
    EXPECT_EQ(f.Kind, c.Expected[i].Kind) << lines[i];
    EXPECT_EQ(f.Severity, SeverityOf(c.Expected[i].Kind)) << lines[i];
    EXPECT_EQ(f.Cells, c.Expected[i].Cells) << lines[i];
    EXPECT_EQ(f.Level, 0);
    EXPECT_FALSE(f.Text.empty());
  }
}

const TCase kCases[] = {
    {"Clean", [](TCells&) {}, 4, 4, {}},
    {"PelletWalledIn",
     [](TCells& m) {
       // Walls on the four sides of (4, 5) are enough, since diagonal steps do not count. The
       // blanked corners stay reachable: (3, 4) still touches (2, 4) and (3, 3), so they add no
       // pocket or dead end.
       Draw(m, 3, 4, {" # ", "#.#", " # "});
     },
     10,
     20,
     {{TFindingKind::UnreachablePellets, {Cell(4, 5)}}}},
    {"PelletsAndPowerPelletInColumnZeroAndWalledIn",
     [](TCells& m) {
       // Column 0 lies outside the wall ring, so this pellet is as unreachable as the boxed power
       // pellet. Both end up in a single finding.
       m[Cell(0, 3)] = kPellet;
       Draw(m, 3, 20, {"###", "#o#", "###"});
     },
     10,
     5,
     {{TFindingKind::UnreachablePellets, {Cell(0, 3), Cell(4, 21)}}}},
    {"StartOnAWall", [](TCells&) {}, 1, 5, {{TFindingKind::StartNotOnPath, {Cell(1, 5)}}}},
    {"StartOnTheDoor", [](TCells&) {}, 11, 11, {{TFindingKind::StartNotOnPath, {Cell(11, 11)}}}},
    {"StartInColumnZero", [](TCells&) {}, 0, 5, {{TFindingKind::StartNotOnPath, {Cell(0, 5)}}}},
    {"NoPellets",
     [](TCells& m) {
       // Blank cells are still paths, so the start stays valid and the missing pellets are the
       // only finding.
       for (auto& t : m) t = t == kPellet ? kBlank : t;
     },
     4,
     4,
     {{TFindingKind::NoPellets, {}}}},
    {"GhostHouseChanged",
     [](TCells& m) { m[Cell(10, 14)] = kPellet; },
     4,
     4,
     {{TFindingKind::GhostHouse, {Cell(10, 14)}}}},
    {"GhostHouseMissing",
     [](TCells& m) {
       // Pellets over all 20 cells of the house. They are reachable and open, so no path check
       // objects and the house check alone lists them.
       Draw(m, 9, 11, {".....", ".....", ".....", "....."});
     },
     4,
     4,
     {{TFindingKind::GhostHouse,
       {Cell(9, 11), Cell(10, 11), Cell(11, 11), Cell(12, 11), Cell(13, 11),
        Cell(9, 12), Cell(10, 12), Cell(11, 12), Cell(12, 12), Cell(13, 12),
        Cell(9, 13), Cell(10, 13), Cell(11, 13), Cell(12, 13), Cell(13, 13),
        Cell(9, 14), Cell(10, 14), Cell(11, 14), Cell(12, 14), Cell(13, 14)}}}},
    {"TunnelOnOneSide",
     [](TCells& m) { Draw(m, 1, 7, {"("}); },
     4,
     4,
     {{TFindingKind::OneSidedTunnel, {Cell(1, 7)}}, {TFindingKind::DeadEnd, {Cell(1, 7)}}}},
    {"TunnelOnBothSidesWrapsToPelletsOnlyItReaches",
     [](TCells& m) {
       Draw(m, 1, 7, {"("});
       // The pellets at (19, 7) and (20, 7) have walls above, below and to the left, so the way in
       // is through the gate at (1, 7), around to (21, 7). They count as reached; (19, 7) has one
       // open neighbour and remains a dead end.
       Draw(m, 18, 6, {"####", "#..(", "####"});
     },
     4,
     4,
     {{TFindingKind::DeadEnd, {Cell(19, 7)}}}},
    {"ClosedPocket",
     [](TCells& m) {
       // The 2 x 2 blank area holds no pellet, so it is not an UnreachablePellets error, and each
       // of its cells has two open neighbours, so it is no dead end either.
       Draw(m, 3, 19, {"####", "#  #", "#  #", "####"});
     },
     10,
     5,
     {{TFindingKind::ClosedPocket, {Cell(4, 20), Cell(5, 20), Cell(4, 21), Cell(5, 21)}}}},
    {"BlankOutsideTheWallsIsNoPocket",
     [](TCells& m) {
       // The blank at (21, 2) is cut off from the field just like a pocket, but it lies in the
       // last column, at the maze's edge, and so counts as outside.
       Draw(m, 20, 1, {"##"});
       Draw(m, 20, 2, {"# "});
       Draw(m, 20, 3, {"##"});
       m[Cell(21, 2)] = kBlank;
     },
     4,
     4,
     {}},
    {"DeadEnd",
     [](TCells& m) {
       // Cell (4, 20) has walls left, right and below and can be entered from (4, 19) alone.
       Draw(m, 3, 20, {"#.#", "###"});
     },
     10,
     5,
     {{TFindingKind::DeadEnd, {Cell(4, 20)}}}},
};

INSTANTIATE_TEST_SUITE_P(Mazes, MazeCheckTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TCase>& info) {
                           // The name becomes part of the test's name, so it has to be unique in
                           // the table and made of letters, digits and underscores.
                           return std::string(info.param.Name);
                         });

TEST(MazeCheckTextTest, LinesNameLevelSeverityCountAndCells) {
  TCells cells = CleanMaze();
  // The two boxes stand on either side of the ghost house. Their pellets share one finding, so the
  // line has both a count and two cells to name.
  Draw(cells, 3, 11, {"###", "#.#", "###"});
  Draw(cells, 16, 11, {"###", "#.#", "###"});
  const TMazeReport report = CheckOne(cells, 4, 4);
  ASSERT_EQ(report.Findings.size(), 1u);
  EXPECT_EQ(TFindingText::Line(report.Findings[0]),
            "level 1: error: 2 pellets cannot be reached (col 4 row 12, col 17 row 12)");

  std::vector<int> many;
  for (int i = 0; i < 14; ++i) many.push_back(Cell(i + 1, 1));
  EXPECT_EQ(TFindingText::Cells(many, 2), "col 1 row 1, col 2 row 1 and 12 more");
}

TEST(MazeCheckGameTest, EqualMazesAreNotedOnTheLaterLevel) {
  const TCells a = CleanMaze();
  TCells b = a;
  // A blank is still a path, so this makes the second maze different without causing a finding of
  // its own.
  b[Cell(5, 5)] = kBlank;
  TMazeCheckInput input;
  input.Mazes = {a, b, a};
  input.StartX = StartX(4);
  input.StartY = StartY(4);
  input.Space = TPackingSpace{.Fits = true};
  const TMazeReport report = TMazeChecker(Classes()).Check(input);
  ASSERT_EQ(report.Findings.size(), 1u);
  EXPECT_EQ(report.Findings[0].Level, 2);
  EXPECT_EQ(report.Findings[0].Kind, TFindingKind::SharedMaze);
  EXPECT_EQ(report.Findings[0].Severity, TSeverity::Note);
  EXPECT_NE(report.Findings[0].Text.find("level 1"), std::string::npos);
}

TEST(MazeCheckGameTest, MazesThatDoNotFitNameTheBytesThePackerMisses) {
  fixtures::TGameFixture fixture;
  for (int i = 0; i < 4; ++i) fixture.Mazes.push_back(fixtures::WorstCaseMaze());
  // XOR with 1, 2 and 3 gives first cells that differ from each other and from the untouched one,
  // whatever the tile was.
  fixture.Mazes[1][0] ^= 1;  // no two mazes equal
  fixture.Mazes[2][0] ^= 2;
  fixture.Mazes[3][0] ^= 3;
  fixture.FreeSpace = {{0x2000, 0x2000 + 594 * 2 + 99}};
  const auto rom = fixtures::OpenGame(fixture);
  const TPackingSpace space = rom->PackingSpace();
  // The premise of the test: if the mazes did fit in this range, there would be no error to look
  // for.
  ASSERT_FALSE(space.Fits);

  // Empty tile classes are enough here, because the packing check does not depend on them.
  const TMazeReport report = TMazeChecker(TTileClasses()).Check(*rom);
  const auto error =
      std::find_if(report.Findings.begin(), report.Findings.end(),
                   [](const TMazeFinding& f) { return f.Kind == TFindingKind::NoRoom; });
  ASSERT_NE(error, report.Findings.end());
  EXPECT_EQ(error->Severity, TSeverity::Error);
  EXPECT_EQ(error->Level, space.FailedLevel);
  EXPECT_TRUE(error->Cells.empty());
  EXPECT_NE(error->Text.find(std::to_string(space.Missing) + " bytes are missing"),
            std::string::npos)
      << error->Text;

  // The same four mazes with more free space: the error has to go away with its cause.
  fixture.FreeSpace = {{0x2000, 0x3FFF}};
  // Naming the member directly on the temporary report keeps that report alive for the whole loop.
  for (const TMazeFinding& f :
       TMazeChecker(TTileClasses()).Check(*fixtures::OpenGame(fixture)).Findings) {
    EXPECT_NE(f.Kind, TFindingKind::NoRoom);
  }
}

TEST(MazeCheckGameTest, AWalledStartListsTheChecksFromItAsNotRunOnItsLevelOnly) {
  // Level 1 walls in a pellet; level 2 is clean. Both start at (10, 20).
  TCells walled = CleanMaze();
  Draw(walled, 3, 4, {" # ", "#.#", " # "});
  const TCells clean = CleanMaze();
  TMazeCheckInput input;
  input.Mazes = {walled, clean};
  input.StartX = StartX(10);
  input.StartY = StartY(20);
  input.Space = TPackingSpace{.Fits = true, .Needed = 300, .Usable = 1000};
  // One checker serves both inputs, so the second report also shows that nothing is carried over
  // from the first.
  const TMazeChecker checker(Classes());
  TMazeReport report = checker.Check(input);
  ASSERT_EQ(report.Findings.size(), 1u);
  EXPECT_EQ(report.Findings[0].Kind, TFindingKind::UnreachablePellets);
  EXPECT_TRUE(report.NotRun.empty());

  // A wall on level 1's start cell: the pellet is no longer judged, and says so.
  TCells walledStart = walled;
  walledStart[Cell(10, 20)] = kWall;
  input.Mazes[0] = walledStart;
  report = checker.Check(input);
  ASSERT_EQ(report.Findings.size(), 1u);
  EXPECT_EQ(report.Findings[0].Kind, TFindingKind::StartNotOnPath);
  EXPECT_EQ(report.Findings[0].Level, 0);
  // Three entries, not six: the second level has the same start, but its cell is open there, so
  // its checks still run.
  ASSERT_EQ(report.NotRun.size(), 3u);
  for (const TSkippedCheck& s : report.NotRun) {
    EXPECT_EQ(s.Level, 0);
    EXPECT_NE(s.Reason.find("start position"), std::string::npos) << s.Reason;
  }
  EXPECT_EQ(report.NotRun[0].Kind, TFindingKind::UnreachablePellets);
}

TEST(MazeCheckGameTest, WithoutTileClassesThePathChecksSayTheyDidNotRun) {
  TCells cells = CleanMaze();
  Draw(cells, 3, 4, {"###", "#.#", "###"});
  TMazeCheckInput input;
  const TCells blank = fixtures::UniformMaze(kBlank);
  input.Mazes = {cells, blank};
  // With tile classes this start would be a StartNotOnPath error; without them it has to appear as
  // a check that did not run.
  input.StartX = StartX(1);  // on the wall ring
  input.StartY = StartY(5);
  const TMazeReport report = TMazeChecker(TTileClasses()).Check(input);

  std::vector<TFindingKind> notRun;
  for (const TSkippedCheck& s : report.NotRun) {
    notRun.push_back(s.Kind);
    EXPECT_FALSE(s.Reason.empty());
    EXPECT_EQ(s.Level, -1);  // on every level
  }
  // The first five need tile classes. NoRoom is here for another reason: this input gives no
  // packing result.
  EXPECT_EQ(notRun, (std::vector<TFindingKind>{
                        TFindingKind::StartNotOnPath, TFindingKind::UnreachablePellets,
                        TFindingKind::OneSidedTunnel, TFindingKind::ClosedPocket,
                        TFindingKind::DeadEnd, TFindingKind::NoRoom}));
  EXPECT_NE(report.NotRun[0].Reason.find("TileClasses"), std::string::npos);
  // Tile 3 still counts as the pellet: the blank maze has none, and no house.
  ASSERT_EQ(report.Findings.size(), 2u);
  EXPECT_EQ(report.Findings[0].Level, 1);
  EXPECT_EQ(report.Findings[0].Kind, TFindingKind::NoPellets);
  EXPECT_EQ(report.Findings[1].Kind, TFindingKind::GhostHouse);
  EXPECT_NE(report.Findings[1].Text.find("missing"), std::string::npos);
}

TEST(MazeCheckGameTest, CountsPerSeverityAndLevel) {
  TCells broken = CleanMaze();
  Draw(broken, 3, 4, {"###", "#.#", "###"});
  Draw(broken, 3, 20, {"#.#", "###"});
  TMazeCheckInput input;
  const TCells clean = CleanMaze();
  // Each broken maze has one walled-in pellet and one dead end, which makes two errors and two
  // warnings. The third maze equals the second, which adds the single note, on level index 2.
  input.Mazes = {clean, broken, broken};
  input.StartX = StartX(10);
  input.StartY = StartY(10);
  input.Space = TPackingSpace{.Fits = true};
  const TMazeReport report = TMazeChecker(Classes()).Check(input);
  EXPECT_EQ(report.Count(TSeverity::Error), 2);
  EXPECT_EQ(report.Count(TSeverity::Warning), 2);
  EXPECT_EQ(report.Count(TSeverity::Note), 1);
  EXPECT_EQ(report.Count(TSeverity::Error, 0), 0);
  EXPECT_EQ(report.Count(TSeverity::Warning, 2), 1);
  EXPECT_EQ(report.LevelsWithErrors(), 2);
  ASSERT_NE(report.FirstError(), nullptr);
  EXPECT_EQ(report.FirstError()->Level, 1);
  const auto level2 = report.ForLevel(2);
  // Error, dead end warning and shared maze note, with the most severe first.
  ASSERT_EQ(level2.size(), 3u);
  EXPECT_EQ(level2[0]->Severity, TSeverity::Error);
  EXPECT_EQ(level2[2]->Severity, TSeverity::Note);
}

TEST(MazeCheckGameTest, StartCellIsUnderTheMarkersCentre) {
  EXPECT_EQ(TMazeGridCheck::StartCell(84, 156), Cell(11, 20));
  // The centre is at -9 + 8 = -1. Integer division would turn -1 / 8 into column 0, so a negative
  // centre has to be refused before dividing.
  EXPECT_EQ(TMazeGridCheck::StartCell(-9, 0), -1);
  // 208 + 8 = 216 is exactly 27 * 8, the first pixel row below the last maze row, 26.
  EXPECT_EQ(TMazeGridCheck::StartCell(0, 208), -1);
  // The last corner still inside: the centre (175, 215) is the bottom right pixel of the maze.
  EXPECT_EQ(TMazeGridCheck::StartCell(167, 207), Cell(21, 26));
}

}  // namespace
}  // namespace korvix
