/*
 * Records edits as before and after values and plays them back on the model for undo and redo. The
 * Diff functions find what differs; the commands keep that, or for a whole game two snapshots, and
 * their Apply writes one side or the other. The base class handles the first redo and tells of the
 * change once Apply is done. Paint and marker steps of one stroke can merge into one. Playback
 * reaches the document only through TUndoTarget, which shows the right level, marks the game
 * changed and redraws.
 */
#include "document/undo_commands.h"

#include <QString>
#include <algorithm>
#include <utility>

#include "document/undo_target.h"
#include "model/rom_data.h"

namespace korvix {

// {3, 3, 5} against {3, 4, 5} gives one change: cell 1, from 3 to 4. Where the lengths differ, the
// tail of the longer span is ignored.
TCellChanges DiffCells(std::span<const uint8_t> before, std::span<const uint8_t> after) {
  TCellChanges changes;
  const size_t count = std::min(before.size(), after.size());
  for (size_t i = 0; i < count; ++i) {
    if (before[i] != after[i]) changes.push_back({static_cast<int>(i), before[i], after[i]});
  }
  return changes;
}

// As DiffCells, but with 64-bit positions, which TBytesCommand takes as offsets into the image or
// the tile cache.
TByteChanges DiffBytes(std::span<const uint8_t> before, std::span<const uint8_t> after) {
  TByteChanges changes;
  const size_t count = std::min(before.size(), after.size());
  for (size_t i = 0; i < count; ++i) {
    if (before[i] != after[i]) changes.push_back({static_cast<int64_t>(i), before[i], after[i]});
  }
  return changes;
}

// --- Every step ----------------------------------------------------------------------

TEditCommand::TEditCommand(TUndoTarget& target, TEditStep step, int stroke)
    : target_(target), step_(step), stroke_(stroke) {
  setText(QString::fromLatin1(StepInfo(step).Caption));
}

// QUndoStack calls mergeWith only for commands with the same id, and -1 turns merging off.
int TEditCommand::id() const {
  return StepInfo(step_).MergesInStroke ? static_cast<int>(step_) : -1;
}

void TEditCommand::undo() {
  Apply(false);
  // Told after Apply, so that listeners read the finished state.
  target_.TellGameChanged();
}

void TEditCommand::redo() {
  // The push comes right after the change itself: the model holds the new state.
  if (madeAlready_) {
    // QUndoStack::push calls redo at once, and only that call is skipped; a redo after an undo
    // writes the state again.
    madeAlready_ = false;
    return;
  }
  Apply(true);
  target_.TellGameChanged();
}

// --- Cells of a level ----------------------------------------------------------------

TCellsCommand::TCellsCommand(TUndoTarget& target, TEditStep step, int level, TCellChanges changes,
                             int stroke)
    : TEditCommand(target, step, stroke), level_(level), changes_(std::move(changes)) {}

// Keeps the first Before and the last After of each cell: 3 to 5, then 5 to 7, becomes 3 to 7.
// Returning false leaves the newer command as a step of its own.
bool TCellsCommand::mergeWith(const QUndoCommand* command) {
  // The cast relies on the shared id: a kind of step that merges must be recorded by one command
  // class only.
  const auto* other = static_cast<const TCellsCommand*>(command);
  if (other->Stroke() != Stroke() || other->Level() != Level()) return false;
  for (const TCellChange& change : other->Changes()) {
    const auto known = std::find_if(changes_.begin(), changes_.end(),
                                    [&](const TCellChange& c) { return c.Cell == change.Cell; });
    if (known == changes_.end()) {
      changes_.push_back(change);
    } else {
      known->After = change.After;
    }
  }
  // A cell painted back to its first tile is no change any more. When none is left, the command is
  // marked obsolete and the stack drops it.
  std::erase_if(changes_, [](const TCellChange& c) { return c.Before == c.After; });
  setObsolete(changes_.empty());
  return true;
}

void TCellsCommand::Apply(bool forward) {
  // The level goes on show first, so that the user sees where the step takes effect.
  Target().SelectLevelShown(level_);
  TLevel& level = Target().RomData()->Level(level_);
  for (const TCellChange& change : changes_) {
    level.SetTile(change.Cell, forward ? change.After : change.Before);
  }
  Target().MarkChanged();
  Target().RefreshView();
}

// --- Cells of several levels -----------------------------------------------------------

TMazesCommand::TMazesCommand(TUndoTarget& target, TEditStep step, int shown,
                             std::vector<TLevelCellChanges> levels)
    : TEditCommand(target, step, -1), shown_(shown), levels_(std::move(levels)) {}

void TMazesCommand::Apply(bool forward) {
  // A negative shown_ means no level was selected, and the view then stays where it is.
  if (shown_ >= 0) Target().SelectLevelShown(shown_);
  for (const TLevelCellChanges& level : levels_) {
    TLevel& maze = Target().RomData()->Level(level.Level);
    for (const TCellChange& change : level.Changes) {
      maze.SetTile(change.Cell, forward ? change.After : change.Before);
    }
  }
  Target().MarkChanged();
  Target().RefreshView();
}

// --- Start position ------------------------------------------------------------------

TMoveStartCommand::TMoveStartCommand(TUndoTarget& target, TStartPosition before,
                                     TStartPosition after, int stroke)
    : TEditCommand(target, TEditStep::MoveStart, stroke), before_(before), after_(after) {}

bool TMoveStartCommand::mergeWith(const QUndoCommand* command) {
  const auto* other = static_cast<const TMoveStartCommand*>(command);
  if (other->Stroke() != Stroke()) return false;
  after_ = other->after_;
  // A marker dragged from (10, 20) away and back within one stroke leaves no step.
  setObsolete(after_ == before_);
  return true;
}

void TMoveStartCommand::Apply(bool forward) {
  // The start position belongs to the ROM and not to a level, so no level is selected first.
  Target().RomData()->SetStartPosition(forward ? after_ : before_);
  Target().MarkChanged();
  Target().RefreshView();
}

// --- Bytes ---------------------------------------------------------------------------

TBytesCommand::TBytesCommand(TUndoTarget& target, TEditStep step, int level, TByteChanges changes)
    : TEditCommand(target, step, -1), level_(level), changes_(std::move(changes)) {}

void TBytesCommand::Apply(bool forward) {
  // The area decides what an offset means: an index into the tile cache, or otherwise a position
  // in the NES image.
  const TEditArea area = StepInfo(Step()).Area;
  // Sub-palette 0 belongs to the level that was shown: that level is shown again.
  if (area == TEditArea::Palettes && level_ >= 0) Target().SelectLevelShown(level_);
  TROMData& rom = *Target().RomData();
  if (area == TEditArea::TileCache) {
    // The changes are made on a copy, which goes back to the model in one piece.
    TTileCache cache = rom.TileCacheBytes();
    for (const TByteChange& change : changes_) {
      cache.at(static_cast<size_t>(change.Offset)) = forward ? change.After : change.Before;
    }
    rom.SetTileCacheBytes(cache);
  } else {
    for (const TByteChange& change : changes_) {
      rom.NESImage().WriteByte(change.Offset, forward ? change.After : change.Before);
    }
  }
  if (area == TEditArea::Palettes) {
    // The palette copies follow the image, and the tiles are drawn in the new colours.
    rom.ReadLevelPalette();
    rom.ReadTitlePalette();
    rom.RefreshTiles();
  } else if (area == TEditArea::TileCache) {
    // As after the tile editor's OK: the cache reaches the image, only differing bytes
    // marking it changed, and the tiles are drawn again.
    rom.WriteTileCache();
    rom.RefreshTiles();
  }
  Target().MarkChanged();
  Target().RefreshView();
}

// --- The whole game ------------------------------------------------------------------

TGameCommand::TGameCommand(TUndoTarget& target, TEditStep step, TROMSnapshot before,
                           TROMSnapshot after)
    : TEditCommand(target, step, -1), before_(std::move(before)), after_(std::move(after)) {}

void TGameCommand::Apply(bool forward) {
  // Only a reference is taken, so the snapshots stay whole for the next undo or redo.
  const TROMSnapshot& state = forward ? after_ : before_;
  Target().RomData()->Restore(state);
  if (state.SelectedLevel >= 0) Target().SelectLevelShown(state.SelectedLevel);
  // Must follow Restore: a snapshot taken before the first edit may carry a cleared changed flag.
  Target().MarkChanged();
  Target().RefreshView();
}

}  // namespace korvix
