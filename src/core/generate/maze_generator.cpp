#include "generate/maze_generator.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "check/maze_grid_check.h"
#include "check/tile_classes.h"
#include "generate/maze_random.h"
#include "model/level.h"

namespace korvix {
namespace {

constexpr int kFirstColumn = 1;  // column 0 is the margin the game does not use
constexpr int kLastColumn = kLevelColumns - 1;
constexpr int kAxisSum = 22;  // columns c and 22 - c mirror each other about column 11
constexpr int kRingTop = TMazeGenerator::kHouseTop - 1;
constexpr int kRingBottom = TMazeGenerator::kHouseBottom + 1;
constexpr int kRingLeft = TMazeGenerator::kHouseLeft - 1;
constexpr int kRingRight = TMazeGenerator::kHouseRight + 1;

// The corridor columns and rows. Beside the ghost house, corridor rows 11 and 13 run
// between rows 9 and 15; above it the ring's top (row 10) takes the place of row 9,
// reached from row 7 by the corridors of columns 10 and 12.
constexpr int kColumns[] = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
constexpr int kRows[] = {1, 3, 5, 7, 9, 10, 11, 13, 15, 17, 19, 21, 23, 25};
// Rows a tunnel may take. A tunnel is drawn as the game's mazes draw theirs: walls
// above and below its mouth, and beyond them a pocket of blank cells outside the maze
// (columns 1 and 2, rows 2 off the tunnel), so it needs the four corridor rows on
// either side; two tunnels lie at least eight rows apart.
constexpr int kTunnelRows[] = {7, 9, 11, 13, 17, 19};
constexpr int kTunnelSpacing = 8;

// Whether the lattice has a crossing at this corridor column and row.
bool IsNode(int col, int row) {
  const bool ring = col >= kRingLeft && col <= kRingRight;
  if (row == kRingTop) return ring;
  if (row == 9) return col != 10 && col != 12;
  if (row == 11 || row == 13) return !ring || col == kRingLeft || col == kRingRight;
  return true;
}

// Power pellets go to the corridor cell nearest to each of these corners.
constexpr int kPowerTargets[][2] = {{2, 3}, {20, 3}, {2, 21}, {20, 21}};

constexpr int Cell(int col, int row) {
  return row * kLevelColumns + col;
}

bool InHouse(int col, int row) {
  return col >= TMazeGenerator::kHouseLeft && col <= TMazeGenerator::kHouseRight &&
         row >= TMazeGenerator::kHouseTop && row <= TMazeGenerator::kHouseBottom;
}

bool Walkable(TTileClass c) {
  return c == TTileClass::Path || c == TTileClass::Pellet || c == TTileClass::PowerPellet ||
         c == TTileClass::Tunnel;
}

// The classes as their own tile numbers, so that the maze checks can run on them.
const TTileClasses& IdentityClasses() {
  static const TTileClasses classes = [] {
    std::array<uint8_t, TTileClasses::kTableSize> table{};
    for (int i = 0; i < TTileClasses::kTableSize; ++i) {
      table[i] = i <= static_cast<int>(TTileClass::Tunnel) ? static_cast<uint8_t>(i) : 0;
    }
    return TTileClasses::FromTable(table, -1);
  }();
  return classes;
}

// The lattice of one attempt: its crossings (nodes) and the corridors between them.
class TLattice {
 public:
  struct TEdge {
    int A = 0;
    int B = 0;
    std::vector<int> Cells;  // both ends included
    bool Fixed = false;      // never walled up
    bool Open = true;
    int Mirror = -1;  // the edge mirrored about column 11 (itself on the axis)
  };

  explicit TLattice(const std::vector<int>& tunnelRows) : tunnelRows_(tunnelRows) {
    nodeAt_.fill(-1);
    for (int row : kRows) {
      for (int col : kColumns) {
        if (!IsNode(col, row)) continue;
        nodeAt_[Cell(col, row)] = static_cast<int>(nodes_.size());
        nodes_.push_back(Cell(col, row));
      }
    }
    const std::vector<int> rows(std::begin(kRows), std::end(kRows));
    // Corridors along the rows, then along the columns, between neighbouring crossings.
    for (int row : rows) {
      for (size_t i = 0; i + 1 < std::size(kColumns); ++i) {
        AddEdge(kColumns[i], row, kColumns[i + 1], row);
      }
    }
    for (int col : kColumns) {
      int last = -1;
      for (int row : rows) {
        if (!IsNode(col, row)) continue;
        if (last >= 0) AddEdge(col, last, col, row);
        last = row;
      }
    }
    // Each tunnel joins its row's outermost crossings through both maze edges.
    for (int row : tunnelRows_) {
      TEdge edge;
      edge.A = nodeAt_[Cell(kColumns[0], row)];
      edge.B = nodeAt_[Cell(kColumns[std::size(kColumns) - 1], row)];
      edge.Cells = {Cell(kColumns[0], row), Cell(kFirstColumn, row), Cell(kLastColumn, row),
                    Cell(kColumns[std::size(kColumns) - 1], row)};
      edge.Fixed = true;
      edges_.push_back(edge);
    }
    // The ring stays open, and so do corridors without a cell between their ends
    // (walling one up would change no cell) and the long corridors down to the ring,
    // whose walls would otherwise be two cells thick.
    for (TEdge& edge : edges_) {
      if (IsRing(edge) || edge.Cells.size() <= 2 || edge.Cells.size() >= 4) edge.Fixed = true;
    }
    for (size_t i = 0; i < edges_.size(); ++i) edges_[i].Mirror = FindMirror(edges_[i]);
    degree_.assign(nodes_.size(), 0);
    for (const TEdge& edge : edges_) {
      ++degree_[edge.A];
      ++degree_[edge.B];
      for (int c : edge.Cells) ++uses_[c];
    }
  }

  std::vector<TEdge>& Edges() { return edges_; }
  // The corridor between two crossings' cells, or -1.
  int EdgeBetween(int cellA, int cellB) const {
    const int a = nodeAt_[cellA];
    const int b = nodeAt_[cellB];
    for (size_t e = 0; e < edges_.size(); ++e) {
      if ((edges_[e].A == a && edges_[e].B == b) || (edges_[e].A == b && edges_[e].B == a)) {
        return static_cast<int>(e);
      }
    }
    return -1;
  }
  const std::vector<TEdge>& Edges() const { return edges_; }
  int Degree(int node) const { return degree_[node]; }
  int NodeOf(int cell) const { return nodeAt_[cell]; }
  bool PathCell(int cell) const { return uses_[cell] > 0; }
  const std::vector<int>& TunnelRows() const { return tunnelRows_; }

  // Cells of open corridors, tunnel gates included.
  int PathCells() const { return pathCells_ < 0 ? CountPathCells() : pathCells_; }

  void Close(int e) {
    TEdge& edge = edges_[e];
    if (!edge.Open) return;
    edge.Open = false;
    --degree_[edge.A];
    --degree_[edge.B];
    for (int c : edge.Cells) --uses_[c];
    pathCells_ = -1;
  }
  void Reopen(int e) {
    TEdge& edge = edges_[e];
    if (edge.Open) return;
    edge.Open = true;
    ++degree_[edge.A];
    ++degree_[edge.B];
    for (int c : edge.Cells) ++uses_[c];
    pathCells_ = -1;
  }

  // Whether every crossing with an open corridor is reached from crossing From.
  bool Connected(int from) const {
    std::vector<char> seen(nodes_.size(), 0);
    std::vector<int> queue{from};
    seen[from] = 1;
    for (size_t i = 0; i < queue.size(); ++i) {
      for (int e : NodeEdges(queue[i])) {
        const TEdge& edge = edges_[e];
        if (!edge.Open) continue;
        const int next = edge.A == queue[i] ? edge.B : edge.A;
        if (!seen[next]) {
          seen[next] = 1;
          queue.push_back(next);
        }
      }
    }
    for (size_t n = 0; n < nodes_.size(); ++n) {
      if (degree_[n] > 0 && !seen[n]) return false;
    }
    return true;
  }

  const std::vector<int>& NodeEdges(int node) const {
    if (nodeEdges_.empty()) {
      nodeEdges_.resize(nodes_.size());
      for (size_t e = 0; e < edges_.size(); ++e) {
        nodeEdges_[edges_[e].A].push_back(static_cast<int>(e));
        nodeEdges_[edges_[e].B].push_back(static_cast<int>(e));
      }
    }
    return nodeEdges_[node];
  }

 private:
  void AddEdge(int colA, int rowA, int colB, int rowB) {
    const int a = nodeAt_[Cell(colA, rowA)];
    const int b = nodeAt_[Cell(colB, rowB)];
    if (a < 0 || b < 0) return;
    TEdge edge;
    edge.A = a;
    edge.B = b;
    for (int row = rowA; row <= rowB; ++row) {
      for (int col = colA; col <= colB; ++col) {
        if (InHouse(col, row)) return;  // no corridor runs through the house
        edge.Cells.push_back(Cell(col, row));
      }
    }
    edges_.push_back(std::move(edge));
  }

  static bool IsRing(const TEdge& edge) {
    auto onRing = [](int cell) {
      const int col = cell % kLevelColumns;
      const int row = cell / kLevelColumns;
      const bool rows =
          (row == kRingTop || row == kRingBottom) && col >= kRingLeft && col <= kRingRight;
      const bool cols =
          (col == kRingLeft || col == kRingRight) && row >= kRingTop && row <= kRingBottom;
      return rows || cols;
    };
    return std::all_of(edge.Cells.begin(), edge.Cells.end(), onRing);
  }

  int FindMirror(const TEdge& edge) const {
    auto mirrored = [](int cell) {
      return Cell(kAxisSum - cell % kLevelColumns, cell / kLevelColumns);
    };
    const int a = mirrored(nodes_[edge.A]);
    const int b = mirrored(nodes_[edge.B]);
    for (size_t i = 0; i < edges_.size(); ++i) {
      const int ea = nodes_[edges_[i].A];
      const int eb = nodes_[edges_[i].B];
      if ((ea == a && eb == b) || (ea == b && eb == a)) return static_cast<int>(i);
    }
    return -1;
  }

  int CountPathCells() const {
    int count = 0;
    for (int u : uses_) count += u > 0;
    pathCells_ = count;
    return count;
  }

  std::array<int, kLevelCells> nodeAt_{};
  std::array<int, kLevelCells> uses_{};
  std::vector<int> nodes_;
  std::vector<TEdge> edges_;
  std::vector<int> degree_;
  std::vector<int> tunnelRows_;
  mutable std::vector<std::vector<int>> nodeEdges_;
  mutable int pathCells_ = -1;
};

// The longest straight run of path cells along a row or a column, with its cells.
std::vector<int> LongestRun(const TLattice& lattice) {
  std::vector<int> best;
  std::vector<int> run;
  auto step = [&](int cell) {
    if (lattice.PathCell(cell)) {
      run.push_back(cell);
      if (run.size() > best.size()) best = run;
    } else {
      run.clear();
    }
  };
  for (int row = 0; row < kLevelRows; ++row) {
    run.clear();
    for (int col = 0; col < kLevelColumns; ++col) step(Cell(col, row));
  }
  for (int col = 0; col < kLevelColumns; ++col) {
    run.clear();
    for (int row = 0; row < kLevelRows; ++row) step(Cell(col, row));
  }
  return best;
}

}  // namespace

TMazeGenerator::TMazeGenerator(TMazeGeneratorOptions options, const TClassGrid& base, int startCell)
    : options_(std::move(options)), base_(base), startCell_(startCell) {}

uint64_t TMazeGenerator::AttemptSeed(uint64_t seed, int attempt) {
  return TMazeRandom::Mix(TMazeRandom::Mix(seed) + static_cast<uint64_t>(attempt));
}

std::optional<std::string> TMazeGenerator::Refusal() const {
  const TMazeGeneratorOptions& o = options_;
  if (o.Mirror && o.MirrorColumnSum != kAxisSum) {
    return "Mirrored mazes need the mirror axis through column 11 (MirrorColumnSum=22 in the "
           "data file); this data file mirrors column c into column " +
           std::to_string(o.MirrorColumnSum) + " - c";
  }
  if (o.Tunnels < 0 || o.Tunnels > TMazeGeneratorOptions::kMaxTunnels) {
    return "The number of tunnels must be 0 to " +
           std::to_string(TMazeGeneratorOptions::kMaxTunnels);
  }
  if (o.MinPellets < 1 || o.MaxPellets < o.MinPellets || o.MaxPellets > kLevelCells) {
    return "The pellet range " + std::to_string(o.MinPellets) + "-" + std::to_string(o.MaxPellets) +
           " is not a range of 1 to " + std::to_string(kLevelCells) + " pellets";
  }
  if (o.LongestCorridor < 0) return "The longest corridor cannot be negative";
  if (startCell_ < 0) return "The start position lies outside the maze";
  // The start must lie on a corridor the lattice can make.
  const TLattice lattice({});
  const bool onCorridor =
      std::any_of(lattice.Edges().begin(), lattice.Edges().end(), [&](const TLattice::TEdge& e) {
        return std::find(e.Cells.begin(), e.Cells.end(), startCell_) != e.Cells.end();
      });
  if (!onCorridor) {
    return "The start position (col " + std::to_string(startCell_ % kLevelColumns) + " row " +
           std::to_string(startCell_ / kLevelColumns) +
           ") is not on a corridor the generator makes: they run along the even columns "
           "from 2 to 20 and the odd rows from 1 to 25, around the ghost house";
  }
  return std::nullopt;
}

std::optional<TMazeGenerator::TClassGrid> TMazeGenerator::Attempt(int attempt) const {
  if (Refusal()) return std::nullopt;
  const TMazeGeneratorOptions& o = options_;
  TMazeRandom random(AttemptSeed(o.Seed, attempt));

  std::vector<std::vector<int>> choices;
  for (int first : kTunnelRows) {
    if (o.Tunnels == 1) choices.push_back({first});
    for (int second : kTunnelRows) {
      if (o.Tunnels == 2 && second - first >= kTunnelSpacing) choices.push_back({first, second});
    }
  }
  std::vector<int> tunnelRows;
  if (!choices.empty()) {
    tunnelRows = choices[random.Below(static_cast<uint32_t>(choices.size()))];
  }
  std::sort(tunnelRows.begin(), tunnelRows.end());
  TLattice lattice(tunnelRows);
  std::vector<TLattice::TEdge>& edges = lattice.Edges();
  const int minDegree = o.NoDeadEnds ? 2 : 1;

  // Each tunnel's surroundings, on both sides: the corridors beside its mouth and
  // around the blank pockets walled up, those that lead past them kept open.
  std::vector<int> blanks;
  for (int row : tunnelRows) {
    for (bool right : {false, true}) {
      auto at = [&](int col, int r) { return Cell(right ? kAxisSum - col : col, r); };
      auto set = [&](int cellA, int cellB, bool open) {
        const int e = lattice.EdgeBetween(cellA, cellB);
        if (e < 0) return;
        if (!open) lattice.Close(e);
        edges[e].Fixed = true;
      };
      set(at(2, row), at(4, row), true);
      for (int d : {-1, 1}) {
        set(at(2, row), at(2, row + 2 * d), false);
        set(at(2, row + 2 * d), at(4, row + 2 * d), false);
        set(at(2, row + 2 * d), at(2, row + 4 * d), false);
        set(at(4, row), at(4, row + 2 * d), true);
        set(at(4, row + 2 * d), at(4, row + 4 * d), true);
        set(at(2, row + 4 * d), at(4, row + 4 * d), true);
        blanks.push_back(at(1, row + 2 * d));
        blanks.push_back(at(2, row + 2 * d));
      }
    }
  }

  // Corridors through the start stay open; so do those through kept walkable cells,
  // while a kept wall closes every corridor through it.
  int startNode = -1;
  for (size_t e = 0; e < edges.size(); ++e) {
    TLattice::TEdge& edge = edges[e];
    bool keepOpen = false;
    bool keepClosed = false;
    for (int c : edge.Cells) {
      if (c == startCell_) {
        keepOpen = true;
        startNode = edge.A;
      }
      if (o.Keep[c]) (Walkable(base_[c]) ? keepOpen : keepClosed) = true;
    }
    if (keepClosed) {
      lattice.Close(static_cast<int>(e));
      edge.Fixed = true;
    } else if (keepOpen) {
      edge.Fixed = true;
    }
  }
  if (startNode < 0 || !lattice.Connected(startNode)) return std::nullopt;

  // The groups that are walled up together: an edge and its mirror partner.
  std::vector<std::vector<int>> groups;
  for (size_t e = 0; e < edges.size(); ++e) {
    const int mirror = edges[e].Mirror;
    const bool paired = o.Mirror && mirror >= 0;
    if (paired && mirror < static_cast<int>(e)) continue;
    if (edges[e].Fixed || !edges[e].Open ||
        (paired && (edges[mirror].Fixed || !edges[mirror].Open))) {
      continue;
    }
    std::vector<int> group{static_cast<int>(e)};
    if (paired && mirror != static_cast<int>(e)) group.push_back(mirror);
    groups.push_back(std::move(group));
  }
  for (size_t i = groups.size(); i > 1; --i) {
    std::swap(groups[i - 1], groups[random.Below(static_cast<uint32_t>(i))]);
  }

  // Walls up a group unless that leaves a crossing short of ways or cuts the maze.
  auto tryClose = [&](const std::vector<int>& group) {
    for (int e : group) {
      if (!edges[e].Open) return false;
    }
    for (int e : group) lattice.Close(e);
    bool ok = true;
    for (int e : group) {
      for (int node : {edges[e].A, edges[e].B}) {
        if (lattice.Degree(node) < minDegree) ok = false;
      }
    }
    if (ok) ok = lattice.Connected(startNode);
    if (!ok) {
      for (int e : group) lattice.Reopen(e);
    }
    return ok;
  };

  // A wall cell with paths on all four sides would be a lone post, which the game's
  // mazes do not draw. The lattice begins with every post lone; in random order each
  // one still lone is joined to a wall by walling up a corridor beside it. Walling up
  // never makes a post lone again, so none is left after this.
  std::vector<int> posts;
  for (int row = 1; row < kLevelRows - 1; ++row) {
    for (int col = kColumns[0]; col <= kColumns[std::size(kColumns) - 1]; ++col) {
      if (!lattice.PathCell(Cell(col, row)) && !InHouse(col, row)) posts.push_back(Cell(col, row));
    }
  }
  for (size_t i = posts.size(); i > 1; --i) {
    std::swap(posts[i - 1], posts[random.Below(static_cast<uint32_t>(i))]);
  }
  for (int post : posts) {
    const int around[] = {post - 1, post + 1, post - kLevelColumns, post + kLevelColumns};
    if (!std::all_of(std::begin(around), std::end(around),
                     [&](int c) { return lattice.PathCell(c); })) {
      continue;
    }
    auto besidePost = [&](int e) {
      for (int c : edges[e].Cells) {
        if (lattice.NodeOf(c) < 0 &&
            std::find(std::begin(around), std::end(around), c) != std::end(around)) {
          return true;
        }
      }
      return false;
    };
    // Start the search at a random group, so that each side is as likely.
    bool closed = false;
    const size_t from = random.Below(static_cast<uint32_t>(groups.size()));
    for (size_t k = 0; k < groups.size() && !closed; ++k) {
      const std::vector<int>& group = groups[(from + k) % groups.size()];
      closed = std::any_of(group.begin(), group.end(), besidePost) && tryClose(group);
    }
    if (!closed) return std::nullopt;
  }

  // Pellets: every corridor cell but the tunnel gates and the power pellets.
  const int fixedCells = 2 * static_cast<int>(tunnelRows.size()) + (o.PowerPellets ? 4 : 0);
  const int target = random.Between(o.MinPellets, o.MaxPellets);
  for (const std::vector<int>& group : groups) {
    if (lattice.PathCells() - fixedCells <= target) break;
    tryClose(group);
  }

  if (o.LongestCorridor > 0) {
    for (;;) {
      const std::vector<int> run = LongestRun(lattice);
      if (static_cast<int>(run.size()) <= o.LongestCorridor) break;
      // Wall up one corridor of the run (with its partner), in the shuffled order.
      // A corridor runs along the run when two of its cells lie on it.
      auto alongRun = [&](int e) {
        int on = 0;
        for (int c : edges[e].Cells) on += std::find(run.begin(), run.end(), c) != run.end();
        return on >= 2;
      };
      // Corridors nearest the middle of the run first: they halve it.
      std::vector<std::pair<int, size_t>> along;
      for (size_t g = 0; g < groups.size(); ++g) {
        for (int e : groups[g]) {
          if (!alongRun(e)) continue;
          const int middle = edges[e].Cells[edges[e].Cells.size() / 2];
          const int index =
              static_cast<int>(std::find(run.begin(), run.end(), middle) - run.begin());
          along.emplace_back(std::abs(2 * index - static_cast<int>(run.size())), g);
          break;
        }
      }
      std::stable_sort(along.begin(), along.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      bool closed = false;
      for (const auto& [distance, g] : along) {
        if (tryClose(groups[g])) {
          closed = true;
          break;
        }
      }
      if (!closed) return std::nullopt;
    }
  }

  // The classes: walls, the corridors as pellets, tunnels, the house, power pellets.
  TClassGrid grid;
  grid.fill(TTileClass::Wall);
  for (int row = 0; row < kLevelRows; ++row) grid[Cell(0, row)] = base_[Cell(0, row)];
  for (int c = 0; c < kLevelCells; ++c) {
    if (lattice.PathCell(c)) grid[c] = TTileClass::Pellet;
  }
  for (int row : tunnelRows) {
    grid[Cell(kFirstColumn, row)] = TTileClass::Tunnel;
    grid[Cell(kLastColumn, row)] = TTileClass::Tunnel;
  }
  for (int c : blanks) grid[c] = TTileClass::Path;
  TLevel house;
  house.CreateGhostTrap();
  for (int row = kHouseTop; row <= kHouseBottom; ++row) {
    for (int col = kHouseLeft; col <= kHouseRight; ++col) {
      const uint8_t tile = house.Tiles[Cell(col, row)];
      grid[Cell(col, row)] = tile == 0   ? TTileClass::Path
                             : tile == 9 ? TTileClass::Door
                                         : TTileClass::Wall;
    }
  }
  if (o.PowerPellets) {
    for (const auto& target : kPowerTargets) {
      if (o.Mirror && target[0] > 11) {
        continue;  // the right side mirrors the left below
      }
      int best = -1;
      int bestDistance = kLevelCells;
      for (int c = 0; c < kLevelCells; ++c) {
        if (grid[c] != TTileClass::Pellet || c == startCell_ || o.Keep[c]) continue;
        const int distance =
            std::abs(c % kLevelColumns - target[0]) + std::abs(c / kLevelColumns - target[1]);
        if (distance < bestDistance) {
          bestDistance = distance;
          best = c;
        }
      }
      if (best < 0) return std::nullopt;
      grid[best] = TTileClass::PowerPellet;
      if (o.Mirror) {
        grid[Cell(kAxisSum - best % kLevelColumns, best / kLevelColumns)] = TTileClass::PowerPellet;
      }
    }
  }
  for (int c = 0; c < kLevelCells; ++c) {
    if (o.Keep[c]) grid[c] = base_[c];
  }
  if (!Holds(grid)) return std::nullopt;
  return grid;
}

bool TMazeGenerator::Holds(const TClassGrid& classes) const {
  const TMazeGeneratorOptions& o = options_;
  std::array<uint8_t, kLevelCells> tiles{};
  for (int c = 0; c < kLevelCells; ++c) tiles[c] = static_cast<uint8_t>(classes[c]);
  const TMazeFigures figures = TMazeGridCheck::Figures(tiles, IdentityClasses(), startCell_);
  if (figures.Pellets < o.MinPellets || figures.Pellets > o.MaxPellets) return false;
  if (o.PowerPellets && figures.PowerPellets != 4) return false;
  if (o.NoDeadEnds && figures.DeadEnds != 0) return false;
  if (o.LongestCorridor > 0 && figures.LongestCorridor > o.LongestCorridor) return false;
  std::vector<TMazeFinding> findings;
  std::vector<TSkippedCheck> notRun;
  TMazeGridCheck::Run(tiles, IdentityClasses(), startCell_, 0, findings, notRun);
  if (!notRun.empty()) return false;
  return std::none_of(findings.begin(), findings.end(), [](const TMazeFinding& f) {
    return f.Severity == TSeverity::Error || (f.Kind == TFindingKind::OneSidedTunnel);
  });
}

}  // namespace korvix
