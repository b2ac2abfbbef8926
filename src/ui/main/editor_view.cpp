// The level view: composing the maze and the tile sheet, the status texts, level
// navigation, grid lines and the start marker item.
#include <QAction>
#include <QLabel>

#include "common/maze_check_state.h"

#include "config/editor_config.h"
#include "document/rom_document.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/maze_view.h"
#include "main/tile_sheet_view.h"
#include "model/level_packer.h"
#include "model/level_renderer.h"
#include "model/rom_data.h"
#include "session/screen_composer.h"
#include "tools/tool_box.h"

namespace korvix {

void TfrmEditorMain::RedrawScreen() {
  TROMData* rom = ROM();
  if (!rom) return;
  TBitmap32 maze(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
  const TToolPreview preview = tools_->ActiveTool().Preview();
  if (preview.Cells.empty() || !rom->SelectedLevel()) {
    rom->DrawLevel(maze, StartPositionShown(), icons_);
  } else {
    // The cells the active tool would write are shown as if written.
    TLevel shown = *rom->SelectedLevel();
    for (const TCellWrite& cell : preview.Cells)
      shown.SetTile(cell.Row * kLevelColumns + cell.Column, cell.Tile & 0x3F);
    TLevelRenderer::DrawLevel(rom->TileBitmapImage(), &shown, rom->StartPosition().X,
                              rom->StartPosition().Y, StartPositionShown(), icons_, maze);
  }
  TBitmap32 screen =
      TScreenComposer::ComposeScreen(maze, config_->ShowGridlines(), config_->Gridline());
  if (!preview.Frame.isEmpty()) {
    const QRect& f = preview.Frame;
    const int cell = TScreenComposer::kCellPixels;
    screen.FrameRect({f.left() * cell, f.top() * cell, (f.left() + f.width()) * cell,
                      (f.top() + f.height()) * cell},
                     config_->LeftText());
  }
  imgScreen_->SetPicture(std::move(screen));
  ShowPelletCount();
}

void TfrmEditorMain::RedrawTileSheet() {
  if (!ROM()) return;
  TBitmap32 sheet(TLevelRenderer::kSheetWidth, TLevelRenderer::kSheetHeight);
  ROM()->DrawTileSheet(sheet);
  TScreenComposer::DrawTileFrames(sheet, tools_->Tiles().Left, tools_->Tiles().Middle,
                                  config_->LeftText(), config_->MidText());
  imgTiles_->SetPicture(std::move(sheet));
}

void TfrmEditorMain::ShowLevelNumber() {
  if (!ROM()) return;
  panels_[1]->setText(QStringLiteral("Level: %1").arg(ROM()->SelectedLevelIndex() + 1));
  // The outline of a finding belongs to its level.
  const bool outlined = outlineLevel_ >= 0 && outlineLevel_ == ROM()->SelectedLevelIndex();
  imgScreen_->SetOutline(outlined ? outlineCells_ : QList<int>(),
                         QColor::fromRgb(config_->SpecOutline()));
  UpdateMazeCheckStatus();
}

void TfrmEditorMain::ShowFinding(int level, const QList<int>& cells) {
  if (!ROM() || level >= ROM()->LevelCount()) return;
  outlineLevel_ = level;
  outlineCells_ = level < 0 ? QList<int>() : cells;
  if (level >= 0 && level != ROM()->SelectedLevelIndex()) {
    document_->GoToLevel(level);  // the new level's view shows the outline
  } else {
    ShowLevelNumber();
  }
}

void TfrmEditorMain::UpdateMazeCheckStatus() {
  if (!ROM() || ROM()->SelectedLevelIndex() < 0) {
    lblMazeCheck_->clear();
    lblMazeCheck_->setToolTip(QString());
    return;
  }
  const int level = ROM()->SelectedLevelIndex();
  const QString summary = checks_->LevelSummary(level);
  lblMazeCheck_->setToolTip(QStringLiteral("Maze checks of level %1: %2 (Ctrl+K lists them)")
                                .arg(level + 1)
                                .arg(summary));
  const int room = lblMazeCheck_->contentsRect().width() - 4;
  lblMazeCheck_->setText(lblMazeCheck_->fontMetrics().elidedText(summary, Qt::ElideRight, room));
}

void TfrmEditorMain::ShowPelletCount() {
  if (!ROM() || !ROM()->SelectedLevel()) return;
  panels_[2]->setText(
      QStringLiteral("Pellet Count: %1").arg(ROM()->SelectedLevel()->PelletCount()));
}

void TfrmEditorMain::RefreshView() {
  RedrawScreen();
  RedrawTileSheet();
  ShowLevelNumber();
  ShowPelletCount();
  UpdateCaption();
}

void TfrmEditorMain::RefreshTilesAndView() {
  if (!ROM()) return;
  ROM()->RefreshTiles();
  RedrawScreen();
  RedrawTileSheet();
}

void TfrmEditorMain::ApplyIconTransparency() {
  TStartMarker::ApplyDrawMode(icons_, config_->IconTrans(), config_->IconOpaque());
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
