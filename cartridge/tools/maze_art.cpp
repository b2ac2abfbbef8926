#include "maze_art.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "model/level_packer.h"

namespace korvix::cartridge {
namespace {

// The art draws the maze on the grid the game stores.
constexpr int kColumns = kLevelColumns;
constexpr int kRows = kLevelRows;

constexpr uint8_t kBlank = 0;
constexpr uint8_t kPellet = 3;
constexpr uint8_t kPowerPellet = 4;
constexpr uint8_t kTunnelWallLeft = 5;
constexpr uint8_t kTunnelWallRight = 6;
constexpr uint8_t kTunnelGateLeft = 7;
constexpr uint8_t kTunnelGateRight = 8;
constexpr uint8_t kDoor = 9;
constexpr uint8_t kWallRightOfDoor = 22;
constexpr uint8_t kWallLeftOfDoor = 23;

[[noreturn]] void Fail(const std::filesystem::path& file, int line, const std::string& what) {
  throw std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + what);
}

using Grid = std::array<std::string, kRows>;

char At(const Grid& g, int x, int y) {
  if (x < 0 || y < 0 || x >= kColumns || y >= kRows) return ' ';
  return g[y][x];
}

bool IsWall(char c) {
  return c == '#' || c == '<' || c == '>';
}

uint8_t CellTile(const Grid& g, int x, int y, const std::filesystem::path& file, int line) {
  switch (At(g, x, y)) {
    case ' ':
      return kBlank;
    case '.':
      return kPellet;
    case 'o':
      return kPowerPellet;
    case '-':
      return kDoor;
    case '<':
      return kTunnelWallLeft;
    case '>':
      return kTunnelWallRight;
    case '(':
      return kTunnelGateLeft;
    case ')':
      return kTunnelGateRight;
    case '#':
      break;
    default:
      Fail(file, line, std::string("unknown maze character '") + At(g, x, y) + "'");
  }
  if (At(g, x + 1, y) == '-') return kWallLeftOfDoor;
  if (At(g, x - 1, y) == '-') return kWallRightOfDoor;
  return WallTile(IsWall(At(g, x, y - 1)), IsWall(At(g, x, y + 1)), IsWall(At(g, x - 1, y)),
                  IsWall(At(g, x + 1, y)));
}

}  // namespace

uint8_t WallTile(bool up, bool down, bool left, bool right) {
  // Indexed by up + 2 down + 4 left + 8 right.
  static constexpr std::array<uint8_t, 16> kTiles = {
      10, 11, 12, 17,  // post, end open above, end open below, vertical
      13, 28, 29, 24,  // end open left, corner up-left, corner left-down, T open left
      14, 30, 31, 25,  // end open right, corner up-right, corner right-down, T open right
      16, 26, 27, 18,  // horizontal, T open above, T open below, crossing
  };
  return kTiles[(up ? 1 : 0) | (down ? 2 : 0) | (left ? 4 : 0) | (right ? 8 : 0)];
}

MazeSet ReadMazeArt(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be opened");
  MazeSet set;
  Grid grid;
  int rows = kRows;
  std::string line;
  int lineNo = 0;
  auto finishMaze = [&]() {
    if (set.mazes.empty() || rows == kRows + 1) return;
    if (rows != kRows) Fail(file, lineNo, "maze " + set.mazes.back().name + " needs 27 rows");
    for (int y = 0; y < kRows; ++y) {
      for (int x = 0; x < kColumns; ++x) {
        set.mazes.back().cells[y * kColumns + x] = CellTile(grid, x, y, file, lineNo);
      }
    }
    rows = kRows + 1;  // done
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.rfind("maze ", 0) == 0) {
      finishMaze();
      set.mazes.push_back({line.substr(5), {}});
      rows = 0;
    } else if (line.rfind("levels", 0) == 0) {
      finishMaze();
      std::istringstream names(line.substr(6));
      std::string name;
      while (names >> name) {
        auto it = std::find_if(set.mazes.begin(), set.mazes.end(),
                               [&](const MazeArt& m) { return m.name == name; });
        if (it == set.mazes.end()) Fail(file, lineNo, "no maze named " + name);
        set.levels.push_back(static_cast<int>(it - set.mazes.begin()));
      }
    } else if (rows < kRows) {
      // Inside a maze every line is a row, a blank one included.
      if (line.size() > kColumns) Fail(file, lineNo, "a maze row has at most 22 cells");
      const size_t bad = line.find_first_not_of(" .o-<>()#");
      if (bad != std::string::npos) {
        Fail(file, lineNo, std::string("unknown maze character '") + line[bad] + "'");
      }
      grid[rows++] = line + std::string(kColumns - line.size(), ' ');
    } else if (!line.empty() && line[0] != '#') {
      Fail(file, lineNo, "expected \"maze NAME\", \"levels ...\", a comment or a blank line");
    }
  }
  finishMaze();
  if (set.levels.empty()) Fail(file, lineNo, "no \"levels\" line");
  return set;
}

std::string MazeInclude(const MazeSet& set) {
  std::ostringstream out;
  out << "; Made by cartridge_tool from the text mazes; do not edit.\n\n";
  out << "LevelCount = " << set.levels.size() << "\n\n";
  // Levels with equal cells share the copy of the first of them.
  std::vector<int> owner(set.levels.size());
  for (size_t i = 0; i < set.levels.size(); ++i) {
    owner[i] = static_cast<int>(i);
    for (size_t j = 0; j < i; ++j) {
      if (set.mazes[set.levels[j]].cells == set.mazes[set.levels[i]].cells) {
        owner[i] = static_cast<int>(j);
        break;
      }
    }
  }
  out << ".segment \"LEVELPTRS\"\nLevelPointers:\n";
  for (size_t i = 0; i < set.levels.size(); ++i) {
    out << "  .word PackedMaze" << owner[i] << "   ; level " << i + 1 << ": "
        << set.mazes[set.levels[i]].name << "\n";
  }
  out << "\n.segment \"MAZES\"\n";
  for (size_t i = 0; i < set.levels.size(); ++i) {
    if (owner[i] != static_cast<int>(i)) continue;
    const auto& maze = set.mazes[set.levels[i]];
    const std::vector<uint8_t> packed = PackLevelCells(maze.cells);
    out << "PackedMaze" << i << ":   ; " << maze.name << ", " << packed.size() << " bytes\n";
    for (size_t b = 0; b < packed.size(); b += 16) {
      out << "  .byte ";
      for (size_t k = b; k < std::min(packed.size(), b + 16); ++k) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "$%02X", packed[k]);
        out << (k == b ? "" : ", ") << hex;
      }
      out << "\n";
    }
  }
  return out.str();
}

}  // namespace korvix::cartridge
