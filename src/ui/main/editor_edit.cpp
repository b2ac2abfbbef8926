// The edit modes, the tile sheet's mouse, Mirror Maze, and the window's side of the
// dialogs that edit the model: each runs as one step of the document's history and
// the window is brought up to date afterwards.
#include <QAction>
#include <QLabel>

#include "config/editor_config.h"
#include "document/rom_document.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/emulator_launcher.h"
#include "model/rom_data.h"
#include "session/rom_opener.h"
#include "tools/tool_box.h"

namespace korvix {

// --- Modes ---------------------------------------------------------------------------

void TfrmEditorMain::SetMapEditingMode() {
  commands_->actObjectEditingMode->setChecked(false);
  commands_->actSetMapEditingMode->setChecked(true);
  tools_->SetMode(TToolBox::TMode::MapEditing);
  panels_[0]->setText(QStringLiteral("Map Editing Mode"));
}

void TfrmEditorMain::SetObjectEditingMode() {
  commands_->actSetMapEditingMode->setChecked(false);
  commands_->actObjectEditingMode->setChecked(true);
  tools_->SetMode(TToolBox::TMode::ObjectEditing);
  panels_[0]->setText(QStringLiteral("Object Editing Mode"));
}

// --- Mouse on the tile sheet ---------------------------------------------------------

void TfrmEditorMain::TilesMousePressed(int tile, Qt::MouseButton button,
                                       Qt::KeyboardModifiers modifiers) {
  if (!ROM() || tile < 0 || tile > 63) return;
  if (button == Qt::RightButton) {
    ShowTileEditor(tile);
  } else {
    tools_->PickFromSheet(tile, button, modifiers);
  }
  UpdateCaption();
  RedrawTileSheet();
}

void TfrmEditorMain::ToggleMirrorMaze() {
  config_->SetMirrorLevels(!config_->MirrorLevels());
  commands_->actMirroringMode->setChecked(config_->MirrorLevels());
  RedrawScreen();
}

// --- Dialog results ------------------------------------------------------------------

bool TfrmEditorMain::ApplyPalette(const TModelEdit& edit) {
  if (!ROM() || !document_->Run(TEditStep::EditPalettes, edit)) return false;
  UpdateCaption();
  RefreshTilesAndView();
  return true;
}

bool TfrmEditorMain::ApplyTile(const TModelEdit& edit) {
  if (!ROM()) return false;
  // The edited tile reaches the image inside the step, so that the game is whole when
  // the step tells of it; only bytes that differ mark it changed.
  const bool done = document_->Run(TEditStep::EditTile, [&] {
    if (!edit()) return false;
    ROM()->RefreshTiles();
    ROM()->WriteTileCache();
    return true;
  });
  if (!done) return false;
  RedrawTileSheet();
  RedrawScreen();
  return true;
}

bool TfrmEditorMain::ApplyValues(const TModelEdit& edit) {
  if (!ROM()) return false;
  const bool done = document_->Run(TEditStep::EditValues, edit);
  UpdateCaption();
  return done;
}

bool TfrmEditorMain::ApplyStartingStage(const TModelEdit& edit) {
  if (!ROM()) return false;
  return document_->Run(TEditStep::EditStartingStage, edit);
}

bool TfrmEditorMain::ImportLevel(const TModelEdit& edit) {
  if (!ROM() || !document_->Run(TEditStep::ImportLevel, edit)) return false;
  UpdateCaption();
  RefreshTilesAndView();
  return true;
}

bool TfrmEditorMain::RestoreHeader(const TModelEdit& edit) {
  if (!ROM()) return false;
  const bool done = document_->Run(TEditStep::RestoreHeader, edit);
  UpdateCaption();
  return done;
}

bool TfrmEditorMain::ApplyMirrorTable(const TModelEdit& edit) {
  // The mirror table is the program's, not the ROM's: no undo step.
  return edit();
}

bool TfrmEditorMain::ApplyPreferences(const TModelEdit& edit) {
  if (!edit()) return false;
  config_->Save();
  FollowPreferences();
  return true;
}

void TfrmEditorMain::FollowPreferences() {
  emulator_->UpdateItem();
  // "Restore Defaults" turns mirror painting off; the command shows what painting
  // does, also when a palette file below fails to load.
  commands_->actMirroringMode->setChecked(config_->MirrorLevels());
  commands_->UseClassicShortcuts(config_->ClassicShortcuts());
  TROMData* rom = ROM();
  if (!rom) return;
  TRomOpener::LoadColours(*rom, config_->PaletteFilePath());
  rom->RefreshTiles();
  ApplyIconTransparency();
  RedrawScreen();
  RedrawTileSheet();
  RefreshOverview();  // the pictures in the colours of the new palette file
  commands_->actEnableGridlines->setChecked(config_->ShowGridlines());
}

}  // namespace korvix
