/*
 * Checks a single maze and measures it. The tiles are first turned into a grid of walkable cells
 * and moves, and a flood from the start cell then tells what the player can reach. Lost pellets,
 * closed pockets and dead ends all rest on that flood, so they are skipped when the start is not
 * walkable. The pellet count and the ghost house need no such grid and are checked in any case.
 * The figures use the same grid and moves, so their dead ends agree with the findings.
 */
#include "check/maze_grid_check.h"

#include <algorithm>
#include <array>
#include <string>

#include "check/finding_text.h"
#include "model/level.h"

namespace korvix {
namespace {

constexpr int kMarkerCentre = 8;  // half the 16-pixel start marker
constexpr int kCellPixels = 8;

// The checks that walk the maze from the start cell.
constexpr TFindingKind kFromTheStart[] = {TFindingKind::UnreachablePellets,
                                          TFindingKind::ClosedPocket, TFindingKind::DeadEnd};
constexpr const char* kNoStartReason = "the start position is not on a walkable cell";

// The two forms may carry a verb as well, as in "1 path cell is" and "3 path cells are".
std::string Plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The walkable cells of one maze and the moves between them.
class TWalkGrid {
 public:
  TWalkGrid(TMazeGridCheck::TCells cells, const TTileClasses& classes) {
    for (int c = 0; c < kLevelCells; ++c) {
      // Cells left of kFirstColumn count as not walkable whatever tile they hold, so no walk
      // enters them.
      walk_[c] = c % kLevelColumns >= TMazeGridCheck::kFirstColumn && classes.Walkable(cells[c]);
    }
    for (int r = 0; r < kLevelRows; ++r) {
      // A row wraps only when both of its ends are tunnel cells.
      wraps_[r] =
          classes.Of(cells[r * kLevelColumns + TMazeGridCheck::kFirstColumn]) ==
              TTileClass::Tunnel &&
          classes.Of(cells[r * kLevelColumns + TMazeGridCheck::kLastColumn]) == TTileClass::Tunnel;
    }
  }

  bool Walkable(int c) const { return walk_[c]; }

  // Calls f for each walkable cell one move away from c.
  template <typename F>
  void ForEachMove(int c, F&& f) const {
    const int col = c % kLevelColumns;
    const int row = c / kLevelColumns;
    if (row > 0 && walk_[c - kLevelColumns]) f(c - kLevelColumns);
    if (row < kLevelRows - 1 && walk_[c + kLevelColumns]) f(c + kLevelColumns);
    if (col > TMazeGridCheck::kFirstColumn && walk_[c - 1]) f(c - 1);
    if (col < TMazeGridCheck::kLastColumn && walk_[c + 1]) f(c + 1);
    // wraps_ already vouches for the far end, so it is not tested again. The wrap stands in for
    // the sideways step that an end cell lacks, so no cell has more than four moves.
    if (wraps_[row]) {
      const int rowStart = row * kLevelColumns;
      if (col == TMazeGridCheck::kFirstColumn) f(rowStart + TMazeGridCheck::kLastColumn);
      if (col == TMazeGridCheck::kLastColumn) f(rowStart + TMazeGridCheck::kFirstColumn);
    }
  }

  int Moves(int c) const {
    int moves = 0;
    ForEachMove(c, [&](int) { ++moves; });
    return moves;
  }

  // Marks every cell reachable from `from` with Mark in Region; returns those cells
  // in the order they were reached.
  std::vector<int> Flood(int from, std::array<int16_t, kLevelCells>& region, int16_t mark) const {
    // The result doubles as the queue, which makes this a breadth-first walk. Cells are marked
    // before they are queued, so each enters once. Mark must not be 0, which stands for unvisited,
    // and `from` is taken as walkable and unvisited without a test. The loop goes by index because
    // push_back may move the vector's storage.
    std::vector<int> cells{from};
    region[from] = mark;
    for (size_t i = 0; i < cells.size(); ++i) {
      ForEachMove(cells[i], [&](int next) {
        if (region[next] != 0) return;
        region[next] = mark;
        cells.push_back(next);
      });
    }
    return cells;
  }

 private:
  std::array<bool, kLevelCells> walk_{};
  std::array<bool, kLevelRows> wraps_{};
};

TMazeFinding Finding(int level, TFindingKind kind, std::string text, std::vector<int> cells = {}) {
  return {level, kind, SeverityOf(kind), std::move(text), std::move(cells)};
}

void CheckGhostHouse(TMazeGridCheck::TCells cells, int level, std::vector<TMazeFinding>& out) {
  TLevel stamped;
  std::copy(cells.begin(), cells.end(), stamped.Tiles.begin());
  // The stamp goes onto a copy, so comparing the copy with the maze gives the cells that differ
  // and leaves the maze alone. A false result ends the check without a finding.
  if (!stamped.CreateGhostTrap()) return;
  std::vector<int> changed;
  for (int c = 0; c < kLevelCells; ++c) {
    if (stamped.Tiles[c] != cells[c]) changed.push_back(c);
  }
  // The house is gone when none of the stamp's walls and door are left.
  TLevel blank;
  blank.CreateGhostTrap();
  bool missing = true;
  for (int c = 0; c < kLevelCells; ++c) {
    // Cells that are 0 in the stamped blank level prove nothing and are passed over. A single
    // matching cell of the others is enough to report a house that differs rather than one that is
    // missing.
    if (blank.Tiles[c] != 0 && cells[c] == blank.Tiles[c]) missing = false;
  }
  const int count = static_cast<int>(changed.size());
  if (missing) {
    out.push_back(Finding(level, TFindingKind::GhostHouse,
                          "The ghost house is missing (Create Ghost Trap puts it back)", changed));
  } else {
    out.push_back(Finding(level, TFindingKind::GhostHouse,
                          "The ghost house differs from the one Create Ghost Trap writes in " +
                              Plural(count, "cell", "cells"),
                          changed));
  }
}

// Expects a cell inside the grid that is not walkable. The column is tested first because the tile
// does not matter there; whatever is neither that nor a door is called a wall.
std::string StartText(TMazeGridCheck::TCells cells, const TTileClasses& classes, int start) {
  if (start % kLevelColumns < TMazeGridCheck::kFirstColumn) {
    return "The start position is in column 0, which the game does not use";
  }
  if (classes.Of(cells[start]) == TTileClass::Door) {
    return "The start position is on the ghost-house door, not on a path";
  }
  return "The start position is on a wall, not on a path";
}

// 2 and 1 give "2 pellets and 1 power pellet cannot be reached". At least one count must be above
// 0, or the sentence has no subject; the caller ensures this by asking only when cells were lost.
std::string UnreachableText(int pellets, int powerPellets) {
  std::string what;
  if (pellets) what = Plural(pellets, "pellet", "pellets");
  if (pellets && powerPellets) what += " and ";
  if (powerPellets) what += Plural(powerPellets, "power pellet", "power pellets");
  return what + " cannot be reached";
}

}  // namespace

// Uses the marker's centre, not its corner: a corner at 28, 92 has its centre at 36, 100, which is
// column 4 of row 12, or cell 268 with 22 columns. Negative values have to be refused before the
// division, which would round -1 to -7 up to cell 0.
int TMazeGridCheck::StartCell(int startX, int startY) {
  const int x = startX + kMarkerCentre;
  const int y = startY + kMarkerCentre;
  if (x < 0 || y < 0 || x >= kLevelColumns * kCellPixels || y >= kLevelRows * kCellPixels) {
    return -1;
  }
  return (y / kCellPixels) * kLevelColumns + x / kCellPixels;
}

void TMazeGridCheck::Run(TCells cells, const TTileClasses& classes, int startCell, int level,
                         std::vector<TMazeFinding>& out, std::vector<TSkippedCheck>& notRun) {
  int pelletCells = 0;
  // Power pellets must count here too if IsPellet covers them, since the lost-pellet step below
  // sorts both kinds out of the same test.
  for (uint8_t tile : cells) pelletCells += classes.IsPellet(tile);
  if (pelletCells == 0) {
    out.push_back(Finding(level, TFindingKind::NoPellets,
                          "The maze has no pellets, so the level can never be cleared"));
  }

  if (classes.Complete()) {
    const TWalkGrid grid(cells, classes);
    for (int r = 0; r < kLevelRows; ++r) {
      const int left = r * kLevelColumns + kFirstColumn;
      const int right = r * kLevelColumns + kLastColumn;
      const bool leftTunnel = classes.Of(cells[left]) == TTileClass::Tunnel;
      const bool rightTunnel = classes.Of(cells[right]) == TTileClass::Tunnel;
      // Rows with a tunnel at both ends or at neither are in order.
      if (leftTunnel == rightTunnel) continue;
      out.push_back(Finding(level, TFindingKind::OneSidedTunnel,
                            std::string("The tunnel of row ") + std::to_string(r) +
                                " opens on the " + (leftTunnel ? "left" : "right") +
                                " side only, with a wall on the other side",
                            {leftTunnel ? left : right}));
    }

    std::array<int16_t, kLevelCells> region{};  // 0 unvisited, 1 reached from the start
    if (startCell < 0 || !grid.Walkable(startCell)) {
      if (startCell < 0) {
        out.push_back(Finding(level, TFindingKind::StartNotOnPath,
                              "The start position lies outside the maze"));
      } else {
        out.push_back(Finding(level, TFindingKind::StartNotOnPath,
                              StartText(cells, classes, startCell), {startCell}));
      }
      // What the player reaches is counted from the start cell.
      for (TFindingKind kind : kFromTheStart) notRun.push_back({kind, kNoStartReason, level});
    } else {
      const std::vector<int> reached = grid.Flood(startCell, region, 1);

      std::vector<int> lost;
      int pellets = 0;
      int powerPellets = 0;
      for (int c = 0; c < kLevelCells; ++c) {
        // Only mark 1 exists at this point, so any other pellet cell is out of the player's reach.
        if (!classes.IsPellet(cells[c]) || region[c] == 1) continue;
        lost.push_back(c);
        (classes.Of(cells[c]) == TTileClass::PowerPellet ? powerPellets : pellets) += 1;
      }
      if (!lost.empty()) {
        out.push_back(Finding(level, TFindingKind::UnreachablePellets,
                              UnreachableText(pellets, powerPellets), lost));
      }

      // Walkable cells cut off from the start. A region with pellets is already an
      // error; one that touches the edge of the maze lies outside its walls; one
      // beside the door is the inside of the ghost house.
      int16_t mark = 2;
      for (int c = 0; c < kLevelCells; ++c) {
        if (!grid.Walkable(c) || region[c] != 0) continue;
        // The whole region is marked before it is judged, so its other cells are skipped later and
        // each region is looked at once, even when the loop below stops early.
        std::vector<int> pocket = grid.Flood(c, region, mark++);
        bool counts = true;
        for (int p : pocket) {
          const int col = p % kLevelColumns;
          const int row = p / kLevelColumns;
          // This test also guards the lookups below: past it, the cells above, below and to both
          // sides of p lie inside the grid.
          if (classes.IsPellet(cells[p]) || col == kFirstColumn || col == kLastColumn || row == 0 ||
              row == kLevelRows - 1) {
            counts = false;
            break;
          }
          const int around[] = {p - kLevelColumns, p + kLevelColumns, p - 1, p + 1};
          for (int n : around) {
            if (classes.Of(cells[n]) == TTileClass::Door) counts = false;
          }
          if (!counts) break;
        }
        if (!counts) continue;
        // Flood returns cells in the order it reached them, while a finding lists them in cell
        // order.
        std::sort(pocket.begin(), pocket.end());
        out.push_back(
            Finding(level, TFindingKind::ClosedPocket,
                    Plural(static_cast<int>(pocket.size()), "path cell is", "path cells are") +
                        " walled off from the rest of the maze",
                    std::move(pocket)));
      }

      std::vector<int> deadEnds;
      for (int c : reached) {
        // Exactly one move is meant: a start cell closed in on all sides has none and is not
        // listed. The mouth of a wrapping tunnel has the wrap as a second way, but that of a
        // one-sided tunnel may count.
        if (grid.Moves(c) == 1) deadEnds.push_back(c);
      }
      if (!deadEnds.empty()) {
        std::sort(deadEnds.begin(), deadEnds.end());
        // Taken before the call, because the vector is moved there and the order in which
        // arguments are evaluated is not fixed.
        const int count = static_cast<int>(deadEnds.size());
        out.push_back(
            Finding(level, TFindingKind::DeadEnd,
                    Plural(count, "dead end: a corridor leads", "dead ends: corridors lead") +
                        " nowhere and the player must turn back",
                    std::move(deadEnds)));
      }
    }
  }

  CheckGhostHouse(cells, level, out);
}

TMazeFigures TMazeGridCheck::Figures(TCells cells, const TTileClasses& classes, int startCell) {
  TMazeFigures figures;
  for (uint8_t tile : cells) {
    figures.Pellets += classes.Of(tile) == TTileClass::Pellet;
    figures.PowerPellets += classes.Of(tile) == TTileClass::PowerPellet;
  }
  // The pellet counts above are kept even when walls and paths are unknown.
  if (!classes.Complete()) return figures;
  figures.Walked = true;

  const TWalkGrid grid(cells, classes);
  std::array<int16_t, kLevelCells> counted{};
  if (startCell >= 0 && grid.Walkable(startCell)) {
    grid.Flood(startCell, counted, 1);
  } else {
    // Gives the same 0 and 1 as the flood, so the loops below need not know which way was taken.
    for (int c = 0; c < kLevelCells; ++c) counted[c] = grid.Walkable(c);
  }
  for (int c = 0; c < kLevelCells; ++c) {
    if (!counted[c]) continue;
    // Two moves make a plain stretch of corridor, which is not counted.
    switch (grid.Moves(c)) {
      case 1:
        ++figures.DeadEnds;
        break;
      case 3:
        ++figures.Junctions3;
        break;
      case 4:
        ++figures.Junctions4;
        break;
      default:
        break;
    }
  }
  // Straight runs of counted cells, along each row and then each column.
  for (int r = 0; r < kLevelRows; ++r) {
    int run = 0;
    for (int col = 0; col < kLevelColumns; ++col) {
      // Cells 1 1 0 1 1 1 give runs of 1 2 0 1 2 3, so the longest is 3. The run starts anew in
      // each row, so a corridor is not joined across a tunnel's wrap.
      run = counted[r * kLevelColumns + col] ? run + 1 : 0;
      figures.LongestCorridor = std::max(figures.LongestCorridor, run);
    }
  }
  for (int col = 0; col < kLevelColumns; ++col) {
    // Starting from 0 in each column keeps the foot of one from running on into the top of the
    // next.
    int run = 0;
    for (int r = 0; r < kLevelRows; ++r) {
      run = counted[r * kLevelColumns + col] ? run + 1 : 0;
      figures.LongestCorridor = std::max(figures.LongestCorridor, run);
    }
  }
  return figures;
}

}  // namespace korvix
