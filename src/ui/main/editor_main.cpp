#include "main/editor_main.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

#include "common/balloon_hint.h"
#include "common/exe_folder.h"
#include "common/korvix_application.h"
#include "common/maze_check_state.h"
#include "common/prompt.h"
#include "config/editor_config.h"
#include "document/rom_document.h"
#include "main/class_strip.h"
#include "main/dialog_launchers.h"
#include "main/editor_commands.h"
#include "main/emulator_launcher.h"
#include "main/level_overview_view.h"
#include "main/maze_view.h"
#include "main/save_command.h"
#include "main/tile_sheet_view.h"
#include "model/homepage.h"
#include "model/mirror_configuration.h"
#include "model/rom_data.h"
#include "play/play_test_launcher.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"
#ifdef KORVIX_HAVE_PYTHON
#include "script/script_session.h"
#endif
#include "session/level_overview.h"
#include "tools/start_marker_tool.h"
#include "tools/tool_box.h"

namespace korvix {
namespace {

// Status bar panels, left to right: the designed width while a ROM is open, the
// alignment, and the longest texts the panel shows (the mode, the level of 255, a maze
// of 594 pellets, the cell farthest down the maze), which it always gets room for in
// the window's font. The maze checks' summary takes the rest of the bar; where it
// would not fit, the designed width of the level panel gives way, down to what its
// texts need; where it still would not, the summary shows its counts alone, for which
// the mode panel gives way as well. A new
// panel is one more row here (and one more in kStatusPanels).
struct TPanelLayout {
  int Width;
  Qt::Alignment Alignment;
  std::array<const char*, 2> Longest;
};
constexpr std::array<TPanelLayout, TfrmEditorMain::kStatusPanels> kPanels = {{
    {125, Qt::AlignLeft | Qt::AlignVCenter, {"Map Editing Mode", "Object Editing Mode"}},
    {130, Qt::AlignCenter, {"Level: 255", "Level: 888"}},
    {50, Qt::AlignRight | Qt::AlignVCenter, {"Pellet Count: 594", "Pellet Count: 888"}},
    {0, Qt::AlignCenter, {"(21, 26): 3F", "(88, 88): 8E"}},
}};
constexpr char kLongestCheckSummary[] = "88 errors, 88 warnings";
constexpr char kLongestCheckCounts[] = "88 E, 88 W";

// The width `panel` needs to show `text` whole, its frame and indent included.
int PanelWidthFor(const QLabel* panel, const QString& text) {
  QLabel probe(text);
  probe.setFont(panel->font());
  probe.setFrameShape(panel->frameShape());
  probe.setFrameShadow(panel->frameShadow());
  probe.setAlignment(panel->alignment());
  return probe.sizeHint().width();
}

// The client area around the maze: the toolbar above it, the tile sheet with its gaps
// beside it, the drawing tools under or beside the sheet, the status bar with its gap
// below it.
constexpr int kViewsTop = 26;
constexpr int kSheetGap = 6;
constexpr int kRightMargin = 5;
constexpr int kStatusGap = 4;
constexpr int kStatusHeight = 19;
constexpr int kToolsGap = 8;
constexpr int kToolsWidth = 27;
constexpr int kToolsHeight = 5 * 26 + 10;
constexpr int kClassStripGap = 6;

// A hexadecimal number written without prefix, read the way data files are: "$"
// in front and the text as a hexadecimal integer.
int64_t ParseHexArgument(const QString& text) {
  bool ok = !text.isEmpty();
  for (const QChar c : text) ok = ok && (c.isDigit() || QStringLiteral("abcdefABCDEF").contains(c));
  const qlonglong value = ok && text.size() <= 8 ? text.toLongLong(&ok, 16) : 0;
  if (!ok || text.size() > 8) {
    throw EConvertError("'$" + text.toStdString() + "' is not a valid integer value");
  }
  return value;
}

}  // namespace

TfrmEditorMain::TfrmEditorMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmEditorMain"));
  BuildWindow();

  // Without the debug switch the debug ROM viewer is not offered at all.
#ifndef KORVIX_DEBUG
  commands_->actDebugROMViewer->setVisible(false);
#endif
  // The program-wide objects, from the program's folders: the preferences (read
  // and written straight back) and the tile mirror table.
  // options.ini is written back at once, so its folder must exist first. The store
  // finds the palette and data files under the folder that holds Resources.
  const TProgramFolders folders = ProgramFolders();
  try {
    folders.Prepare(folders.ConfigFolder());
  } catch (const std::exception& error) {
    // The store then reports that options.ini cannot be written, and runs on defaults.
    Prompt().Error(this, QString::fromUtf8(error.what()));
  }
  config_ = std::make_unique<TEditorConfig>(
      folders.OptionsPath(),
      std::filesystem::path(folders.ResourcesFolder()).parent_path().string());
  if (!config_->StartupSaveError().empty()) {
    Prompt().Error(this, QString::fromStdString(config_->StartupSaveError()));
  }
  // Unsaved edits are kept for a restart after a crash; a failing write is told once.
  document_->SetRecoveryFolders(folders);
  connect(document_, &TRomDocument::RecoveryFailed, this,
          [this, told = false](const QString& text) mutable {
            if (told) return;
            told = true;
            Prompt().Error(this, QStringLiteral("Korvix cannot keep a copy of your unsaved "
                                                "changes for after a crash:\n") +
                                     text);
          });
  mirror_ = std::make_unique<TMirrorConfiguration>(folders.MirrorSetupPath());
  icons_ = TStartMarker::MakeIconList();
  // The tools edit with the mirror table and the preferences' mirror painting.
  tools_ = new TToolBox(
      *document_, *config_, *mirror_, [this] { return StartPositionShown(); }, this);
  ConnectTools();
  // The class strip and Retile Maze follow the open game's wall tiler.
  classStrip_ = new TClassStrip(*commands_, *tools_, *document_, this);
  for (auto signal : {&TRomDocument::Opened, &TRomDocument::Closed}) {
    connect(document_, signal, classStrip_, &TClassStrip::Follow);
  }
  // The dialogs of the commands work on the program-wide objects and the document.
  dialogs_ = new TDialogLaunchers(this, *document_, *config_, *mirror_, *checks_, *commands_,
                                  *tools_, *classStrip_);
  connect(dialogs_, &TDialogLaunchers::PreferencesChanged, this, [this] { FollowPreferences(); });
  connect(dialogs_, &TDialogLaunchers::FindingChosen, this,
          [this](int level, const QList<int>& cells) { ShowFinding(level, cells); });
  connect(dialogs_, &TDialogLaunchers::ChosenFindingChanged, this,
          [this](int level, const QList<int>& cells) { OutlineFinding(level, cells); });
#ifdef KORVIX_HAVE_PYTHON
  // Run Script, with the preferences' list of the scripts run last.
  scripts_ = new TScriptSession(this, *document_, *config_, folders, commands_->actRunScript,
                                commands_->mnuRecentScripts);
  // A script's own maze checks show in the panel as soon as it ends.
  connect(scripts_, &TScriptSession::Finished, this, [this] { checks_->Recheck(); });
#else
  // A build without Python offers no scripts.
  commands_->actRunScript->setVisible(false);
  commands_->mnuRecentScripts->menuAction()->setVisible(false);
#endif
  // Saving, the emulator and Play Test: each command asks the maze checks itself,
  // on the one packing it makes.
  save_ = new TSaveCommand(*config_, *document_, *checks_, this);
  emulator_ = new TEmulatorLauncher(*config_, *document_, *save_,
                                    commands_->mnuLaunchAssociatedEmulator, this);
  playTest_ = new TPlayTestLauncher(
      *config_, [this] { return ROM(); }, this);
  playTest_->CheckMazesWith(checks_);
  connect(playTest_, &TPlayTestLauncher::PreferencesRequested, this,
          [this] { TKorvixApplication::RunReporting([&] { dialogs_->ShowPreferences(); }); });
  // The commands, now that everything they run is made.
  ConnectCommands();
  // The zoom the last run left, and the window centred on the screen at its size.
  ShowZoom(config_->Zoom());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }

  // The no-ROM look, the titles, the recent items and the emulator item, and the
  // toggles as the preferences left them.
  EnableROMControls(false);
  setWindowTitle(ApplicationTitle());
  UpdateRecentMenu();
  emulator_->UpdateItem();
  UpdateCaption();
  commands_->actEnableGridlines->setChecked(config_->ShowGridlines());
  commands_->actMirroringMode->setChecked(config_->MirrorLevels());
  commands_->UseClassicShortcuts(config_->ClassicShortcuts());
}

TfrmEditorMain::~TfrmEditorMain() {
  // The dock and the document go with the window's children, after the members they
  // would call on: nothing they signal on the way reaches the window.
  disconnect(dckLevelOverview_->toggleViewAction(), nullptr, this, nullptr);
  disconnect(dckLevelOverview_, nullptr, this, nullptr);
  disconnect(document_, nullptr, this, nullptr);
  disconnect(document_, nullptr, checks_, nullptr);
  disconnect(dialogs_, nullptr, this, nullptr);
#ifdef KORVIX_HAVE_PYTHON
  if (scripts_) disconnect(scripts_, nullptr, this, nullptr);
#endif
}

TROMData* TfrmEditorMain::ROM() const {
  return document_->ROM();
}

void TfrmEditorMain::ConnectCommands() {
  // Qt's frames between a signal and its slot are built without exception support,
  // so an error must never travel through them (it skips their clean-up and leaks):
  // each command reports its own error and the event loop goes on.
  auto on = [this](QAction* action, auto&& handler) {
    connect(action, &QAction::triggered, this,
            [handler = std::forward<decltype(handler)>(handler)] {
              TKorvixApplication::RunReporting(handler);
            });
  };
  TEditorCommands& c = *commands_;
  TRomDocument* d = document_;
  TDialogLaunchers* l = dialogs_;
  on(c.actOpenROM, [this] { OpenROMCommand(); });
  on(c.actSaveROM, [this] { save_->Run(); });
  on(c.actCloseROM, [this] { CloseROM(); });
  on(c.actDistributeHack, [l] { l->ShowDistributeHack(); });
  on(c.actApplyPatch, [l] { l->ShowApplyPatch(); });
  on(c.actImportLevel, [l] { l->ShowImportLevel(); });
  on(c.actExportLevel, [l] { l->ShowExportLevel(); });
  on(c.actBackupManager, [l] { l->ShowBackupManager(); });
  on(c.actPreferences, [l] { l->ShowPreferences(); });
  on(c.actProperties, [l] { l->ShowProperties(); });
  on(c.actSetMapEditingMode, [this] { SetMapEditingMode(); });
  on(c.actObjectEditingMode, [this] { SetObjectEditingMode(); });
  on(c.actMirroringMode, [this] { ToggleMirrorMaze(); });
  on(c.actCreateGhostTrap, [d] { d->CreateGhostTrap(); });
  on(c.actIndentLevel, [d] { d->IndentLevel(); });
  on(c.actEraseLevel, [d] { d->EraseLevel(0); });
  on(c.actEraseLevelPellets, [d] { d->EraseLevel(3); });
  on(c.actEnableGridlines, [this] { ToggleGridlines(); });
  on(c.actLevelInfo, [l] { l->ShowLevelInfo(); });
  on(c.actGoToLevel, [l] { l->ShowGoToLevel(); });
  on(c.actZoomIn, [this] { ZoomIn(); });
  on(c.actZoomOut, [this] { ZoomOut(); });
  on(c.actActualSize, [this] { ZoomActualSize(); });
  on(c.actPalette, [l] { l->ShowPaletteEditor(); });
  on(c.actValuesEditor, [l] { l->ShowValuesEditor(); });
  on(c.actStartingStage, [l] { l->ShowStartingStage(); });
  // The mirror editor is always enabled, but its menu item sits in the Debug
  // submenu: while that submenu is disabled its shortcut does nothing.
  on(c.actMirrorEditor, [this, l] {
    if (commands_->Debug1->isEnabled()) l->ShowMirrorEditor();
  });
  on(c.actDebugROMViewer, [l] { l->ShowDebugROMViewer(); });
  on(c.actKeyboardLayout, [l] { l->ShowKeyboardLayout(); });
  on(c.actCheckMazes, [l] { l->ShowMazeCheck(); });
  on(c.actGenerateMaze, [l] { l->ShowGenerateMaze(); });
  on(c.actAbout, [l] { l->ShowAbout(); });
  for (size_t i = 0; i < c.DrawingToolActions.size(); ++i) {
    on(c.DrawingToolActions[i], [this, i] {
      SetMapEditingMode();
      tools_->SetDrawingTool(static_cast<int>(i));
    });
  }
  on(c.actCopy, [this] { ShowToolMessage(tools_->Copy()); });
  on(c.actCut, [this] { ShowToolMessage(tools_->Cut()); });
  // A paste goes to map editing, where it floats; one that is refused changes nothing.
  on(c.actPaste, [this] {
    const QString refused = tools_->Paste();
    if (refused.isEmpty()) {
      // What an earlier command was told (a refused paste, say) is not about this
      // paste: its balloon goes as the cells start to float.
      if (!toolMessage_.isEmpty() && balloon_->Text() == toolMessage_) balloon_->hide();
      toolMessage_.clear();
      if (tools_->Mode() != TToolBox::TMode::MapEditing) SetMapEditingMode();
    }
    ShowToolMessage(refused);
  });
  on(c.actDeleteSelection, [this] { ShowToolMessage(tools_->DeleteSelection()); });
  on(c.actSelectAll, [this] {
    if (tools_->Mode() != TToolBox::TMode::MapEditing) SetMapEditingMode();
    tools_->SelectAll();
  });
  on(c.actPlayTest, [this] { playTest_->PlayTest(); });
  on(c.actUndo, [d] { d->UndoStack()->undo(); });
  on(c.actRedo, [d] { d->UndoStack()->redo(); });

  for (int i = 0; i < TEditorCommands::kRecentItems; ++i) {
    on(c.mnuRecentItem[i], [this, i] { OpenRecent(i); });
  }
  on(c.mnuLaunchAssociatedEmulator, [this] { emulator_->Launch(); });
  on(c.mnuStartPosition, [this] { ToggleStartPosition(); });
  on(c.mnuExit, [this] { close(); });
  on(c.mnuVisitHomepage, [this] { VisitHomepage(); });
}

void TfrmEditorMain::ConnectHistory() {
  QUndoStack* stack = document_->UndoStack();
  // The caption names the step: "Undo Paint", or just "Undo" with none.
  auto follow = [this](QAction* action, const QString& verb) {
    return [action, verb](const QString& step) {
      action->setText(step.isEmpty() ? verb : verb + QLatin1Char(' ') + step);
    };
  };
  QAction* undo = commands_->actUndo;
  QAction* redo = commands_->actRedo;
  undo->setEnabled(false);
  redo->setEnabled(false);
  connect(stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
  connect(stack, &QUndoStack::undoTextChanged, undo, follow(undo, QStringLiteral("Undo")));
  connect(stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
  connect(stack, &QUndoStack::redoTextChanged, redo, follow(redo, QStringLiteral("Redo")));
}

void TfrmEditorMain::ConnectTools() {
  // Each handler reports its own errors (a level that cannot be drawn): they must
  // not travel back through Qt's signal frames.
  connect(imgScreen_, &TMazeView::MousePressed, this,
          [this](QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m) {
            TKorvixApplication::RunReporting([&] {
              FollowPointer(p);
              tools_->MousePressed(p, b, m);
            });
          });
  connect(imgScreen_, &TMazeView::MouseMoved, this,
          [this](QPoint p, Qt::MouseButtons b, Qt::KeyboardModifiers m) {
            TKorvixApplication::RunReporting([&] {
              FollowPointer(p);
              tools_->MouseMoved(p, b, m);
            });
          });
  connect(imgScreen_, &TMazeView::PointerLeft, this, [this] { FollowPointer(std::nullopt); });
  connect(imgScreen_, &TMazeView::ZoomWheel, this, [this](int steps, QPoint p) {
    TKorvixApplication::RunReporting([&] { ZoomAround(Zoom() + steps, p); });
  });
  connect(imgScreen_, &TMazeView::MouseReleased, this,
          [this](QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m) {
            TKorvixApplication::RunReporting([&] { tools_->MouseReleased(p, b, m); });
          });
  connect(tools_, &TToolBox::TilesAtHandChanged, this, [this](bool shown) {
    if (shown) RedrawTileSheet();
  });
  connect(tools_, &TToolBox::PreviewChanged, this, [this] { RedrawScreen(); });
  // Paste and Select All choose the Select tool themselves: the toolbar follows.
  connect(tools_, &TToolBox::DrawingToolChanged, this, [this] {
    commands_->DrawingToolActions.at(static_cast<size_t>(tools_->DrawingToolIndex()))
        ->setChecked(true);
  });
}

void TfrmEditorMain::ShowToolMessage(const QString& text) {
  if (text.isEmpty()) return;
  balloon_->ShowAt(imgScreen_->isVisible() ? static_cast<QWidget*>(imgScreen_) : this,
                   QStringLiteral("Korvix"), text, kBalloonMilliseconds);
  toolMessage_ = text;
}

void TfrmEditorMain::ConnectDocument() {
  // The views follow the document, and nothing else tells them of an edit: a
  // changed maze redraws, changed tiles or colours redraw the maze and the tile
  // sheet, a step that changed what is shown (or another level) refreshes
  // everything, and the title shows the open game's name and its changed flag.
  connect(document_, &TRomDocument::MazeChanged, this, [this] {
    RedrawScreen();
    ShowCellUnderPointer();
  });
  connect(document_, &TRomDocument::TilesChanged, this, [this] {
    RedrawScreen();
    RedrawTileSheet();
  });
  connect(document_, &TRomDocument::ViewChanged, this, [this] { RefreshView(); });
  for (auto signal :
       {&TRomDocument::ModifiedChanged, &TRomDocument::Opened, &TRomDocument::Closed}) {
    connect(document_, signal, this, [this] { UpdateCaption(); });
  }
  // The overview follows every change of the game (edits, undo and redo), the level
  // shown, and the game that opens or closes.
  for (auto signal : {&TRomDocument::GameChanged, &TRomDocument::ViewChanged, &TRomDocument::Opened,
                      &TRomDocument::Closed}) {
    connect(document_, signal, this, [this] { RefreshOverview(); });
  }
  // The play window hears of every change of the game and of another level shown (and
  // reloads when the user asked it to); it plays the game that goes when the game is
  // closed.
  for (auto changed : {&TRomDocument::GameChanged, &TRomDocument::ViewChanged}) {
    connect(document_, changed, this, [this] { playTest_->GameChanged(); });
  }
  connect(document_, &TRomDocument::Closed, this, [this] { playTest_->Close(); });
  // The maze checks follow the game: read afresh for each game, run again once a
  // burst of changes rests, the status bar and the outline following their report.
  connect(document_, &TRomDocument::Opened, this, [this] { checks_->SetGame(ROM()); });
  connect(document_, &TRomDocument::Closed, this, [this] { checks_->SetGame(nullptr); });
  for (auto changed : {&TRomDocument::GameChanged, &TRomDocument::ViewChanged}) {
    connect(document_, changed, checks_, &TMazeCheckState::ScheduleRecheck);
  }
  connect(checks_, &TMazeCheckState::Checked, this, [this] { UpdateMazeCheckStatus(); });
}

void TfrmEditorMain::BuildWindow() {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  setFont(font);
  setAcceptDrops(true);

  commands_ = new TEditorCommands(this);
  document_ = new TRomDocument(this);
  checks_ = new TMazeCheckState(this);
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("clientArea"));
  central->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(central);

  QToolBar* toolbar = commands_->tlbToolbar;
  toolbar->setParent(central);
  toolbar->setGeometry(0, 0, kClientWidth, 25);

  // The maze view sits in a scroll area that shows all of it unless the window at the
  // zoom would not fit the screen.
  scrScreen_ = new QScrollArea(central);
  scrScreen_->setObjectName(QStringLiteral("imgScreenArea"));
  scrScreen_->setFrameShape(QFrame::NoFrame);
  scrScreen_->setWidgetResizable(false);
  scrScreen_->setBackgroundRole(QPalette::Dark);
  {
    QPalette black = scrScreen_->palette();
    black.setColor(QPalette::Dark, Qt::black);
    scrScreen_->setPalette(black);
  }
  // The level keys are the window's: the scroll area must not take them to scroll.
  scrScreen_->installEventFilter(this);
  imgScreen_ = new TMazeView(scrScreen_);
  scrScreen_->setWidget(imgScreen_);
  imgTiles_ = new TTileSheetView(central);
  imgTiles_->move(358, 26);
  // The drawing tools in the free space under the tile sheet.
  QToolBar* drawing = commands_->tlbDrawing;
  drawing->setParent(central);
  commands_->tlbClasses->setParent(central);

  statusBar_ = new QWidget(central);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  for (int i = 0; i < kStatusPanels; ++i) {
    panels_[i] = new QLabel(statusBar_);
    panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panels_[i]->setAlignment(kPanels[i].Alignment);
    panels_[i]->setFrameShape(QFrame::StyledPanel);
    panels_[i]->setFrameShadow(QFrame::Sunken);
  }
  // The shown level's errors and warnings, in the room right of the three panels.
  lblMazeCheck_ = new QLabel(statusBar_);
  lblMazeCheck_->setObjectName(QStringLiteral("StatusMazeCheck"));
  lblMazeCheck_->setAlignment(Qt::AlignCenter);
  lblMazeCheck_->setFrameShape(QFrame::StyledPanel);
  lblMazeCheck_->setFrameShadow(QFrame::Sunken);
  lblMazeCheck_->setVisible(false);

  // The invisible anchor of the palette notice, at the lower left of the window.
  label1_ = new QLabel(central);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setVisible(false);
  balloon_ = new TBalloonHint(this);
  balloon_->setObjectName(QStringLiteral("PaletteHackNotice"));

  // The level overview, a dock beside the window's client area, hidden at start.
  overview_ = std::make_unique<TLevelOverview>();
  dckLevelOverview_ = new QDockWidget(QStringLiteral("Level Overview"), this);
  dckLevelOverview_->setObjectName(QStringLiteral("dckLevelOverview"));
  dckLevelOverview_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  auto* overviewArea = new QScrollArea(dckLevelOverview_);
  overviewArea->setObjectName(QStringLiteral("lvwLevelOverviewArea"));
  overviewArea->setWidgetResizable(true);
  overviewArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  overviewArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  imgLevelOverview_ = new TLevelOverviewView(overviewArea);
  overviewArea->setWidget(imgLevelOverview_);
  overviewArea->setFixedWidth(imgLevelOverview_->sizeHint().width() +
                              overviewArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                              2 * overviewArea->frameWidth());
  overviewArea->setMinimumHeight(TTileSheetView::kHeight / 2);
  dckLevelOverview_->setWidget(overviewArea);
  addDockWidget(Qt::RightDockWidgetArea, dckLevelOverview_);
  dckLevelOverview_->hide();
  connect(imgLevelOverview_, &TLevelOverviewView::LevelChosen, this, [this](int index) {
    TKorvixApplication::RunReporting([&] { document_->GoToLevel(index); });
  });
  connect(commands_->actLevelOverview, &QAction::toggled, dckLevelOverview_,
          &QDockWidget::setVisible);
  connect(dckLevelOverview_->toggleViewAction(), &QAction::toggled, this, [this](bool shown) {
    commands_->actLevelOverview->setChecked(shown);
    // The window grows by the docked overview, and shrinks again without it.
    TKorvixApplication::RunReporting([&] {
      LayOutViews();
      RefreshOverview();
    });
  });
  connect(dckLevelOverview_, &QDockWidget::topLevelChanged, this,
          [this] { TKorvixApplication::RunReporting([&] { LayOutViews(); }); });

  // A tile editor that fails reports its error here.
  connect(imgTiles_, &TTileSheetView::TilePressed, this,
          [this](int tile, Qt::MouseButton b, Qt::KeyboardModifiers m) {
            TKorvixApplication::RunReporting([&] { TilesMousePressed(tile, b, m); });
          });
  ConnectHistory();
  ConnectDocument();
  for (QToolBar* bar : {toolbar, drawing}) {
    for (QAction* action : bar->actions()) {
      QWidget* button = bar->widgetForAction(action);
      if (button && !action->isSeparator()) button->setFixedSize(25, 23);
    }
  }

  // A fixed size for each zoom: the window refuses every resize and has no maximise
  // button. It starts centred on the screen.
  menuBar()->adjustSize();
  LayOutViews();
}

int TfrmEditorMain::DockedWidth() const {
  // The docked level overview stands beside the client area, as tall as it.
  if (!dckLevelOverview_ || dckLevelOverview_->isHidden() || dckLevelOverview_->isFloating()) {
    return 0;
  }
  return dckLevelOverview_->sizeHint().width() +
         style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
}

void TfrmEditorMain::LayOutViews(QSize limit) {
  const QSize maze = imgScreen_->size();
  const int dock = DockedWidth();
  // The room the screen leaves for the client area, when the window is on one: the
  // frame, the menu bar and the docks beside the client area take their share.
  QSize room(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (const QScreen* shown = screen()) {
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize();
    room = shown->availableGeometry().size() - frame - QSize(dock, menuBar()->sizeHint().height());
  }
  const int beside = kSheetGap + TTileSheetView::kWidth + kRightMargin;
  const int around = kViewsTop + kStatusGap + kStatusHeight;
  QSize most(std::max(room.width() - beside, 2 * TMazeView::kCellSize),
             std::max(room.height() - around, 2 * TMazeView::kCellSize));
  if (limit.isValid()) most = most.boundedTo(limit.expandedTo(QSize(1, 1)));
  // A scroll bar along one side takes room from the other.
  const int bar = scrScreen_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  bool across = maze.width() > most.width();
  bool down = maze.height() > most.height();
  if (across && !down) down = maze.height() + bar > most.height();
  if (down && !across) across = maze.width() + bar > most.width();
  const QSize area(std::min(maze.width() + (down ? bar : 0), most.width()),
                   std::min(maze.height() + (across ? bar : 0), most.height()));
  scrScreen_->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  scrScreen_->setVerticalScrollBarPolicy(down ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

  const int viewsHeight = std::max(area.height(), TTileSheetView::kHeight);
  const int statusTop = kViewsTop + viewsHeight + kStatusGap;
  // The drawing tools stand under the tile sheet where the views are tall enough for
  // them (2x and more), beside it otherwise.
  const QRect sheet(area.width() + kSheetGap, kViewsTop, TTileSheetView::kWidth,
                    TTileSheetView::kHeight);
  // The class strip is a second column beside the drawing tools.
  QRect tools(sheet.left(), sheet.bottom() + 1 + kToolsGap, kToolsWidth, kToolsHeight);
  if (tools.bottom() >= kViewsTop + viewsHeight) {
    tools = QRect(sheet.right() + 1 + kSheetGap, kViewsTop, kToolsWidth, kToolsHeight);
  }
  const QRect classes = tools.translated(kToolsWidth + kClassStripGap, 0);
  const int width =
      std::max({kClientWidth, area.width() + beside, classes.right() + 1 + kRightMargin});
  QWidget* central = centralWidget();
  central->setFixedSize(width, statusTop + kStatusHeight);
  commands_->tlbToolbar->setGeometry(0, 0, width, kViewsTop - 1);
  scrScreen_->setGeometry(0, kViewsTop, area.width(), area.height());
  imgTiles_->move(sheet.topLeft());
  commands_->tlbDrawing->setGeometry(tools);
  commands_->tlbClasses->setGeometry(classes);
  statusBar_->setGeometry(0, statusTop, width, kStatusHeight);
  label1_->setGeometry(8, statusTop + 2, 31, 13);
  FitStatusPanels();
  EnablePanels(ROM() != nullptr);

  const QSize before = size();
  setFixedSize(central->width() + dock, central->height() + menuBar()->sizeHint().height());
  // A window that grew past the screen's edge comes back onto it.
  if (isVisible() && size() != before && screen()) {
    const QRect available = screen()->availableGeometry();
    QRect frame = frameGeometry();
    if (frame.right() > available.right()) frame.moveRight(available.right());
    if (frame.bottom() > available.bottom()) frame.moveBottom(available.bottom());
    if (frame.left() < available.left()) frame.moveLeft(available.left());
    if (frame.top() < available.top()) frame.moveTop(available.top());
    move(frame.topLeft());
  }
}

void TfrmEditorMain::FitStatusPanels() {
  const int bar = statusBar_->width();
  std::array<int, kStatusPanels> needs{};
  int total = 0;
  for (int i = 0; i < kStatusPanels; ++i) {
    for (const char* text : kPanels[i].Longest) {
      needs[i] = std::max(needs[i], PanelWidthFor(panels_[i], QLatin1String(text)));
    }
    panelWidths_[i] = std::max(kPanels[i].Width, needs[i]);
    total += panelWidths_[i];
  }
  // Room for the summary's words: the level panel gives way. Else room for its counts
  // alone: the mode panel gives way too, as far as that needs.
  const int words = PanelWidthFor(lblMazeCheck_, QLatin1String(kLongestCheckSummary));
  const int counts = PanelWidthFor(lblMazeCheck_, QLatin1String(kLongestCheckCounts));
  int excess = total + words - bar;
  for (const int i : {1, 0}) {
    if (i == 0 && excess > 0) excess -= words - counts;
    const int give = std::min(excess, panelWidths_[i] - needs[i]);
    if (give <= 0) continue;
    panelWidths_[i] -= give;
    excess -= give;
  }
}

void TfrmEditorMain::SetPanelWidths(const std::array<int, kStatusPanels>& widths) {
  int x = 0;
  for (int i = 0; i < kStatusPanels; ++i) {
    panels_[i]->setGeometry(x, 0, widths[i], statusBar_->height());
    panels_[i]->setVisible(widths[i] > 0);
    x += widths[i];
  }
  const bool open = widths[1] > 0;
  const int bar = statusBar_->width();
  lblMazeCheck_->setGeometry(x, 0, std::max(bar - x, 0), statusBar_->height());
  lblMazeCheck_->setVisible(open && x < bar);
  if (open) UpdateMazeCheckStatus();
}

void TfrmEditorMain::EnablePanels(bool romOpen) {
  std::array<int, kStatusPanels> widths{};
  if (romOpen) {
    widths = panelWidths_;
  } else {
    // "ROM not loaded." across the whole width.
    widths[0] = statusBar_->width();
  }
  SetPanelWidths(widths);
}

void TfrmEditorMain::EnableROMControls(bool value) {
  scrScreen_->setVisible(value);
  imgScreen_->setVisible(value);
  imgTiles_->setVisible(value);
  TEditorCommands& c = *commands_;
  c.tlbDrawing->setVisible(value);
  c.tlbClasses->setVisible(value);
  for (QAction* action : {c.actLevelInfo,
                          c.mnuLaunchAssociatedEmulator,
                          c.actSetMapEditingMode,
                          c.actObjectEditingMode,
                          c.actValuesEditor,
                          c.actStartingStage,
                          c.actSaveROM,
                          c.actCloseROM,
                          c.actProperties,
                          c.actGoToLevel,
                          c.actDebugROMViewer,
                          c.mnuStartPosition,
                          c.actEnableGridlines,
                          c.actEraseLevel,
                          c.actEraseLevelPellets,
                          c.actIndentLevel,
                          c.actDistributeHack,
                          c.actCreateGhostTrap,
                          c.actMirroringMode,
                          c.actPalette,
                          c.actPlayTest,
                          c.actExportLevel,
                          c.actImportLevel,
                          c.actCheckMazes,
                          c.actGenerateMaze,
                          c.actCut,
                          c.actCopy,
                          c.actPaste,
                          c.actDeleteSelection,
                          c.actSelectAll,
                          c.actLevelOverview,
                          c.actZoomIn,
                          c.actZoomOut,
                          c.actActualSize}) {
    action->setEnabled(value);
  }
  for (QAction* tool : c.DrawingToolActions) tool->setEnabled(value);
  c.Debug1->setEnabled(value);
  UpdateZoomCommands();
  if (!value) panels_[0]->setText(QStringLiteral("ROM not loaded."));
  EnablePanels(value);
#ifndef KORVIX_DEBUG
  c.actDebugROMViewer->setVisible(false);
  c.actDebugROMViewer->setEnabled(false);
#endif
}

void TfrmEditorMain::UpdateCaption() {
  QString caption = ApplicationTitle();
  if (const TROMData* rom = ROM()) {
    caption += QStringLiteral(" - [") +
               QFileInfo(QString::fromStdString(rom->FileName())).fileName() + QLatin1Char(']');
    if (rom->Changed()) caption += QStringLiteral(" *");
  }
  setWindowTitle(caption);
}

void TfrmEditorMain::SaveSettingsReporting() {
  // A settings file that cannot be written is reported, and closing goes on: the
  // question about the ROM's changes must still come, and the window must still
  // be able to close.
  if (config_->Changed()) {
    try {
      config_->Save();
    } catch (const std::exception& error) {
      Prompt().Error(this, QString::fromUtf8(error.what()));
    }
  }
  try {
    SaveMirrorTable();
  } catch (const std::exception& error) {
    Prompt().Error(this, QString::fromUtf8(error.what()));
  }
}

void TfrmEditorMain::SaveMirrorTable() {
  const TProgramFolders folders = ProgramFolders();
  const std::string target = folders.MirrorSetupSavePath();
  if (mirror_->FileName() == target) {
    mirror_->Save();
    return;
  }
  // Still the shipped table: nothing to keep until an entry differs from it.
  if (TMirrorConfiguration(mirror_->FileName()).MirrorOf == mirror_->MirrorOf) return;
  folders.Prepare(folders.ConfigFolder());
  // The copy starts as the shipped file, so that its other sections and comments stay.
  if (std::filesystem::is_regular_file(mirror_->FileName())) {
    WriteFileAtomic(target, ReadWholeFile(mirror_->FileName()));
  }
  mirror_->SaveToFile(target);
  // From now on the table is the user's copy, and saving goes there directly.
  *mirror_ = TMirrorConfiguration(target);
}

void TfrmEditorMain::FreeROM() {
  document_->Close();
  EnableROMControls(false);
}

bool TfrmEditorMain::CloseROM() {
  SaveSettingsReporting();
  if (!ROM()) return false;
  if (ROM()->Changed()) {
    switch (Prompt().Confirm(
        this, QStringLiteral("This ROM has some changes. Do you wish to save?"), true)) {
      case TPromptAnswer::Cancel:
        return true;
      case TPromptAnswer::Yes:
        // A save that fails keeps the ROM open with its changes, as Cancel does.
        if (!save_->SaveForQuestion()) return true;
        break;
      default:
        break;
    }
  }
  FreeROM();
  return false;
}

void TfrmEditorMain::closeEvent(QCloseEvent* event) {
  // An error while closing the ROM keeps the window open with the ROM; answering
  // No to the question always lets it close.
  bool cancelled = true;
  TKorvixApplication::RunReporting([&] { cancelled = CloseROM(); });
  if (cancelled) {
    event->ignore();
    return;
  }
  SaveSettingsReporting();
  event->accept();
}

void TfrmEditorMain::keyPressEvent(QKeyEvent* event) {
  // The level keys act wherever the focus is and are left for others to see too.
  if (ROM() && event->key() == Qt::Key_PageUp) {
    TKorvixApplication::RunReporting([this] { document_->NextLevel(); });
  } else if (ROM() && event->key() == Qt::Key_PageDown) {
    TKorvixApplication::RunReporting([this] { document_->PreviousLevel(); });
  }
  // A key the active tool uses (Escape drops a floating paste, a shape being drawn
  // or the selection) goes no further.
  bool used = false;
  TKorvixApplication::RunReporting(
      [&] { used = tools_->KeyPressed(event->key(), event->modifiers()); });
  if (used) {
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void TfrmEditorMain::keyReleaseEvent(QKeyEvent* event) {
  bool used = false;
  TKorvixApplication::RunReporting(
      [&] { used = tools_->KeyReleased(event->key(), event->modifiers()); });
  if (used) {
    event->accept();
    return;
  }
  QMainWindow::keyReleaseEvent(event);
}

bool TfrmEditorMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scrScreen_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
      // Handled here once; accepted, so that it does not travel on to the window.
      keyPressEvent(static_cast<QKeyEvent*>(event));
      event->accept();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

bool TfrmEditorMain::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  // On another screen the device pixel ratio may differ: the maze is composed anew
  // at the new one's pixels, and the window fits the new screen.
  if (event->type() == QEvent::ScreenChangeInternal && tools_) {
    TKorvixApplication::RunReporting([this] {
      LayOutViews();
      RedrawScreen();
    });
  }
  return handled;
}

void TfrmEditorMain::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TfrmEditorMain::dropEvent(QDropEvent* event) {
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) {
      event->acceptProposedAction();
      const QString fileName = url.toLocalFile();
      TKorvixApplication::RunReporting([&] { OpenDropped(fileName); });
      return;
    }
  }
}

void TfrmEditorMain::ProcessCommandLine(const QStringList& arguments) {
  const QString restored = std::exchange(restoredRom_, QString());
  if (arguments.isEmpty() || !QFileInfo(arguments[0]).isFile()) return;
  // The ROM just restored, named again (as the desktop entry and scripts/run.sh do):
  // it is open already, with the edits that opening it afresh would throw away.
  const bool restoredNamed =
      !restored.isEmpty() && ROM() &&
      QFileInfo(arguments[0]).canonicalFilePath() == QFileInfo(restored).canonicalFilePath();
  if (!restoredNamed) {
    // Another ROM asks about the restored edits as always; dropping them there, a
    // moment after they came back and unseen, keeps their file for the next start.
    document_->KeepRecoveryOnClose(!restored.isEmpty() && ROM());
    const auto settled = qScopeGuard([this] { document_->KeepRecoveryOnClose(false); });
    OpenROM(arguments[0], QString::fromStdString(config_->DataFilePath()), config_->AutoCheck());
  }
  if (arguments.size() >= 2 && ROM()) ROM()->ExportLevelAtOffset(ParseHexArgument(arguments[1]));
}

void TfrmEditorMain::VisitHomepage() {
  QDesktopServices::openUrl(QUrl(QString::fromLatin1(kKorvixHomepage)));
}

}  // namespace korvix
