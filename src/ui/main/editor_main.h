#pragma once

#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "model/start_marker.h"

class QDockWidget;
class QLabel;
class QTimer;
class QScrollArea;

namespace korvix {

class TBalloonHint;
class TPlayTestLauncher;
class TEditorCommands;
class TEditorConfig;
class TScriptSession;
class TMazeCheckState;
class TLevelOverview;
class TLevelOverviewView;
class TMazeView;
class TMirrorConfiguration;
class TROMData;
class TRomDocument;
class TSaveCommand;
class TEmulatorLauncher;
class TTileSheetView;
class TClassStrip;
class TDialogLaunchers;
class TToolBox;

// The editor's one main window. It owns the preferences and the tile mirror table
// for the whole run, the document (the open game with its undo history) and the
// tools that edit the maze with the mouse; it offers every command through its
// menu, toolbar and shortcuts, shows the current maze and the tile sheet, and runs
// the dialogs.
//
// Every change of the model goes through the document as one step of a kind; the
// window follows the document's signals to redraw. The commands are built by
// TEditorCommands and connected to the window's operations here.
//
// The operations are defined by topic, each group in the file its heading names:
// editor_main.cpp (construction, the command wiring, window state, closing, the
// keyboard and drops), editor_open.cpp, editor_view.cpp and editor_edit.cpp. The
// dialogs are TDialogLaunchers' (dialog_launchers.h); saving, the emulator and Play
// Test are commands of their own (TSaveCommand, TEmulatorLauncher,
// TPlayTestLauncher). All of them are made and wired here.
class TfrmEditorMain : public QMainWindow {
  Q_OBJECT
 public:
  // Mode, level number, pellet count, the cell under the pointer.
  static constexpr int kStatusPanels = 4;

  explicit TfrmEditorMain(QWidget* parent = nullptr);
  ~TfrmEditorMain() override;

  // The command line after the program's name: a ROM to open, then a hexadecimal
  // file offset whose packed maze is exported to extract.pac. A ROM that
  // OfferRecovery has just restored is not opened again; another one is opened with
  // the usual question, and dropping the restored edits there keeps their recovery
  // file for the next start.
  void ProcessCommandLine(const QStringList& arguments);
  // Offers back the unsaved edits that an editor which died left in the state
  // folder: only onto a ROM file that is still as it was, and one ROM per start.
  void OfferRecovery();

  // The program-wide objects the dialogs work on; ROM() is null while no ROM is open.
  TEditorConfig& Config() { return *config_; }
  TMirrorConfiguration& Mirror() { return *mirror_; }
  TROMData* ROM() const;

  TEditorCommands& Commands() { return *commands_; }
  // The open game with its undo history.
  TRomDocument& Document() { return *document_; }
  // The tools of the maze view with the tiles at hand and the edit mode.
  TToolBox& Tools() { return *tools_; }
  // The dialogs of the commands.
  TDialogLaunchers& Dialogs() { return *dialogs_; }
  TMazeView* imgScreen() const { return imgScreen_; }
  // Holds the maze view; scrolls it where the window at the zoom would not fit the screen.
  QScrollArea* ScreenArea() const { return scrScreen_; }
  // The dock of the level overview, and the pictures in it.
  QDockWidget* LevelOverviewDock() const { return dckLevelOverview_; }
  TLevelOverviewView* imgLevelOverview() const { return imgLevelOverview_; }
  TTileSheetView* imgTiles() const { return imgTiles_; }
  QLabel* StatusPanel(int index) const { return panels_[index]; }
  TBalloonHint* BalloonHint() const { return balloon_; }
  // The maze checks of the open game (their panel is the dialog launchers'), and the
  // status bar panel with the shown level's errors and warnings.
  TMazeCheckState& MazeChecks() { return *checks_; }
  TScriptSession& Scripts() { return *scripts_; }
  QLabel* MazeCheckStatus() const { return lblMazeCheck_; }
  const TIconList& Icons() const { return icons_; }

  // --- Window state (editor_main.cpp) ---------------------------------------------
  // Closes the open ROM, asking first about unsaved changes; true when the user
  // cancelled (the ROM then stays open).
  bool CloseROM();

  // --- Opening (editor_open.cpp) --------------------------------------------------
  // Opens a ROM by any route. Both paths are made absolute against the working folder
  // first, so the file saved and the recent entry are the ones the user chose.
  void OpenROM(const QString& romPath, const QString& dataPath, bool autoCheck);
  // The data.dat entry whose signature matches the ROM, or an empty string.
  QString DetectDataFile(const QString& romFileName);

  // --- View (editor_view.cpp) -----------------------------------------------------
  // The zoom of the maze, 1..6 (TEditorConfig::Zoom): the window takes the size it
  // needs, or where that would not fit the screen, scrolls the maze.
  int Zoom() const;
  void SetZoom(int zoom);
  // The latest short message of a tool command that did nothing (nothing selected,
  // no cells on the clipboard), shown in a balloon over the maze.
  const QString& ToolMessage() const { return toolMessage_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The client area at the default zoom (2x), and its least width at any zoom (the
  // toolbar and the status panels keep their room).
  static constexpr int kClientWidth = 427;
  static constexpr int kClientHeight = 481;  // toolbar, views and status bar
  static constexpr int kCellPanel = 3;
  static constexpr int kBalloonMilliseconds = 5000;

  // --- Window state (editor_main.cpp) ---------------------------------------------
  void EnableROMControls(bool value);
  // The title: the program, the open ROM's file name and "*" while it has unsaved
  // changes. It follows the document's signals.
  void UpdateCaption();
  // Asks the desktop to open the program's homepage.
  void VisitHomepage();

  // --- Opening (editor_open.cpp) --------------------------------------------------
  void UpdateRecentMenu();
  void OpenROMCommand();
  void OpenRecent(int slot);
  void OpenDropped(const QString& fileName);

  // --- View (editor_view.cpp) -----------------------------------------------------
  // The maze with the start marker, the grid lines and the active tool's preview.
  void RedrawScreen();
  // The tile sheet with the frames of the tiles at hand.
  void RedrawTileSheet();
  // Everything drawn again: another level is shown, or an undo changed what is shown.
  void RefreshView();
  // The start marker drawn as the preferences say (transparent, how opaque).
  void ApplyIconTransparency();
  void ShowLevelNumber();
  void ShowPelletCount();
  void ToggleGridlines();
  void ToggleStartPosition();
  bool StartPositionShown() const;
  // Shows level Level and outlines Cells on the maze while that level is shown; a
  // level of -1 takes the outline away.
  void ShowFinding(int level, const QList<int>& cells);
  // Outlines Cells on level Level's maze while that level is shown, leaving the shown
  // level as it is; a level of -1 takes the outline away.
  void OutlineFinding(int level, const QList<int>& cells);
  void UpdateMazeCheckStatus();
  void ZoomIn();
  void ZoomOut();
  void ZoomActualSize();
  // The status panel of the cell under the pointer, "(column, row): tile" with the tile
  // in hexadecimal, while the pointer is over the maze; empty otherwise.
  void ShowCellUnderPointer();
  // Brings the level overview in line with the game, while its dock is shown.
  void RefreshOverview();

  // --- Modes, the tile sheet and the preferences (editor_edit.cpp) ----------------
  void SetMapEditingMode();
  void SetObjectEditingMode();
  void TilesMousePressed(int tile, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void ToggleMirrorMaze();
  // A short message of a tool command that did nothing, shown in a balloon over the
  // maze (ToolMessage); "" shows nothing.
  void ShowToolMessage(const QString& text);

  void BuildWindow();
  // Each command runs the window operation it names; errors are reported here.
  void ConnectCommands();
  // Undo and Redo follow the document's history: enabled with a step to take, their
  // captions naming it.
  void ConnectHistory();
  // The views and the title follow the document's signals, connected once here.
  void ConnectDocument();
  // The maze view's mouse goes to the tools; the tile sheet follows a pick, the maze
  // a tool's preview (what a tool writes reaches the views through the document).
  void ConnectTools();
  // The widths of the three panels while a ROM is open: each text whole, the rest
  // of the bar for the maze checks' summary.
  void FitStatusPanels();
  // Panel i gets widths[i]; a panel of width 0 is hidden.
  void SetPanelWidths(const std::array<int, kStatusPanels>& widths);
  // Places the views, the status bar and the window for the zoom and the screen; a
  // valid Limit caps the maze's scroll area further (the wheel's zoom keeps the
  // pointed cell where it is with it).
  void LayOutViews(QSize limit = QSize());
  // The width the docks beside the client area take from the window.
  int DockedWidth() const;
  // The status panels' widths for the look with a ROM open, or without one.
  void EnablePanels(bool romOpen);
  // Shows the maze at Zoom without storing it in the preferences.
  void ShowZoom(int zoom);
  // Zooms to Zoom keeping the maze point under Point (view pixels) where it is.
  void ZoomAround(int zoom, QPoint point);
  // Moves the window, scrolls the maze, or both, so that Target (maze view pixels)
  // lies under Pointer (screen coordinates).
  void KeepUnderPointer(QPoint target, QPoint pointer);
  void UpdateZoomCommands();
  // The maze view's pointer moved to Point (view pixels), or left it (nothing).
  void FollowPointer(std::optional<QPoint> point);
  void FreeROM();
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
  void ShowPaletteNotice();
  // Why no data file could be found for the ROM, and how to choose one.
  QString MissingDataFileMessage(const QString& romFileName, const QString& dataFileName,
                                 bool autoCheck) const;

  std::unique_ptr<TEditorConfig> config_;
  std::unique_ptr<TMirrorConfiguration> mirror_;
  TRomDocument* document_ = nullptr;
  TToolBox* tools_ = nullptr;
  TClassStrip* classStrip_ = nullptr;
  TIconList icons_;

  TEditorCommands* commands_ = nullptr;
  QScrollArea* scrScreen_ = nullptr;
  TMazeView* imgScreen_ = nullptr;
  std::optional<QPoint> pointer_;
  QDockWidget* dckLevelOverview_ = nullptr;
  TLevelOverviewView* imgLevelOverview_ = nullptr;
  std::unique_ptr<TLevelOverview> overview_;
  TTileSheetView* imgTiles_ = nullptr;
  QWidget* statusBar_ = nullptr;
  std::array<QLabel*, kStatusPanels> panels_{};
  std::array<int, kStatusPanels> panelWidths_{};  // while a ROM is open
  QLabel* label1_ = nullptr;
  TBalloonHint* balloon_ = nullptr;
  QString toolMessage_;
  // The ROM whose edits OfferRecovery restored, until the command line has run.
  QString restoredRom_;
  // Save ROM and the saves of the other commands; the emulator command; Play Test.
  TSaveCommand* save_ = nullptr;
  TEmulatorLauncher* emulator_ = nullptr;
  TPlayTestLauncher* playTest_ = nullptr;
  TMazeCheckState* checks_ = nullptr;
  TScriptSession* scripts_ = nullptr;
  TDialogLaunchers* dialogs_ = nullptr;
  QLabel* lblMazeCheck_ = nullptr;
  // The finding outlined on the maze and its level (-1 for none).
  int outlineLevel_ = -1;
  QList<int> outlineCells_;
};

}  // namespace korvix
