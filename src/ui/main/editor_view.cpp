// The level view: composing the maze and the tile sheet, the status texts, level
// navigation, grid lines and the start marker item.
#include <QAction>
#include <QLabel>

#include "config/editor_config.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/maze_view.h"
#include "main/tile_sheet_view.h"
#include "model/level_renderer.h"
#include "model/rom_data.h"
#include "session/screen_composer.h"

namespace korvix {

void TfrmEditorMain::RedrawScreen() {
  if (!rom_) return;
  TBitmap32 maze(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
  rom_->DrawLevel(maze, StartPositionShown(), icons_);
  imgScreen_->SetPicture(
      TScreenComposer::ComposeScreen(maze, config_->ShowGridlines(), config_->Gridline()));
  ShowPelletCount();
}

void TfrmEditorMain::RedrawTileSheet() {
  if (!rom_) return;
  TBitmap32 sheet(TLevelRenderer::kSheetWidth, TLevelRenderer::kSheetHeight);
  rom_->DrawTileSheet(sheet);
  TScreenComposer::DrawTileFrames(sheet, LeftTile, MiddleTile, config_->LeftText(),
                                  config_->MidText());
  imgTiles_->SetPicture(std::move(sheet));
}

void TfrmEditorMain::ShowLevelNumber() {
  if (!rom_) return;
  panels_[1]->setText(QStringLiteral("Level: %1").arg(rom_->CurrentLevelIndex + 1));
}

void TfrmEditorMain::ShowPelletCount() {
  if (!rom_ || !rom_->CurrentLevel) return;
  panels_[2]->setText(QStringLiteral("Pellet Count: %1").arg(rom_->CurrentLevel->PelletCount()));
}

void TfrmEditorMain::RefreshView() {
  RedrawScreen();
  RedrawTileSheet();
  ShowLevelNumber();
  ShowPelletCount();
  UpdateCaption();
}

void TfrmEditorMain::RefreshTilesAndView() {
  if (!rom_) return;
  rom_->RefreshTiles();
  RedrawScreen();
  RedrawTileSheet();
}

void TfrmEditorMain::ApplyIconTransparency() {
  TStartMarker::ApplyDrawMode(icons_, config_->IconTrans(), config_->IconOpaque());
}

void TfrmEditorMain::GoToLevel(int index) {
  if (!rom_ || index == rom_->CurrentLevelIndex) return;
  rom_->SelectLevel(index);
  RefreshView();
}

void TfrmEditorMain::NextLevel() {
  if (!rom_ || rom_->NumberOfLevels == 0) return;
  const int next =
      rom_->CurrentLevelIndex + 1 >= rom_->NumberOfLevels ? 0 : rom_->CurrentLevelIndex + 1;
  rom_->SelectLevel(next);
  RefreshView();
}

void TfrmEditorMain::PreviousLevel() {
  if (!rom_ || rom_->NumberOfLevels == 0) return;
  const int previous =
      rom_->CurrentLevelIndex <= 0 ? rom_->NumberOfLevels - 1 : rom_->CurrentLevelIndex - 1;
  rom_->SelectLevel(previous);
  RefreshView();
}

void TfrmEditorMain::ToggleGridlines() {
  config_->SetShowGridlines(!config_->ShowGridlines());
  commands_->actEnableGridlines->setChecked(config_->ShowGridlines());
  RedrawScreen();
}

bool TfrmEditorMain::StartPositionShown() const {
  return commands_->mnuStartPosition->isChecked();
}

void TfrmEditorMain::ToggleStartPosition() {
  // The item's check mark has flipped already: it is a checkable action.
  RedrawScreen();
}

}  // namespace korvix
