/*
 * Tests the maze generator and its random source, judging mazes both by the project's grid check
 * and by counts made here. A test sets options and hands them to Generate, which runs numbered
 * attempts over a base grid until one yields a class grid. That grid becomes tile codes, read back
 * through an identity class table, so the check sees the same classes; its findings and figures
 * are then compared with the options. CRC-32 values of the codes tell mazes apart and pin the
 * output of chosen seeds.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "check/maze_grid_check.h"
#include "check/tile_classes.h"
#include "generate/maze_generator.h"
#include "generate/maze_random.h"
#include "rom/crc32.h"

namespace korvix {
namespace {

using TClassGrid = TMazeGenerator::TClassGrid;

// Cell 341. Column 11 is its own mirror column, since 22 - 11 = 11, so a mirrored maze can have
// its start here without a twin.
constexpr int kStart = 15 * kLevelColumns + 11;  // the demo's start cell, below the house
constexpr int kAttempts = 64;

// With columns 1 to 21 all Wall, whatever is walkable there in a finished maze was put there by
// the generator, unless a test changed the base first.
TClassGrid WallBase() {
  TClassGrid base;
  base.fill(TTileClass::Wall);
  for (int row = 0; row < kLevelRows; ++row) base[row * kLevelColumns] = TTileClass::Path;
  return base;
}

// The first attempt whose maze holds, and its number.
std::optional<TClassGrid> Generate(const TMazeGeneratorOptions& options, int* used = nullptr,
                                   const TClassGrid& base = WallBase(), int start = kStart) {
  const TMazeGenerator generator(options, base, start);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // Attempts run in rising order and the first success ends the search; the pinned CRC values
    // depend on that order. When all 64 fail the result is empty and *used keeps its old value.
    if (auto grid = generator.Attempt(attempt)) {
      if (used) *used = attempt;
      return grid;
    }
  }
  return std::nullopt;
}

const TTileClasses& Identity() {
  static const TTileClasses classes = [] {
    // Entry i holds i for every class up to Tunnel, so a tile code is the class's own number. This
    // is the counterpart of AsTiles: the two must stay together, or the check would read other
    // classes than the grid holds.
    std::array<uint8_t, TTileClasses::kTableSize> table{};
    for (int i = 0; i <= static_cast<int>(TTileClass::Tunnel); ++i)
      table[i] = static_cast<uint8_t>(i);
    return TTileClasses::FromTable(table, 0);
  }();
  return classes;
}

std::array<uint8_t, kLevelCells> AsTiles(const TClassGrid& grid) {
  std::array<uint8_t, kLevelCells> tiles{};
  for (int c = 0; c < kLevelCells; ++c) tiles[c] = static_cast<uint8_t>(grid[c]);
  return tiles;
}

std::string Errors(const TClassGrid& grid) {
  std::vector<TMazeFinding> findings;
  std::vector<TSkippedCheck> notRun;
  // Checks that could not run are gathered apart from the findings. Their reasons go into the text
  // too, so an empty string means that no check was skipped as well as that no error was found.
  // Findings of other severities are dropped.
  TMazeGridCheck::Run(AsTiles(grid), Identity(), kStart, 0, findings, notRun);
  std::string text;
  for (const TSkippedCheck& s : notRun) text += s.Reason + "; ";
  for (const TMazeFinding& f : findings) {
    if (f.Severity == TSeverity::Error) text += f.Text + "; ";
  }
  return text;
}

bool Mirrored(const TClassGrid& grid) {
  for (int row = 0; row < kLevelRows; ++row) {
    // Column c pairs with 22 - c: 1 with 21, 2 with 20, and 11 with itself. Column 0 is left out
    // because its partner would be 22, the first cell of the next row.
    for (int col = 1; col < kLevelColumns; ++col) {
      if (grid[row * kLevelColumns + col] != grid[row * kLevelColumns + 22 - col]) return false;
    }
  }
  return true;
}

// Corridors two wide: 2 x 2 blocks walkable all over, outside the ghost house.
int WideCells(const TClassGrid& grid) {
  auto walk = [&](int col, int row) {
    const TTileClass c = grid[row * kLevelColumns + col];
    return c == TTileClass::Path || c == TTileClass::Pellet || c == TTileClass::PowerPellet ||
           c == TTileClass::Tunnel;
  };
  int wide = 0;
  for (int row = 0; row + 1 < kLevelRows; ++row) {
    // Column 0 is Path all the way down in the base, so counting it would report a wide corridor
    // wherever two cells of column 1, one above the other, are walkable.
    for (int col = 1; col + 1 < kLevelColumns; ++col) {
      // The test is on the block's top left cell, so the blocks passed over reach as far as column
      // 14 and row 15.
      if (col >= 9 && col <= 13 && row >= 11 && row <= 14) continue;
      // Blocks may overlap: a walkable area of 2 x 3 cells counts as two. Callers compare with 0,
      // where this makes no difference.
      wide += walk(col, row) && walk(col + 1, row) && walk(col, row + 1) && walk(col + 1, row + 1);
    }
  }
  return wide;
}

int TunnelRows(const TClassGrid& grid) {
  int rows = 0;
  for (int row = 0; row < kLevelRows; ++row) {
    // A row counts once, and only if both its ends are Tunnel; an opening on one side alone adds
    // nothing.
    rows += grid[row * kLevelColumns + 1] == TTileClass::Tunnel &&
            grid[row * kLevelColumns + 21] == TTileClass::Tunnel;
  }
  return rows;
}

TEST(MazeRandom, SameSeedSameNumbersAndBoundsHold) {
  TMazeRandom a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const uint64_t x = a.Next();
    EXPECT_EQ(x, b.Next());
    // The operator |= does not short-circuit, so c draws a number in every round and stays in step
    // with a and b. One differing number in the 1000 is enough.
    differs |= x != c.Next();
  }
  EXPECT_TRUE(differs);
  TMazeRandom r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Between(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    seen.insert(v);
  }
  // The values -3 to 3 are seven. With the bounds asserted above, a count of 7 shows that both
  // ends of Between are included. Below leaves its bound out, so Below(1) can give nothing but 0.
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(r.Below(1), 0u);
}

TEST(MazeGenerator, ThousandSeedsGiveThousandDistinctValidMazes) {
  std::set<uint32_t> distinct;
  TMazeGeneratorOptions options;
  int worstAttempt = 0;
  for (uint64_t seed = 1; seed <= 1000; ++seed) {
    options.Seed = seed;
    int used = 0;
    const std::optional<TClassGrid> grid = Generate(options, &used);
    ASSERT_TRUE(grid) << "seed " << seed;
    // Attempts count from 0, so the limit after the loop, 64 / 2 = 32, lets the slowest seed
    // succeed at attempt 31 at the latest.
    worstAttempt = std::max(worstAttempt, used);
    const TMazeFigures f = TMazeGridCheck::Figures(AsTiles(*grid), Identity(), kStart);
    EXPECT_EQ(Errors(*grid), "") << "seed " << seed;
    EXPECT_EQ(f.DeadEnds, 0) << "seed " << seed;
    EXPECT_EQ(f.PowerPellets, 4) << "seed " << seed;
    EXPECT_GE(f.Pellets, options.MinPellets) << "seed " << seed;
    EXPECT_LE(f.Pellets, options.MaxPellets) << "seed " << seed;
    EXPECT_TRUE(Mirrored(*grid)) << "seed " << seed;
    EXPECT_EQ(WideCells(*grid), 0) << "seed " << seed;
    EXPECT_EQ(TunnelRows(*grid), 1) << "seed " << seed;
    const auto tiles = AsTiles(*grid);
    distinct.insert(Crc32(tiles.data(), tiles.size()));
  }
  // Equal mazes have equal checksums, so 1000 different checksums prove 1000 different mazes.
  EXPECT_EQ(distinct.size(), 1000u);
  // Most seeds give a maze at the first attempts; none needs many.
  EXPECT_LT(worstAttempt, kAttempts / 2);
}

TEST(MazeGenerator, SeedsAcrossTheOptionRangesHoldTheirOptions) {
  struct TCase {
    bool Mirror;
    int Tunnels;
    int MinPellets, MaxPellets;
    bool PowerPellets;
    bool NoDeadEnds;
    int LongestCorridor;
  };
  // The columns follow TCase: mirror, tunnels, least and most pellets, power pellets, no dead
  // ends, longest corridor. A 0 in the last one means that the test sets no corridor limit to
  // check. The range 250 to 255 leaves just six pellet counts.
  const TCase cases[] = {
      {true, 0, 240, 280, true, true, 0},   {true, 2, 240, 280, true, true, 0},
      {false, 1, 240, 280, true, true, 0},  {false, 2, 200, 320, true, false, 0},
      {true, 1, 250, 255, true, true, 0},   {true, 1, 275, 300, true, true, 0},
      {true, 0, 240, 300, false, true, 0},  {true, 1, 200, 300, true, true, 13},
      {false, 0, 200, 300, true, true, 13}, {true, 2, 200, 300, true, true, 11},
  };
  for (const TCase& c : cases) {
    TMazeGeneratorOptions options;
    options.Mirror = c.Mirror;
    options.Tunnels = c.Tunnels;
    options.MinPellets = c.MinPellets;
    options.MaxPellets = c.MaxPellets;
    options.PowerPellets = c.PowerPellets;
    options.NoDeadEnds = c.NoDeadEnds;
    options.LongestCorridor = c.LongestCorridor;
    std::set<uint32_t> distinct;
    int asymmetric = 0;
    for (uint64_t seed = 1; seed <= 50; ++seed) {
      // The multiplier spreads the seeds out: 7919, 15838 and so on up to 395950, away from the
      // run of small seeds used in the other tests.
      options.Seed = seed * 7919;
      const std::optional<TClassGrid> grid = Generate(options);
      const std::string what = "mirror " + std::to_string(c.Mirror) + " tunnels " +
                               std::to_string(c.Tunnels) + " pellets " +
                               std::to_string(c.MinPellets) + "-" + std::to_string(c.MaxPellets) +
                               " corridor " + std::to_string(c.LongestCorridor) + " seed " +
                               std::to_string(options.Seed);
      ASSERT_TRUE(grid) << what;
      const TMazeFigures f = TMazeGridCheck::Figures(AsTiles(*grid), Identity(), kStart);
      EXPECT_EQ(Errors(*grid), "") << what;
      EXPECT_GE(f.Pellets, c.MinPellets) << what;
      EXPECT_LE(f.Pellets, c.MaxPellets) << what;
      EXPECT_EQ(f.PowerPellets, c.PowerPellets ? 4 : 0) << what;
      if (c.NoDeadEnds) {
        EXPECT_EQ(f.DeadEnds, 0) << what;
      }
      if (c.LongestCorridor) {
        EXPECT_LE(f.LongestCorridor, c.LongestCorridor) << what;
      }
      EXPECT_EQ(TunnelRows(*grid), c.Tunnels) << what;
      EXPECT_EQ(WideCells(*grid), 0) << what;
      if (c.Mirror) {
        EXPECT_TRUE(Mirrored(*grid)) << what;
      }
      asymmetric += !Mirrored(*grid);
      const auto tiles = AsTiles(*grid);
      distinct.insert(Crc32(tiles.data(), tiles.size()));
    }
    EXPECT_EQ(distinct.size(), 50u);
    if (!c.Mirror) {
      // Without the mirror a maze may still come out symmetric, so up to nine of the 50 may be.
      EXPECT_GT(asymmetric, 40) << "without the mirror the halves differ";
    }
  }
}

TEST(MazeGenerator, DeadEndsAreLeftWhenAllowed) {
  TMazeGeneratorOptions options;
  options.NoDeadEnds = false;
  options.MinPellets = 200;
  options.MaxPellets = 250;
  int withDeadEnds = 0;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    options.Seed = seed;
    const std::optional<TClassGrid> grid = Generate(options);
    ASSERT_TRUE(grid) << seed;
    withDeadEnds += TMazeGridCheck::Figures(AsTiles(*grid), Identity(), kStart).DeadEnds > 0;
  }
  // A dead end is allowed here, not demanded, so the test asks only for more than half of the 20
  // seeds to show one.
  EXPECT_GT(withDeadEnds, 10);
}

TEST(MazeGenerator, KeepsTheHouseTheStartAndTheCellsMarkedToKeep) {
  TClassGrid base = WallBase();
  // The cells to keep: a pellet-free stretch of corridor at the top and a wall block
  // in the lower left, both mirrored.
  TMazeGeneratorOptions options;
  const int keptPath[] = {1 * 22 + 2,  1 * 22 + 3,  1 * 22 + 4,
                          1 * 22 + 20, 1 * 22 + 19, 1 * 22 + 18};
  const int keptWall[] = {19 * 22 + 5, 19 * 22 + 17};
  for (int c : keptPath) {
    base[c] = TTileClass::Path;
    options.Keep[c] = true;
  }
  // The base is already Wall at these two cells, so only the mark is needed. The path cells above
  // needed both the class and the mark.
  for (int c : keptWall) options.Keep[c] = true;
  for (uint64_t seed = 1; seed <= 100; ++seed) {
    options.Seed = seed;
    const std::optional<TClassGrid> grid = Generate(options, nullptr, base);
    ASSERT_TRUE(grid) << seed;
    // The class has to stay Path: a generator that merely kept the cell walkable could turn it
    // into a Pellet.
    for (int c : keptPath) EXPECT_EQ((*grid)[c], TTileClass::Path) << seed;
    for (int c : keptWall) EXPECT_EQ((*grid)[c], TTileClass::Wall) << seed;
    // The start and the house cells below carry no mark, and the base is Wall at each of them. The
    // Pellet, Door and Path found here therefore come from the generator.
    EXPECT_EQ((*grid)[kStart], TTileClass::Pellet);
    EXPECT_EQ((*grid)[11 * 22 + 11], TTileClass::Door);
    EXPECT_EQ((*grid)[11 * 22 + 9], TTileClass::Wall);
    EXPECT_EQ((*grid)[12 * 22 + 10], TTileClass::Path);
    EXPECT_EQ(Errors(*grid), "") << seed;
  }
  // A kept wall across the ring's start cannot be kept: no attempt gives a maze.
  options.Keep[kStart] = true;
  // The options still hold seed 100, which gave a maze in the loop above, so the mark on the start
  // is what makes all 64 attempts fail.
  EXPECT_FALSE(Generate(options, nullptr, base));
}

TEST(MazeGenerator, RefusesOptionsItCannotMeet) {
  struct TCase {
    const char* Name;
    void (*Change)(TMazeGeneratorOptions&);
    int Start;
    const char* Says;
  };
  // Each case alters one thing in otherwise default options, so the refusal can be traced to it.
  // Being Wall in the base is not by itself a reason to refuse a start: kStart is Wall there too
  // and is accepted.
  const TCase cases[] = {
      {"axis", [](TMazeGeneratorOptions& o) { o.MirrorColumnSum = 21; }, kStart,
       "MirrorColumnSum=22"},
      {"tunnels", [](TMazeGeneratorOptions& o) { o.Tunnels = 3; }, kStart,
       "tunnels must be 0 to 2"},
      {"pellets",
       [](TMazeGeneratorOptions& o) {
         o.MinPellets = 300;
         o.MaxPellets = 200;
       },
       kStart, "pellet range 300-200"},
      {"start on a wall", [](TMazeGeneratorOptions&) {}, 2 * 22 + 3, "(col 3 row 2)"},
      {"start outside", [](TMazeGeneratorOptions&) {}, -1, "outside the maze"},
  };
  for (const TCase& c : cases) {
    TMazeGeneratorOptions options;
    c.Change(options);
    const TMazeGenerator generator(options, WallBase(), c.Start);
    const std::optional<std::string> refusal = generator.Refusal();
    ASSERT_TRUE(refusal) << c.Name;
    EXPECT_NE(refusal->find(c.Says), std::string::npos) << c.Name << ": " << *refusal;
    // A refusal also has to stop Attempt, so a caller that never asks for the reason still gets no
    // maze.
    EXPECT_FALSE(generator.Attempt(0)) << c.Name;
  }
  // Mirror off, any axis will do.
  TMazeGeneratorOptions options;
  options.Mirror = false;
  options.MirrorColumnSum = 21;
  EXPECT_FALSE(TMazeGenerator(options, WallBase(), kStart).Refusal());
}

// The same seed gives the same maze on every machine and build: the CRC-32 of the
// classes of the first maze of a few seeds, with default options and with others.
TEST(MazeGenerator, SeedsGiveTheSameMazesEverywhere) {
  struct TCase {
    uint64_t Seed;
    int Tunnels;
    bool Mirror;
    uint32_t Crc;
  };
  // The checksums cover the numeric class codes. Renumbering TTileClass changes them just as a
  // change in the order of random draws can, even if the mazes look the same.
  const TCase cases[] = {
      {1, 1, true, 0x831B4174},
      {2, 1, true, 0x90BA5EEF},
      {42, 1, true, 0x5D308633},
      {1000, 1, true, 0xED8740D9},
      {0xFFFFFFFFFFFFFFFFULL, 1, true, 0xBF655C6F},
      {7, 0, true, 0xD183FA72},
      {7, 2, true, 0xC34B0D8E},
      {7, 1, false, 0x4D39E03E},
  };
  for (const TCase& c : cases) {
    TMazeGeneratorOptions options;
    options.Seed = c.Seed;
    options.Tunnels = c.Tunnels;
    options.Mirror = c.Mirror;
    const std::optional<TClassGrid> grid = Generate(options);
    ASSERT_TRUE(grid);
    const auto tiles = AsTiles(*grid);
    EXPECT_EQ(Crc32(tiles.data(), tiles.size()), c.Crc) << "seed " << c.Seed;
  }
}

}  // namespace
}  // namespace korvix
