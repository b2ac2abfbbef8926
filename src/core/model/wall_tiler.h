#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/maze_classes.h"

namespace korvix {

// What a tiler learned, for reports.
struct TTilerFigures {
  // Wall and tunnel cells of the mazes learned from.
  int Examples = 0;
  // Contexts whose examples all hold one tile, at whichever window settled them.
  int Rules = 0;
  // Contexts of the 8 neighbours whose examples disagreed, looked at again in a 5 x 5
  // window; and 5 x 5 contexts that still disagreed, looked at in a 7 x 7 window.
  int Widened5 = 0;
  int Widened7 = 0;
  // 7 x 7 contexts whose examples still disagree: the tile most of them hold wins.
  int Disagreeing = 0;
};

// One learned rule: in this context (of Window x Window cells around a cell of class
// Class), the mazes hold Tile, Examples times.
struct TTilerRule {
  TTileClass Class = TTileClass::Wall;
  int Window = 3;
  uint8_t Tile = 0;
  int Examples = 0;
  // The examples hold more than one tile even in a 7 x 7 window.
  bool Disagreeing = false;
};

// Picks the tile of each cell of a maze from the classes of the cells around it, as
// the game's own mazes do. A wall's tile (the corner, end, T or straight piece that
// joins its neighbours) and a tunnel gate's (left or right) depend on their context:
// the classes of the 8 neighbours (wall; open: path, pellet or power pellet; door;
// tunnel; outside the maze). Where the mazes hold different tiles in one context, the
// context is widened for those cells to a 5 x 5 and then a 7 x 7 window. A context no
// maze shows takes the tile of the nearest known one (fewest differing neighbours, the
// four beside the cell counted first; ties to the one with the most examples) and
// counts as a guess. Every other class
// takes the tile the mazes use most for it.
class TWallTiler {
 public:
  using TCells = std::array<uint8_t, kLevelCells>;

  struct TPick {
    uint8_t Tile = 0;
    bool Guess = false;
  };
  struct TTiling {
    TCells Tiles{};
    // Cells whose context no maze shows.
    int Guesses = 0;
    // Cells whose tile differs from the maze's before (for the retiles of a maze).
    int Changed = 0;
  };

  // Knows no maze: every tile a guess.
  TWallTiler() = default;

  // Learns from the cells of Mazes; ClassOf gives each tile number's class.
  static TWallTiler Learn(std::span<const TCells> mazes,
                          const std::array<TTileClass, 256>& classOf);

  const std::array<TTileClass, 256>& ClassTable() const { return classOf_; }
  TMazeClasses ClassesOf(std::span<const uint8_t, kLevelCells> cells) const {
    return TMazeClasses::FromTiles(cells, classOf_);
  }
  // Whether some tile number has this class (a class without a tile cannot be painted).
  bool HasTile(TTileClass cls) const;

  // The tile of the cell at Pos from Classes.
  TPick Pick(const TMazeClasses& classes, int pos) const;
  // Every cell's tile from its class and context.
  TTiling Tile(const TMazeClasses& classes) const;
  // Every wall and tunnel cell retiled from the classes of Cells; the other cells keep
  // their tiles.
  TTiling RetileWalls(std::span<const uint8_t, kLevelCells> cells) const;
  // After the cells at Changed took new classes (given in Classes): those cells and
  // every wall and tunnel cell whose context reaches them get their tiles in Cells.
  // Returns the number of guesses among the cells retiled.
  int RetileAround(std::span<uint8_t, kLevelCells> cells, const TMazeClasses& classes,
                   std::span<const int> changed) const;
  // How far a cell's context reaches: 1, 2 or 3 cells (the half width of the widest
  // window the learning needed).
  int Reach() const { return reach_; }

  // The wall cells of Cells that hold a tile the mazes use only beside a tunnel gate
  // (directly above or below one): the text form writes them < and >.
  std::bitset<kLevelCells> TunnelWalls(std::span<const uint8_t, kLevelCells> cells) const;
  // The text form of the maze Cells holds.
  std::string Text(std::span<const uint8_t, kLevelCells> cells) const;

  TTilerFigures Figures() const { return figures_; }
  // The rules in a stable order (class, window, context).
  std::vector<TTilerRule> Rules() const;

 private:
  static constexpr int kKinds = 2;  // the classes tiled by context: walls and tunnels
  static constexpr int kWindows = 3;
  struct TEntry {
    uint8_t Tile = 0;
    int Examples = 0;
    bool Widened = false;
    bool Disagreeing = false;
  };
  struct TKeyHash {
    using is_transparent = void;  // NOLINT(readability-identifier-naming): the standard's name
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using TTable = std::unordered_map<std::string, TEntry, TKeyHash, std::equal_to<>>;
  // The neighbour codes of every cell, with three cells of the outside around the maze.
  static constexpr int kPaddedColumns = kLevelColumns + 6;
  static constexpr int kPaddedRows = kLevelRows + 6;
  using TCodeGrid = std::array<char, kPaddedColumns * kPaddedRows>;
  static TCodeGrid CodesOf(const TMazeClasses& classes);
  struct TExample {
    int Maze;
    int Pos;
    uint8_t Tile;
  };

  static int KindOf(TTileClass cls);
  void Grow(int kind, int window, const std::vector<TExample>& examples,
            const std::vector<TCodeGrid>& mazes);
  TPick Find(int kind, const TCodeGrid& codes, int pos) const;
  TPick PickWith(const TMazeClasses& classes, const TCodeGrid& codes, int pos) const;
  uint8_t Fallback(TTileClass cls) const;

  std::array<TTileClass, 256> classOf_{};
  // The tile used most for each class, and whether any maze uses one.
  std::array<uint8_t, 8> mostUsed_{};
  std::array<bool, 8> used_{};
  std::array<std::array<TTable, kWindows>, kKinds> tables_;
  std::bitset<256> tunnelWallTiles_;
  int reach_ = 1;
  TTilerFigures figures_;
};

}  // namespace korvix
