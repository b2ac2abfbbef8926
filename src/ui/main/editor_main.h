#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "model/start_marker.h"

class QLabel;

namespace korvix {

class TBalloonHint;
class TEditHistory;
class TEditorCommands;
class TEditorConfig;
class TMazeView;
class TMirrorConfiguration;
class TROMData;
class TSaveResult;
class TTileSheetView;

// The editor's one main window. It owns the preferences and the tile mirror table
// for the whole run and the opened game while a ROM is open, offers every command
// through its menu, toolbar and shortcuts, shows the current maze and the tile
// sheet, and turns mouse input into edits of the maze.
//
// Every change of the model goes through one of the operations under "Edits", so
// that each is one step with a name; the views and the command wiring never touch
// the model themselves.
class TfrmEditorMain : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 427;
  static constexpr int kClientHeight = 481;  // toolbar, views and status bar
  static constexpr int kStatusPanels = 3;
  static constexpr int kBalloonMilliseconds = 5000;

  explicit TfrmEditorMain(QWidget* parent = nullptr);
  ~TfrmEditorMain() override;

  // The command line after the program's name: a ROM to open, then a hexadecimal
  // file offset whose packed maze is exported to extract.pac.
  void ProcessCommandLine(const QStringList& arguments);

  // The program-wide objects the dialogs work on; ROM() is null while no ROM is open.
  TEditorConfig& Config() { return *config_; }
  TMirrorConfiguration& Mirror() { return *mirror_; }
  TROMData* ROM() { return rom_.get(); }

  TEditorCommands& Commands() { return *commands_; }
  // The open ROM's undo history with its Undo and Redo commands.
  TEditHistory& History() { return *history_; }
  TMazeView* imgScreen() const { return imgScreen_; }
  TTileSheetView* imgTiles() const { return imgTiles_; }
  QLabel* StatusPanel(int index) const { return panels_[index]; }
  TBalloonHint* BalloonHint() const { return balloon_; }
  const TIconList& Icons() const { return icons_; }

  // Tiles at hand and the mode (0 map editing, 1 object editing).
  uint8_t LeftTile = 0;
  uint8_t MiddleTile = 0;
  uint8_t EditMode = 0;
  // (1, 0) while the start marker is held by the mouse, (-1, -1) otherwise.
  int32_t GrabKind = -1;
  int32_t GrabIndex = -1;

  // --- Window state ---------------------------------------------------------------
  void EnableROMControls(bool value);
  void UpdateCaption();
  // Closes the open ROM, asking first about unsaved changes; true when the user
  // cancelled (the ROM then stays open).
  bool CloseROM();

  // --- Opening --------------------------------------------------------------------
  void OpenROM(const QString& romFileName, const QString& dataFileName, bool autoCheck);
  // The data.dat entry whose signature matches the ROM, or an empty string.
  QString DetectDataFile(const QString& romFileName);
  void UpdateRecentMenu();
  void OpenROMCommand();
  void OpenRecent(int slot);
  void OpenDropped(const QString& fileName);

  // --- View -----------------------------------------------------------------------
  void RedrawScreen();
  void RedrawTileSheet();
  void ShowLevelNumber();
  void ShowPelletCount();
  void RefreshView();
  void RefreshTilesAndView();
  void ApplyIconTransparency();
  void GoToLevel(int index);
  void NextLevel();
  void PreviousLevel();
  void ToggleGridlines();
  void ToggleStartPosition();
  bool StartPositionShown() const;

  // --- Modes and mouse ------------------------------------------------------------
  void SetMapEditingMode();
  void SetObjectEditingMode();
  void ScreenMousePressed(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void ScreenMouseMoved(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
  void ScreenMouseReleased(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void TilesMousePressed(int tile, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

  // --- Edits ----------------------------------------------------------------------
  // Paints cell (column, row) with tile and, with mirror painting on, the mirrored
  // cell with the tile's partner.
  void PaintCell(int column, int row, uint8_t tile);
  // Only the mirror write of PaintCell (a middle-button pick with Shift makes it).
  void PaintMirrorPartner(int column, int row, uint8_t tile);
  // Moves the start marker's corner to maze pixel (x, y); y is kept at 239 or less.
  void MoveStart(int x, int y);
  void CreateGhostTrap();
  void IndentLevel();
  void EraseLevel(uint8_t tile);
  void ToggleMirrorMaze();

  // A dialog that edits the model: shows itself, changes what it edits when the
  // user confirms, and returns true then. The Apply operations run it and bring the
  // window up to date afterwards.
  using TModelEdit = std::function<bool()>;
  bool ApplyPalette(const TModelEdit& edit);  // palette editor
  bool ApplyTile(const TModelEdit& edit);     // tile editor
  bool ApplyValues(const TModelEdit& edit);   // values editor
  bool ApplyStartingStage(const TModelEdit& edit);
  bool ImportLevel(const TModelEdit& edit);       // level import
  bool RestoreHeader(const TModelEdit& edit);     // file properties
  bool ApplyPreferences(const TModelEdit& edit);  // preferences (the model's colours)
  bool ApplyMirrorTable(const TModelEdit& edit);  // mirror editor

  // --- Saving and the emulator ----------------------------------------------------
  void SaveROM();
  void MakeBackup();
  void UpdateEmulatorItem();
  void LaunchEmulator();
  void VisitHomepage();

  // --- Dialogs (dialog_launchers.cpp): each creates its dialog for one showing ---
  void ShowDistributeHack();
  void ShowImportLevel();
  void ShowExportLevel();
  void ShowBackupManager();
  void ShowPreferences();
  void ShowProperties();
  void ShowLevelInfo();
  void ShowGoToLevel();
  void ShowPaletteEditor();
  void ShowValuesEditor();
  void ShowStartingStage();
  void ShowMirrorEditor();
  void ShowDebugROMViewer();
  void ShowKeyboardLayout();
  void ShowAbout();
  void ShowTileEditor(int tile);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildWindow();
  void SetPanelWidths(int first, int second, int third);
  void FreeROM();
  // Runs one change of the model; the single place the undo history records it.
  bool RunEdit(const char* name, const std::function<bool()>& change);
  void WriteCell(int column, int row, uint8_t tile);
  // Saves the open ROM for the unsaved-changes question; false (after saying why)
  // when it could not be saved, so that the caller keeps the ROM open.
  bool SaveForQuestion();
  // Asks about unsaved changes before the open ROM goes; true when it may go.
  bool MayDropROM();
  void SaveSettingsReporting();
  // Writes the mirror table to its file. An installed program reads the shipped table
  // until the user changes it; the first change makes the user's own copy.
  void SaveMirrorTable();
  // Brings the window in line with the preferences: the emulator item, the mirror
  // and grid-line commands, the colours and the marker draw mode. A palette file
  // that is not there gives the built-in colours, as when opening.
  void FollowPreferences();
  void ShowSaveFailure(const TSaveResult& Result);
  void ShowPaletteNotice();
  // Why no data file could be found for the ROM, and how to choose one.
  QString MissingDataFileMessage(const QString& romFileName, const QString& dataFileName,
                                 bool autoCheck) const;
  bool StartSaveWarningAccepted();

  std::unique_ptr<TEditorConfig> config_;
  std::unique_ptr<TMirrorConfiguration> mirror_;
  std::unique_ptr<TROMData> rom_;
  TIconList icons_;

  TEditorCommands* commands_ = nullptr;
  TMazeView* imgScreen_ = nullptr;
  TTileSheetView* imgTiles_ = nullptr;
  QWidget* statusBar_ = nullptr;
  std::array<QLabel*, kStatusPanels> panels_{};
  QLabel* label1_ = nullptr;
  TBalloonHint* balloon_ = nullptr;
  TEditHistory* history_ = nullptr;
};

}  // namespace korvix
