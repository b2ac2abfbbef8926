#include "main/dialog_launchers.h"

#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "common/maze_check_state.h"
#include "common/prompt.h"
#include "config/editor_config.h"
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
#include "model/rom_data.h"
#include "tools/select_tool.h"
#include "tools/tool_box.h"

namespace korvix {
namespace {

// The drop target is off while a few dialogs are open, so that a file dropped on
// the main window cannot replace the ROM under a dialog that shows it.
class TDropTargetPause {
 public:
  explicit TDropTargetPause(QWidget* window) : window_(window) { window_->setAcceptDrops(false); }
  ~TDropTargetPause() { window_->setAcceptDrops(true); }
  TDropTargetPause(const TDropTargetPause&) = delete;
  TDropTargetPause& operator=(const TDropTargetPause&) = delete;

 private:
  QWidget* window_;
};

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

TDialogLaunchers::TDialogLaunchers(QWidget* window, TRomDocument& document, TEditorConfig& config,
                                   TMirrorConfiguration& mirror, TMazeCheckState& checks,
                                   TEditorCommands& commands, TToolBox& tools,
                                   const TClassStrip& classStrip)
    : QObject(window),
      window_(window),
      document_(document),
      config_(config),
      mirror_(mirror),
      checks_(checks),
      commands_(commands),
      tools_(tools),
      classStrip_(classStrip) {
  setObjectName(QStringLiteral("DialogLaunchers"));
}

TfrmMazeCheck* TDialogLaunchers::MazeCheckPanel() const {
  return checkPanel_.data();
}

void TDialogLaunchers::ShowDistributeHack() {
  TROMData* rom = document_.ROM();
  if (!rom) return;
  TfrmDistribution dialog(config_, rom, window_);
  // Making the patch saves the ROM first, through the document like every save.
  dialog.SetSave([this] { return document_.Save(); });
  dialog.exec();
}

void TDialogLaunchers::ShowApplyPatch() {
  // The patch works on files: the open ROM's unsaved edits are not in its file.
  const TROMData* rom = document_.ROM();
  TfrmApplyPatch dialog(rom ? QString::fromStdString(rom->FileName()) : QString(), window_);
  dialog.exec();
}

void TDialogLaunchers::ShowImportLevel() {
  TROMData* rom = document_.ROM();
  if (!rom) return;
  document_.ImportLevel([this, rom] {
    TfrmImportLevels dialog(*rom, window_);
    return dialog.exec() == QDialog::Accepted;
  });
}

void TDialogLaunchers::ShowExportLevel() {
  TROMData* rom = document_.ROM();
  if (!rom) return;
  TfrmExportLevels dialog(*rom, window_);
  dialog.exec();
}

void TDialogLaunchers::ShowBackupManager() {
  const TDropTargetPause pause(window_);
  TfrmBackupManagement dialog(window_);
  dialog.exec();
}

bool TDialogLaunchers::ApplyPreferences(const std::function<bool()>& edit) {
  if (!edit()) return false;
  config_.Save();
  emit PreferencesChanged();
  return true;
}

void TDialogLaunchers::ShowPreferences() {
  bool restored = false;
  const bool accepted = ApplyPreferences([this, &restored] {
    TfrmPreferences dialog(config_, document_.IsOpen(), window_);
    connect(dialog.cmdRestoreDefaults(), &QPushButton::clicked, &dialog,
            [&restored] { restored = true; });
    return dialog.exec() == QDialog::Accepted;
  });
  // "Restore Defaults" wrote the defaults at once, so a dialog cancelled afterwards
  // still leaves settings that the window must follow. The default palette file
  // may not be there; the colours are then the built-in ones, as when opening.
  if (!accepted && restored) emit PreferencesChanged();
}

void TDialogLaunchers::ShowProperties() {
  TROMData* rom = document_.ROM();
  if (!rom) return;
  const TDropTargetPause pause(window_);
  document_.RestoreHeader([this, rom] {
    TfrmFileProperties dialog(*rom, window_);
    return dialog.exec() == QDialog::Accepted;
  });
}

void TDialogLaunchers::ShowLevelInfo() {
  TROMData* rom = document_.ROM();
  if (!rom) return;
  TfrmLevelInfo dialog(*rom, window_);
  dialog.SetWallTiler(classStrip_.WallTilerText());
  dialog.exec();
}

void TDialogLaunchers::ShowGenerateMaze() {
  TROMData* rom = document_.ROM();
  if (!rom || !rom->SelectedLevel()) return;
  // The selection's cells keep what the level has there.
  std::array<bool, kLevelCells> keep{};
  const QRect selection = tools_.Select().Selection();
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
    made = std::make_unique<TfrmGenerateMaze>(*rom, keep, window_);
  } catch (const std::exception& error) {
    Prompt().Error(window_, QString::fromUtf8(error.what()));
    return;
  }
  TfrmGenerateMaze& dialog = *made;
  if (dialog.exec() != QDialog::Accepted) return;
  if (!dialog.AllLevels().empty()) {
    std::vector<std::array<uint8_t, kLevelCells>> mazes(rom->LevelCount());
    for (int i = 0; i < rom->LevelCount(); ++i) mazes[i] = rom->Level(i).Tiles;
    for (const TGeneratedMaze& maze : dialog.AllLevels()) mazes[maze.Level] = maze.Tiles;
    document_.ReplaceMazes(TEditStep::GenerateAllLevels, mazes);
  } else if (dialog.Preview().Ok()) {
    document_.ReplaceMaze(TEditStep::GenerateMaze, dialog.Preview().Mazes.front().Tiles);
  }
}

void TDialogLaunchers::ShowGoToLevel() {
  const TROMData* rom = document_.ROM();
  if (!rom) return;
  const TDropTargetPause pause(window_);
  TfrmGoToLevel dialog(rom->LevelCount(), rom->SelectedLevelIndex(), window_);
  if (dialog.exec() == QDialog::Accepted) document_.GoToLevel(dialog.ChosenLevel());
}

void TDialogLaunchers::ShowPaletteEditor() {
  TROMData* rom = document_.ROM();
  if (!rom) return;
  document_.EditPalettes([this, rom] {
    TfrmPaletteEditor dialog(*rom, window_);
    // Each change of the level palette shows in the maze at once.
    connect(&dialog, &TfrmPaletteEditor::LevelPaletteChanged, this,
            [this] { document_.RefreshTiles(); });
    return dialog.exec() == QDialog::Accepted;
  });
}

void TDialogLaunchers::ShowValuesEditor() {
  TROMData* rom = document_.ROM();
  if (!rom) return;
  document_.EditValues([this, rom] {
    TfrmStartingLives dialog(*rom, window_);
    return dialog.exec() == QDialog::Accepted;
  });
}

void TDialogLaunchers::ShowStartingStage() {
  TROMData* rom = document_.ROM();
  if (!rom) return;
  document_.EditStartingStage([this, rom] {
    TfrmStartingStage dialog(*rom, window_);
    return dialog.exec() == QDialog::Accepted;
  });
}

void TDialogLaunchers::ShowMirrorEditor() {
  // The mirror table is the program's, not the ROM's: no undo step. It is written
  // to its file when the window closes.
  TfrmMirrorEditor dialog(mirror_, window_);
  dialog.exec();
}

void TDialogLaunchers::ShowDebugROMViewer() {
#ifdef KORVIX_DEBUG
  TROMData* rom = document_.ROM();
  if (!rom) return;
  const TDropTargetPause pause(window_);
  TfrmDebugROMViewer dialog(rom->NESImage(), window_);
  dialog.exec();
#endif
}

void TDialogLaunchers::ShowMazeCheck() {
  if (!document_.IsOpen()) return;
  checks_.Recheck();
  if (!checkPanel_) {
    checkPanel_ = new TfrmMazeCheck(checks_, window_);
    connect(checkPanel_, &TfrmMazeCheck::FindingChosen, this, &TDialogLaunchers::FindingChosen);
    connect(checkPanel_, &TfrmMazeCheck::ChosenFindingChanged, this,
            &TDialogLaunchers::ChosenFindingChanged);
    // Fixing what the panel lists is undone and saved from the panel, too.
    checkPanel_->addActions(
        {commands_.actUndo, commands_.actRedo, commands_.actSaveROM, commands_.actCheckMazes});
    // Beside the window, not over the maze it points at; later the user's place holds.
    PlaceBeside(checkPanel_, window_);
  }
  checkPanel_->show();
  checkPanel_->raise();
  checkPanel_->activateWindow();
}

void TDialogLaunchers::ShowKeyboardLayout() {
  const TDropTargetPause pause(window_);
  // The commands are the window's own, with the keys in force now.
  TfrmKeyboardLayout dialog(window_->actions(), window_);
  dialog.exec();
}

void TDialogLaunchers::ShowAbout() {
  TfrmAbout dialog(window_);
  dialog.exec();
}

void TDialogLaunchers::ShowTileEditor(int tile) {
  TROMData* rom = document_.ROM();
  if (!rom) return;
  document_.EditTile([this, rom, tile] {
    Tfrm16x16TileEditor dialog(*rom, config_, tile, window_);
    return dialog.exec() == QDialog::Accepted;
  });
}

}  // namespace korvix
