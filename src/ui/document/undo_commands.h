#pragma once

// The undo steps of the editor. A step is pushed after its change has been made, so
// its first redo has nothing to do; from then on undo and redo run the same Apply
// with the direction flipped. Each keeps only what it needs to restore both states
// exactly: the cells of one level, the start position, or the bytes that changed.
// The caption comes from the step's row in kEditSteps.
#include <QUndoCommand>
#include <cstdint>
#include <span>
#include <vector>

#include "document/edit_step.h"
#include "model/rom_snapshot.h"
#include "model/start_position.h"

namespace korvix {

class TUndoTarget;

// One maze cell (row x 22 + column) before and after a step.
struct TCellChange {
  int Cell = 0;
  uint8_t Before = 0;
  uint8_t After = 0;
};
using TCellChanges = std::vector<TCellChange>;

// One byte (a file offset of the image, or a place in the tile cache) before and
// after a step.
struct TByteChange {
  int64_t Offset = 0;
  uint8_t Before = 0;
  uint8_t After = 0;
};
using TByteChanges = std::vector<TByteChange>;

// The cells, or bytes, in which before and after differ, in order. Only the common
// length is compared.
TCellChanges DiffCells(std::span<const uint8_t> before, std::span<const uint8_t> after);
TByteChanges DiffBytes(std::span<const uint8_t> before, std::span<const uint8_t> after);

// Common to every step: the caption of its kind, the first redo after the push
// skipped, then undo and redo call Apply(false) and Apply(true) and tell the target
// that the game changed. Steps whose kind
// merges within a stroke merge with the step on top when both come from the same
// stroke (and, for cells, the same level).
class TEditCommand : public QUndoCommand {
 public:
  void undo() final;
  void redo() final;
  TEditStep Step() const { return step_; }
  int Stroke() const { return stroke_; }
  // The id under which QUndoStack offers the step on top for merging: the step's
  // kind when it merges within a stroke, none (-1) otherwise.
  int id() const final;

 protected:
  TEditCommand(TUndoTarget& target, TEditStep step, int stroke);
  TUndoTarget& Target() const { return target_; }

 private:
  // Makes the model hold the state after the step (forward) or before it.
  virtual void Apply(bool forward) = 0;

  TUndoTarget& target_;
  TEditStep step_;
  int stroke_;
  bool madeAlready_ = true;
};

// A step that changes cells of one level: Apply shows that level first.
class TCellsCommand final : public TEditCommand {
 public:
  TCellsCommand(TUndoTarget& target, TEditStep step, int level, TCellChanges changes,
                int stroke = -1);
  int Level() const { return level_; }
  const TCellChanges& Changes() const { return changes_; }
  // A cell changed twice in one stroke keeps what it held before the stroke; a
  // stroke that ends where it began is no step.
  bool mergeWith(const QUndoCommand* command) override;

 private:
  void Apply(bool forward) override;
  int level_;
  TCellChanges changes_;
};

// The cells that changed in one level.
struct TLevelCellChanges {
  int Level = 0;
  TCellChanges Changes;
};

// A step that changes the cells of several levels at once; Apply shows the level that
// was shown when the step was made.
class TMazesCommand final : public TEditCommand {
 public:
  TMazesCommand(TUndoTarget& target, TEditStep step, int shown,
                std::vector<TLevelCellChanges> levels);
  const std::vector<TLevelCellChanges>& Levels() const { return levels_; }

 private:
  void Apply(bool forward) override;
  int shown_;
  std::vector<TLevelCellChanges> levels_;
};

// One drag of the start marker from press to release; a drag that ends where it
// began is no step.
class TMoveStartCommand final : public TEditCommand {
 public:
  TMoveStartCommand(TUndoTarget& target, TStartPosition before, TStartPosition after, int stroke);
  bool mergeWith(const QUndoCommand* command) override;

 private:
  void Apply(bool forward) override;
  TStartPosition before_;
  TStartPosition after_;
};

// A step that changed bytes: of the ROM image (its area Image or Palettes) or of
// the tile cache (TileCache). Apply writes them back and brings the model's copies
// of those bytes up to date: for palettes the level whose colours they are is
// shown first and both palette copies and the tiles follow; the tile cache is
// written through to the image the way the tile editor's OK does.
class TBytesCommand final : public TEditCommand {
 public:
  // level: the level shown when the step was made (the owner of sub-palette 0).
  TBytesCommand(TUndoTarget& target, TEditStep step, int level, TByteChanges changes);
  const TByteChanges& Changes() const { return changes_; }

 private:
  void Apply(bool forward) override;
  int level_;
  TByteChanges changes_;
};

// A step that may have changed anything of the game (a script's): both whole states,
// the level shown with each.
class TGameCommand final : public TEditCommand {
 public:
  TGameCommand(TUndoTarget& target, TEditStep step, TROMSnapshot before, TROMSnapshot after);

 private:
  void Apply(bool forward) override;
  TROMSnapshot before_;
  TROMSnapshot after_;
};

}  // namespace korvix
