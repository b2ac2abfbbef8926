#include "document/rom_document.h"

#include <algorithm>

#include "document/backup_writer.h"
#include "document/edit_history.h"
#include "model/level_packer.h"
#include "model/rom_data.h"
#include "session/rom_opener.h"

namespace korvix {
namespace {

constexpr int kMaxStartY = 239;      // the stored byte is StartY + 16
constexpr uint8_t kTileMask = 0x3F;  // a cell holds 6 bits

}  // namespace

TRomDocument::TRomDocument(QObject* Parent) : QObject(Parent) {
  setObjectName(QStringLiteral("RomDocument"));
  history_ = new TEditHistory(*this, this);
}

TRomDocument::~TRomDocument() {
  // The steps refer to the model through this document: they go first.
  history_->Clear();
}

void TRomDocument::Open(const std::string& ROMFileName, const std::string& DataFileName) {
  Close();
  rom_ = TRomOpener::Load(ROMFileName, DataFileName);
  emit Opened();
}

void TRomDocument::Close() {
  // The history belongs to the game that goes.
  history_->Clear();
  if (!rom_) return;
  rom_.reset();
  emit Closed();
}

bool TRomDocument::Changed() const {
  return rom_ && rom_->Changed();
}

void TRomDocument::SetChanged(bool Value) {
  if (!rom_) return;
  rom_->SetChanged(Value);
  emit ModifiedChanged();
}

TSaveResult TRomDocument::Save() {
  if (!rom_) return TSaveResult::WriteFailed("No ROM is open.");
  TSaveResult saved = rom_->Save();
  emit ModifiedChanged();
  return saved;
}

void TRomDocument::MakeBackup(const QString& BackupFolder) const {
  if (!rom_) return;
  TBackupWriter::MakeBackup(QString::fromStdString(rom_->FileName()), BackupFolder);
}

// --- The level shown -----------------------------------------------------------------

void TRomDocument::SelectLevel(int Index) {
  if (!rom_) return;
  rom_->SelectLevel(Index);
  emit ViewChanged();
}

void TRomDocument::GoToLevel(int Index) {
  if (!rom_ || Index == rom_->SelectedLevelIndex()) return;
  SelectLevel(Index);
}

void TRomDocument::NextLevel() {
  if (!rom_ || rom_->LevelCount() == 0) return;
  const int current = rom_->SelectedLevelIndex();
  SelectLevel(current + 1 >= rom_->LevelCount() ? 0 : current + 1);
}

void TRomDocument::PreviousLevel() {
  if (!rom_ || rom_->LevelCount() == 0) return;
  const int current = rom_->SelectedLevelIndex();
  SelectLevel(current <= 0 ? rom_->LevelCount() - 1 : current - 1);
}

// --- Edits ---------------------------------------------------------------------------

bool TRomDocument::Run(TEditStep Step, const std::function<bool()>& Change) {
  const bool result = history_->Run(Step, Change);
  emit ModifiedChanged();
  return result;
}

void TRomDocument::WriteCells(TEditStep Step, std::span<const TCellWrite> Writes) {
  if (!rom_) return;
  Run(Step, [&] {
    for (const TCellWrite& write : Writes) {
      rom_->SetTile(write.Column, write.Row, write.Tile & kTileMask);
    }
    return true;
  });
  emit MazeChanged();
}

void TRomDocument::MoveStart(int X, int Y) {
  if (!rom_) return;
  Run(TEditStep::MoveStart, [&] {
    TStartPosition start = rom_->StartPosition();
    if (X != start.X) {
      start.X = X;
      rom_->SetStartPosition(start);
      rom_->SetChanged(true);
    }
    if (Y != start.Y) {
      start.Y = std::min(Y, kMaxStartY);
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
    if (rom_->SelectedLevel()->Indent()) rom_->SetChanged(true);
    return true;
  });
  emit MazeChanged();
}

void TRomDocument::EraseLevel(uint8_t Tile) {
  if (!rom_ || !rom_->SelectedLevel()) return;
  // Erasing marks the ROM changed even when every cell held the tile already.
  Run(Tile == 3 ? TEditStep::ErasePellets : TEditStep::EraseBlank, [&] {
    rom_->SelectedLevel()->Fill(Tile);
    rom_->SetChanged(true);
    return true;
  });
  emit MazeChanged();
}

void TRomDocument::EndStroke() {
  history_->EndStroke();
}

QUndoStack* TRomDocument::UndoStack() const {
  return history_->Stack();
}

// --- The history's view ----------------------------------------------------------------

void TRomDocument::SelectLevelShown(int Index) {
  if (rom_ && Index != rom_->SelectedLevelIndex()) SelectLevel(Index);
}

void TRomDocument::MarkChanged() {
  SetChanged(true);
}

void TRomDocument::RefreshView() {
  emit ViewChanged();
}

}  // namespace korvix
