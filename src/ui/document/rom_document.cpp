/*
 * Holds one open game and passes loading, edits, saving and recovery through a single object. An
 * open closes the old game, loads the model, takes the ROM's fingerprint and learns the tiler,
 * then emits Opened. Edits run through the history as undo steps and end in signals for the views.
 * ModifiedChanged also drives the recovery timer, and six of the signals raise revision_, by which
 * Save tells whether bytes prepared earlier still match the game. Recovery files are written and
 * removed on one worker thread, which works on copies of the state.
 */
#include "document/rom_document.h"

#include <QThreadPool>

#include <algorithm>
#include <ctime>
#include <exception>
#include <filesystem>
#include <utility>
#include <vector>

#include "check/game_tiler.h"
#include "document/edit_history.h"
#include "model/maze_geometry.h"
#include "model/rom_data.h"
#include "platform/process_info.h"
#include "session/backup_writer.h"
#include "session/rom_opener.h"

namespace korvix {
namespace {

// 239 + 16 = 255, the largest value a byte holds; a larger StartY would not fit.
constexpr int kMaxStartY = 239;  // the stored byte is StartY + 16

}  // namespace

TRomDocument::TRomDocument(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("RomDocument"));
  history_ = new TEditHistory(*this, this);
  recoveryWriter_ = new QThreadPool(this);
  recoveryWriter_->setMaxThreadCount(1);
  // Single shot, so that a pause in the edits gives one write and the timer then rests until
  // ModifiedChanged starts it again.
  recoveryTimer_.setSingleShot(true);
  recoveryTimer_.setInterval(kRecoveryDelayMs);
  connect(&recoveryTimer_, &QTimer::timeout, this, &TRomDocument::WriteRecoveryNow);
  connect(this, &TRomDocument::ModifiedChanged, this, &TRomDocument::FollowChangedFlag);
  // TilesChanged is not counted: redrawing the tiles leaves a prepared save valid. Counting a
  // signal that changed no byte, such as ViewChanged for another level, costs only one more
  // packing run in Save.
  for (auto changed :
       {&TRomDocument::Opened, &TRomDocument::Closed, &TRomDocument::MazeChanged,
        &TRomDocument::ViewChanged, &TRomDocument::GameChanged, &TRomDocument::ModifiedChanged}) {
    connect(this, changed, this, [this] { ++revision_; });
  }
}

TRomDocument::~TRomDocument() {
  // The steps refer to the model through this document: they go first. A recovery
  // file still being written is finished; one of unsaved edits stays for next time.
  history_->Clear();
  // A queued write holds this for its failure report, so the document must outlive it.
  recoveryWriter_->waitForDone();
}

void TRomDocument::Open(const std::string& romFileName, const std::string& dataFileName) {
  Close();
  // The same load as korvix-cli's: the model from the two files.
  std::unique_ptr<TROMData> rom = TRomOpener::Load(romFileName, dataFileName);
  // The file as it is on disk now; recovered edits are only put back onto this one.
  TRecoveryFile::TFingerprint fingerprint;
  // The game is loaded by now, so a fingerprint that can't be taken does not fail the open; an
  // empty one is kept instead.
  try {
    fingerprint = TRecoveryFile::TFingerprint::Of(romFileName);
  } catch (const std::exception&) {
    fingerprint = {};
  }
  Adopt(std::move(rom), dataFileName, fingerprint);
}

void TRomDocument::Open(std::vector<uint8_t> romBytes, const std::string& dataFileText,
                        const std::string& romFileName, const std::string& dataFileName) {
  Close();
  // Taken before romBytes is moved into the loader, which may leave the vector empty.
  const TRecoveryFile::TFingerprint fingerprint = TRecoveryFile::TFingerprint::Of(romBytes);
  Adopt(TRomOpener::LoadFromMemory(std::move(romBytes), dataFileText, romFileName, dataFileName),
        dataFileName, fingerprint);
}

// Both Open overloads end here after Close, so tiler_ and noTiler_ start out empty. A tiler that
// can't be learned does not fail the open: whether Learn returns nothing or throws, tiler_ stays
// null and noTiler_ holds the reason.
void TRomDocument::Adopt(std::unique_ptr<TROMData> rom, const std::string& dataFileName,
                         const TRecoveryFile::TFingerprint& fingerprint) {
  rom_ = std::move(rom);
  dataFileName_ = dataFileName;
  diskFingerprint_ = fingerprint;
  // The tiler learns from the mazes as the file holds them.
  try {
    tiler_ = TGameTiler::Learn(*rom_);
    if (!tiler_) noTiler_ = QString::fromLatin1(TGameTiler::kMissingClasses) + QStringLiteral(".");
  } catch (const std::exception& error) {
    noTiler_ = QString::fromStdString(error.what());
  }
  // Emitted last, so that a listener finds the model, the tiler and its reason in place.
  emit Opened();
}

// The order matters: the history goes while the model its steps refer to still exists, and
// DiscardRecovery runs before rom_ is reset because RecoveryPath needs the ROM's file name. With
// no game open only the history is cleared, and Closed is not emitted.
void TRomDocument::Close() {
  // The history belongs to the game that goes.
  history_->Clear();
  if (!rom_) return;
  // Closing has settled what becomes of the edits: saved, or discarded. Only this
  // document's file goes (of edits dropped now, or one it wrote): a game closed
  // without edits leaves alone the file that another editor keeps for the same ROM.
  recoveryTimer_.stop();
  // Read and cleared in one go, so that the wish to keep the file holds for this game and not for
  // the next one.
  const bool keep = std::exchange(keepRecoveryOnClose_, false);
  if (!keep && (rom_->Changed() || wroteRecovery_)) DiscardRecovery();
  wroteRecovery_ = false;
  rom_.reset();
  tiler_.reset();
  noTiler_.clear();
  emit Closed();
}

bool TRomDocument::Changed() const {
  return rom_ && rom_->Changed();
}

// Emits ModifiedChanged even when the flag keeps its value. With recovery on, true starts the wait
// for the recovery file again and false removes that file.
void TRomDocument::SetChanged(bool value) {
  if (!rom_) return;
  rom_->SetChanged(value);
  emit ModifiedChanged();
}

// With no ROM open PrepareSave gives an empty result, and the overload below turns that into the
// WriteFailed answer.
TSaveResult TRomDocument::Save() {
  return Save(PrepareSave());
}

TRomDocument::TPreparedSave TRomDocument::PrepareSave() const {
  if (!rom_) return {};
  // The bytes and the revision are taken together; the pair is what lets Save trust the bytes
  // later.
  return {rom_->WriteOut(), revision_};
}

TSaveResult TRomDocument::Save(TPreparedSave prepared) {
  if (!rom_) return TSaveResult::WriteFailed("No ROM is open.");
  // Opening a game counts as a change: nothing prepared before it matches.
  if (prepared.Revision != revision_) prepared = PrepareSave();
  TSaveResult saved = rom_->Save(std::move(prepared.Written));
  // The file on disk is now a different one, so recovery files written from here on must carry its
  // new fingerprint. After a failed save the old fingerprint stays.
  if (saved) {
    try {
      diskFingerprint_ = TRecoveryFile::TFingerprint::Of(rom_->FileName());
    } catch (const std::exception&) {
      diskFingerprint_ = {};
    }
  }
  // A save clears the changed flag, which removes the recovery file.
  emit ModifiedChanged();
  return saved;
}

void TRomDocument::MakeBackup(const QString& backupFolder) const {
  if (!rom_) return;
  TBackupWriter::MakeBackup(rom_->FileName(), backupFolder.toStdString());
}

// --- The level shown -----------------------------------------------------------------

void TRomDocument::SelectLevel(int index) {
  if (!rom_) return;
  // Selecting the level already shown still emits ViewChanged and so raises the revision;
  // GoToLevel and SelectLevelShown filter that case out.
  rom_->SelectLevel(index);
  emit ViewChanged();
}

void TRomDocument::GoToLevel(int index) {
  if (!rom_ || index == rom_->SelectedLevelIndex()) return;
  SelectLevel(index);
}

void TRomDocument::NextLevel() {
  if (!rom_ || rom_->LevelCount() == 0) return;
  const int current = rom_->SelectedLevelIndex();
  // With 16 levels, 15 goes to 0. A negative index, when no level is selected, goes to 0 as well.
  SelectLevel(current + 1 >= rom_->LevelCount() ? 0 : current + 1);
}

void TRomDocument::PreviousLevel() {
  if (!rom_ || rom_->LevelCount() == 0) return;
  const int current = rom_->SelectedLevelIndex();
  // With 16 levels, 0 goes to 15, and so does a negative index.
  SelectLevel(current <= 0 ? rom_->LevelCount() - 1 : current - 1);
}

// --- Edits ---------------------------------------------------------------------------

bool TRomDocument::Run(TEditStep step, const std::function<bool()>& change,
                       const QString& caption) {
  const bool result = history_->Run(step, change, caption);
  // Emitted also when change returned false, so a cancelled edit still raises the revision and
  // makes a prepared save stale.
  emit ModifiedChanged();
  return result;
}

void TRomDocument::WriteCells(TEditStep step, std::span<const TCellWrite> writes,
                              const QString& caption) {
  if (!rom_) return;
  const auto write = [&] {
    for (const TCellWrite& cell : writes) {
      // Only the low six bits are kept: 0x45 is written as 0x05.
      rom_->SetTile(cell.Column, cell.Row, cell.Tile & kTileMask);
    }
    return true;
  };
  Run(step, write, caption);
  emit MazeChanged();
}

bool TRomDocument::ApplyGame(const TROMSnapshot& state, const QString& caption) {
  if (!rom_) return false;
  TROMSnapshot next = state;
  const int shown = rom_->SelectedLevelIndex();
  // Level count and image size are checked before the step begins, so that a state of another
  // shape is turned down with the model untouched.
  if (static_cast<int>(next.Levels.size()) != rom_->LevelCount() ||
      static_cast<int64_t>(next.Image.size()) != rom_->NESImage().Size()) {
    return false;
  }
  // Equal games count as success, but leave no step and no changed flag behind.
  if (SameGame(next, rom_->Snapshot())) return true;
  history_->Run(
      TEditStep::RunScript,
      [&] {
        rom_->Restore(next);
        // The level shown stays; its palette and tiles are read from the new image.
        if (shown >= 0) rom_->SelectLevel(shown);
        // Set after Restore, because the snapshot brings a changed flag of its own.
        rom_->SetChanged(true);
        return true;
      },
      caption);
  emit ModifiedChanged();
  emit ViewChanged();
  return true;
}

// Makes the same RetileWalls call as RetileMaze but writes nothing; the result is empty without a
// tiler or a selected level.
TWallTiler::TTiling TRomDocument::RetileMazePreview() const {
  const TLevel* level = rom_ ? rom_->SelectedLevel() : nullptr;
  if (!tiler_ || !level) return {};
  return tiler_->RetileWalls(level->Tiles);
}

void TRomDocument::RetileMaze() {
  const TLevel* level = rom_ ? rom_->SelectedLevel() : nullptr;
  if (!tiler_ || !level) return;
  const TWallTiler::TTiling tiling = tiler_->RetileWalls(level->Tiles);
  std::vector<TCellWrite> writes;
  for (int pos = 0; pos < kLevelCells; ++pos) {
    // Only cells that differ are collected, because WriteCells marks the ROM changed even for a
    // tile already there. A maze that is tiled already thus gives no step.
    if (tiling.Tiles[pos] != level->Tiles[pos]) {
      // Cells lie row by row: position kLevelColumns + 2 is column 2 of row 1.
      writes.push_back({pos % kLevelColumns, pos / kLevelColumns, tiling.Tiles[pos]});
    }
  }
  if (!writes.empty()) WriteCells(TEditStep::RetileMaze, writes);
}

void TRomDocument::WriteMaze(TEditStep step, const TMazeClasses& classes) {
  if (!tiler_ || !rom_ || !rom_->SelectedLevel()) return;
  const TWallTiler::TTiling tiling = tiler_->Tile(classes);
  std::vector<TCellWrite> writes;
  writes.reserve(kLevelCells);
  for (int pos = 0; pos < kLevelCells; ++pos) {
    writes.push_back({pos % kLevelColumns, pos / kLevelColumns, tiling.Tiles[pos]});
  }
  WriteCells(step, writes);
}

// Unlike WriteMaze this needs no tiler, since the tiles come ready made. All cells are passed on,
// equal ones too, so the ROM counts as changed in any case.
void TRomDocument::ReplaceMaze(TEditStep step, const std::array<uint8_t, kLevelCells>& tiles) {
  if (!rom_ || !rom_->SelectedLevel()) return;
  std::vector<TCellWrite> writes;
  writes.reserve(kLevelCells);
  for (int pos = 0; pos < kLevelCells; ++pos) {
    writes.push_back({pos % kLevelColumns, pos / kLevelColumns, tiles[pos]});
  }
  WriteCells(step, writes);
}

void TRomDocument::ReplaceMazes(TEditStep step,
                                std::span<const std::array<uint8_t, kLevelCells>> mazes) {
  if (!rom_) return;
  Run(step, [&] {
    // Surplus mazes are ignored and surplus levels kept: 3 mazes for 16 levels replace levels 0 to
    // 2.
    const int count = std::min(static_cast<int>(mazes.size()), rom_->LevelCount());
    for (int i = 0; i < count; ++i) rom_->Level(i).Tiles = mazes[static_cast<size_t>(i)];
    rom_->SetChanged(true);
    return true;
  });
  // Levels other than the shown one may have changed, so everything redraws and not just the maze.
  emit ViewChanged();
}

void TRomDocument::MoveStart(int x, int y) {
  if (!rom_) return;
  Run(TEditStep::MoveStart, [&] {
    TStartPosition start = rom_->StartPosition();
    // Each coordinate is compared on its own, so a move to the position already held does not mark
    // the ROM changed. When y is written, start already carries the new X.
    if (x != start.X) {
      start.X = x;
      rom_->SetStartPosition(start);
      rom_->SetChanged(true);
    }
    if (y != start.Y) {
      // A y of 250 becomes 239; there is no lower limit here.
      start.Y = std::min(y, kMaxStartY);
      rom_->SetStartPosition(start);
      rom_->SetChanged(true);
    }
    return true;
  });
  emit MazeChanged();
}

void TRomDocument::CreateGhostTrap() {
  if (!rom_ || !rom_->SelectedLevel()) return;
  // Only a trap that changed a cell marks the ROM changed.
  Run(TEditStep::CreateGhostTrap, [&] {
    if (rom_->SelectedLevel()->CreateGhostTrap()) rom_->SetChanged(true);
    return true;
  });
  emit MazeChanged();
}

void TRomDocument::IndentLevel() {
  if (!rom_ || !rom_->SelectedLevel()) return;
  Run(TEditStep::IndentLevel, [&] {
    // As with the ghost trap, the result of Indent decides whether the ROM counts as changed;
    // MazeChanged follows either way.
    if (rom_->SelectedLevel()->Indent()) rom_->SetChanged(true);
    return true;
  });
  emit MazeChanged();
}

// The tile only chooses the kind of step: 3 is recorded as ErasePellets, other values as
// EraseBlank. Fill gets the tile as given.
void TRomDocument::EraseLevel(uint8_t tile) {
  if (!rom_ || !rom_->SelectedLevel()) return;
  // Erasing marks the ROM changed even when every cell held the tile already.
  Run(tile == 3 ? TEditStep::ErasePellets : TEditStep::EraseBlank, [&] {
    rom_->SelectedLevel()->Fill(tile);
    rom_->SetChanged(true);
    return true;
  });
  emit MazeChanged();
}

// --- Edits by a dialog ------------------------------------------------------------------

bool TRomDocument::EditPalettes(const TModelEdit& edit) {
  if (!rom_) return false;
  // The tiles take the new colours inside the step, so that the game is whole when
  // the step tells of it.
  const bool done = Run(TEditStep::EditPalettes, [&] {
    // A cancelled dialog ends the change here: no tiles are redrawn and TilesChanged is not
    // emitted.
    if (!edit()) return false;
    rom_->RefreshTiles();
    return true;
  });
  if (done) emit TilesChanged();
  return done;
}

bool TRomDocument::EditTile(const TModelEdit& edit) {
  if (!rom_) return false;
  const bool done = Run(TEditStep::EditTile, [&] {
    if (!edit()) return false;
    rom_->RefreshTiles();
    rom_->WriteTileCache();
    return true;
  });
  if (done) emit TilesChanged();
  return done;
}

// Needs no signal beyond the ModifiedChanged from Run, as the views do not show these bytes.
bool TRomDocument::EditValues(const TModelEdit& edit) {
  return rom_ && Run(TEditStep::EditValues, edit);
}

bool TRomDocument::EditStartingStage(const TModelEdit& edit) {
  return rom_ && Run(TEditStep::EditStartingStage, edit);
}

bool TRomDocument::ImportLevel(const TModelEdit& edit) {
  if (!rom_ || !Run(TEditStep::ImportLevel, edit)) return false;
  emit MazeChanged();
  return true;
}

bool TRomDocument::RestoreHeader(const TModelEdit& edit) {
  return rom_ && Run(TEditStep::RestoreHeader, edit);
}

// No undo step and no changed flag: only the drawn tiles follow the model's present colours.
void TRomDocument::RefreshTiles() {
  if (!rom_) return;
  rom_->RefreshTiles();
  emit TilesChanged();
}

void TRomDocument::EndStroke() {
  history_->EndStroke();
}

QUndoStack* TRomDocument::UndoStack() const {
  return history_->Stack();
}

// --- Recovery of unsaved edits ---------------------------------------------------------

void TRomDocument::SetRecoveryFolders(const TProgramFolders& folders) {
  // Starts nothing by itself: edits made before this call get a recovery file after the next
  // ModifiedChanged or a direct WriteRecoveryNow.
  recoveryFolders_ = folders;
}

std::string TRomDocument::RecoveryPath() const {
  if (!rom_ || !recoveryFolders_) return {};
  return TRecoveryFile::PathFor(recoveryFolders_->StateFolder(), rom_->FileName());
}

// Runs on each ModifiedChanged. With the delay of 1500 ms, edits at 0 and 1000 ms give one write
// at about 2500 ms.
void TRomDocument::FollowChangedFlag() {
  if (!rom_ || !recoveryFolders_) return;
  if (rom_->Changed()) {
    // Every edit starts the wait again: the file is written once the edits pause.
    recoveryTimer_.start();
  } else {
    recoveryTimer_.stop();
    DiscardRecovery();
  }
}

void TRomDocument::WriteRecoveryNow() {
  if (!rom_ || !recoveryFolders_ || !rom_->Changed()) return;
  // The state is copied here, on the window's thread; composing and writing it,
  // with the flush to disk, run on the writer's thread.
  auto file = std::make_shared<TRecoveryFile>();
  file->RomPath = rom_->FileName();
  file->DataFilePath = dataFileName_;
  file->OwnerPid = TProcessInfo::CurrentId();
  // The fingerprint from the open or the last save, not a fresh one: it names the file these edits
  // were made on, even if the disk holds another by now.
  file->Fingerprint = diskFingerprint_;
  file->SavedAt = static_cast<int64_t>(std::time(nullptr));
  file->State = rom_->Snapshot();
  const std::string path = RecoveryPath();
  // The task gets copies of the path and the folders, so it reads no member that the window's
  // thread may change meanwhile.
  const TProgramFolders folders = *recoveryFolders_;
  // Set when the write is queued, not when it is done, so that a close in between still queues the
  // removal behind it.
  wroteRecovery_ = true;
  recoveryWriter_->start([this, file, path, folders] {
    try {
      folders.Prepare(folders.StateFolder());
      file->WriteTo(path);
    } catch (const std::exception& error) {
      const QString text = QString::fromUtf8(error.what());
      // The signal must come from the document's thread, so the worker only posts it there.
      QMetaObject::invokeMethod(
          this, [this, text] { emit RecoveryFailed(text); }, Qt::QueuedConnection);
    }
  });
}

// Needs rom_ for the path, so it must run before the model is dropped. A write queued earlier runs
// first and can't bring the file back after its removal.
void TRomDocument::DiscardRecovery() {
  const std::string path = RecoveryPath();
  if (!path.empty()) QueueRecoveryRemoval(path);
  wroteRecovery_ = false;
}

void TRomDocument::QueueRecoveryRemoval(const std::string& path) {
  recoveryWriter_->start([path] {
    // With an error code remove does not throw for a failed removal, and a file that isn't there
    // is no error.
    std::error_code error;
    std::filesystem::remove(path, error);
  });
}

// Blocks the caller. Edits still waiting for the timer are not queued yet; call WriteRecoveryNow
// first to include them.
void TRomDocument::FlushRecovery() const {
  recoveryWriter_->waitForDone();
}

// Does not go through Run, so there is no undo step, and GameChanged must be emitted here by hand.
// ModifiedChanged then starts the wait for a new recovery file. If Restore throws, no signal goes
// out.
void TRomDocument::RestoreRecovered(const TRecoveryFile& file) {
  if (!rom_) return;
  TROMSnapshot state = file.State;
  state.Changed = true;
  rom_->Restore(state);
  emit ViewChanged();
  emit GameChanged();
  emit ModifiedChanged();
}

// --- The history's view ----------------------------------------------------------------

void TRomDocument::SelectLevelShown(int index) {
  // Undo steps call RefreshView themselves, so a level already shown needs no extra ViewChanged.
  if (rom_ && index != rom_->SelectedLevelIndex()) SelectLevel(index);
}

void TRomDocument::MarkChanged() {
  // Undo counts as a change too: it sets the flag and starts the recovery wait again.
  SetChanged(true);
}

void TRomDocument::RefreshView() {
  emit ViewChanged();
}

void TRomDocument::TellGameChanged() {
  emit GameChanged();
}

}  // namespace korvix
