/*
 * Replays edits in either direction by writing recorded old or new values. The undo stack calls
 * undo and redo in TEditCommand, which pass the direction to the step's own Apply; that writes
 * level tiles, the start position, image bytes or the tile cache, then marks the data changed and
 * refreshes the view, on undo as well as redo. Paint and start-marker steps also merge by stroke
 * number. Steps hold a reference to their target, which must therefore outlive them.
 */
#include "main/undo_commands.h"

#include <algorithm>
#include <utility>

#include "main/undo_target.h"
#include "model/level_list.h"
#include "model/rom_data.h"

namespace korvix {

// For 1, 2, 3 against 1, 5, 3, 9 the result is the single change of cell 1 from 2 to 5; the extra
// 9 is ignored. Each cell occurs at most once, which Apply relies on.
TCellChanges DiffCells(std::span<const uint8_t> Before, std::span<const uint8_t> After) {
  TCellChanges changes;
  const size_t count = std::min(Before.size(), After.size());
  for (size_t i = 0; i < count; ++i) {
    if (Before[i] != After[i]) changes.push_back({static_cast<int>(i), Before[i], After[i]});
  }
  return changes;
}

// Offsets count from the start of the spans, while Apply takes them as places in the whole image
// or tile cache; for spans cut from the middle the caller has to add where they begin.
TByteChanges DiffBytes(std::span<const uint8_t> Before, std::span<const uint8_t> After) {
  TByteChanges changes;
  const size_t count = std::min(Before.size(), After.size());
  for (size_t i = 0; i < count; ++i) {
    if (Before[i] != After[i]) changes.push_back({static_cast<int64_t>(i), Before[i], After[i]});
  }
  return changes;
}

// --- Every step ----------------------------------------------------------------------

TEditCommand::TEditCommand(TUndoTarget& Target, const QString& Text) : target_(Target) {
  setText(Text);
}

void TEditCommand::undo() {
  Apply(false);
}

void TEditCommand::redo() {
  // The push comes right after the change itself: the model holds the new state.
  if (madeAlready_) {
    // QUndoStack::push calls redo on a new step before it tries to merge it, so a step that is
    // merged away has used up its own flag, and the step on top writes normally on its next redo.
    madeAlready_ = false;
    return;
  }
  Apply(true);
}

// --- Cells of a level ----------------------------------------------------------------

TLevelCellsCommand::TLevelCellsCommand(TUndoTarget& Target, const QString& Text, int Level,
                                       TCellChanges Changes)
    : TEditCommand(Target, Text), changes_(std::move(Changes)), level_(Level) {}

void TLevelCellsCommand::Apply(bool Forward) {
  Target().SelectLevelShown(level_);
  TROMData& rom = Target().RomData();
  TLevel& level = *rom.Levels->Items(level_);
  for (const TCellChange& change : changes_) {
    // Undo walks the list in the same order as redo, which is right only while each cell is listed
    // once. With cell 5 listed as 1 to 2 and then as 2 to 3, undo would leave 2 instead of 1.
    level.SetTile(change.Cell, Forward ? change.After : change.Before);
  }
  Target().MarkChanged();
  Target().RefreshView();
}

TPaintCommand::TPaintCommand(TUndoTarget& Target, int Level, TCellChanges Changes, int Stroke)
    : TLevelCellsCommand(Target, QStringLiteral("Paint"), Level, std::move(Changes)),
      stroke_(Stroke) {}

bool TPaintCommand::mergeWith(const QUndoCommand* Other) {
  // The cast holds because QUndoStack offers only steps with an equal id, and kId 1 belongs to
  // paint steps alone.
  const auto* other = static_cast<const TPaintCommand*>(Other);
  if (other->stroke_ != stroke_ || other->Level() != Level()) return false;
  for (const TCellChange& change : other->Changes()) {
    const auto known = std::find_if(changes_.begin(), changes_.end(),
                                    [&](const TCellChange& c) { return c.Cell == change.Cell; });
    // A cell painted twice keeps what it held before the stroke.
    if (known == changes_.end()) {
      changes_.push_back(change);
    } else {
      // Only the new value moves on: 7 to 9 followed by 9 to 4 becomes 7 to 4, so one undo brings
      // back 7.
      known->After = change.After;
    }
  }
  // Cells painted back to their old value drop out. If none is left the step is marked obsolete,
  // and the stack removes it after the merge; the result is still true, since the pushed step has
  // been absorbed.
  std::erase_if(changes_, [](const TCellChange& c) { return c.Before == c.After; });
  setObsolete(changes_.empty());
  return true;
}

TCreateGhostTrapCommand::TCreateGhostTrapCommand(TUndoTarget& Target, int Level,
                                                 TCellChanges Changes)
    : TLevelCellsCommand(Target, QStringLiteral("Create Ghost Trap"), Level, std::move(Changes)) {}

TIndentLevelCommand::TIndentLevelCommand(TUndoTarget& Target, int Level, TCellChanges Changes)
    : TLevelCellsCommand(Target, QStringLiteral("Indent Level"), Level, std::move(Changes)) {}

TEraseLevelBlankCommand::TEraseLevelBlankCommand(TUndoTarget& Target, int Level,
                                                 TCellChanges Changes)
    : TLevelCellsCommand(Target, QStringLiteral("Erase Level (Blank)"), Level, std::move(Changes)) {
}

TEraseLevelPelletsCommand::TEraseLevelPelletsCommand(TUndoTarget& Target, int Level,
                                                     TCellChanges Changes)
    : TLevelCellsCommand(Target, QStringLiteral("Erase Level (Pellets)"), Level,
                         std::move(Changes)) {}

TImportLevelCommand::TImportLevelCommand(TUndoTarget& Target, int Level, TCellChanges Changes)
    : TLevelCellsCommand(Target, QStringLiteral("Import Level"), Level, std::move(Changes)) {}

// --- Start position ------------------------------------------------------------------

TMoveStartCommand::TMoveStartCommand(TUndoTarget& Target, TStartPoint Before, TStartPoint After,
                                     int Stroke)
    : TEditCommand(Target, QStringLiteral("Move Start Position")),
      before_(Before),
      after_(After),
      stroke_(Stroke) {}

bool TMoveStartCommand::mergeWith(const QUndoCommand* Other) {
  const auto* other = static_cast<const TMoveStartCommand*>(Other);
  if (other->stroke_ != stroke_) return false;
  // The start of the drag stays in before_: (10, 20) to (12, 20) merged with (12, 20) to (15, 20)
  // undoes straight to (10, 20).
  after_ = other->after_;
  setObsolete(after_ == before_);
  return true;
}

void TMoveStartCommand::Apply(bool Forward) {
  TROMData& rom = Target().RomData();
  const TStartPoint& point = Forward ? after_ : before_;
  rom.StartX = point.X;
  rom.StartY = point.Y;
  Target().MarkChanged();
  Target().RefreshView();
}

// --- Bytes of the image --------------------------------------------------------------

TImageBytesCommand::TImageBytesCommand(TUndoTarget& Target, const QString& Text,
                                       TByteChanges Changes)
    : TEditCommand(Target, Text), changes_(std::move(Changes)) {}

void TImageBytesCommand::Apply(bool Forward) {
  // The hooks must stay on either side of the writes: the first lets a step select its level
  // before the bytes change, and the second brings the model's copies up to date before
  // RefreshView shows them.
  BeforeBytes();
  TiNESImage& image = *Target().RomData().Image;
  for (const TByteChange& change : changes_) {
    image.WriteByte(change.Offset, Forward ? change.After : change.Before);
  }
  AfterBytes();
  Target().MarkChanged();
  Target().RefreshView();
}

TEditPalettesCommand::TEditPalettesCommand(TUndoTarget& Target, int Level, TByteChanges Changes)
    : TImageBytesCommand(Target, QStringLiteral("Edit Palettes"), std::move(Changes)),
      level_(Level) {}

void TEditPalettesCommand::BeforeBytes() {
  // A negative level means that none is selected, and the bytes are written all the same.
  if (level_ >= 0) Target().SelectLevelShown(level_);
}

void TEditPalettesCommand::AfterBytes() {
  // The palette copies follow the image, and the tiles are drawn in the new colours.
  TROMData& rom = Target().RomData();
  rom.ReadLevelPalette();
  rom.ReadTitlePalette();
  rom.RefreshTiles();
}

// This step and the two after it keep the empty hooks, so Apply writes their bytes without reading
// any model copy again.
TEditValuesCommand::TEditValuesCommand(TUndoTarget& Target, TByteChanges Changes)
    : TImageBytesCommand(Target, QStringLiteral("Edit Values"), std::move(Changes)) {}

TEditStartingStageCommand::TEditStartingStageCommand(TUndoTarget& Target, TByteChanges Changes)
    : TImageBytesCommand(Target, QStringLiteral("Edit Starting Stage"), std::move(Changes)) {}

TRestoreHeaderCommand::TRestoreHeaderCommand(TUndoTarget& Target, TByteChanges Changes)
    : TImageBytesCommand(Target, QStringLiteral("Restore Header"), std::move(Changes)) {}

// --- A tile ----------------------------------------------------------------------------

TEditTileCommand::TEditTileCommand(TUndoTarget& Target, TByteChanges Changes)
    : TEditCommand(Target, QStringLiteral("Edit Tile")), changes_(std::move(Changes)) {}

// Offsets here are places in the tile cache, not in the file, so the bytes can't go through
// TImageBytesCommand. The whole cache is set first and then written to the image once.
void TEditTileCommand::Apply(bool Forward) {
  TROMData& rom = Target().RomData();
  for (const TByteChange& change : changes_) {
    rom.TileCache.at(static_cast<size_t>(change.Offset)) = Forward ? change.After : change.Before;
  }
  // As after the tile editor's OK: the cache reaches the image, only differing bytes
  // marking it changed, and the tiles are drawn again.
  rom.WriteTileCache();
  rom.RefreshTiles();
  Target().MarkChanged();
  Target().RefreshView();
}

}  // namespace korvix
