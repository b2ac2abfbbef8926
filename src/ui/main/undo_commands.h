#pragma once

// The undo steps of the editor: one QUndoCommand class per kind of edit, each named
// for what it does. A step is pushed after its change has been made, so its first
// redo has nothing to do; from then on undo and redo run the same Apply with the
// direction flipped. Each keeps only what it needs to restore both states exactly:
// the cells of one level, the start position, or the bytes that changed.
#include <QString>
#include <QUndoCommand>
#include <cstdint>
#include <span>
#include <vector>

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

// The cells, or bytes, in which Before and After differ, in order. Only the common
// length is compared.
TCellChanges DiffCells(std::span<const uint8_t> Before, std::span<const uint8_t> After);
TByteChanges DiffBytes(std::span<const uint8_t> Before, std::span<const uint8_t> After);

// The start marker's top-left corner in maze-bitmap pixels.
struct TStartPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TStartPoint&) const = default;
};

// Common to every step: the first redo after the push is skipped, then undo and redo
// call Apply(false) and Apply(true).
class TEditCommand : public QUndoCommand {
 public:
  void undo() final;
  void redo() final;

 protected:
  TEditCommand(TUndoTarget& Target, const QString& Text);
  TUndoTarget& Target() const { return target_; }

 private:
  // Makes the model hold the state after the step (Forward) or before it.
  virtual void Apply(bool Forward) = 0;

  TUndoTarget& target_;
  bool madeAlready_ = true;
};

// A step that changes cells of one level: Apply shows that level first.
class TLevelCellsCommand : public TEditCommand {
 public:
  int Level() const { return level_; }
  const TCellChanges& Changes() const { return changes_; }

 protected:
  TLevelCellsCommand(TUndoTarget& Target, const QString& Text, int Level, TCellChanges Changes);
  TCellChanges changes_;

 private:
  void Apply(bool Forward) override;
  int level_;
};

// One paint stroke: every cell that a mouse press and the moves until its release
// painted on one level, mirror writes included. Pushes of the same stroke and level
// merge into the step on top; a stroke that ends where it began is no step.
class TPaintCommand : public TLevelCellsCommand {
 public:
  static constexpr int kId = 1;
  TPaintCommand(TUndoTarget& Target, int Level, TCellChanges Changes, int Stroke);
  int id() const override { return kId; }
  bool mergeWith(const QUndoCommand* Other) override;

 private:
  int stroke_;
};

class TCreateGhostTrapCommand : public TLevelCellsCommand {
 public:
  TCreateGhostTrapCommand(TUndoTarget& Target, int Level, TCellChanges Changes);
};

class TIndentLevelCommand : public TLevelCellsCommand {
 public:
  TIndentLevelCommand(TUndoTarget& Target, int Level, TCellChanges Changes);
};

class TEraseLevelBlankCommand : public TLevelCellsCommand {
 public:
  TEraseLevelBlankCommand(TUndoTarget& Target, int Level, TCellChanges Changes);
};

class TEraseLevelPelletsCommand : public TLevelCellsCommand {
 public:
  TEraseLevelPelletsCommand(TUndoTarget& Target, int Level, TCellChanges Changes);
};

class TImportLevelCommand : public TLevelCellsCommand {
 public:
  TImportLevelCommand(TUndoTarget& Target, int Level, TCellChanges Changes);
};

// One drag of the start marker from press to release; the moves of one drag merge,
// and a drag that ends where it began is no step.
class TMoveStartCommand : public TEditCommand {
 public:
  static constexpr int kId = 2;
  TMoveStartCommand(TUndoTarget& Target, TStartPoint Before, TStartPoint After, int Stroke);
  int id() const override { return kId; }
  bool mergeWith(const QUndoCommand* Other) override;

 private:
  void Apply(bool Forward) override;
  TStartPoint before_;
  TStartPoint after_;
  int stroke_;
};

// A step that changed bytes of the ROM image: Apply writes them back, then lets the
// kind of step bring the model's copies of those bytes up to date.
class TImageBytesCommand : public TEditCommand {
 public:
  const TByteChanges& Changes() const { return changes_; }

 protected:
  TImageBytesCommand(TUndoTarget& Target, const QString& Text, TByteChanges Changes);

 private:
  void Apply(bool Forward) override;
  virtual void BeforeBytes() {}
  virtual void AfterBytes() {}
  TByteChanges changes_;
};

// The palette editor closed with OK: both palettes. Sub-palette 0 belongs to the
// level that was shown, so that level is shown again first.
class TEditPalettesCommand : public TImageBytesCommand {
 public:
  TEditPalettesCommand(TUndoTarget& Target, int Level, TByteChanges Changes);

 private:
  void BeforeBytes() override;
  void AfterBytes() override;
  int level_;
};

// The values editor closed with OK: starting lives and score.
class TEditValuesCommand : public TImageBytesCommand {
 public:
  TEditValuesCommand(TUndoTarget& Target, TByteChanges Changes);
};

class TEditStartingStageCommand : public TImageBytesCommand {
 public:
  TEditStartingStageCommand(TUndoTarget& Target, TByteChanges Changes);
};

// The file properties' header restore: the 16 header bytes.
class TRestoreHeaderCommand : public TImageBytesCommand {
 public:
  TRestoreHeaderCommand(TUndoTarget& Target, TByteChanges Changes);
};

// The tile editor closed with OK: the tile's bytes in the tile cache, which Apply
// writes through to the image the way the editor's OK does.
class TEditTileCommand : public TEditCommand {
 public:
  TEditTileCommand(TUndoTarget& Target, TByteChanges Changes);

 private:
  void Apply(bool Forward) override;
  TByteChanges changes_;
};

}  // namespace korvix
