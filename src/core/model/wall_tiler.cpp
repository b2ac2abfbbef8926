/*
 * Learns from sample mazes which tile a wall or tunnel cell holds among given neighbours, then
 * picks tiles for other mazes by the same contexts. Learn turns each maze into a grid of class
 * codes, and Grow groups the cells by their neighbours' codes, splitting groups that disagree by
 * wider windows. Find walks the resulting tables from the narrowest window outwards, which works
 * because a wider context begins with the narrower one. Cells of other classes take the tile used
 * most. Picks depend on classes and not on tiles already placed, so the order in which cells are
 * retiled does not matter.
 */
#include "model/wall_tiler.h"

#include <algorithm>
#include <map>

#include "model/maze_text.h"

namespace korvix {
namespace {

// The neighbours of a cell ring by ring, so that the first 8, 24 and 48 of them are
// the 3 x 3, 5 x 5 and 7 x 7 windows around it.
struct TOffset {
  int8_t Dx;
  int8_t Dy;
};

constexpr std::array<int, 3> kWindowSize = {3, 5, 7};
// Window size squared less the cell itself: 5 x 5 gives 24. The two arrays must stay in step.
constexpr std::array<size_t, 3> kNeighbours = {8, 24, 48};

constexpr std::array<TOffset, 48> MakeOffsets() {
  std::array<TOffset, 48> offsets{};
  size_t n = 0;
  for (int ring = 1; ring <= 3; ++ring) {
    for (int dy = -ring; dy <= ring; ++dy) {
      for (int dx = -ring; dx <= ring; ++dx) {
        // Keeps just the cells whose larger distance equals the ring, which also leaves out the
        // centre. The rings add 8, 16 and 24 cells, filling the 48 entries exactly.
        if (std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy) != ring) continue;
        offsets[n++] = {static_cast<int8_t>(dx), static_cast<int8_t>(dy)};
      }
    }
  }
  return offsets;
}
constexpr std::array<TOffset, 48> kOffsets = MakeOffsets();
// Ring 1 in reading order: the cell above is the second, the one below the seventh.
constexpr size_t kAbove = 1;
constexpr size_t kBelow = 6;

// What a neighbour is to a cell's tile.
enum TContextCode : char { kWall = 'W', kOpen = '.', kDoor = '-', kTunnel = 'T', kOutside = 'X' };

char CodeOf(TTileClass cls) {
  switch (cls) {
    case TTileClass::Wall:
      return kWall;
    case TTileClass::Door:
      return kDoor;
    case TTileClass::Tunnel:
      return kTunnel;
    // The three share one code, so swapping a pellet for plain path changes no neighbour's
    // context.
    case TTileClass::Path:
    case TTileClass::Pellet:
    case TTileClass::PowerPellet:
      break;
  }
  return kOpen;
}

// The first Count neighbour codes of the cell at Pos, into Key (48 characters).
std::string_view Context(const std::array<char, 28 * 33>& codes, int pos, size_t count,
                         std::array<char, 48>& key) {
  // The shift by 3 skips the border, so even the farthest offset stays in the grid: cell 0 has
  // base 87, and its offset (-3, -3) lands on index 0.
  const int base = (pos / kLevelColumns + 3) * 28 + pos % kLevelColumns + 3;
  for (size_t i = 0; i < count; ++i) key[i] = codes[base + kOffsets[i].Dy * 28 + kOffsets[i].Dx];
  // The view points into the caller's buffer, so the next call with that buffer overwrites it.
  return std::string_view(key.data(), count);
}

// How far two contexts are apart: the number of neighbours whose codes differ, where
// the four cells beside the cell (above, left, right, below) count before all others,
// since they decide the piece's shape.
int Differences(std::string_view a, std::string_view b) {
  constexpr int kBeside = 64;  // more than all the other neighbours of a 7 x 7 window
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    // Indexes 3 and 4 are the left and right cells. A difference above plus one at a corner gives
    // 65, more than the 44 that all cells not beside it can add up to.
    n += i == kAbove || i == 3 || i == 4 || i == kBelow ? kBeside : 1;
  }
  return n;
}

// The inverse of KindOf: both must number the classes alike.
constexpr TTileClass kKindClass[2] = {TTileClass::Wall, TTileClass::Tunnel};

}  // namespace

TWallTiler::TCodeGrid TWallTiler::CodesOf(const TMazeClasses& classes) {
  // Context uses 28 and 33 as plain numbers; this stops the build if the padded size moves away
  // from them.
  static_assert(kPaddedColumns == 28 && kPaddedRows == 33);
  TCodeGrid codes;
  codes.fill(kOutside);
  for (int row = 0; row < kLevelRows; ++row) {
    for (int column = 0; column < kLevelColumns; ++column) {
      codes[(row + 3) * kPaddedColumns + column + 3] = CodeOf(classes.At(column, row));
    }
  }
  return codes;
}

// The index into the tables for classes tiled by context, or -1 for classes that take their most
// used tile.
int TWallTiler::KindOf(TTileClass cls) {
  if (cls == TTileClass::Wall) return 0;
  if (cls == TTileClass::Tunnel) return 1;
  return -1;
}

TWallTiler TWallTiler::Learn(std::span<const TCells> mazes,
                             const std::array<TTileClass, 256>& classOf) {
  TWallTiler tiler;
  tiler.classOf_ = classOf;
  std::vector<TCodeGrid> codes;
  codes.reserve(mazes.size());
  std::array<int, 256> uses{};
  std::array<int, 256> besideTunnel{};
  std::array<std::vector<TExample>, kKinds> examples;
  for (size_t m = 0; m < mazes.size(); ++m) {
    const TMazeClasses maze = TMazeClasses::FromTiles(mazes[m], classOf);
    codes.push_back(CodesOf(maze));
    for (int pos = 0; pos < kLevelCells; ++pos) {
      const uint8_t tile = mazes[m][pos];
      ++uses[tile];
      const int kind = KindOf(maze.Cell(pos));
      if (kind < 0) continue;
      examples[kind].push_back({static_cast<int>(m), pos, tile});
      if (kind == 0) {
        const int row = pos / kLevelColumns;
        // A cell with tunnels both above and below still counts once, so the count can equal the
        // tile's uses only if every use lies beside a tunnel.
        if ((row > 0 && maze.Cell(pos - kLevelColumns) == TTileClass::Tunnel) ||
            (row + 1 < kLevelRows && maze.Cell(pos + kLevelColumns) == TTileClass::Tunnel)) {
          ++besideTunnel[tile];
        }
      }
    }
  }
  for (int tile = 0; tile < 256; ++tile) {
    const int cls = static_cast<int>(classOf[tile]);
    // Strictly more uses are needed to replace a tile, so a tie stays with the lowest tile number.
    if (uses[tile] > 0 && (!tiler.used_[cls] || uses[tile] > uses[tiler.mostUsed_[cls]])) {
      tiler.mostUsed_[cls] = static_cast<uint8_t>(tile);
      tiler.used_[cls] = true;
    }
    if (uses[tile] > 0 && classOf[tile] == TTileClass::Wall && besideTunnel[tile] == uses[tile]) {
      tiler.tunnelWallTiles_.set(tile);
    }
  }
  // The trees are grown last because a group mixes examples from several mazes and needs all their
  // grids.
  for (int kind = 0; kind < kKinds; ++kind) {
    tiler.figures_.Examples += static_cast<int>(examples[kind].size());
    tiler.Grow(kind, 0, examples[kind], codes);
  }
  return tiler;
}

// Files each context of this window as one entry: settled if its examples agree or no wider window
// is left, otherwise widened, with just that group's examples passed on. Every widened entry
// therefore has at least one entry under it in the next table.
void TWallTiler::Grow(int kind, int window, const std::vector<TExample>& examples,
                      const std::vector<TCodeGrid>& mazes) {
  // Ordered, so that the examples passed on and the figures never depend on hashing.
  std::map<std::string, std::vector<TExample>, std::less<>> groups;
  std::array<char, 48> buffer;
  for (const TExample& e : examples) {
    const std::string_view key = Context(mazes[e.Maze], e.Pos, kNeighbours[window], buffer);
    auto it = groups.find(key);
    if (it == groups.end()) it = groups.emplace(std::string(key), std::vector<TExample>()).first;
    it->second.push_back(e);
  }
  for (auto& [key, group] : groups) {
    std::array<int, 256> counts{};
    int distinct = 0;
    // Adds one the first time a tile number turns up in the group.
    for (const TExample& e : group) distinct += counts[e.Tile]++ == 0;
    TEntry entry;
    // The first maximum wins, so with tiles 5 and 9 held three times each the entry takes 5.
    entry.Tile =
        static_cast<uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    entry.Examples = static_cast<int>(group.size());
    if (distinct > 1 && window + 1 < kWindows) {
      entry.Widened = true;
      ++(window == 0 ? figures_.Widened5 : figures_.Widened7);
      // Window 0 widening means 5 x 5 contexts are consulted, a reach of 2. RetileAround relies on
      // this to find the cells a change can affect.
      reach_ = std::max(reach_, window + 2);
      // The widened entry stays in the table as a signpost: Find needs it to go on to the next
      // window.
      tables_[kind][window].emplace(key, entry);
      Grow(kind, window + 1, group, mazes);
      continue;
    }
    entry.Disagreeing = distinct > 1;
    figures_.Disagreeing += entry.Disagreeing;
    // Counts every settled context, including the 7 x 7 ones that still disagree.
    ++figures_.Rules;
    tables_[kind][window].emplace(key, entry);
  }
}

// Without a learned use, the lowest of the first 64 tile numbers with this class is taken, or 0 if
// none has it.
uint8_t TWallTiler::Fallback(TTileClass cls) const {
  const int c = static_cast<int>(cls);
  if (used_[c]) return mostUsed_[c];
  for (int tile = 0; tile < 64; ++tile) {
    if (classOf_[tile] == cls) return static_cast<uint8_t>(tile);
  }
  return 0;
}

// Looks at the same 64 numbers as Fallback, so true means Fallback returns a tile of this class.
bool TWallTiler::HasTile(TTileClass cls) const {
  for (int tile = 0; tile < 64; ++tile) {
    if (classOf_[tile] == cls) return true;
  }
  return false;
}

// Follows widened entries until a settled one gives the tile. Once a window has no exact match,
// the wider ones have none either, since their keys all start with a known narrower one; the walk
// then continues under the nearest context and the pick stays a guess.
TWallTiler::TPick TWallTiler::Find(int kind, const TCodeGrid& codes, int pos) const {
  bool guess = false;
  std::string_view parent;  // the widened context the next window's must start with
  std::array<char, 48> buffer;
  for (int window = 0; window < kWindows; ++window) {
    const TTable& table = tables_[kind][window];
    const std::string_view key = Context(codes, pos, kNeighbours[window], buffer);
    auto it = table.find(key);
    if (it == table.end()) {
      // The nearest known context among those under the same narrower one.
      guess = true;
      // At the first window the prefix is 0 characters long, so every entry is a candidate.
      const size_t prefix = window == 0 ? 0 : kNeighbours[window - 1];
      for (auto candidate = table.begin(); candidate != table.end(); ++candidate) {
        if (candidate->first.compare(0, prefix, parent) != 0) continue;
        if (it == table.end()) {
          it = candidate;
          continue;
        }
        const int d = Differences(candidate->first, key);
        const int best = Differences(it->first, key);
        // The last tie-break, on the key itself, makes the choice independent of the hash table's
        // iteration order.
        if (d < best || (d == best && (candidate->second.Examples > it->second.Examples ||
                                       (candidate->second.Examples == it->second.Examples &&
                                        candidate->first < it->first)))) {
          it = candidate;
        }
      }
      // The table is empty here only if no example of this kind was learned.
      if (it == table.end()) return {Fallback(kKindClass[kind]), true};
    }
    // Entries of the 7 x 7 window are never widened, so the walk ends there at the latest.
    if (!it->second.Widened) return {it->second.Tile, guess};
    parent = it->first;
  }
  return {Fallback(kKindClass[kind]), true};
}

// Builds the whole code grid for one cell; Tile and the retiles build it once and share it.
TWallTiler::TPick TWallTiler::Pick(const TMazeClasses& classes, int pos) const {
  return PickWith(classes, CodesOf(classes), pos);
}

TWallTiler::TPick TWallTiler::PickWith(const TMazeClasses& classes, const TCodeGrid& codes,
                                       int pos) const {
  const TTileClass cls = classes.Cell(pos);
  const int kind = KindOf(cls);
  if (kind >= 0) return Find(kind, codes, pos);
  return {Fallback(cls), !used_[static_cast<int>(cls)]};
}

TWallTiler::TTiling TWallTiler::Tile(const TMazeClasses& classes) const {
  TTiling tiling;
  const TCodeGrid codes = CodesOf(classes);
  for (int pos = 0; pos < kLevelCells; ++pos) {
    const TPick pick = PickWith(classes, codes, pos);
    tiling.Tiles[pos] = pick.Tile;
    tiling.Guesses += pick.Guess;
  }
  return tiling;
}

TWallTiler::TTiling TWallTiler::RetileWalls(std::span<const uint8_t, kLevelCells> cells) const {
  const TMazeClasses classes = ClassesOf(cells);
  const TCodeGrid codes = CodesOf(classes);
  TTiling tiling;
  std::copy(cells.begin(), cells.end(), tiling.Tiles.begin());
  for (int pos = 0; pos < kLevelCells; ++pos) {
    if (KindOf(classes.Cell(pos)) < 0) continue;
    const TPick pick = Find(KindOf(classes.Cell(pos)), codes, pos);
    tiling.Guesses += pick.Guess;
    tiling.Changed += pick.Tile != cells[pos];
    tiling.Tiles[pos] = pick.Tile;
  }
  return tiling;
}

// Classes must already hold the new classes, while Cells is only written. The changed cells are
// retiled whatever their class, their surroundings only where they are wall or tunnel.
int TWallTiler::RetileAround(std::span<uint8_t, kLevelCells> cells, const TMazeClasses& classes,
                             std::span<const int> changed) const {
  // A set, so a cell near several changes is picked, and its guess counted, once.
  std::bitset<kLevelCells> retile;
  for (int pos : changed) {
    if (pos < 0 || pos >= kLevelCells) continue;
    retile.set(pos);
    const int column = pos % kLevelColumns;
    const int row = pos / kLevelColumns;
    // Windows are symmetric, so the cells whose context sees this one are those within its own
    // reach. With reach 2, a change in column 0 of row 5 covers columns 0 to 2 and rows 3 to 7.
    for (int y = std::max(0, row - reach_); y <= std::min(kLevelRows - 1, row + reach_); ++y) {
      for (int x = std::max(0, column - reach_); x <= std::min(kLevelColumns - 1, column + reach_);
           ++x) {
        if (KindOf(classes.At(x, y)) >= 0) retile.set(y * kLevelColumns + x);
      }
    }
  }
  int guesses = 0;
  const TCodeGrid codes = CodesOf(classes);
  for (int pos = 0; pos < kLevelCells; ++pos) {
    if (!retile[pos]) continue;
    const TPick pick = PickWith(classes, codes, pos);
    cells[pos] = pick.Tile;
    guesses += pick.Guess;
  }
  return guesses;
}

// Judges by the tile number alone; whether a tunnel really adjoins the cell in this maze is not
// checked.
std::bitset<kLevelCells> TWallTiler::TunnelWalls(
    std::span<const uint8_t, kLevelCells> cells) const {
  std::bitset<kLevelCells> walls;
  for (int pos = 0; pos < kLevelCells; ++pos) {
    if (classOf_[cells[pos]] == TTileClass::Wall && tunnelWallTiles_[cells[pos]]) walls.set(pos);
  }
  return walls;
}

std::string TWallTiler::Text(std::span<const uint8_t, kLevelCells> cells) const {
  return TMazeText::Format(ClassesOf(cells), TunnelWalls(cells));
}

std::vector<TTilerRule> TWallTiler::Rules() const {
  std::vector<TTilerRule> rules;
  for (int kind = 0; kind < kKinds; ++kind) {
    for (int window = 0; window < kWindows; ++window) {
      // Copied into an ordered map because the hash table's own order is not stable.
      std::map<std::string, TEntry> ordered(tables_[kind][window].begin(),
                                            tables_[kind][window].end());
      for (const auto& [key, entry] : ordered) {
        // A widened context is represented by the settled entries under it.
        if (entry.Widened) continue;
        rules.push_back(
            {kKindClass[kind], kWindowSize[window], entry.Tile, entry.Examples, entry.Disagreeing});
      }
    }
  }
  return rules;
}

}  // namespace korvix
