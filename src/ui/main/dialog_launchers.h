#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace korvix {

class TClassStrip;
class TEditorCommands;
class TEditorConfig;
class TfrmMazeCheck;
class TMazeCheckState;
class TMirrorConfiguration;
class TRomDocument;
class TToolBox;

// The dialogs of the main window's commands. Each is created for one showing, shown
// modal over the window and destroyed; a dialog that edits the game runs inside the
// document's edit for it (TRomDocument::EditPalettes, EditTile, ...), so that it is
// one undo step and the views follow the document's signals. The dialogs that show
// the open ROM or a file list switch the window's drop target off while they are
// open, so that a file dropped on it cannot replace the ROM under them. The Check
// Mazes panel alone is not modal: it is made on first use and kept.
//
// The launchers work on what the window gives them; what the window must do after a
// dialog (follow new preferences, show a finding) it hears through the signals.
class TDialogLaunchers : public QObject {
  Q_OBJECT
 public:
  TDialogLaunchers(QWidget* window, TRomDocument& document, TEditorConfig& config,
                   TMirrorConfiguration& mirror, TMazeCheckState& checks, TEditorCommands& commands,
                   TToolBox& tools, const TClassStrip& classStrip);

  void ShowDistributeHack();
  // Applies a patch to a file; the open ROM's file is the default input, never the output.
  void ShowApplyPatch();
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
  // The lines of the window's own commands, with the keys in force now.
  void ShowKeyboardLayout();
  // The Check Mazes panel, not modal: made on first use beside the window, then
  // brought up again where the user left it.
  void ShowMazeCheck();
  // The cells of the Select tool's selection keep what the level has there.
  void ShowGenerateMaze();
  void ShowAbout();
  void ShowTileEditor(int tile);

  // The preferences are the program's, not the game's: no undo step. Runs Edit (a
  // preferences dialog); when it confirms, the preferences are written at once and
  // PreferencesChanged tells the window. Returns what Edit returned.
  bool ApplyPreferences(const std::function<bool()>& edit);

  // The Check Mazes panel once it has been shown; null before.
  TfrmMazeCheck* MazeCheckPanel() const;

 signals:
  // The preferences changed (also by "Restore Defaults" in a dialog then cancelled):
  // the window follows them.
  void PreferencesChanged();
  // The Check Mazes panel's choices: see TfrmMazeCheck.
  void FindingChosen(int level, const QList<int>& cells);
  void ChosenFindingChanged(int level, const QList<int>& cells);

 private:
  QWidget* window_;
  TRomDocument& document_;
  TEditorConfig& config_;
  TMirrorConfiguration& mirror_;
  TMazeCheckState& checks_;
  TEditorCommands& commands_;
  TToolBox& tools_;
  const TClassStrip& classStrip_;
  // A child of the window, made on first use and kept (closing only hides it).
  QPointer<TfrmMazeCheck> checkPanel_;
};

}  // namespace korvix
