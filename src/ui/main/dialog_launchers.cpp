// The dialogs of the main window's commands: each is created for one showing,
// shown modal and destroyed. A dialog that changes the model runs inside the
// window's Apply operation for it (ApplyPalette, ApplyTile, ApplyValues,
// ImportLevel, RestoreHeader, ApplyPreferences, ...), which brings the window up
// to date when the dialog ends with OK. The commands that switch the drop target
// off around their dialog do so in the command wiring.
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "common/maze_check_state.h"
#include "common/prompt.h"
#include "dialogs/about.h"
#include "dialogs/apply_patch.h"
#include "dialogs/backup_management.h"
#include "dialogs/debug_rom_viewer.h"
#include "dialogs/distribution.h"
#include "dialogs/export_levels.h"
#include "dialogs/file_properties.h"
#include "dialogs/generate_maze.h"
#include "dialogs/go_to_level.h"
#include "dialogs/import_levels.h"
#include "dialogs/keyboard_layout.h"
#include "dialogs/level_info.h"
#include "dialogs/maze_check.h"
#include "dialogs/mirror_editor.h"
#include "dialogs/palette_editor.h"
#include "dialogs/preferences.h"
#include "dialogs/starting_lives.h"
#include "dialogs/starting_stage.h"
#include "dialogs/tile_editor.h"
#include "document/rom_document.h"
#include "main/class_strip.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "model/rom_data.h"
#include "tools/select_tool.h"
#include "tools/tool_box.h"

namespace korvix {

void TfrmEditorMain::ShowDistributeHack() {
  if (!ROM()) return;
  TfrmDistribution dialog(Config(), ROM(), this);
  // Making the patch saves the ROM first, through the document like every save.
  dialog.SetSave([this] { return document_->Save(); });
  dialog.exec();
}

void TfrmEditorMain::ShowApplyPatch() {
  // The patch works on files: the open ROM's unsaved edits are not in its file.
  TfrmApplyPatch dialog(ROM() ? QString::fromStdString(ROM()->FileName()) : QString(), this);
  dialog.exec();
}

void TfrmEditorMain::ShowImportLevel() {
  if (!ROM()) return;
  ImportLevel([this] {
    TfrmImportLevels dialog(*ROM(), this);
    return dialog.exec() == QDialog::Accepted;
  });
}

void TfrmEditorMain::ShowExportLevel() {
  if (!ROM()) return;
  TfrmExportLevels dialog(*ROM(), this);
  dialog.exec();
}

void TfrmEditorMain::ShowBackupManager() {
  TfrmBackupManagement dialog(this);
  dialog.exec();
}

void TfrmEditorMain::ShowPreferences() {
  bool restored = false;
  const bool accepted = ApplyPreferences([this, &restored] {
    TfrmPreferences dialog(Config(), ROM() != nullptr, this);
    connect(dialog.cmdRestoreDefaults(), &QPushButton::clicked, &dialog,
            [&restored] { restored = true; });
    return dialog.exec() == QDialog::Accepted;
  });
  // "Restore Defaults" wrote the defaults at once, so a dialog cancelled afterwards
  // still leaves settings that the window must follow. The default palette file
  // may not be there; the colours are then the built-in ones, as when opening.
  if (!accepted && restored) FollowPreferences();
}

void TfrmEditorMain::ShowProperties() {
  if (!ROM()) return;
  RestoreHeader([this] {
    TfrmFileProperties dialog(*ROM(), this);
    return dialog.exec() == QDialog::Accepted;
  });
}

void TfrmEditorMain::ShowLevelInfo() {
  if (!ROM()) return;
  TfrmLevelInfo dialog(*ROM(), this);
  dialog.SetWallTiler(classStrip_->WallTilerText());
  dialog.exec();
}

void TfrmEditorMain::ShowGenerateMaze() {
  if (!ROM() || !ROM()->SelectedLevel()) return;
  // The selection's cells keep what the level has there.
  std::array<bool, kLevelCells> keep{};
  const QRect selection = Tools().Select().Selection();
  for (int row = selection.top(); row <= selection.bottom() && !selection.isEmpty(); ++row) {
    for (int col = selection.left(); col <= selection.right(); ++col) {
      if (col >= 0 && col < kLevelColumns && row >= 0 && row < kLevelRows) {
        keep[row * kLevelColumns + col] = true;
      }
    }
  }
  // A tile class table outside the ROM (ERangeError) is said, and nothing changes.
  std::unique_ptr<TfrmGenerateMaze> made;
  try {
    made = std::make_unique<TfrmGenerateMaze>(*ROM(), keep, this);
  } catch (const std::exception& error) {
    Prompt().Error(this, QString::fromUtf8(error.what()));
    return;
  }
  TfrmGenerateMaze& dialog = *made;
  if (dialog.exec() != QDialog::Accepted) return;
  if (!dialog.AllLevels().empty()) {
    std::vector<std::array<uint8_t, kLevelCells>> mazes(ROM()->LevelCount());
    for (int i = 0; i < ROM()->LevelCount(); ++i) mazes[i] = ROM()->Level(i).Tiles;
    for (const TGeneratedMaze& maze : dialog.AllLevels()) mazes[maze.Level] = maze.Tiles;
    document_->ReplaceMazes(TEditStep::GenerateAllLevels, mazes);
  } else if (dialog.Preview().Ok()) {
    document_->ReplaceMaze(TEditStep::GenerateMaze, dialog.Preview().Mazes.front().Tiles);
  }
}

void TfrmEditorMain::ShowGoToLevel() {
  if (!ROM()) return;
  TfrmGoToLevel dialog(ROM()->LevelCount(), ROM()->SelectedLevelIndex(), this);
  if (dialog.exec() == QDialog::Accepted) document_->GoToLevel(dialog.ChosenLevel());
}

void TfrmEditorMain::ShowPaletteEditor() {
  if (!ROM()) return;
  ApplyPalette([this] {
    TfrmPaletteEditor dialog(*ROM(), this);
    // Each change of the level palette shows in the maze at once.
    connect(&dialog, &TfrmPaletteEditor::LevelPaletteChanged, this,
            [this] { RefreshTilesAndView(); });
    return dialog.exec() == QDialog::Accepted;
  });
}

void TfrmEditorMain::ShowValuesEditor() {
  if (!ROM()) return;
  ApplyValues([this] {
    TfrmStartingLives dialog(*ROM(), this);
    return dialog.exec() == QDialog::Accepted;
  });
}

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

void TfrmEditorMain::ShowDebugROMViewer() {
#ifdef KORVIX_DEBUG
  if (!ROM()) return;
  TfrmDebugROMViewer dialog(ROM()->NESImage(), this);
  dialog.exec();
#endif
}

namespace {

// Puts Panel beside Window: to its right where the screen has room, else to its left,
// else at the screen's right edge; as tall as the window where the screen allows.
void PlaceBeside(QWidget* panel, const QWidget* window) {
  const QScreen* screen = window->screen();
  if (!screen) return;
  const QRect available = screen->availableGeometry();
  const QRect frame = window->frameGeometry();
  // The panel's frame is taken to be as thick as the window's.
  const QSize extra = frame.size() - window->geometry().size();
  const int height =
      std::min(std::max(panel->height(), window->height()), available.height() - extra.height());
  const int outerWidth = panel->width() + extra.width();
  int x = available.right() + 1 - outerWidth;
  if (frame.right() + 1 + outerWidth <= available.right() + 1) {
    x = frame.right() + 1;
  } else if (frame.left() - outerWidth >= available.left()) {
    x = frame.left() - outerWidth;
  }
  const int y = std::max(available.top(),
                         std::min(frame.top(), available.bottom() + 1 - height - extra.height()));
  panel->resize(panel->width(), height);
  panel->move(std::max(available.left(), x), y);
}

}  // namespace

void TfrmEditorMain::ShowMazeCheck() {
  if (!ROM()) return;
  checks_->Recheck();
  if (!checkPanel_) {
    checkPanel_ = new TfrmMazeCheck(*checks_, this);
    connect(checkPanel_, &TfrmMazeCheck::FindingChosen, this,
            [this](int level, const QList<int>& cells) { ShowFinding(level, cells); });
    connect(checkPanel_, &TfrmMazeCheck::ChosenFindingChanged, this,
            [this](int level, const QList<int>& cells) { OutlineFinding(level, cells); });
    // Fixing what the panel lists is undone and saved from the panel, too.
    checkPanel_->addActions(
        {commands_->actUndo, commands_->actRedo, commands_->actSaveROM, commands_->actCheckMazes});
    // Beside the window, not over the maze it points at; later the user's place holds.
    PlaceBeside(checkPanel_, this);
  }
  checkPanel_->show();
  checkPanel_->raise();
  checkPanel_->activateWindow();
}

void TfrmEditorMain::ShowKeyboardLayout() {
  // The commands are the window's own, with the keys in force now.
  TfrmKeyboardLayout dialog(actions(), this);
  dialog.exec();
}

void TfrmEditorMain::ShowAbout() {
  TfrmAbout dialog(this);
  dialog.exec();
}

void TfrmEditorMain::ShowTileEditor(int tile) {
  if (!ROM()) return;
  ApplyTile([this, tile] {
    Tfrm16x16TileEditor dialog(*ROM(), Config(), tile, this);
    return dialog.exec() == QDialog::Accepted;
  });
}

}  // namespace korvix
