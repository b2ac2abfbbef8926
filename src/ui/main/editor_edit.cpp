// The edit modes, the tile sheet's mouse, Mirror Maze, and the window following the
// preferences.
#include <QAction>
#include <QLabel>

#include "config/editor_config.h"
#include "document/rom_document.h"
#include "main/dialog_launchers.h"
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
  // The tile sheet follows the tiles at hand, and an edited tile the document.
  if (button == Qt::RightButton) {
    dialogs_->ShowTileEditor(tile);
  } else {
    tools_->PickFromSheet(tile, button, modifiers);
  }
}

void TfrmEditorMain::ToggleMirrorMaze() {
  config_->SetMirrorLevels(!config_->MirrorLevels());
  commands_->actMirroringMode->setChecked(config_->MirrorLevels());
  RedrawScreen();
}

// --- The preferences ------------------------------------------------------------------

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
