#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/edit_step.h"
#include "document/undo_target.h"
#include "model/rom_snapshot.h"
#include "model/wall_tiler.h"
#include "model/written_image.h"
#include "rom/save_result.h"
#include "session/program_folders.h"
#include "session/recovery_file.h"

class QThreadPool;
class QUndoStack;

namespace korvix {

class TEditHistory;
class TROMData;

// One cell write: cell (Column, Row) of the shown level gets Tile (its low 6 bits).
struct TCellWrite {
  int Column = 0;
  int Row = 0;
  uint8_t Tile = 0;
};

// The open game behind the main window: the model while a ROM is open, its undo
// history, opening, saving, the backup and closing, the changed flag and the level
// shown. Every change of the model goes through Run (or one of the edits built on
// it), so that each is one undo step of its kind; the views learn of changes from
// the signals and redraw themselves.
class TRomDocument : public QObject, private TUndoTarget {
  Q_OBJECT
 public:
  explicit TRomDocument(QObject* parent = nullptr);
  ~TRomDocument() override;

  // The model, or null while no ROM is open.
  TROMData* ROM() const { return rom_.get(); }
  bool IsOpen() const { return rom_ != nullptr; }

  // Closes the open game without asking, then creates the model from the two files
  // (TRomOpener::Load, the load korvix-cli uses too). An error while creating it
  // leaves no game open and travels on.
  void Open(const std::string& romFileName, const std::string& dataFileName);
  // The same for a game held in memory (TRomOpener::LoadFromMemory): romBytes are an
  // iNES file's content, dataFileText a data file's. Nothing is read from disk:
  // romFileName names the file Save writes to, dataFileName the data file the
  // recovery file names; recovered edits are put back only onto a ROM file that
  // holds romBytes.
  void Open(std::vector<uint8_t> romBytes, const std::string& dataFileText,
            const std::string& romFileName, const std::string& dataFileName = {});
  // Forgets the open game and its history without asking.
  void Close();

  // The wall tiler learned from the open game's mazes when it was opened; null while
  // no game is open or when its data file gives no tile classes, and then
  // NoTilerReason says why (and which key to add).
  const TWallTiler* Tiler() const { return tiler_ ? &*tiler_ : nullptr; }
  const QString& NoTilerReason() const { return noTiler_; }

  // The changed flag of the open game: set by every edit, cleared by a save.
  bool Changed() const;
  void SetChanged(bool value);

  // Packs and writes the open game to its file; the result says why it failed.
  TSaveResult Save();
  // The open game written out as Save writes it (one packing run), with the state of
  // the game it was made of: its Space answers the maze checks before a save, and
  // Save(Prepared) then writes these bytes without packing the mazes again.
  struct TPreparedSave {
    TWrittenImage Written;
    uint64_t Revision = 0;
  };
  TPreparedSave PrepareSave() const;
  // Save with what PrepareSave gave; when the game changed in between (a script
  // that ended while a question was open), it is packed afresh.
  TSaveResult Save(TPreparedSave prepared);
  // Writes one dated ZIP copy of the ROM file as it is on disk into backupFolder.
  void MakeBackup(const QString& backupFolder) const;

  // --- The level shown ---------------------------------------------------------------
  void SelectLevel(int index);
  // Level index when another is shown; nothing otherwise.
  void GoToLevel(int index);
  // The next level, after the last one the first; the previous, before the first the last.
  void NextLevel();
  void PreviousLevel();

  // --- Edits -------------------------------------------------------------------------
  // Runs change as one edit of kind step: the history records what it changed.
  // Returns what change returns.
  // A caption given names the step in Undo and Redo instead of its kind's caption.
  bool Run(TEditStep step, const std::function<bool()>& change, const QString& caption = {});
  // writes cells of the shown level as one edit of kind step (a paint stroke's
  // writes merge until EndStroke). Every write marks the ROM changed, also one that
  // writes the tile a cell already holds; the maze redraws also after no write.
  void WriteCells(TEditStep step, std::span<const TCellWrite> writes, const QString& caption = {});
  // Moves the start marker's corner to maze pixel (x, y); y is kept at 239 or less.
  void MoveStart(int x, int y);
  // The maze commands on the shown level.
  void CreateGhostTrap();
  void IndentLevel();
  void EraseLevel(uint8_t tile);
  // Puts state (a copy of the game that a script changed) onto the open game as one
  // step named caption, the level shown kept; no step when nothing differs. False
  // when state belongs to another game (ERangeError is not thrown).
  bool ApplyGame(const TROMSnapshot& state, const QString& caption);
  // Every wall and tunnel cell of the shown level retiled from the classes of its
  // cells, as one step; nothing happens without a tiler. The tiling is RetileWalls'.
  TWallTiler::TTiling RetileMazePreview() const;
  void RetileMaze();
  // The shown level becomes the maze of classes, every cell tiled, as one step of
  // kind step; nothing happens without a tiler.
  void WriteMaze(TEditStep step, const TMazeClasses& classes);
  // The shown level's cells become tiles, as one step of kind step.
  void ReplaceMaze(TEditStep step, const std::array<uint8_t, kLevelCells>& tiles);
  // Level i's cells become mazes[i] for every level given, as one step of kind step.
  void ReplaceMazes(TEditStep step, std::span<const std::array<uint8_t, kLevelCells>> mazes);
  // The mouse stroke ended: the next paint or marker move is a step of its own.
  void EndStroke();

  // --- Edits by a dialog ---------------------------------------------------------------
  // A dialog that edits the model: shows itself, changes what it edits when the user
  // confirms, and returns true then. Each edit below runs one as one step of its
  // kind, returns what it returned, and tells the views what to redraw; false
  // without running it while no game is open.
  using TModelEdit = std::function<bool()>;
  // The palette editor: the tiles are drawn in the new colours (TilesChanged).
  bool EditPalettes(const TModelEdit& edit);
  // The tile editor: the edited tile reaches the image inside the step, so that the
  // game is whole when the step tells of it; only bytes that differ mark it changed.
  bool EditTile(const TModelEdit& edit);
  // The values editor and the starting stage: bytes of the image the views do not show.
  bool EditValues(const TModelEdit& edit);
  bool EditStartingStage(const TModelEdit& edit);
  // A level file imported into the shown level (MazeChanged).
  bool ImportLevel(const TModelEdit& edit);
  // The file properties' restore of the iNES header.
  bool RestoreHeader(const TModelEdit& edit);
  // The tiles drawn again from the colours the model holds now, as a dialog shows
  // colours it has not made an edit yet (TilesChanged).
  void RefreshTiles();

  TEditHistory& History() const { return *history_; }
  QUndoStack* UndoStack() const;

  // --- Recovery of unsaved edits -----------------------------------------------------
  // While the open game has unsaved edits, a recovery file of them is kept in the
  // state folder of folders, written a short while after the last edit by a thread of
  // its own so that the window never waits for the disk. A save, a close and
  // DiscardRecovery remove it. Off until this is called.
  void SetRecoveryFolders(const TProgramFolders& folders);
  // The recovery file of the open game; "" while none is open or recovery is off.
  std::string RecoveryPath() const;
  // Queues the write of the recovery file now (what the timer does), when the open
  // game has unsaved edits.
  void WriteRecoveryNow();
  // Queues the removal of the open game's recovery file.
  void DiscardRecovery();
  // With keep, closing the game open now leaves its recovery file for the next start:
  // edits restored a moment ago that the user drops unseen (by opening another ROM
  // at start-up) are offered again rather than lost. Cleared when that game closes.
  void KeepRecoveryOnClose(bool keep) { keepRecoveryOnClose_ = keep; }
  // Returns once every queued write and removal has run.
  void FlushRecovery() const;
  // Puts recovered edits onto the open game, which must be the same game: its state
  // becomes the file's and it counts as changed. ERangeError for another game.
  void RestoreRecovered(const TRecoveryFile& file);
  // How long after the last edit the recovery file is written.
  static constexpr int kRecoveryDelayMs = 1500;

 signals:
  // A game was opened, or the open one closed.
  void Opened();
  void Closed();
  // Cells of the shown level or the start position changed: the maze redraws.
  void MazeChanged();
  // Another level is shown, or an undo step changed what is shown: everything redraws.
  void ViewChanged();
  // The game's bytes changed: an edit made a step (its first application), or a step
  // was undone or redone, or recovered edits were put back. What must follow every
  // change of the game (the play window) listens here; a save, which changes only
  // the file, and showing another level do not emit it.
  void GameChanged();
  // The changed flag may have flipped: the title follows.
  void ModifiedChanged();
  // The tile graphics or their colours changed: the maze and the tile sheet redraw.
  void TilesChanged();
  // A recovery file could not be written; text names it and the reason.
  void RecoveryFailed(const QString& text);

 private:
  // Makes rom the open game (opened from dataFileName; fingerprint is the ROM file as
  // it was opened) and learns its tiler.
  void Adopt(std::unique_ptr<TROMData> rom, const std::string& dataFileName,
             const TRecoveryFile::TFingerprint& fingerprint);
  // The history's view of the document.
  TROMData* RomData() override { return rom_.get(); }
  void SelectLevelShown(int index) override;
  void MarkChanged() override;
  void RefreshView() override;
  void TellGameChanged() override;

  void FollowChangedFlag();
  void QueueRecoveryRemoval(const std::string& path);

  std::unique_ptr<TROMData> rom_;
  std::optional<TWallTiler> tiler_;
  QString noTiler_;
  TEditHistory* history_ = nullptr;
  // The data file the game was opened with, and its ROM file as it is on disk.
  std::string dataFileName_;
  TRecoveryFile::TFingerprint diskFingerprint_;
  std::optional<TProgramFolders> recoveryFolders_;
  QTimer recoveryTimer_;
  // This document queued a write of the open game's recovery file since it was last
  // removed; and whether closing leaves the file (KeepRecoveryOnClose).
  bool wroteRecovery_ = false;
  bool keepRecoveryOnClose_ = false;
  // Counts every change the document announces, so that a prepared save knows
  // whether the game is still the one it was written out of.
  uint64_t revision_ = 0;
  // One thread, so that writes and removals run in the order they were queued.
  QThreadPool* recoveryWriter_ = nullptr;
};

}  // namespace korvix
