#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "model/wall_tiler.h"

namespace korvix {
namespace {

using TCells = TWallTiler::TCells;

constexpr uint8_t kBlank = 0;
constexpr uint8_t kHatch = 2;
constexpr uint8_t kPellet = 3;
constexpr uint8_t kGate = 7;
constexpr uint8_t kEndLeft = 13;   // a wall end whose wall goes on to the right
constexpr uint8_t kEndRight = 14;  // a wall end whose wall comes from the left
constexpr uint8_t kMiddle = 16;
constexpr uint8_t kPost = 10;
constexpr uint8_t kOther = 40;

std::array<TTileClass, 256> Classes() {
  std::array<TTileClass, 256> classes;
  classes.fill(TTileClass::Wall);
  classes[kBlank] = TTileClass::Path;
  classes[kHatch] = TTileClass::Path;
  classes[kPellet] = TTileClass::Pellet;
  classes[4] = TTileClass::PowerPellet;
  classes[kGate] = TTileClass::Tunnel;
  classes[9] = TTileClass::Door;
  return classes;
}

int At(int column, int row) {
  return row * kLevelColumns + column;
}

// A horizontal wall from First to Last in Row: its end pieces and straight pieces.
void Wall(TCells& cells, int row, int first, int last) {
  for (int x = first; x <= last; ++x) cells[At(x, row)] = kMiddle;
  cells[At(first, row)] = kEndLeft;
  cells[At(last, row)] = kEndRight;
}

TCells Lines() {
  TCells cells{};
  Wall(cells, 5, 2, 10);
  Wall(cells, 10, 2, 6);
  cells[At(1, 1)] = kHatch;
  return cells;
}

TEST(WallTilerTest, TilesEveryCellOfWhatItLearnedFrom) {
  const std::vector<TCells> mazes = {Lines()};
  const TWallTiler tiler = TWallTiler::Learn(mazes, Classes());
  const TWallTiler::TTiling tiling = tiler.Tile(tiler.ClassesOf(mazes[0]));
  // The paths take the tile used most for them (the blank, not the one hatched cell).
  TCells expected = mazes[0];
  expected[At(1, 1)] = kBlank;
  EXPECT_EQ(tiling.Tiles, expected);
  EXPECT_EQ(tiling.Guesses, 0);
  const TTilerFigures figures = tiler.Figures();
  EXPECT_EQ(figures.Examples, 9 + 5);
  EXPECT_EQ(figures.Widened5, 0);
  // Left end, right end and the straight piece (seen between walls in both rows).
  EXPECT_EQ(figures.Rules, 3);
  EXPECT_EQ(tiler.Reach(), 1);
}

TEST(WallTilerTest, PaintingAWallBesideAnEndJoinsBoth) {
  const std::vector<TCells> mazes = {Lines()};
  const TWallTiler tiler = TWallTiler::Learn(mazes, Classes());
  TCells cells = mazes[0];
  TMazeClasses classes = tiler.ClassesOf(cells);
  classes.Set(11, 5, TTileClass::Wall);
  const std::array<int, 1> changed = {At(11, 5)};
  EXPECT_EQ(tiler.RetileAround(cells, classes, changed), 0);
  EXPECT_EQ(cells[At(11, 5)], kEndRight);
  EXPECT_EQ(cells[At(10, 5)], kMiddle);
  EXPECT_EQ(cells[At(9, 5)], kMiddle);
  // Out of reach, the other wall is left as it was.
  EXPECT_EQ(cells[At(6, 10)], kEndRight);
  // The hatched path is not a wall: painting near it keeps it.
  EXPECT_EQ(cells[At(1, 1)], kHatch);
}

TEST(WallTilerTest, AnUnknownContextTakesTheNearestAndIsAGuess) {
  TCells cells = Lines();
  // A wall running off the left edge of the maze: its end at column 0 has the outside
  // on its left, another context; its right end makes right ends the most seen.
  Wall(cells, 15, 0, 5);
  const std::vector<TCells> mazes = {cells};
  const TWallTiler tiler = TWallTiler::Learn(mazes, Classes());
  TMazeClasses classes = tiler.ClassesOf(cells);
  // A post: a wall with no wall around it. Left and right ends each differ from it by
  // one neighbour; the right end has three examples, the left end two.
  classes.Set(15, 20, TTileClass::Wall);
  const TWallTiler::TPick pick = tiler.Pick(classes, At(15, 20));
  EXPECT_TRUE(pick.Guess);
  EXPECT_EQ(pick.Tile, kEndRight);
  EXPECT_EQ(tiler.Tile(classes).Guesses, 1);
  // A known context is no guess.
  EXPECT_FALSE(tiler.Pick(classes, At(3, 5)).Guess);
}

TEST(WallTilerTest, WidensAContextWhoseExamplesDisagree) {
  // Two mazes with the same short wall; in the second a wall two cells above its left
  // end makes the game use another piece there. The 8 neighbours are the same.
  TCells first{};
  Wall(first, 8, 4, 8);
  TCells second = first;
  second[At(2, 6)] = kPost;
  second[At(4, 8)] = kOther;
  const std::vector<TCells> mazes = {first, second};
  const TWallTiler tiler = TWallTiler::Learn(mazes, Classes());
  const TTilerFigures figures = tiler.Figures();
  EXPECT_EQ(figures.Widened5, 1);
  EXPECT_EQ(figures.Widened7, 0);
  EXPECT_EQ(figures.Disagreeing, 0);
  EXPECT_EQ(tiler.Reach(), 2);
  for (const TCells& maze : mazes) {
    EXPECT_EQ(tiler.Tile(tiler.ClassesOf(maze)).Tiles, maze);
  }
  // The same examples in a 7 x 7 window cannot be told apart: the tile most of them
  // hold wins, and the rule says it disagrees.
  TCells third = first;
  third[At(4, 8)] = kOther;
  const std::vector<TCells> clash = {first, first, third};
  const TWallTiler split = TWallTiler::Learn(clash, Classes());
  EXPECT_EQ(split.Figures().Widened7, 1);
  EXPECT_EQ(split.Figures().Disagreeing, 1);
  EXPECT_EQ(split.Tile(split.ClassesOf(third)).Tiles[At(4, 8)], kEndLeft);
}

TEST(WallTilerTest, AClassNoMazeUsesTakesItsFirstTileAsAGuess) {
  const std::vector<TCells> mazes = {Lines()};
  const TWallTiler tiler = TWallTiler::Learn(mazes, Classes());
  TMazeClasses classes = tiler.ClassesOf(mazes[0]);
  classes.Set(0, 13, TTileClass::Tunnel);
  classes.Set(3, 13, TTileClass::PowerPellet);
  const TWallTiler::TPick gate = tiler.Pick(classes, At(0, 13));
  EXPECT_EQ(gate.Tile, kGate);
  EXPECT_TRUE(gate.Guess);
  EXPECT_EQ(tiler.Pick(classes, At(3, 13)).Tile, 4);
  EXPECT_TRUE(tiler.HasTile(TTileClass::Door));
  std::array<TTileClass, 256> noDoor = Classes();
  noDoor[9] = TTileClass::Wall;
  EXPECT_FALSE(TWallTiler::Learn(mazes, noDoor).HasTile(TTileClass::Door));
}

}  // namespace
}  // namespace korvix
