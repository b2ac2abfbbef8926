// Map and object editing with the mouse, the maze commands, and the named edits
// through which every change of the model goes.
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <algorithm>

#include "config/editor_config.h"
#include "main/edit_history.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/maze_view.h"
#include "model/level_packer.h"
#include "model/mirror_configuration.h"
#include "model/rom_data.h"

namespace korvix {
namespace {

constexpr int kCell = 16;  // a maze cell on screen
constexpr int kLastColumn = kLevelColumns - 1;
constexpr int kMaxStartY = 239;      // the stored byte is StartY + 16
constexpr uint8_t kTileMask = 0x3F;  // a cell holds 6 bits

bool InsideScreen(QPoint point) {
  return point.x() >= 0 && point.x() < TMazeView::kWidth && point.y() >= 0 &&
         point.y() < TMazeView::kHeight;
}

}  // namespace

// --- Modes -------------------------------------------------------------------------

void TfrmEditorMain::SetMapEditingMode() {
  commands_->actObjectEditingMode->setChecked(false);
  commands_->actSetMapEditingMode->setChecked(true);
  EditMode = 0;
  panels_[0]->setText(QStringLiteral("Map Editing Mode"));
}

void TfrmEditorMain::SetObjectEditingMode() {
  commands_->actSetMapEditingMode->setChecked(false);
  commands_->actObjectEditingMode->setChecked(true);
  EditMode = 1;
  panels_[0]->setText(QStringLiteral("Object Editing Mode"));
}

// --- Mouse on the maze ---------------------------------------------------------------

void TfrmEditorMain::ScreenMousePressed(QPoint point, Qt::MouseButton button,
                                        Qt::KeyboardModifiers modifiers) {
  if (!rom_) return;
  const bool shift = modifiers.testFlag(Qt::ShiftModifier);
  const int column = std::clamp(point.x() / kCell, 0, kLastColumn);
  const int row = std::clamp(point.y() / kCell, 0, kLevelRows - 1);
  if (EditMode == 1) {
    const TStartHit hit = rom_->HitTestStart(point.x() / 2, point.y() / 2);
    GrabKind = hit.Kind;
    GrabIndex = hit.Index;
  } else if (button == Qt::LeftButton) {
    PaintCell(column, row, shift ? MiddleTile : LeftTile);
  } else if (button == Qt::RightButton) {
    (shift ? MiddleTile : LeftTile) = rom_->GetTile(column, row) & kTileMask;
    RedrawTileSheet();
  } else if (button == Qt::MiddleButton) {
    if (shift) {
      MiddleTile = rom_->GetTile(column, row) & kTileMask;
      PaintMirrorPartner(column, row, MiddleTile);
    } else {
      PaintCell(column, row, MiddleTile);
    }
  }
  UpdateCaption();
}

void TfrmEditorMain::ScreenMouseMoved(QPoint point, Qt::MouseButtons buttons,
                                      Qt::KeyboardModifiers modifiers) {
  if (!rom_ || !InsideScreen(point)) return;
  const int column = point.x() / kCell;
  const int row = point.y() / kCell;
  const bool shift = modifiers.testFlag(Qt::ShiftModifier);
  if (EditMode == 1) {
    if (GrabIndex < 0 || GrabKind != 1 || !StartPositionShown() ||
        !buttons.testFlag(Qt::LeftButton)) {
      return;
    }
    int x = point.x() / 2;
    int y = point.y() / 2;
    if (!modifiers.testFlag(Qt::ControlModifier)) {
      x -= x % 8;
      y -= y % 2;
    }
    MoveStart(x, y);
    UpdateCaption();
    return;
  }
  if (buttons.testFlag(Qt::LeftButton)) {
    PaintCell(column, row, shift ? MiddleTile : LeftTile);
  } else if (buttons.testFlag(Qt::RightButton)) {
    // Picking while dragging leaves the tile sheet as it is until its next redraw.
    (shift ? MiddleTile : LeftTile) = rom_->GetTile(column, row) & kTileMask;
  } else if (buttons.testFlag(Qt::MiddleButton)) {
    if (shift) {
      MiddleTile = rom_->GetTile(column, row) & kTileMask;
      PaintMirrorPartner(column, row, MiddleTile);
    } else {
      PaintCell(column, row, MiddleTile);
    }
  }
}

void TfrmEditorMain::ScreenMouseReleased(QPoint, Qt::MouseButton, Qt::KeyboardModifiers) {
  if (!rom_ || EditMode != 1) return;
  GrabKind = -1;
  GrabIndex = -1;
  UpdateCaption();
}

// --- Mouse on the tile sheet ---------------------------------------------------------

void TfrmEditorMain::TilesMousePressed(int tile, Qt::MouseButton button,
                                       Qt::KeyboardModifiers modifiers) {
  if (!rom_ || tile < 0 || tile > 63) return;
  const bool shift = modifiers.testFlag(Qt::ShiftModifier);
  if ((button == Qt::LeftButton && shift) || button == Qt::MiddleButton) {
    MiddleTile = static_cast<uint8_t>(tile);
  } else if (button == Qt::LeftButton) {
    LeftTile = static_cast<uint8_t>(tile);
  } else if (button == Qt::RightButton) {
    ShowTileEditor(tile);
  }
  UpdateCaption();
  RedrawTileSheet();
}

// --- Edits ---------------------------------------------------------------------------

bool TfrmEditorMain::RunEdit(const char* name, const std::function<bool()>& change) {
  return history_->Run(name, change);
}

void TfrmEditorMain::WriteCell(int column, int row, uint8_t tile) {
  rom_->SetTile(column, row, tile & kTileMask);
}

void TfrmEditorMain::PaintCell(int column, int row, uint8_t tile) {
  if (!rom_) return;
  RunEdit("paint", [&] {
    WriteCell(column, row, tile);
    // The partner is always a tile number a cell can hold; a partner column outside
    // the maze (or the cell itself) is not written.
    if (const int partner = rom_->MirrorColumn(column); config_->MirrorLevels() && partner >= 0) {
      WriteCell(partner, row, mirror_->PartnerOf(tile));
    }
    return true;
  });
  RedrawScreen();
}

void TfrmEditorMain::PaintMirrorPartner(int column, int row, uint8_t tile) {
  if (!rom_) return;
  if (const int partner = rom_->MirrorColumn(column); config_->MirrorLevels() && partner >= 0) {
    RunEdit("paint", [&] {
      WriteCell(partner, row, mirror_->PartnerOf(tile));
      return true;
    });
  }
  RedrawScreen();
}

void TfrmEditorMain::MoveStart(int x, int y) {
  if (!rom_) return;
  RunEdit("move start", [&] {
    if (x != rom_->StartX) {
      rom_->StartX = x;
      rom_->SetChanged(true);
    }
    if (y != rom_->StartY) {
      rom_->StartY = std::min(y, kMaxStartY);
      rom_->SetChanged(true);
    }
    return true;
  });
  RedrawScreen();
}

void TfrmEditorMain::CreateGhostTrap() {
  if (!rom_ || !rom_->CurrentLevel) return;
  RunEdit("create ghost trap", [&] {
    if (rom_->CurrentLevel->CreateGhostTrap()) rom_->SetChanged(true);
    return true;
  });
  RedrawScreen();
  UpdateCaption();
}

void TfrmEditorMain::IndentLevel() {
  if (!rom_ || !rom_->CurrentLevel) return;
  RunEdit("indent level", [&] {
    if (rom_->CurrentLevel->Indent()) rom_->SetChanged(true);
    return true;
  });
  RedrawScreen();
  UpdateCaption();
}

void TfrmEditorMain::EraseLevel(uint8_t tile) {
  if (!rom_ || !rom_->CurrentLevel) return;
  RunEdit(tile == 3 ? "erase level (pellets)" : "erase level (blank)", [&] {
    rom_->CurrentLevel->Fill(tile);
    rom_->SetChanged(true);
    return true;
  });
  RedrawScreen();
  UpdateCaption();
}

void TfrmEditorMain::ToggleMirrorMaze() {
  config_->SetMirrorLevels(!config_->MirrorLevels());
  commands_->actMirroringMode->setChecked(config_->MirrorLevels());
  RedrawScreen();
}

// --- Dialog results ------------------------------------------------------------------

bool TfrmEditorMain::ApplyPalette(const TModelEdit& edit) {
  if (!rom_ || !RunEdit("palette", edit)) return false;
  UpdateCaption();
  RefreshTilesAndView();
  return true;
}

bool TfrmEditorMain::ApplyTile(const TModelEdit& edit) {
  if (!rom_ || !RunEdit("tile", edit)) return false;
  rom_->RefreshTiles();
  // The edited tile reaches the image here; only bytes that differ mark it changed.
  rom_->WriteTileCache();
  RedrawTileSheet();
  RedrawScreen();
  return true;
}

bool TfrmEditorMain::ApplyValues(const TModelEdit& edit) {
  if (!rom_) return false;
  const bool done = RunEdit("values", edit);
  UpdateCaption();
  return done;
}

bool TfrmEditorMain::ApplyStartingStage(const TModelEdit& edit) {
  if (!rom_) return false;
  return RunEdit("starting stage", edit);
}

bool TfrmEditorMain::ImportLevel(const TModelEdit& edit) {
  if (!rom_ || !RunEdit("import level", edit)) return false;
  UpdateCaption();
  RefreshTilesAndView();
  return true;
}

bool TfrmEditorMain::RestoreHeader(const TModelEdit& edit) {
  if (!rom_) return false;
  const bool done = RunEdit("file properties", edit);
  UpdateCaption();
  return done;
}

bool TfrmEditorMain::ApplyMirrorTable(const TModelEdit& edit) {
  return RunEdit("mirror table", edit);
}

bool TfrmEditorMain::ApplyPreferences(const TModelEdit& edit) {
  if (!edit()) return false;
  config_->Save();
  FollowPreferences();
  return true;
}

void TfrmEditorMain::FollowPreferences() {
  UpdateEmulatorItem();
  // "Restore Defaults" turns mirror painting off; the command shows what painting
  // does, also when a palette file below fails to load.
  commands_->actMirroringMode->setChecked(config_->MirrorLevels());
  if (!rom_) return;
  const std::string palette = config_->PaletteFilePath();
  // The setting may name a palette file that is missing (the preferences keep it).
  if (!QFileInfo(QString::fromStdString(palette)).isFile()) {
    rom_->LoadDefaultPalette();
  } else {
    rom_->LoadPaletteFile(palette);
  }
  rom_->RefreshTiles();
  ApplyIconTransparency();
  RedrawScreen();
  RedrawTileSheet();
  commands_->actEnableGridlines->setChecked(config_->ShowGridlines());
}

}  // namespace korvix
