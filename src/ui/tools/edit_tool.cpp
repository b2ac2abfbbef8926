#include "tools/edit_tool.h"

#include "config/editor_config.h"
#include "model/maze_geometry.h"
#include "model/mirror_configuration.h"
#include "model/rom_data.h"

namespace korvix {

TEditTool::TEditTool(const QString& Name, TToolContext& Context, QObject* Parent)
    : QObject(Parent), name_(Name), context_(Context) {
  setObjectName(Name);
}

bool TEditTool::KeyPressed(int, Qt::KeyboardModifiers) {
  return false;
}

bool TEditTool::KeyReleased(int, Qt::KeyboardModifiers) {
  return false;
}

std::optional<uint8_t> TEditTool::TileFor(Qt::MouseButton Button) const {
  if (Button == Qt::LeftButton) return context_.Tiles.Left;
  if (Button == Qt::MiddleButton) return context_.Tiles.Middle;
  return std::nullopt;
}

bool TEditTool::PickWithRight(const TToolEvent& Event) {
  if (Event.Button != Qt::RightButton) return false;
  const uint8_t tile = context_.Document.ROM()->GetTile(Event.Column, Event.Row) & kTileMask;
  (Event.Modifiers.testFlag(Qt::ShiftModifier) ? context_.Tiles.Middle : context_.Tiles.Left) =
      tile;
  emit TilesAtHandChanged(true);
  return true;
}

std::vector<TCellWrite> TEditTool::Mirrored(std::span<const TCellWrite> Writes) const {
  const TROMData* rom = context_.Document.ROM();
  if (!rom || !context_.Config.MirrorLevels()) return {Writes.begin(), Writes.end()};
  // The partners go first, so that where a shape crosses the mirror line its own
  // cells win over the partners of its other half.
  std::vector<TCellWrite> out;
  out.reserve(Writes.size() * 2);
  for (const TCellWrite& write : Writes) {
    // A partner column outside the maze (or the column itself) is not written.
    if (const int partner = rom->MirrorColumn(write.Column); partner >= 0) {
      out.push_back({partner, write.Row, context_.Mirror.PartnerOf(write.Tile)});
    }
  }
  out.insert(out.end(), Writes.begin(), Writes.end());
  return out;
}

std::vector<TCellWrite> TEditTool::Painted(std::span<const TCellPos> Cells, uint8_t Tile) const {
  std::vector<TCellWrite> writes;
  writes.reserve(Cells.size());
  for (const TCellPos cell : Cells) writes.push_back({cell.Column, cell.Row, Tile});
  return Mirrored(writes);
}

}  // namespace korvix
