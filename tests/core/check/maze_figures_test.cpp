#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "check/maze_checker.h"
#include "check/maze_grid_check.h"
#include "fixtures/check_tiles.h"
#include "fixtures/test_files.h"
#include "model/rom_data.h"

namespace korvix {
namespace {

using TCells = std::array<uint8_t, kLevelCells>;

using fixtures::Cell;
using fixtures::kBlank;
using fixtures::kGate;
using fixtures::kPellet;
using fixtures::kPower;
using fixtures::kWall;
using fixtures::OpenDemo;

TTileClasses Classes() {
  return fixtures::CheckTileClasses();
}

// A maze of walls with the art's cells at (Col, Row) onwards: # wall, . pellet,
// o power pellet, space blank, ( tunnel gate.
TCells Maze(int col, int row, const std::vector<std::string>& art) {
  TCells cells;
  cells.fill(kWall);
  for (size_t y = 0; y < art.size(); ++y) {
    for (size_t x = 0; x < art[y].size(); ++x) {
      const char ch = art[y][x];
      cells[Cell(col + static_cast<int>(x), row + static_cast<int>(y))] = ch == '#'   ? kWall
                                                                          : ch == '.' ? kPellet
                                                                          : ch == 'o' ? kPower
                                                                          : ch == '(' ? kGate
                                                                                      : kBlank;
    }
  }
  return cells;
}

TEST(MazeFigures, CountBranchesDeadEndsAndTheLongestRun) {
  // A plus of two bars of 7 crossing in their middle.
  TCells plus =
      Maze(2, 2, {"   .   ", "   .   ", "   .   ", ".......", "   .   ", "   .   ", "   .   "});
  for (int c = 0; c < kLevelCells; ++c) {
    if (plus[c] == kBlank) plus[c] = kWall;
  }
  TMazeFigures f = TMazeGridCheck::Figures(plus, Classes(), Cell(5, 5));
  EXPECT_EQ(f, (TMazeFigures{13, 0, true, 0, 1, 4, 7}));

  // A ring of 5 x 4 with a spur of 2 off its top side and a tunnel pair in row 15:
  // the spur's foot is a three-way junction and its tip a dead end; the tunnel row
  // wraps, so its ends have two ways each.
  TCells ring = Maze(3, 3, {"  .  ", "  .  ", ".....", ".###.", ".###.", "o...."});
  ring[Cell(1, 15)] = kGate;
  ring[Cell(21, 15)] = kGate;
  for (int col = 2; col <= 20; ++col) ring[Cell(col, 15)] = kPellet;
  for (int c = 0; c < kLevelCells; ++c) {
    if (ring[c] == kBlank) ring[c] = kWall;
  }
  f = TMazeGridCheck::Figures(ring, Classes(), Cell(3, 5));
  EXPECT_EQ(f.Pellets, 15 + 19);
  EXPECT_EQ(f.PowerPellets, 1);
  EXPECT_EQ(f.Junctions3, 1) << "the ring's walk does not reach the tunnel row";
  EXPECT_EQ(f.DeadEnds, 1);
  EXPECT_EQ(f.LongestCorridor, 5);
  // Started on the tunnel row, the walk covers it: 21 cells in one row, no dead end.
  f = TMazeGridCheck::Figures(ring, Classes(), Cell(10, 15));
  EXPECT_EQ(f.LongestCorridor, 21);
  EXPECT_EQ(f.DeadEnds, 0);
  EXPECT_EQ(f.Junctions3 + f.Junctions4, 0);
  // A start off every path counts all walkable cells of columns 1 to 21.
  f = TMazeGridCheck::Figures(ring, Classes(), -1);
  EXPECT_EQ(f.LongestCorridor, 21);
  EXPECT_EQ(f.DeadEnds, 1);
  EXPECT_EQ(f.Junctions3, 1);
}

TEST(MazeFigures, UnknownWallsGivePelletsOnly) {
  TCells cells;
  cells.fill(kPellet);
  cells[0] = kPower;
  const TMazeFigures f = TMazeGridCheck::Figures(cells, TTileClasses(), Cell(5, 5));
  EXPECT_FALSE(f.Walked);
  EXPECT_EQ(f.Pellets, kLevelCells - 1);
  EXPECT_EQ(f.PowerPellets, 0) << "without classes only tile 3 is known, as a pellet";
  EXPECT_EQ(f.Junctions3 + f.Junctions4 + f.DeadEnds + f.LongestCorridor, 0);
}

TEST(MazeFigures, TheReportHoldsEveryLevelsFigures) {
  const std::unique_ptr<TROMData> demo = OpenDemo();
  const TMazeChecker checker(TMazeChecker::ClassesOf(*demo));
  const TMazeReport report = checker.Check(*demo);
  ASSERT_EQ(static_cast<int>(report.Figures.size()), demo->LevelCount());
  for (int i = 0; i < demo->LevelCount(); ++i) {
    const TMazeFigures& f = report.Figures[i];
    EXPECT_TRUE(f.Walked);
    EXPECT_EQ(f.Pellets, demo->Level(i).PelletCount()) << "level " << i + 1;
    EXPECT_EQ(f.PowerPellets, 4) << "level " << i + 1;
    // The dead ends counted are the cells the dead-end warning names.
    int warned = 0;
    for (const TMazeFinding* finding : report.ForLevel(i)) {
      if (finding->Kind == TFindingKind::DeadEnd) warned = static_cast<int>(finding->Cells.size());
    }
    EXPECT_EQ(f.DeadEnds, warned) << "level " << i + 1;
  }
}

}  // namespace
}  // namespace korvix
