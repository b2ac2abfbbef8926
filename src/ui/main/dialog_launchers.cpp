// The dialogs of the main window's commands: each is created for one showing,
// shown modal and destroyed. A dialog that changes the model runs inside the
// window's Apply operation for it (ApplyPalette, ApplyTile, ApplyValues,
// ImportLevel, RestoreHeader, ApplyPreferences, ...), which brings the window up
// to date when the dialog ends with OK. The commands that switch the drop target
// off around their dialog do so in the command wiring.
#include <QDialog>

#include "dialogs/about.h"
#include "dialogs/backup_management.h"
#include "dialogs/go_to_level.h"
#include "dialogs/keyboard_layout.h"
#include "dialogs/mirror_editor.h"
#include "dialogs/starting_stage.h"
#include "main/editor_main.h"
#include "model/rom_data.h"

namespace korvix {

void TfrmEditorMain::ShowDistributeHack() {}

void TfrmEditorMain::ShowImportLevel() {}

void TfrmEditorMain::ShowExportLevel() {}

void TfrmEditorMain::ShowBackupManager() {
  TfrmBackupManagement dialog(this);
  dialog.exec();
}

void TfrmEditorMain::ShowPreferences() {}

void TfrmEditorMain::ShowProperties() {}

void TfrmEditorMain::ShowLevelInfo() {}

void TfrmEditorMain::ShowGoToLevel() {
  if (!ROM()) return;
  TfrmGoToLevel dialog(ROM()->NumberOfLevels, ROM()->CurrentLevelIndex, this);
  if (dialog.exec() == QDialog::Accepted) GoToLevel(dialog.ChosenLevel());
}

void TfrmEditorMain::ShowPaletteEditor() {}

void TfrmEditorMain::ShowValuesEditor() {}

void TfrmEditorMain::ShowStartingStage() {
  if (!ROM()) return;
  ApplyStartingStage([this] {
    TfrmStartingStage dialog(*ROM(), this);
    return dialog.exec() == QDialog::Accepted;
  });
}

void TfrmEditorMain::ShowMirrorEditor() {
  ApplyMirrorTable([this] {
    TfrmMirrorEditor dialog(Mirror(), this);
    return dialog.exec() == QDialog::Accepted;
  });
}

void TfrmEditorMain::ShowDebugROMViewer() {}

void TfrmEditorMain::ShowKeyboardLayout() {
  TfrmKeyboardLayout dialog(this);
  dialog.exec();
}

void TfrmEditorMain::ShowAbout() {
  TfrmAbout dialog(this);
  dialog.exec();
}

void TfrmEditorMain::ShowTileEditor(int /*tile*/) {}

}  // namespace korvix
