/*
 * Builds the commands of the main window once, when the object is constructed, and puts them in
 * the menu bar and three toolbars. CreateActions has to run first, because CreateMenus and
 * CreateToolbar only hand out the action pointers it stores. A menu item and a toolbar button for
 * the same command share one QAction, so its enabled state, check mark, caption and keys change in
 * both places together. The drawing tools come from the tool box's list, and their position in
 * that list ties each action to its description. After construction, the only method here that
 * changes a command is UseClassicShortcuts, which can be called again whenever the preference
 * changes.
 */
#include "main/editor_commands.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <utility>

#include "common/command_keys.h"
#include "main/toolbar_icons.h"
#include "tools/tool_box.h"

namespace korvix {

// The window is passed as the QObject parent, so it deletes this object along with itself. The
// pointer fields have no initial values: until CreateActions has run they hold garbage, not null,
// so nothing that reads them may move ahead of it.
TEditorCommands::TEditorCommands(QMainWindow* window) : QObject(window), window_(window) {
  CreateActions();
  CreateMenus();
  CreateToolbar();
}

// Creates one command owned by the window; the caller only keeps the pointer. An empty hint,
// shortcut or icon name means the command goes without it.
QAction* TEditorCommands::Make(const char* objectName, const QString& caption, const QString& hint,
                               const QKeySequence& shortcut, const QString& icon) {
  auto* action = new QAction(caption, window_);
  action->setObjectName(QString::fromLatin1(objectName));
  // Without a hint Qt derives the tooltip from the caption, so it follows later caption changes,
  // while the status tip stays empty. A hint set here stays fixed when the caption changes.
  if (!hint.isEmpty()) {
    action->setToolTip(hint);
    action->setStatusTip(hint);
  }
  // This sets the whole list of keys to the one given. Commands with two keys call setShortcuts
  // afterwards, which replaces this one.
  action->setShortcut(shortcut);
  if (!icon.isEmpty()) action->setIcon(TToolbarIcons::Icon(icon));
  // Every command lives on the window, so its shortcut works even when it has no
  // visible menu item (Level Information).
  window_->addAction(action);
  return action;
}

// The order matters in a few places: the named tool pointers are looked up after the tool loop,
// ClassActions is used once its five commands exist, and the two calls at the end need the
// finished set.
void TEditorCommands::CreateActions() {
  using QS = QKeySequence;
  actOpenROM = Make("actOpenROM", "Open ROM", "Opens a ROM in the editor.", QS("Ctrl+O"), "open");
  actSaveROM =
      Make("actSaveROM", "Save ROM", "Saves the currently loaded ROM.", QS("Ctrl+S"), "save");
  actCloseROM =
      Make("actCloseROM", "Close ROM", "Closes the currently opened ROM.", QS("Ctrl+W"), "close");
  actDistributeHack = Make("actDistributeHack", "Distribute Hack", "", QS("Ctrl+Alt+S"));
  actApplyPatch =
      Make("actApplyPatch", "Apply Patch...",
           "Applies an IPS or BPS patch to a ROM file and writes the result to another.", QS());
  actImportLevel = Make("actImportLevel", "Import Level", "", QS("Ctrl+I"));
  actExportLevel = Make("actExportLevel", "Export Level", "", QS("Ctrl+E"));
  actBackupManager = Make("actBackupManager", "Backup Manager", "", QS("Ctrl+B"));
  actPreferences = Make("actPreferences", "Preferences", "Preferences", QS("Ctrl+Alt+P"));
  actProperties = Make("actProperties", "File Properties", "", QS("Ctrl+R"));
  actSetMapEditingMode =
      Make("actSetMapEditingMode", "Map Editing Mode", "Map Editing Mode", QS("F2"), "mapmode");
  actObjectEditingMode = Make("actObjectEditingMode", "Object Editing Mode", "Object Editing Mode",
                              QS("F3"), "objmode");
  actMirroringMode = Make("actMirroringMode", "Mirror Maze", "", QS("F4"), "mirror");
  actCreateGhostTrap =
      Make("actCreateGhostTrap", "Create Ghost Trap", "Create Ghost Trap", QS("F5"), "ghosttrap");
  actIndentLevel = Make("actIndentLevel", "Indent Level", "Indent Level", QS("F6"), "indent");
  actEraseLevel =
      Make("actEraseLevel", "Erase Level (Blank)", "Erase Levels (Blank)", QS("F7"), "eraseblank");
  actEraseLevelPellets = Make("actEraseLevelPellets", "Erase Level (Pellets)",
                              "Erase Level (Pellets)", QS("F8"), "erasepellets");
  actEnableGridlines = Make("actEnableGridlines", "Gridlines", "", QS("Shift+F5"), "grid");
  actLevelInfo = Make("actLevelInfo", "Level Information", "", QS("Ctrl+Alt+I"));
  actGoToLevel = Make("actGoToLevel", "Go To Level...", "Go to level...", QS("Ctrl+J"), "goto");
  actZoomIn = Make("actZoomIn", "Zoom In", "", QS("Ctrl++"));
  // Plus shares its key with "=" on many keyboards: either zooms in.
  actZoomIn->setShortcuts({QS("Ctrl++"), QS("Ctrl+=")});
  actZoomOut = Make("actZoomOut", "Zoom Out", "", QS("Ctrl+-"));
  actActualSize = Make("actActualSize", "Actual Size", "", QS("Ctrl+0"));
  // A toggle without a picture, so it needs only the check state and not the menu icon setting
  // that the other toggles get further down.
  actLevelOverview = Make("actLevelOverview", "Level Overview", "", QS("Ctrl+L"));
  actLevelOverview->setCheckable(true);
  actPalette = Make("actPalette", "Palette Editor", "", QS());
  actValuesEditor = Make("actValuesEditor", "Values Editor", "", QS());
  actStartingStage = Make("actStartingStage", "Starting Stage", "", QS());
  actMirrorEditor = Make("actMirrorEditor", "Mirror Editor", "", QS("F11"));
  actDebugROMViewer = Make("actDebugROMViewer", "Debug ROM Viewer", "", QS());
  actPlayTest = Make("actPlayTest", "Play Test",
                     "Plays the level on screen, with the unsaved changes, on the emulator core.",
                     QS("F9"), "play");
  actKeyboardLayout = Make("actKeyboardLayout", "Keyboard Layout", "", QS("Ctrl+F1"));
  actCheckMazes =
      Make("actCheckMazes", "Check Mazes", "Lists what the maze checks find.", QS("Ctrl+K"));
  actRunScript =
      Make("actRunScript", "Run Script...",
           "Runs a Python script on the open game; what it changes is one undo step.", QS());
  actAbout = Make("actAbout", "About...", "", QS());
  actUndo = Make("actUndo", "Undo", "", QS("Ctrl+Z"), "undo");
  // Ctrl+Y is repeated in the list below because setShortcuts replaces what Make set. It stays
  // first because menus show the first key of the list.
  actRedo = Make("actRedo", "Redo", "", QS("Ctrl+Y"), "redo");
  actRedo->setShortcuts({QS("Ctrl+Y"), QS("Ctrl+Shift+Z")});

  // One command per drawing tool, as the tool describes itself, in the tool box's order.
  auto* drawingTools = new QActionGroup(this);
  // Checking one tool unchecks the previous one, and triggering the checked tool again leaves it
  // checked, so there is no state without a tool once the first is chosen.
  drawingTools->setExclusive(true);
  for (const TToolBox::TDrawingToolEntry& entry : TToolBox::DrawingTools()) {
    const TToolDescription& tool = entry.Description;
    // The Latin-1 bytes are a temporary that lives until Make returns. That is long enough, since
    // Make copies the name into a QString.
    QAction* action =
        Make(tool.ActionName.toLatin1().constData(), tool.Caption, tool.Hint, tool.Key, tool.Icon);
    action->setCheckable(true);
    action->setIconVisibleInMenu(false);
    drawingTools->addAction(action);
    // The push order is relied on elsewhere: DrawingTool and DescribeForKeyboardLayout take index
    // i here to be entry i of TToolBox::DrawingTools(). Skipping an entry in this loop would shift
    // every later tool by one.
    DrawingToolActions.push_back(action);
  }
  // These five are second names for actions already in DrawingToolActions, not new commands. The
  // lookup throws if it runs before the loop has filled the vector.
  actBrushTool = DrawingTool(TToolBox::TDrawingTool::Brush);
  actLineTool = DrawingTool(TToolBox::TDrawingTool::Line);
  actRectangleTool = DrawingTool(TToolBox::TDrawingTool::Rectangle);
  actFillTool = DrawingTool(TToolBox::TDrawingTool::Fill);
  actSelectTool = DrawingTool(TToolBox::TDrawingTool::Select);
  // An exclusive group starts with nothing checked, so one tool has to be chosen by hand.
  // setChecked emits toggled but not triggered.
  actBrushTool->setChecked(true);
  // The classes a maze is drawn with; a checked one unchecked again paints tiles.
  actWallClass = Make("actWallClass", "Wall", "Paints walls: the wall tiles join by themselves.",
                      QS("W"), "wallclass");
  // The class keys are plain letters without a modifier and work across the window. A new command
  // must not reuse one: when two enabled actions in a window share a key, Qt reports it as
  // ambiguous and triggers neither.
  actPelletClass = Make("actPelletClass", "Pellets", "Paints pellets.", QS("P"), "pelletclass");
  actPathClass = Make("actPathClass", "Path (no pellet)", "Paints paths without pellets.", QS("A"),
                      "pathclass");
  actPowerPelletClass =
      Make("actPowerPelletClass", "Power Pellet", "Paints power pellets.", QS("O"), "powerclass");
  actDoorClass = Make("actDoorClass", "Door", "Paints the ghost-house door.", QS("D"), "doorclass");
  // Unlike the drawing tools, these join no exclusive group, since such a group would refuse to
  // uncheck the checked class. Checking one therefore does not uncheck another by itself.
  for (QAction* cls : ClassActions()) {
    cls->setCheckable(true);
    cls->setIconVisibleInMenu(false);
  }
  actRetileMaze =
      Make("actRetileMaze", "Retile Maze",
           "Gives every wall of the level the tile the game's own mazes use there.", QS("Ctrl+T"));
  actGenerateMaze = Make("actGenerateMaze", "Generate Maze...",
                         "Makes a new maze for the level, or for every level.", QS("Ctrl+G"));
  // Cut's keys, and Exit's, are set by UseClassicShortcuts.
  actCut = Make("actCut", "Cut", "", QS("Ctrl+X"));
  actCopy = Make("actCopy", "Copy", "", QS("Ctrl+C"));
  actPaste = Make("actPaste", "Paste", "", QS("Ctrl+V"));
  actDeleteSelection = Make("actDeleteSelection", "Delete Selection", "", QS("Del"));
  actSelectAll = Make("actSelectAll", "Select All", "", QS("Ctrl+A"));

  for (QAction* toggle :
       {actSetMapEditingMode, actObjectEditingMode, actEnableGridlines, actMirroringMode}) {
    toggle->setCheckable(true);
    // In the menu these show a check mark rather than their picture.
    toggle->setIconVisibleInMenu(false);
  }

  // These are made without Make because they have no caption, hint or key yet, and they stay
  // hidden for the same reason. Object names count from 1 while the array counts from 0: index 0
  // is mnuRecentItem1 and index 4 is mnuRecentItem5.
  for (int i = 0; i < kRecentItems; ++i) {
    mnuRecentItem[i] = new QAction(window_);
    mnuRecentItem[i]->setObjectName(QStringLiteral("mnuRecentItem%1").arg(i + 1));
    mnuRecentItem[i]->setVisible(false);
  }
  mnuLaunchAssociatedEmulator =
      Make("mnuLaunchAssociatedEmulator", "Launch Associated Emulator", "", QS("F12"), "emulator");
  mnuStartPosition = Make("mnuStartPosition", "Start Position", "", QS("Shift+F2"));
  mnuStartPosition->setCheckable(true);
  // The view toggles start unchecked except this one.
  mnuStartPosition->setChecked(true);
  mnuExit = Make("mnuExit", "Exit", "", QS("Ctrl+Q"));
  mnuVisitHomepage = Make("mnuVisitHomepage", "Visit Korvix Homepage", "", QS());
  // Runs after both Cut and Exit exist, because it dereferences both. It also gives Cut its second
  // key, Shift+Del, which Make cannot do with its single shortcut.
  UseClassicShortcuts(false);
  DescribeForKeyboardLayout();
}

// The enumerator's number is used as the index, so the enumerators must stand in the same order as
// the entries of TToolBox::DrawingTools(). A number past the end throws std::out_of_range rather
// than returning a wrong pointer.
QAction* TEditorCommands::DrawingTool(TToolBox::TDrawingTool tool) const {
  return DrawingToolActions.at(static_cast<size_t>(tool));
}

// Each branch sets the keys of both commands, so switching either way leaves nothing behind from
// the other scheme. Ctrl+X must end up on one command only: with classic on, Cut keeps just
// Shift+Del and Exit holds Ctrl+X; with it off, Exit goes back to Ctrl+Q. Changing only one of the
// two would leave Ctrl+X on both or on neither.
void TEditorCommands::UseClassicShortcuts(bool classic) {
  using QS = QKeySequence;
  if (classic) {
    actCut->setShortcuts({QS("Shift+Del")});
    mnuExit->setShortcuts({QS("Ctrl+X")});
  } else {
    actCut->setShortcuts({QS("Ctrl+X"), QS("Shift+Del")});
    mnuExit->setShortcuts({QS("Ctrl+Q")});
  }
}

// What the Keyboard Layout says of the commands whose caption alone says too little
// there; the others are listed by their caption.
void TEditorCommands::DescribeForKeyboardLayout() {
  // The texts are read as Latin-1 below, so keep them to plain ASCII: a UTF-8 accent or dash would
  // show as several wrong characters.
  const std::pair<QAction*, const char*> texts[] = {
      {actDistributeHack, "Save as IPS or BPS patch"},
      {actGoToLevel, "Go to level"},
      {actProperties, "Properties"},
      {actSaveROM, "Save the current ROM"},
      {mnuExit, "Exit the program"},
      {mnuLaunchAssociatedEmulator, "Launch associated emulator"},
      {actUndo, "Undo the last edit"},
      {actRedo, "Redo the edit undone"},
      {actWallClass, "Paint walls (again: paint tiles)"},
      {actPelletClass, "Paint pellets"},
      {actPathClass, "Paint paths without pellets"},
      {actPowerPelletClass, "Paint power pellets"},
      {actDoorClass, "Paint the ghost-house door"},
      {actRetileMaze, "Retile the walls of the maze"},
      {actGenerateMaze, "Generate a new maze"},
      {actSelectAll, "Select the whole maze"},
      {actCopy, "Copy the selected cells"},
      {actCut, "Cut the selected cells"},
      {actPaste, "Paste cells (a click places them)"},
      {actDeleteSelection, "Delete the selected cells"},
      {mnuStartPosition, "Show the start position"},
  };
  for (const auto& [command, text] : texts) TCommandKeys::Describe(command, QLatin1String(text));
  // The drawing tools need no rows in the table because each brings its own KeyboardText. The
  // unchecked index into both lists is valid because CreateActions pushed exactly one action per
  // entry.
  for (size_t i = 0; i < DrawingToolActions.size(); ++i) {
    TCommandKeys::Describe(DrawingToolActions[i],
                           TToolBox::DrawingTools()[i].Description.KeyboardText);
  }
}

// Menus and items appear in the order they are added, so moving a line moves the item on screen.
// QMainWindow creates the menu bar on the first call to menuBar.
void TEditorCommands::CreateMenus() {
  QMenuBar* bar = window_->menuBar();

  mnuFile = bar->addMenu("File");
  mnuFile->setObjectName("mnuFile");
  mnuFile->addAction(actOpenROM);
  mnuRecent = mnuFile->addMenu("Recent");
  mnuRecent->setObjectName("mnuRecent");
  // All the slots go in now, though hidden. Showing one later takes only a caption and setVisible,
  // with no change to the menu.
  for (QAction* item : mnuRecentItem) mnuRecent->addAction(item);
  mnuFile->addAction(actSaveROM);
  mnuFile->addAction(actDistributeHack);
  mnuFile->addAction(actApplyPatch);
  mnuFile->addAction(actCloseROM);
  mnuFile->addSeparator();
  mnuFile->addAction(actImportLevel);
  mnuFile->addAction(actExportLevel);
  mnuFile->addSeparator();
  mnuFile->addAction(actBackupManager);
  mnuFile->addAction(actPreferences);
  mnuFile->addAction(actProperties);
  mnuFile->addAction(mnuLaunchAssociatedEmulator);
  mnuFile->addSeparator();
  mnuFile->addAction(mnuExit);

  mnuEdit = bar->addMenu("Edit");
  mnuEdit->setObjectName("mnuEdit");
  mnuEdit->addAction(actUndo);
  mnuEdit->addAction(actRedo);
  mnuEdit->addSeparator();
  mnuEdit->addAction(actSetMapEditingMode);
  mnuEdit->addAction(actObjectEditingMode);
  mnuEdit->addSeparator();
  mnuEdit->addAction(actMirroringMode);
  mnuEdit->addAction(actCreateGhostTrap);
  mnuEdit->addAction(actIndentLevel);
  mnuEdit->addAction(actEraseLevel);
  mnuEdit->addAction(actEraseLevelPellets);
  mnuEdit->addAction(actRetileMaze);
  mnuEdit->addSeparator();
  mnuEdit->addAction(actCut);
  mnuEdit->addAction(actCopy);
  mnuEdit->addAction(actPaste);
  mnuEdit->addAction(actDeleteSelection);
  mnuEdit->addAction(actSelectAll);

  // Level Information has no visible menu item: only its shortcut reaches it.
  mnuView = bar->addMenu("View");
  mnuView->setObjectName("mnuView");
  mnuView->addAction(mnuStartPosition);
  mnuView->addAction(actEnableGridlines);
  mnuView->addSeparator();
  mnuView->addAction(actZoomIn);
  mnuView->addAction(actZoomOut);
  mnuView->addAction(actActualSize);
  mnuView->addSeparator();
  mnuView->addAction(actLevelOverview);
  mnuView->addAction(actGoToLevel);

  mnuTools = bar->addMenu("Tools");
  mnuTools->setObjectName("mnuTools");
  mnuTools->addAction(actPlayTest);
  mnuDrawing = mnuTools->addMenu("Drawing");
  mnuDrawing->setObjectName("mnuDrawing");
  // Follows the tool box's list, so a tool added there gets its menu item here and its button in
  // the tool column without further code.
  for (QAction* tool : DrawingToolActions) mnuDrawing->addAction(tool);
  mnuClasses = mnuTools->addMenu("Walls and Paths");
  mnuClasses->setObjectName("mnuClasses");
  for (QAction* cls : ClassActions()) mnuClasses->addAction(cls);
  mnuTools->addSeparator();
  mnuTools->addAction(actPalette);
  mnuTools->addAction(actValuesEditor);
  mnuTools->addAction(actCheckMazes);
  mnuTools->addAction(actGenerateMaze);
  mnuTools->addAction(actRunScript);
  // Gets no items here, unlike the Recent menu with its fixed slots.
  mnuRecentScripts = mnuTools->addMenu("Recent Scripts");
  mnuRecentScripts->setObjectName("mnuRecentScripts");
  Debug1 = mnuTools->addMenu("Debug");
  Debug1->setObjectName("Debug1");
  Debug1->addAction(actStartingStage);
  Debug1->addAction(actMirrorEditor);
  // This goes into Tools itself, below the Debug submenu and not inside it.
  mnuTools->addAction(actDebugROMViewer);

  mnuHelp = bar->addMenu("Help");
  mnuHelp->setObjectName("mnuHelp");
  mnuHelp->addAction(actKeyboardLayout);
  mnuHelp->addSeparator();
  mnuHelp->addAction(mnuVisitHomepage);
  mnuHelp->addSeparator();
  mnuHelp->addAction(actAbout);
}

// Makes the three toolbars as children of the window but does not call addToolBar, so where they
// sit is decided by the code that uses the pointers.
void TEditorCommands::CreateToolbar() {
  tlbToolbar = new QToolBar(window_);
  tlbToolbar->setObjectName("tlbToolbar");
  tlbToolbar->setMovable(false);
  tlbToolbar->setFloatable(false);
  tlbToolbar->setIconSize(QSize(16, 16));
  // With icons only, an action without a picture would show its text and widen the bar. The
  // commands added below were all made with an icon name.
  tlbToolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Keeps a right click from passing on to the main window, whose standard popup lists the
  // toolbars and lets the user hide them.
  tlbToolbar->setContextMenuPolicy(Qt::PreventContextMenu);
  tlbToolbar->addAction(actOpenROM);
  tlbToolbar->addAction(actSaveROM);
  tlbToolbar->addAction(actCloseROM);
  tlbToolbar->addSeparator();
  tlbToolbar->addAction(actUndo);
  tlbToolbar->addAction(actRedo);
  tlbToolbar->addSeparator();
  // Going to a level and the view's two toggles share one group, so that Play Test
  // still finds room at the end of the window's width.
  tlbToolbar->addAction(actGoToLevel);
  tlbToolbar->addAction(actEnableGridlines);
  tlbToolbar->addAction(actMirroringMode);
  tlbToolbar->addSeparator();
  tlbToolbar->addAction(actSetMapEditingMode);
  tlbToolbar->addAction(actObjectEditingMode);
  tlbToolbar->addSeparator();
  tlbToolbar->addAction(actCreateGhostTrap);
  tlbToolbar->addAction(actIndentLevel);
  tlbToolbar->addAction(actEraseLevel);
  tlbToolbar->addAction(actEraseLevelPellets);
  tlbToolbar->addAction(actPlayTest);

  // The drawing tools stand in a column of their own under the tile sheet: the main
  // toolbar has no room left in the window's width.
  tlbDrawing = new QToolBar(window_);
  tlbDrawing->setObjectName("tlbDrawing");
  tlbDrawing->setOrientation(Qt::Vertical);
  tlbDrawing->setMovable(false);
  tlbDrawing->setFloatable(false);
  tlbDrawing->setIconSize(QSize(16, 16));
  tlbDrawing->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tlbDrawing->setContextMenuPolicy(Qt::PreventContextMenu);
  // The buttons use the same actions as the Drawing menu, so the exclusive group covers both:
  // picking a tool in either place moves the check in the other.
  for (QAction* tool : DrawingToolActions) tlbDrawing->addAction(tool);
  // The class strip, a column beside the drawing tools.
  tlbClasses = new QToolBar(window_);
  tlbClasses->setObjectName("tlbClasses");
  tlbClasses->setOrientation(Qt::Vertical);
  tlbClasses->setMovable(false);
  tlbClasses->setFloatable(false);
  tlbClasses->setIconSize(QSize(16, 16));
  tlbClasses->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tlbClasses->setContextMenuPolicy(Qt::PreventContextMenu);
  for (QAction* cls : ClassActions()) tlbClasses->addAction(cls);
}

// Returns a fresh array of the pointers, in the order used by the check loop, the menu and the
// strip. The size is part of the type: a sixth class needs the 5 changed here and in the header,
// and a size larger than the list would leave null pointers that those loops then use.
std::array<QAction*, 5> TEditorCommands::ClassActions() const {
  return {actWallClass, actPelletClass, actPathClass, actPowerPelletClass, actDoorClass};
}

}  // namespace korvix
