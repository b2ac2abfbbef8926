// The demo cartridge's game on the libretro core, the second emulator beside jsnes: a
// bot that reads the player's position from the console's RAM clears every level, each
// pellet counted in the score, with the tile classes the maze checks read.
#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <set>

#include "check/maze_checker.h"
#include "check/tile_classes.h"
#include "console_test_support.h"
#include "generate/level_generator.h"
#include "model/level.h"

namespace korvix::console_test {
namespace {

// The demo's game state (docs/data-files.md).
constexpr int kPlayerX = 0x01;
constexpr int kPlayerY = 0x02;
constexpr int kPelletsLeft = 0x04;
constexpr int kScore = 0x08;
constexpr int kLevelsCleared = 0x0E;
constexpr int kFrameLimit = 6000;

constexpr int kColumns = kLevelColumns;
constexpr int kRows = kLevelRows;
constexpr int kFirstColumn = 1;  // column 0 is a margin the player never enters
constexpr int kLastColumn = kColumns - 1;

struct TStep {
  int Cell;
  TJoypad::TButton Button;
};

// The cells the player may step to, and the button for each; a row with tunnel cells
// in its first and last maze columns joins them.
std::vector<TStep> Steps(const TLevel& maze, const TTileClasses& classes, int cell) {
  auto walkable = [&](int col, int row) {
    return col >= kFirstColumn && col < kColumns && row >= 0 && row < kRows &&
           classes.Walkable(maze.Tiles[row * kColumns + col]);
  };
  const int col = cell % kColumns;
  const int row = cell / kColumns;
  const bool wraps = classes.Of(maze.Tiles[row * kColumns + kFirstColumn]) == TTileClass::Tunnel &&
                     classes.Of(maze.Tiles[row * kColumns + kLastColumn]) == TTileClass::Tunnel;
  const std::array<std::array<int, 3>, 4> moves = {{
      {wraps && col == kLastColumn ? kFirstColumn : col + 1, row, TJoypad::Right},
      {wraps && col == kFirstColumn ? kLastColumn : col - 1, row, TJoypad::Left},
      {col, row + 1, TJoypad::Down},
      {col, row - 1, TJoypad::Up},
  }};
  std::vector<TStep> out;
  for (const auto& [c, r, button] : moves) {
    if (walkable(c, r)) out.push_back({r * kColumns + c, static_cast<TJoypad::TButton>(button)});
  }
  return out;
}

// From the start, always on to the nearest pellet not yet eaten (breadth-first).
std::vector<int> Route(const TLevel& maze, const TTileClasses& classes, int start) {
  std::set<int> left;
  for (int c = 0; c < kLevelCells; ++c) {
    if (classes.IsPellet(maze.Tiles[c]) && c != start) left.insert(c);
  }
  std::vector<int> route;
  int here = start;
  while (!left.empty()) {
    std::vector<int> before(kLevelCells, -2);
    before[here] = -1;
    std::deque<int> queue{here};
    int target = -1;
    while (!queue.empty() && target < 0) {
      const int cell = queue.front();
      queue.pop_front();
      for (const TStep& s : Steps(maze, classes, cell)) {
        if (before[s.Cell] != -2) continue;
        before[s.Cell] = cell;
        if (left.count(s.Cell)) target = s.Cell;
        queue.push_back(s.Cell);
      }
    }
    if (target < 0) break;  // the rest cannot be reached
    std::vector<int> path;
    for (int c = target; c != here; c = before[c]) path.insert(path.begin(), c);
    for (int c : path) left.erase(c);
    route.insert(route.end(), path.begin(), path.end());
    here = target;
  }
  return route;
}

// The cell under the centre of the player's 16 x 16 box, as the cartridge finds it.
int PlayerCell(const std::vector<uint8_t>& ram) {
  const int col = ((ram[kPlayerX] + 8) & 0xFF) >> 3;
  const int row = ((ram[kPlayerY] + 8 - kMazeTop) & 0xFF) >> 3;
  return row * kColumns + col;
}

// Plays level Level of the game as it is in memory on the core: the bot follows its
// route and the level must be cleared within the frame limit, every pellet counted.
void ExpectBotClears(TROMData* game, int level) {
  const TTileClasses classes = TMazeChecker::ClassesOf(*game);
  ASSERT_EQ(classes.Source(), TTileClasses::TSource::RomTable);
  ASSERT_LT(level, game->DataFileValues().NumberOfLevels);
  const TLevel& maze = game->Level(level);
  int pellets = 0;
  int points = 0;
  for (uint8_t tile : maze.Tiles) {
    pellets += classes.IsPellet(tile);
    points += classes.Of(tile) == TTileClass::PowerPellet ? 50 : classes.IsPellet(tile) ? 10 : 0;
  }
  const int start =
      ((game->StartPosition().Y + 8) / 8) * kColumns + (game->StartPosition().X + 8) / 8;
  const std::vector<int> route = Route(maze, classes, start);
  // The maze checks say the same of the shipped maze: nothing the player cannot reach.
  const TMazeReport report = TMazeChecker(classes).Check(*game);
  EXPECT_EQ(report.Count(TSeverity::Error, level), 0);

  auto client = MakeClient();
  PlayLevel(*client, *game, level);
  std::vector<uint8_t> ram = client->ReadRAM();
  ASSERT_GE(ram.size(), 0x10u);
  EXPECT_EQ(ram[kPlayerX], game->StartPosition().X);
  EXPECT_EQ(ram[kPlayerY], game->StartPosition().Y + kMazeTop);
  EXPECT_EQ(ram[kPelletsLeft] + 256 * ram[kPelletsLeft + 1], pellets);
  const uint8_t clearedBefore = ram[kLevelsCleared];

  size_t next = 0;
  int frames = 0;
  while (frames < kFrameLimit && ram[kLevelsCleared] == clearedBefore) {
    const int here = PlayerCell(ram);
    while (next < route.size() && route[next] == here) ++next;
    TJoypad pad;
    if (next < route.size()) {
      bool onRoute = false;
      for (const TStep& s : Steps(maze, classes, here)) {
        if (s.Cell != route[next]) continue;
        pad.Set(s.Button, true);
        onRoute = true;
      }
      ASSERT_TRUE(onRoute) << "the player left the route at col " << here % kColumns << " row "
                           << here / kColumns << " after " << frames << " frames";
    }
    client->Run(1, pad);
    ++frames;
    ram = client->ReadRAM();
  }
  std::printf("level %d on the libretro core: %d frames from its first picture to cleared\n",
              level + 1, frames);
  ASSERT_NE(ram[kLevelsCleared], clearedBefore) << "not cleared in " << kFrameLimit << " frames";
  EXPECT_EQ(ram[kPelletsLeft] + ram[kPelletsLeft + 1], 0);
  int score = 0;
  for (int d = 0; d < 6; ++d) score = score * 10 + ram[kScore + d];
  int startScore = 0;
  for (int d = 0; d < 6; ++d) startScore = startScore * 10 + game->ScoreDigit(d);
  EXPECT_EQ(score, startScore + points);
}

class DemoGame : public ::testing::TestWithParam<int> {};

TEST_P(DemoGame, TheBotClearsTheLevelOnTheCore) {
  TScratchROM file;
  auto game = OpenAsEditor(file.Path());
  ExpectBotClears(game.get(), GetParam());
}

// New mazes from the generator, for the first four levels with 0, 1 and 2 tunnels:
// each one is cleared on the core as the shipped mazes are.
class GeneratedGame : public ::testing::TestWithParam<int> {};

TEST_P(GeneratedGame, TheBotClearsAGeneratedLevelOnTheCore) {
  const int level = GetParam();
  TScratchROM file;
  auto game = OpenAsEditor(file.Path());
  const TLevelGenerator generator(*game);
  TMazeGeneratorOptions options = generator.DefaultOptions();
  options.Seed = 9000 + static_cast<uint64_t>(level);
  options.Tunnels = level % 3;
  const TGenerateResult result = generator.Generate(level, options);
  ASSERT_TRUE(result.Ok()) << result.Error;
  ASSERT_NE(game->Level(level).Tiles, result.Mazes[0].Tiles);
  game->Level(level).Tiles = result.Mazes[0].Tiles;
  game->SetChanged(true);
  ExpectBotClears(game.get(), level);
}

// A pellet walled off in an edited maze: the bot's route leaves exactly the pellet the
// maze checks report, and the console never clears the level.
TEST(DemoGameEdited, TheBotAndTheMazeChecksAgreeOnAWalledOffPellet) {
  TScratchROM file;
  auto game = OpenAsEditor(file.Path());
  const TTileClasses classes = TMazeChecker::ClassesOf(*game);
  TLevel& maze = game->Level(0);
  auto wall = [&](int c) { return classes.Of(maze.Tiles[c]) == TTileClass::Wall; };
  int walled = -1;
  for (int c = 2 * kColumns; c < kLevelCells - 2 * kColumns && walled < 0; ++c) {
    const int col = c % kColumns;
    if (col < 2 || col > kLastColumn - 1 || classes.Of(maze.Tiles[c]) != TTileClass::Pellet)
      continue;
    if (wall(c - kColumns) && wall(c + kColumns)) walled = c;
  }
  ASSERT_GE(walled, 0);
  maze.Tiles[walled - 1] = 16;  // a wall tile
  maze.Tiles[walled + 1] = 16;

  const TMazeReport report = TMazeChecker(classes).Check(*game);
  const TMazeFinding* error = report.FirstError();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Level, 0);
  EXPECT_EQ(error->Kind, TFindingKind::UnreachablePellets);

  const int start =
      ((game->StartPosition().Y + 8) / 8) * kColumns + (game->StartPosition().X + 8) / 8;
  const std::vector<int> route = Route(maze, classes, start);
  std::vector<int> left;
  for (int c = 0; c < kLevelCells; ++c) {
    if (!classes.IsPellet(maze.Tiles[c]) || c == start) continue;
    if (std::find(route.begin(), route.end(), c) == route.end()) left.push_back(c);
  }
  EXPECT_EQ(left, error->Cells);
  EXPECT_EQ(left, std::vector<int>{walled});

  auto client = MakeClient();
  PlayLevel(*client, *game, 0);
  std::vector<uint8_t> ram = client->ReadRAM();
  ASSERT_GE(ram.size(), 0x10u);
  const uint8_t clearedBefore = ram[kLevelsCleared];
  size_t next = 0;
  for (int frames = 0; frames < kFrameLimit; ++frames) {
    const int here = PlayerCell(ram);
    while (next < route.size() && route[next] == here) ++next;
    TJoypad pad;
    if (next < route.size()) {
      for (const TStep& s : Steps(maze, classes, here)) {
        if (s.Cell == route[next]) pad.Set(s.Button, true);
      }
    }
    client->Run(1, pad);
    ram = client->ReadRAM();
  }
  EXPECT_EQ(next, route.size()) << "the bot did not finish its route";
  EXPECT_EQ(ram[kLevelsCleared], clearedBefore) << "cleared with a pellet walled off";
  EXPECT_EQ(ram[kPelletsLeft] + 256 * ram[kPelletsLeft + 1], 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, DemoGame, ::testing::Range(0, 8),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });
INSTANTIATE_TEST_SUITE_P(Levels, GeneratedGame, ::testing::Range(0, 4),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

}  // namespace
}  // namespace korvix::console_test
