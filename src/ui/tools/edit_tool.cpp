/*
 * Holds what the maze tools share: it turns a mouse button into a tile, picks a tile or class from
 * the maze, and expands the cells a tool touches into the writes for the document. With a class in
 * the context and a tiler in the document, cells take the class and the tiler chooses their tiles;
 * otherwise they take a given tile. The tiles and the class at hand sit behind references in the
 * context, so a pick outlives the tool that made it. Nothing here writes to the document: Mirrored
 * and Painted return lists, which the derived tools hand on.
 */
#include "tools/edit_tool.h"

#include <array>
#include "config/editor_config.h"
#include "model/level.h"
#include "model/maze_classes.h"
#include "model/maze_geometry.h"
#include "model/mirror_configuration.h"
#include "model/rom_data.h"
#include "model/wall_tiler.h"

namespace korvix {

TEditTool::TEditTool(const QString& name, TToolContext& context, QObject* parent)
    : QObject(parent), name_(name), context_(context) {
  setObjectName(name);
}

bool TEditTool::KeyPressed(int, Qt::KeyboardModifiers) {
  return false;
}

bool TEditTool::KeyReleased(int, Qt::KeyboardModifiers) {
  return false;
}

std::optional<uint8_t> TEditTool::TileFor(Qt::MouseButton button) const {
  if (button == Qt::LeftButton) return context_.Tiles.Left;
  if (button == Qt::MiddleButton) return context_.Tiles.Middle;
  return std::nullopt;
}

// Painted dereferences the class and the tiler on the strength of this answer, so both are tested.
// A class still chosen while the document has no tiler falls back to painting tiles.
bool TEditTool::PaintsClass() const {
  return context_.Class.has_value() && context_.Document.Tiler() != nullptr;
}

void TEditTool::PickClass(int column, int row) {
  const TWallTiler* tiler = context_.Document.Tiler();
  if (!tiler) return;
  const TTileClass cls =
      tiler->ClassTable()[context_.Document.ROM()->GetTile(column, row) & kTileMask];
  if (cls == TTileClass::Tunnel) return;
  context_.Class = cls;
  emit TilesAtHandChanged(true);
}

// Callers stop when this returns true, so a right press starts no drawing or drag. In class mode
// Shift plays no part, and a tunnel cell still counts as handled.
bool TEditTool::PickWithRight(const TToolEvent& event) {
  if (event.Button != Qt::RightButton) return false;
  if (PaintsClass()) {
    PickClass(event.Column, event.Row);
    return true;
  }
  const uint8_t tile = context_.Document.ROM()->GetTile(event.Column, event.Row) & kTileMask;
  (event.Modifiers.testFlag(Qt::ShiftModifier) ? context_.Tiles.Middle : context_.Tiles.Left) =
      tile;
  emit TilesAtHandChanged(true);
  return true;
}

std::vector<TCellWrite> TEditTool::Mirrored(std::span<const TCellWrite> writes) const {
  const TROMData* rom = context_.Document.ROM();
  if (!rom || !context_.Config.MirrorLevels()) return {writes.begin(), writes.end()};
  // The partners go first, so that where a shape crosses the mirror line its own
  // cells win over the partners of its other half.
  std::vector<TCellWrite> out;
  out.reserve(writes.size() * 2);
  for (const TCellWrite& write : writes) {
    // A partner column outside the maze (or the column itself) is not written.
    if (const int partner = rom->MirrorColumn(write.Column); partner >= 0) {
      out.push_back({partner, write.Row, context_.Mirror.PartnerOf(write.Tile)});
    }
  }
  // If columns 3 and 10 are partners and both are in writes, the list holds 10 and 3 as partners,
  // then 3 and 10 as written, so the last entry for each cell is its own tile.
  out.insert(out.end(), writes.begin(), writes.end());
  return out;
}

std::vector<TCellWrite> TEditTool::Painted(std::span<const TCellPos> cells, uint8_t tile) const {
  const TROMData* rom = context_.Document.ROM();
  const TLevel* level = rom ? rom->SelectedLevel() : nullptr;
  if (PaintsClass() && level) {
    const TWallTiler& tiler = *context_.Document.Tiler();
    const TTileClass cls = *context_.Class;
    // The classes and the tiles below are local copies; the level stays as it is, which lets a
    // preview call this on every move.
    TMazeClasses classes = tiler.ClassesOf(level->Tiles);
    std::vector<int> changed;
    changed.reserve(cells.size() * 2);
    for (const TCellPos cell : cells) {
      // Without this test a column of kLevelColumns in row 0 would give the index of the first
      // cell of row 1.
      if (!TMazeClasses::Inside(cell.Column, cell.Row)) continue;
      classes.Set(cell.Column, cell.Row, cls);
      changed.push_back(cell.Row * kLevelColumns + cell.Column);
      // The mirrored cell takes the same class and its own tile.
      if (!context_.Config.MirrorLevels()) continue;
      if (const int partner = rom->MirrorColumn(cell.Column); partner >= 0) {
        classes.Set(partner, cell.Row, cls);
        changed.push_back(cell.Row * kLevelColumns + partner);
      }
    }
    std::array<uint8_t, kLevelCells> tiles = level->Tiles;
    tiler.RetileAround(tiles, classes, changed);
    // The painted cells are written even where their tile stays, as every paint
    // marks the ROM changed; around them only the walls whose tile changes.
    std::vector<bool> painted(kLevelCells, false);
    // Flags rather than the list itself, so that a cell named twice, as when a shape covers both
    // partners, is written once.
    for (int pos : changed) painted[pos] = true;
    std::vector<TCellWrite> writes;
    for (int pos = 0; pos < kLevelCells; ++pos) {
      if (painted[pos] || tiles[pos] != level->Tiles[pos]) {
        writes.push_back({pos % kLevelColumns, pos / kLevelColumns, tiles[pos]});
      }
    }
    return writes;
  }
  std::vector<TCellWrite> writes;
  writes.reserve(cells.size());
  for (const TCellPos cell : cells) writes.push_back({cell.Column, cell.Row, tile});
  return Mirrored(writes);
}

}  // namespace korvix
