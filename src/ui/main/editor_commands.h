#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <array>
#include <vector>

#include "tools/tool_box.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace korvix {

// The commands of the main window and where they appear: every QAction with its
// caption, hint, shortcut and check behaviour, the main menu and the toolbar. What
// a command does is the window's business: it connects each command's triggered
// signal to the operation it runs, and enables and disables them
// (EnableROMControls); this class only builds.
class TEditorCommands : public QObject {
  Q_OBJECT
 public:
  explicit TEditorCommands(QMainWindow* window);

  // The keys of Cut and Exit: by default Ctrl+X cuts (Shift+Del too) and Ctrl+Q
  // exits; with the classic shortcuts of the older tool Ctrl+X exits and Cut keeps
  // Shift+Del alone. The menus and the Keyboard Layout show the keys in force.
  void UseClassicShortcuts(bool classic);

  static constexpr int kRecentItems = 5;

  QAction* actOpenROM;
  QAction* actSaveROM;
  QAction* actCloseROM;
  QAction* actDistributeHack;
  // Applies a patch to a ROM file; open to use with or without a ROM open.
  QAction* actApplyPatch;
  QAction* actImportLevel;
  QAction* actExportLevel;
  QAction* actBackupManager;
  QAction* actPreferences;
  QAction* actProperties;
  QAction* actSetMapEditingMode;
  QAction* actObjectEditingMode;
  QAction* actMirroringMode;
  QAction* actCreateGhostTrap;
  QAction* actIndentLevel;
  QAction* actEraseLevel;
  QAction* actEraseLevelPellets;
  QAction* actEnableGridlines;
  QAction* actLevelInfo;
  QAction* actGoToLevel;
  // The maze's zoom, 1x to 6x; Actual Size is 1x.
  QAction* actZoomIn;
  QAction* actZoomOut;
  QAction* actActualSize;
  // Shows or hides the dock of the level overview.
  QAction* actLevelOverview;
  QAction* actPalette;
  QAction* actValuesEditor;
  QAction* actStartingStage;
  QAction* actMirrorEditor;
  QAction* actDebugROMViewer;
  QAction* actPlayTest;
  QAction* actKeyboardLayout;
  QAction* actCheckMazes;
  // Tools > Run Script... and the scripts run last (TScriptSession).
  QAction* actRunScript;
  QAction* actAbout;
  // The drawing tools of map editing (Tools > Drawing), one checked at a time.
  // The drawing tools' commands, one per tool of TToolBox::DrawingTools() in its order;
  // the editor's own five also by name.
  std::vector<QAction*> DrawingToolActions;
  QAction* DrawingTool(TToolBox::TDrawingTool tool) const;
  QAction* actBrushTool;
  QAction* actLineTool;
  QAction* actRectangleTool;
  QAction* actFillTool;
  QAction* actSelectTool;
  // The selection and the clipboard.
  // The class strip beside the drawing tools (tlbClasses): the class the tools paint.
  QAction* actWallClass;
  QAction* actPelletClass;
  QAction* actPathClass;
  QAction* actPowerPelletClass;
  QAction* actDoorClass;
  QAction* actRetileMaze;
  QAction* actGenerateMaze;

  QAction* actCut;
  QAction* actCopy;
  QAction* actPaste;
  QAction* actDeleteSelection;
  QAction* actSelectAll;
  // Undo and Redo of the open ROM's history; their captions name the step.
  QAction* actUndo;
  QAction* actRedo;

  // Menu items with handlers of their own.
  std::array<QAction*, kRecentItems> mnuRecentItem;
  QAction* mnuLaunchAssociatedEmulator;
  QAction* mnuStartPosition;
  QAction* mnuExit;
  QAction* mnuVisitHomepage;

  QMenu* mnuFile;
  QMenu* mnuRecent;
  QMenu* mnuEdit;
  QMenu* mnuView;
  QMenu* mnuTools;
  QMenu* mnuRecentScripts;
  QMenu* mnuDrawing;
  QMenu* mnuClasses;
  QMenu* Debug1;
  QMenu* mnuHelp;
  QToolBar* tlbToolbar;
  QToolBar* tlbDrawing;
  QToolBar* tlbClasses;

  // The commands of the class strip, in its order: wall, pellets, path, power pellet, door.
  std::array<QAction*, 5> ClassActions() const;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolbar();
  void DescribeForKeyboardLayout();

  QAction* Make(const char* objectName, const QString& caption, const QString& hint,
                const QKeySequence& shortcut, const QString& icon = QString());

  QMainWindow* window_;
};

}  // namespace korvix
