// The level view: composing the maze and the tile sheet, the status texts, level
// navigation, grid lines, the start marker item and the zoom.
#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cstdlib>

#include "common/maze_check_state.h"

#include "config/editor_config.h"
#include "document/rom_document.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/level_overview_view.h"
#include "main/maze_view.h"
#include "main/tile_sheet_view.h"
#include "model/level_renderer.h"
#include "model/maze_geometry.h"
#include "model/rom_data.h"
#include "session/level_overview.h"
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
      shown.SetTile(cell.Row * kLevelColumns + cell.Column, cell.Tile & kTileMask);
    TLevelRenderer::DrawLevel(rom->TileBitmapImage(), &shown, rom->StartPosition().X,
                              rom->StartPosition().Y, StartPositionShown(), icons_, maze);
  }
  // Composed at the screen's own pixels: the view shows it without scaling it again
  // where the zoom times the device pixel ratio is a whole number.
  const int scale = imgScreen_->PictureScale();
  TBitmap32 screen =
      TScreenComposer::ComposeScreen(maze, scale, config_->ShowGridlines(), config_->Gridline());
  if (!preview.Frame.isEmpty()) {
    const QRect& f = preview.Frame;
    const int cell = TLevelRenderer::kTileSize * scale;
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
  if (level >= 0 && level != ROM()->SelectedLevelIndex()) {
    outlineLevel_ = level;
    outlineCells_ = cells;
    document_->GoToLevel(level);  // the new level's view shows the outline
  } else {
    OutlineFinding(level, cells);
  }
}

void TfrmEditorMain::OutlineFinding(int level, const QList<int>& cells) {
  if (!ROM() || level >= ROM()->LevelCount()) return;
  outlineLevel_ = level;
  outlineCells_ = level < 0 ? QList<int>() : cells;
  ShowLevelNumber();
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
  // The panel takes the room the other three leave; when the words do not fit, the
  // counts alone ("1 E, 2 W") do, and the tooltip has the words.
  const int room = lblMazeCheck_->contentsRect().width() - 4;
  const QFontMetrics metrics = lblMazeCheck_->fontMetrics();
  QString text = summary;
  if (metrics.horizontalAdvance(text) > room) {
    text = QStringLiteral("%1 E, %2 W")
               .arg(checks_->Report().Count(TSeverity::Error, level))
               .arg(checks_->Report().Count(TSeverity::Warning, level));
  }
  lblMazeCheck_->setText(metrics.elidedText(text, Qt::ElideRight, room));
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
  // The pointer may rest on a cell that an undo or another level gave another tile.
  ShowCellUnderPointer();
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

// --- Zoom ------------------------------------------------------------------------------

int TfrmEditorMain::Zoom() const {
  return imgScreen_->Zoom();
}

void TfrmEditorMain::SetZoom(int zoom) {
  zoom = std::clamp(zoom, TEditorConfig::kMinZoom, TEditorConfig::kMaxZoom);
  // Only a zoom that differs is a change of the preferences to write.
  if (zoom != config_->Zoom()) config_->SetZoom(zoom);
  if (zoom != Zoom()) ShowZoom(zoom);
}

void TfrmEditorMain::ShowZoom(int zoom) {
  imgScreen_->SetZoom(zoom);
  tools_->SetZoom(zoom);
  UpdateZoomCommands();
  LayOutViews();
  RedrawScreen();
  ShowCellUnderPointer();
}

void TfrmEditorMain::ZoomAround(int zoom, QPoint point) {
  const int before = Zoom();
  const QPoint pointer = imgScreen_->mapToGlobal(point);
  SetZoom(zoom);
  if (Zoom() == before) return;
  // The same maze point at the new zoom, taken from the middle of the pointed pixel.
  const auto scaled = [&](int v) { return (2 * v + 1) * Zoom() / (2 * before); };
  KeepUnderPointer(QPoint(scaled(point.x()), scaled(point.y())), pointer);
}

void TfrmEditorMain::KeepUnderPointer(QPoint target, QPoint pointer) {
  // First the window moves, as far as the screen leaves it room; what is left, the
  // maze scrolls. Where the window stands at the screen's edge and the maze cannot
  // scroll far enough, the maze's area gives up that much room and it scrolls.
  for (int pass = 0; pass < 3; ++pass) {
    QPoint client = geometry().topLeft();
    QPoint miss = pointer - client - imgScreen_->mapTo(this, target);
    if (miss.isNull()) return;
    if (isVisible() && screen()) {
      const QRect available = screen()->availableGeometry();
      const QRect frame = frameGeometry();
      const QPoint inFrame = client - frame.topLeft();
      QPoint to = frame.topLeft() + miss;
      to.setX(std::max(available.left(), std::min(to.x(), available.right() + 1 - frame.width())));
      to.setY(std::max(available.top(), std::min(to.y(), available.bottom() + 1 - frame.height())));
      if (to != frame.topLeft()) {
        move(to);
        client = to + inFrame;
        miss = pointer - client - imgScreen_->mapTo(this, target);
      }
    }
    QScrollBar* across = scrScreen_->horizontalScrollBar();
    QScrollBar* down = scrScreen_->verticalScrollBar();
    across->setValue(across->value() - miss.x());
    down->setValue(down->value() - miss.y());
    miss = pointer - client - imgScreen_->mapTo(this, target);
    if (miss.isNull() || pass == 2) return;
    const QSize area = scrScreen_->size();
    LayOutViews(QSize(miss.x() ? area.width() - std::abs(miss.x()) : QWIDGETSIZE_MAX,
                      miss.y() ? area.height() - std::abs(miss.y()) : QWIDGETSIZE_MAX));
  }
}

void TfrmEditorMain::ZoomIn() {
  SetZoom(Zoom() + 1);
}

void TfrmEditorMain::ZoomOut() {
  SetZoom(Zoom() - 1);
}

void TfrmEditorMain::ZoomActualSize() {
  SetZoom(TEditorConfig::kMinZoom);
}

void TfrmEditorMain::UpdateZoomCommands() {
  const bool open = ROM() != nullptr;
  commands_->actZoomIn->setEnabled(open && Zoom() < TEditorConfig::kMaxZoom);
  commands_->actZoomOut->setEnabled(open && Zoom() > TEditorConfig::kMinZoom);
  commands_->actActualSize->setEnabled(open && Zoom() != TEditorConfig::kMinZoom);
}

// --- The cell under the pointer ------------------------------------------------------

void TfrmEditorMain::FollowPointer(std::optional<QPoint> point) {
  pointer_ = point;
  ShowCellUnderPointer();
}

void TfrmEditorMain::ShowCellUnderPointer() {
  QString text;
  QString tip;
  const TROMData* rom = ROM();
  if (rom && rom->SelectedLevel() && pointer_) {
    if (const std::optional<QPoint> cell = tools_->CellAt(*pointer_)) {
      const int tile = rom->GetTile(cell->x(), cell->y()) & kTileMask;
      const QString hex = QStringLiteral("%1").arg(tile, 2, 16, QLatin1Char('0')).toUpper();
      text = QStringLiteral("(%1, %2): %3").arg(cell->x()).arg(cell->y()).arg(hex);
      tip = QStringLiteral("Column %1, row %2: tile %3").arg(cell->x()).arg(cell->y()).arg(hex);
    }
  }
  panels_[kCellPanel]->setText(text);
  panels_[kCellPanel]->setToolTip(tip);
}

// --- The level overview ------------------------------------------------------------

void TfrmEditorMain::RefreshOverview() {
  // A hidden overview waits: showing its dock brings it up to date.
  if (!overview_ || dckLevelOverview_->isHidden()) return;
  const TROMData* rom = ROM();
  if (!rom || !rom->SelectedLevel()) {
    overview_->Clear();
    imgLevelOverview_->SetOverview(overview_.get(), -1);
    return;
  }
  // The pictures are painted again only when one of them or the framed level changed.
  const bool changed = overview_->Update(*rom);
  if (changed || imgLevelOverview_->Current() != rom->SelectedLevelIndex()) {
    imgLevelOverview_->SetOverview(overview_.get(), rom->SelectedLevelIndex());
  }
}

}  // namespace korvix
