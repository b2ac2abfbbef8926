#include "document/undo_commands.h"

#include <QString>
#include <algorithm>
#include <utility>

#include "document/undo_target.h"
#include "model/rom_data.h"

namespace korvix {

TCellChanges DiffCells(std::span<const uint8_t> Before, std::span<const uint8_t> After) {
  TCellChanges changes;
  const size_t count = std::min(Before.size(), After.size());
  for (size_t i = 0; i < count; ++i) {
    if (Before[i] != After[i]) changes.push_back({static_cast<int>(i), Before[i], After[i]});
  }
  return changes;
}

TByteChanges DiffBytes(std::span<const uint8_t> Before, std::span<const uint8_t> After) {
  TByteChanges changes;
  const size_t count = std::min(Before.size(), After.size());
  for (size_t i = 0; i < count; ++i) {
    if (Before[i] != After[i]) changes.push_back({static_cast<int64_t>(i), Before[i], After[i]});
  }
  return changes;
}

// --- Every step ----------------------------------------------------------------------

TEditCommand::TEditCommand(TUndoTarget& Target, TEditStep Step, int Stroke)
    : target_(Target), step_(Step), stroke_(Stroke) {
  setText(QString::fromLatin1(StepInfo(Step).Caption));
}

int TEditCommand::id() const {
  return StepInfo(step_).MergesInStroke ? static_cast<int>(step_) : -1;
}

void TEditCommand::undo() {
  Apply(false);
  target_.TellGameChanged();
}

void TEditCommand::redo() {
  // The push comes right after the change itself: the model holds the new state.
  if (madeAlready_) {
    madeAlready_ = false;
    return;
  }
  Apply(true);
  target_.TellGameChanged();
}

// --- Cells of a level ----------------------------------------------------------------

TCellsCommand::TCellsCommand(TUndoTarget& Target, TEditStep Step, int Level, TCellChanges Changes,
                             int Stroke)
    : TEditCommand(Target, Step, Stroke), level_(Level), changes_(std::move(Changes)) {}

bool TCellsCommand::mergeWith(const QUndoCommand* Other) {
  const auto* other = static_cast<const TCellsCommand*>(Other);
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
  std::erase_if(changes_, [](const TCellChange& c) { return c.Before == c.After; });
  setObsolete(changes_.empty());
  return true;
}

void TCellsCommand::Apply(bool Forward) {
  Target().SelectLevelShown(level_);
  TLevel& level = Target().RomData()->Level(level_);
  for (const TCellChange& change : changes_) {
    level.SetTile(change.Cell, Forward ? change.After : change.Before);
  }
  Target().MarkChanged();
  Target().RefreshView();
}

// --- Cells of several levels -----------------------------------------------------------

TMazesCommand::TMazesCommand(TUndoTarget& Target, TEditStep Step, int Shown,
                             std::vector<TLevelCellChanges> Levels)
    : TEditCommand(Target, Step, -1), shown_(Shown), levels_(std::move(Levels)) {}

void TMazesCommand::Apply(bool Forward) {
  if (shown_ >= 0) Target().SelectLevelShown(shown_);
  for (const TLevelCellChanges& level : levels_) {
    TLevel& maze = Target().RomData()->Level(level.Level);
    for (const TCellChange& change : level.Changes) {
      maze.SetTile(change.Cell, Forward ? change.After : change.Before);
    }
  }
  Target().MarkChanged();
  Target().RefreshView();
}

// --- Start position ------------------------------------------------------------------

TMoveStartCommand::TMoveStartCommand(TUndoTarget& Target, TStartPosition Before,
                                     TStartPosition After, int Stroke)
    : TEditCommand(Target, TEditStep::MoveStart, Stroke), before_(Before), after_(After) {}

bool TMoveStartCommand::mergeWith(const QUndoCommand* Other) {
  const auto* other = static_cast<const TMoveStartCommand*>(Other);
  if (other->Stroke() != Stroke()) return false;
  after_ = other->after_;
  setObsolete(after_ == before_);
  return true;
}

void TMoveStartCommand::Apply(bool Forward) {
  Target().RomData()->SetStartPosition(Forward ? after_ : before_);
  Target().MarkChanged();
  Target().RefreshView();
}

// --- Bytes ---------------------------------------------------------------------------

TBytesCommand::TBytesCommand(TUndoTarget& Target, TEditStep Step, int Level, TByteChanges Changes)
    : TEditCommand(Target, Step, -1), level_(Level), changes_(std::move(Changes)) {}

void TBytesCommand::Apply(bool Forward) {
  const TEditArea area = StepInfo(Step()).Area;
  // Sub-palette 0 belongs to the level that was shown: that level is shown again.
  if (area == TEditArea::Palettes && level_ >= 0) Target().SelectLevelShown(level_);
  TROMData& rom = *Target().RomData();
  if (area == TEditArea::TileCache) {
    TTileCache cache = rom.TileCacheBytes();
    for (const TByteChange& change : changes_) {
      cache.at(static_cast<size_t>(change.Offset)) = Forward ? change.After : change.Before;
    }
    rom.SetTileCacheBytes(cache);
  } else {
    for (const TByteChange& change : changes_) {
      rom.NESImage().WriteByte(change.Offset, Forward ? change.After : change.Before);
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

TGameCommand::TGameCommand(TUndoTarget& Target, TEditStep Step, TROMSnapshot Before,
                           TROMSnapshot After)
    : TEditCommand(Target, Step, -1), before_(std::move(Before)), after_(std::move(After)) {}

void TGameCommand::Apply(bool Forward) {
  const TROMSnapshot& state = Forward ? after_ : before_;
  Target().RomData()->Restore(state);
  if (state.SelectedLevel >= 0) Target().SelectLevelShown(state.SelectedLevel);
  Target().MarkChanged();
  Target().RefreshView();
}

}  // namespace korvix
