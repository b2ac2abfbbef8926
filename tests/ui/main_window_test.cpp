// The main window's shell: its no-ROM look, commands, title, the four routes that
// open a ROM, the data file and mapper checks, and the unsaved-changes questions.
#include <QAction>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>
#include <memory>

#include <QPlainTextEdit>
#include <QRegularExpression>

#include "common/balloon_hint.h"
#include "common/command_keys.h"
#include "config/editor_config.h"
#include "dialogs/keyboard_layout.h"
#include "dialogs/open_dialog.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/maze_view.h"
#include "main/tile_sheet_view.h"
#include "main_test_support.h"
#include "model/rom_data.h"
#include "rom/errors.h"

using namespace korvix;
using namespace korvix::test;

namespace {
// The title of the demo ROM while it has no unsaved changes. Tests add " *" to it where the ROM
// counts as changed.
const QString kDemoTitle = QStringLiteral("Korvix v0.1 - [korvix-demo.nes]");
}

// Drives a real main window through commands, keys, drops and direct calls, then checks what a
// user would see: title, status panels, enabled commands and files on disk. Before each test
// init() makes a program folder and a window on it, and cleanup() closes them, so no test relies
// on another's state. The fixture's prompt_ stands in for message boxes: it records messages,
// errors and questions, and a test queues its answers before the call that will ask. Slots ending
// in _data supply the rows for the slot of the same name.
class MainWindowTest : public QObject, public TMainWindowFixture {
  Q_OBJECT

  void StartWindow() {
    // Also called in the middle of a test, after window_ has been reset, to build a second window
    // under another font.
    window_ = std::make_unique<TfrmEditorMain>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  // Opens the demo cartridge and forgets the palette routine it just received, so
  // that the ROM counts as unchanged.
  void OpenDemo() {
    // The qualified name is needed: this method hides the fixture's one of the same name, and a
    // plain call would recurse without end.
    TMainWindowFixture::OpenDemo();
    // A failed open leaves no ROM to mark as unchanged, so the helper stops here and leaves it to
    // the test's own checks to report it.
    if (!W().ROM()) return;
    Unchanged();
  }

 private slots:
  void init() {
    // The folder comes first because creating the window already writes options.ini into it. If
    // this check fails, init() returns before a window is made.
    QVERIFY(StartFolder());
    StartWindow();
  }
  void cleanup() { Close(); }

  void startsWithTheNoRomLook() {
    QCOMPARE(W().windowTitle(), QStringLiteral("Korvix v0.1"));
    QCOMPARE(W().StatusPanel(0)->text(), QStringLiteral("ROM not loaded."));
    // The first panel fills the status bar; the others wait for a ROM.
    QCOMPARE(W().StatusPanel(0)->width(), W().StatusPanel(0)->parentWidget()->width());

    QVERIFY(!W().StatusPanel(1)->isVisible());
    QVERIFY(!W().StatusPanel(2)->isVisible());
    QVERIFY(!W().imgScreen()->isVisible());
    QVERIFY(!W().imgTiles()->isVisible());
    // Creating the window wrote options.ini into the program folder.
    QVERIFY(QFileInfo::exists(folder_->File("options.ini")));

    // The commands that work without a ROM. The loop below expects every other command it checks
    // to be disabled, so a new command that needs no ROM has to be added here.
    const QList<QAction*> always = {C().actOpenROM,     C().actApplyPatch,     C().actBackupManager,
                                    C().actPreferences, C().actKeyboardLayout, C().actAbout,
                                    C().mnuExit,        C().mnuVisitHomepage};
    for (QAction* action : W().findChildren<QAction*>()) {
      // Actions without an object name could not be named in a failure, and an action with a menu
      // only opens a submenu.
      if (action->objectName().isEmpty() || action->menu()) continue;
      // The recent items and the mirror editor don't follow the enabled-or-listed rule; they are
      // covered by the checks after the loop.
      if (action->objectName().startsWith("mnuRecentItem") || action == C().actMirrorEditor)
        continue;
      // The comparison works both ways: an enabled command missing from the list fails, and so
      // does a listed one that is disabled.
      QVERIFY2(action->isEnabled() == always.contains(action), qPrintable(action->objectName()));
    }
    // The mirror editor's shortcut is dead while its Debug submenu is disabled.
    QVERIFY(!C().Debug1->isEnabled());
    QVERIFY(!C().actDebugROMViewer->isVisible());
    QCOMPARE(C().mnuLaunchAssociatedEmulator->text(), QStringLiteral("No emulator associated"));
    QVERIFY(!C().mnuRecent->menuAction()->isVisible());
  }

  void windowHasAFixedSizeAndNoMaximiseButton() {
    // Equal minimum and maximum sizes are what fix the window: Qt clamps the resize below to them,
    // so asking for 100 pixels more changes nothing.
    QCOMPARE(W().minimumSize(), W().maximumSize());
    QVERIFY(!(W().windowFlags() & Qt::WindowMaximizeButtonHint));
    const QSize before = W().size();
    W().resize(before + QSize(100, 100));
    QCOMPARE(W().size(), before);
    // At the default zoom of 2 the maze takes 176 x 2 = 352 pixels, and the tile sheet with its
    // margins the other 75.
    QCOMPARE(W().centralWidget()->width(), 427);
  }

  // The first column is the action's object name, by which the test finds it. An empty hint means
  // the tooltip is not checked; an empty shortcut means the command must have none.
  void commandsCarryTheirCaptionsHintsAndShortcuts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("shortcut");
    // The object name doubles as the row's name, so a failure report says which command is wrong.
    auto row = [](const char* n, const char* c, const char* h, const char* s) {
      QTest::newRow(n) << n << c << h << s;
    };
    row("actOpenROM", "Open ROM", "Opens a ROM in the editor.", "Ctrl+O");
    row("actSaveROM", "Save ROM", "Saves the currently loaded ROM.", "Ctrl+S");
    row("actCloseROM", "Close ROM", "Closes the currently opened ROM.", "Ctrl+W");
    row("actDistributeHack", "Distribute Hack", "", "Ctrl+Alt+S");
    row("actApplyPatch", "Apply Patch...", "", "");
    row("actImportLevel", "Import Level", "", "Ctrl+I");
    row("actExportLevel", "Export Level", "", "Ctrl+E");
    row("actBackupManager", "Backup Manager", "", "Ctrl+B");
    row("actPreferences", "Preferences", "Preferences", "Ctrl+Alt+P");
    row("actProperties", "File Properties", "", "Ctrl+R");
    row("actSetMapEditingMode", "Map Editing Mode", "Map Editing Mode", "F2");
    row("actObjectEditingMode", "Object Editing Mode", "Object Editing Mode", "F3");
    row("actMirroringMode", "Mirror Maze", "", "F4");
    row("actCreateGhostTrap", "Create Ghost Trap", "Create Ghost Trap", "F5");
    row("actIndentLevel", "Indent Level", "Indent Level", "F6");
    row("actEraseLevel", "Erase Level (Blank)", "Erase Levels (Blank)", "F7");
    row("actEraseLevelPellets", "Erase Level (Pellets)", "Erase Level (Pellets)", "F8");
    row("actEnableGridlines", "Gridlines", "", "Shift+F5");
    row("actLevelInfo", "Level Information", "", "Ctrl+Alt+I");
    row("actGoToLevel", "Go To Level...", "Go to level...", "Ctrl+J");
    row("actPalette", "Palette Editor", "", "");
    row("actMirrorEditor", "Mirror Editor", "", "F11");
    row("actKeyboardLayout", "Keyboard Layout", "", "Ctrl+F1");
    row("actAbout", "About...", "", "");
    row("mnuLaunchAssociatedEmulator", "No emulator associated", "", "F12");
    row("mnuStartPosition", "Start Position", "", "Shift+F2");
    row("mnuExit", "Exit", "", "Ctrl+Q");
    row("actCut", "Cut", "", "Ctrl+X");
  }
  void commandsCarryTheirCaptionsHintsAndShortcuts() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QString, shortcut);
    auto* action = W().findChild<QAction*>(name);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    // QAction falls back to its caption when no tooltip was set, so comparing with an empty hint
    // would fail for a command that simply has none.
    if (!hint.isEmpty()) QCOMPARE(action->toolTip(), hint);
    // An empty text gives an empty key sequence, which equals the shortcut of an action without
    // one, so those rows are checked as well.
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
  }

  // Ctrl+F1 lists every key of every command of the window, as the commands have it,
  // with the lines the list always had (Distribute Hack naming both patch formats).
  void keyboardLayoutListsEveryCommandWithAKey() {
    QStringList shown;
    // Set up before the key is pressed, because the dialog is modal: the callback has to read and
    // close it while the key press is still being handled.
    WhenModalShows([&shown](QWidget* modal) {
      if (auto* box = qobject_cast<TfrmKeyboardLayout*>(modal)) {
        for (const QString& row : box->txtLayout()->toPlainText().split('\n')) {
          // The dialog sets several entries side by side on a text row, with at least four spaces
          // between them. Single spaces inside an entry, as in "Ctrl + B", do not split it.
          shown << row.split(QRegularExpression(" {4,}"));
        }
      }
      // Closed whatever kind of dialog it is, so that a wrong one leads to an empty list and a
      // failed check instead of a test that waits.
      modal->close();
    });
    // Qt delivers shortcuts only to the active window, so without this Ctrl+F1 might not reach the
    // command.
    QVERIFY(ShowActiveWindow());
    Key(Qt::Key_F1, Qt::ControlModifier);
    const QStringList lines = TfrmKeyboardLayout::Lines(W().actions());
    for (const QString& line : lines) QVERIFY2(shown.contains(line.trimmed()), qPrintable(line));
    // The loop above shows that no line is missing from the dialog; equal counts show that it has
    // no extra entries.
    QCOMPARE(shown.size(), lines.size());

    // Fixed texts guard the wording, which is not always the caption: "Save ROM" is listed as
    // "Save the current ROM" and "File Properties" as "Properties".
    for (const char* line : {"Ctrl + Alt + P - Preferences",
                             "Ctrl + Alt + S - Save as IPS or BPS patch",
                             "Ctrl + B - Backup Manager",
                             "Ctrl + F1 - Keyboard Layout",
                             "Ctrl + J - Go to level",
                             "Ctrl + O - Open ROM",
                             "Ctrl + R - Properties",
                             "Ctrl + S - Save the current ROM",
                             "Ctrl + W - Close ROM",
                             "Ctrl + Q - Exit the program",
                             "F2 - Map Editing Mode",
                             "F3 - Object Editing Mode",
                             "F12 - Launch associated emulator",
                             "Page Up - Go to the next level",
                             "Page Down - Go to the previous level",
                             "Ctrl + Z - Undo the last edit",
                             "Ctrl + Y - Redo the edit undone",
                             "Ctrl + Shift + Z - Redo the edit undone",
                             "F4 - Mirror Maze",
                             "F8 - Erase Level (Pellets)",
                             "F11 - Mirror Editor",
                             "Ctrl + I - Import Level",
                             "Ctrl + E - Export Level",
                             "Shift + F2 - Show the start position",
                             "Shift + F5 - Gridlines",
                             "Ctrl + Plus - Zoom In",
                             "Ctrl + Minus - Zoom Out",
                             "R - Rectangle tool (filled with Shift)"}) {
      QVERIFY2(lines.contains(QLatin1String(line)), line);
    }
    // Every key of every command is there, whichever helper added the command.
    for (const QAction* action : W().actions()) {
      // All shortcuts are walked, not just the first, since a command can have several: redo is
      // listed under both Ctrl + Y and Ctrl + Shift + Z.
      for (const QKeySequence& key : action->shortcuts()) {
        const QString line = TCommandKeys::KeyText(key) + " - " + TCommandKeys::Description(action);
        QVERIFY2(lines.contains(line), qPrintable(line));
      }
    }
    // The list is in the order of the keys' groups: Ctrl + Alt first, Page Down last.
    QVERIFY2(lines.first().startsWith("Ctrl + Alt + "), qPrintable(lines.first()));
    QCOMPARE(lines.last(), QStringLiteral("Page Down - Go to the previous level"));
    // Function keys go by number. Sorted as plain text, "F12" would come before "F2".
    QVERIFY(lines.indexOf("F2 - Map Editing Mode") <
            lines.indexOf("F12 - Launch associated emulator"));
    // Among the Ctrl keys F1 takes its place between the letters B and J instead of forming a
    // group of its own.
    QVERIFY(lines.indexOf("Ctrl + B - Backup Manager") <
            lines.indexOf("Ctrl + F1 - Keyboard Layout"));
    QVERIFY(lines.indexOf("Ctrl + F1 - Keyboard Layout") < lines.indexOf("Ctrl + J - Go to level"));
  }

  void commandLineOpensTheRomWithTheNotice() {
    // With a path alone the ROM is only opened; a second argument would also export a maze.
    W().ProcessCommandLine({folder_->Rom()});
    QVERIFY(W().ROM());
    // The demo cartridge ships without the palette routine: opening installs it.
    QCOMPARE(W().windowTitle(), kDemoTitle + " *");
    QVERIFY(W().BalloonHint()->isVisible());
    QCOMPARE(W().BalloonHint()->Title(), QStringLiteral("Palette Hack"));
    QVERIFY(W().BalloonHint()->Text().startsWith(
        "Vennoth's extended palette hack has been applied to the ROM.\r\n"));
    QCOMPARE(W().StatusPanel(0)->text(), QStringLiteral("Map Editing Mode"));
    QCOMPARE(W().StatusPanel(1)->text(), QStringLiteral("Level: 1"));
    QVERIFY(W().StatusPanel(2)->text().startsWith("Pellet Count: "));
    // The mode panel at its designed width, or narrower where the status bar lacks
    // room in this font, never below its text.
    QVERIFY(W().StatusPanel(0)->width() <= 125);
    QVERIFY(W().StatusPanel(0)->width() >= W().StatusPanel(0)->sizeHint().width());
    QVERIFY(W().imgScreen()->isVisible());
    QVERIFY(C().actSaveROM->isEnabled());
    QVERIFY(C().Debug1->isEnabled());
    // AutoCheck found the demo's data file by its signature.
    QCOMPARE(QFileInfo(QString::fromStdString(W().ROM()->DataFilePath())).fileName(),
             QStringLiteral("Korvix Demo.ini"));
    QVERIFY(C().mnuRecent->menuAction()->isVisible());
    QCOMPARE(C().mnuRecentItem[0]->isVisible(), true);
    QVERIFY(prompt_->errors.isEmpty());
  }

  // "korvix demo.nes" from the ROM's folder opens, lists and saves that file by its
  // whole path: started later from another folder, the recent item is the same ROM.
  void aRelativePathIsOpenedAndListedWhole() {
    QVERIFY(QDir().mkpath(folder_->File("elsewhere")));
    // A ROM of the same name in another folder. If the window kept the relative path, a later open
    // from that folder would quietly take this copy instead.
    const QString decoy = folder_->CopyRom("elsewhere/korvix-demo.nes");
    W().ProcessCommandLine({QStringLiteral("./korvix-demo.nes")});  // cwd: the program folder
    QVERIFY(W().ROM());
    QCOMPARE(QString::fromStdString(W().ROM()->FileName()), folder_->Rom());
    QCOMPARE(QString::fromStdString(W().Config().RecentFile(0)), folder_->Rom());
    QCOMPARE(C().mnuRecentItem[0]->text(), folder_->Rom());
    W().CloseROM();

    QDir::setCurrent(folder_->File("elsewhere"));
    // A different spelling of the same path, from another current folder, has to resolve to the
    // same whole path; otherwise the recent list would hold the ROM twice.
    W().OpenROM(QStringLiteral("../korvix-demo.nes"), folder_->DataFile(), false);
    QCOMPARE(QString::fromStdString(W().ROM()->FileName()), folder_->Rom());
    QCOMPARE(W().Config().RecentFileCount(), 1);  // one ROM, listed once
    W().CloseROM();
    // The current folder is still "elsewhere" here, which is what makes this a test of the stored
    // path.
    C().mnuRecentItem[0]->trigger();
    QVERIFY(W().ROM());
    QCOMPARE(QString::fromStdString(W().ROM()->FileName()), folder_->Rom());
    QVERIFY(QString::fromStdString(W().ROM()->FileName()) != decoy);
    // The current folder belongs to the whole process, so it is put back for whatever runs next.
    QDir::setCurrent(folder_->Path());
  }

  // Every text of the status bar shows whole in the window's font: the longest mode,
  // and the pellet count of a maze full of pellets. With the platform's font and with
  // DejaVu's and Noto's set by name, whose widths differ.
  void statusPanelsShowTheirTextsWhole_data() {
    QTest::addColumn<QString>("family");
    for (const char* family : {"", "DejaVu Sans", "Noto Sans"}) {
      // The empty family stands for the platform's own font and needs a readable row name.
      QTest::addRow("%s", *family ? family : "platform") << QString::fromLatin1(family);
    }
  }
  void statusPanelsShowTheirTextsWhole() {
    QFETCH(QString, family);
    const QFont before = QApplication::font();
    // A failing QVERIFY returns from the test at once. The guard still restores the application's
    // font, so later tests don't run with this one.
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    if (!family.isEmpty()) {
      QFont font = before;
      font.setFamilies({family});
      QApplication::setFont(font);
      // init() built its window under the old font. It is destroyed before the new one is made, so
      // that everything is laid out with the new font.
      window_.reset();
      StartWindow();
    }
    OpenDemo();
    Key(Qt::Key_F8);  // Erase Level (Pellets): 594 pellets
    // 594 is 22 columns times 27 rows: every cell of the maze holds a pellet, so this is the
    // highest count the panel has to show.
    QCOMPARE(W().StatusPanel(2)->text(), QStringLiteral("Pellet Count: 594"));
    C().actObjectEditingMode->trigger();
    QCOMPARE(W().StatusPanel(0)->text(), QStringLiteral("Object Editing Mode"));
    QWidget* bar = W().StatusPanel(0)->parentWidget();
    for (int i = 0; i < TfrmEditorMain::kStatusPanels; ++i) {
      QLabel* panel = W().StatusPanel(i);
      // A label cuts its text when it is narrower than its size hint, so comparing the two finds
      // clipping without looking at pixels.
      QVERIFY2(panel->sizeHint().width() <= panel->width(),
               qPrintable(QStringLiteral("panel %1 '%2' needs %3, has %4")
                              .arg(i)
                              .arg(panel->text())
                              .arg(panel->sizeHint().width())
                              .arg(panel->width())));
      QVERIFY(bar->rect().contains(panel->geometry()));
    }
    // The maze checks' summary beside the four panels shows its counts whole at the
    // default zoom, and its words too once the window is wider. The mode panel keeps
    // its designed 125 pixels unless the counts need some of them.
    QLabel* checks = W().MazeCheckStatus();
    // Measures any text as the checks label would show it, with the same font, frame and
    // alignment. This way the width for 88 errors can be tested without building a maze that has
    // them.
    const auto needs = [checks](const QString& text) {
      QLabel probe(text);
      probe.setFont(checks->font());
      probe.setFrameShape(checks->frameShape());
      probe.setFrameShadow(checks->frameShadow());
      probe.setAlignment(checks->alignment());
      return probe.sizeHint().width();
    };
    // Each zoom is paired with the form of the summary expected to fit there: the letters at 2x,
    // the whole words in the wider window at 3x.
    for (const auto& [zoom, summary] : {std::pair{2, QStringLiteral("88 E, 88 W")},
                                        std::pair{3, QStringLiteral("88 errors, 88 warnings")}}) {
      W().SetZoom(zoom);
      QVERIFY(checks->isVisible());
      QVERIFY2(needs(summary) <= checks->width(),
               qPrintable(QStringLiteral("at %1x the checks need %2, have %3")
                              .arg(zoom)
                              .arg(needs(summary))
                              .arg(checks->width())));
      QCOMPARE(checks->geometry().right(), bar->rect().right());
      // QRect::right() is the last pixel inside the rectangle, so a label that follows without a
      // gap starts one pixel further on.
      QCOMPARE(checks->x(),
               W().StatusPanel(TfrmEditorMain::kStatusPanels - 1)->geometry().right() + 1);
      for (int i = 0; i < TfrmEditorMain::kStatusPanels; ++i) {
        QVERIFY(W().StatusPanel(i)->sizeHint().width() <= W().StatusPanel(i)->width());
      }
      const int mode = W().StatusPanel(0)->width();
      // The mode panel may be below 125 pixels only if the checks have no more than one pixel to
      // spare. If the summary needs 90 and has 95, the mode panel must have its full 125.
      QVERIFY2(mode == 125 || (mode < 125 && checks->width() <= needs(summary) + 1),
               qPrintable(QStringLiteral("at %1x the mode panel has %2, the checks %3")
                              .arg(zoom)
                              .arg(mode)
                              .arg(checks->width())));
    }
    QCOMPARE(W().StatusPanel(0)->width(), 125);
    // The loop ended at 3x, where the summary uses words; "E," occurs only in the short form.
    QVERIFY(!checks->text().contains(QStringLiteral("E,")));
  }

  // A ROM cut inside its CHR data opens with a warning naming the bytes missing,
  // and saving writes it back as it is; a whole ROM opens without one.
  void aRomShorterThanItsHeaderSaysOpensWithAWarning() {
    const QString cut = folder_->CopyRom("cut.nes");
    // Read before the cut, as the full size is needed both to shorten the file and to check the
    // saved one.
    const QByteArray whole = ReadAll(cut);
    {
      QFile file(cut);
      QVERIFY(file.open(QIODevice::ReadWrite));
      // CHR data follows the program data in an iNES file, so bytes taken off the end are missing
      // from it. The block closes the file before the window opens it.
      QVERIFY(file.resize(whole.size() - 2048));
    }
    W().OpenROM(folder_->Rom(), folder_->DataFile(), false);
    QVERIFY(prompt_->messages.isEmpty());
    W().OpenROM(cut, folder_->DataFile(), false);
    QVERIFY(W().ROM());
    QCOMPARE(prompt_->messages.size(), 1);
    QVERIFY2(prompt_->messages[0].startsWith("\"" + cut +
                                             "\" is 2048 bytes shorter than its "
                                             "header says"),
             qPrintable(prompt_->messages[0]));
    QVERIFY(prompt_->messages[0].contains("inside its CHR data"));
    Key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(prompt_->messages.last(), QStringLiteral("Changes saved."));
    // Saving must not pad the file up to the size its header gives: it stays 2048 bytes short.
    QCOMPARE(QFileInfo(cut).size(), qint64(whole.size() - 2048));
  }

  void commandLineExportsTheMazeAtAHexOffset() {
    // Learn where level 1 lies, then start again with that offset in hexadecimal.
    OpenDemo();
    // Levels are counted from 0 here, so index 0 is the one shown as level 1. The offset is
    // written as bare hexadecimal digits without a prefix, the form the command line takes.
    const QString offset = QString::number(W().ROM()->LevelOffset(0), 16).toUpper();
    W().CloseROM();
    W().ProcessCommandLine({folder_->Rom(), offset});
    QVERIFY(W().ROM());
    QVERIFY(QFileInfo::exists(folder_->File("extract.pac")));
    QVERIFY(ReadAll(folder_->File("extract.pac")).startsWith("KORVIX"));
  }

  void commandLineRejectsABadOffsetAndIgnoresAMissingRom() {
    // G is no hexadecimal digit, so the conversion throws. The exception leaves ProcessCommandLine
    // after the ROM was opened but before extract.pac is written.
    QVERIFY_THROWS_EXCEPTION(EConvertError, W().ProcessCommandLine({folder_->Rom(), "12G4"}));
    QVERIFY(W().ROM());  // the ROM stays open; only the export failed
    QVERIFY(!QFileInfo::exists(folder_->File("extract.pac")));
    W().CloseROM();
    W().ProcessCommandLine({folder_->File("missing.nes"), "10"});
    QVERIFY(!W().ROM());
    QVERIFY(prompt_->errors.isEmpty() && prompt_->messages.isEmpty());
  }

  void openDialogRouteOpensTheChosenRom() {
    // The callback is registered before the command is triggered, because the trigger returns only
    // when the modal dialog has closed.
    WhenModalShows([this](QWidget* modal) {
      auto* dialog = qobject_cast<TfrmOpenDialog*>(modal);
      QVERIFY(dialog);
      dialog->ShowFolder(folder_->Path());
      auto* list = dialog->lvwFiles;
      QModelIndex found;
      // The list may fill only once events have been processed, so the search is repeated until
      // the file turns up or the time runs out. The root index is read afresh on each try.
      QTRY_VERIFY([&] {
        const QModelIndex root = list->rootIndex();
        for (int r = 0; r < list->model()->rowCount(root); ++r) {
          const QModelIndex i = list->model()->index(r, 0, root);
          if (i.data().toString() == "korvix-demo.nes") found = i;
        }
        return found.isValid();
      }());
      if (!found.isValid()) {
        dialog->reject();
        return;
      }
      list->setCurrentIndex(found);
      QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
    C().actOpenROM->trigger();
    QVERIFY(W().ROM());
    QCOMPARE(QString::fromStdString(W().ROM()->FileName()), folder_->Rom());
  }

  void recentItemsFollowTheOpenedRoms() {
    const QString other = folder_->CopyRom("other.nes");
    OpenDemo();
    W().OpenROM(other, folder_->DataFile(), false);
    QCOMPARE(C().mnuRecentItem[0]->text(), other);
    QCOMPARE(C().mnuRecentItem[1]->text(), folder_->Rom());
    QVERIFY(!C().mnuRecentItem[2]->isVisible());
    // Opening the older entry moves it to the top, so the two items swap places and item 1 is now
    // the other ROM, which is deleted next.
    C().mnuRecentItem[1]->trigger();
    QCOMPARE(QString::fromStdString(W().ROM()->FileName()), folder_->Rom());
    QCOMPARE(C().mnuRecentItem[0]->text(), folder_->Rom());
    // A recent ROM deleted since does nothing and says nothing.
    QFile::remove(other);
    C().mnuRecentItem[1]->trigger();
    QCOMPARE(QString::fromStdString(W().ROM()->FileName()), folder_->Rom());
    QVERIFY(prompt_->errors.isEmpty());
  }

  void droppedFileIsOpened() {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder_->Rom())});
    // The window has to accept the enter event, or a real drag would never deliver its drop. Both
    // events only point to the mime data, which therefore has to outlive them.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&W(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&W(), &drop);
    QVERIFY(W().ROM());
    QCOMPARE(W().windowTitle(), kDemoTitle + " *");
  }

  void missingDataFileIsNamed() {
    // With false as the last argument the given data file is used as it is. With true the window
    // looks for one by the ROM's signature and ignores this path.
    W().OpenROM(folder_->Rom(), folder_->File("Resources/Missing Game.ini"), false);
    QVERIFY(!W().ROM());
    QCOMPARE(prompt_->errors.size(), 1);
    QVERIFY(prompt_->errors[0].contains("Missing Game.ini"));
    QVERIFY(prompt_->errors[0].contains("Preferences"));
    // The open dialog's "no data file" (the Resources folder itself) says so too.
    W().OpenROM(folder_->Rom(), folder_->File("Resources/"), false);
    QVERIFY(!W().ROM());
    QVERIFY(prompt_->errors[1].startsWith("No data file was chosen"));
  }

  void mapperMismatchFollowsThePreference() {
    QByteArray bytes = ReadAll(folder_->Rom());
    // The high half of byte 6 in the iNES header holds the low four bits of the mapper number, so
    // 0x10 means mapper 1.
    bytes[6] = char(0x10);  // mapper 1
    const QString mmc1 = folder_->File("mmc1.nes");
    QFile file(mmc1);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    // The setting has three values, tried in turn: 0 refuses a ROM with another mapper, 1 asks,
    // and 2 opens it without a word.
    W().Config().SetMapperWarnings(0);
    OpenDemo();
    W().OpenROM(mmc1, folder_->DataFile(), false);
    QCOMPARE(prompt_->messages.value(0), QStringLiteral("This is not a <insertgame> ROM."));
    QVERIFY(!W().ROM());  // the ROM that was open is gone as well
    QCOMPARE(W().windowTitle(), QStringLiteral("Korvix v0.1"));

    W().Config().SetMapperWarnings(1);
    // One answer for each of the next two opens: No leaves no ROM open, Yes opens the same file.
    prompt_->answers = {TPromptAnswer::No, TPromptAnswer::Yes};
    W().OpenROM(mmc1, folder_->DataFile(), false);
    QVERIFY(prompt_->questions.value(0).startsWith("The memory mapper of this ROM does not match"));
    QVERIFY(!W().ROM());
    W().OpenROM(mmc1, folder_->DataFile(), false);
    QVERIFY(W().ROM());

    W().Config().SetMapperWarnings(2);
    W().CloseROM();
    // Counted after the ROM is closed, so that only a question from the next open could change the
    // number.
    const int asked = prompt_->questions.size();
    W().OpenROM(mmc1, folder_->DataFile(), false);
    QVERIFY(W().ROM());
    QCOMPARE(prompt_->questions.size(), asked);
  }

  void paintingMarksTheTitleUntilSaved() {
    OpenDemo();
    QCOMPARE(W().windowTitle(), kDemoTitle);
    Paint();
    QCOMPARE(W().windowTitle(), kDemoTitle + " *");
    // Set before the save, so that the test does not depend on the backup preference.
    W().Config().SetBackup(false);
    C().actSaveROM->trigger();
    QCOMPARE(prompt_->messages.last(), QStringLiteral("Changes saved."));
    QCOMPARE(W().windowTitle(), kDemoTitle);
  }

  void openingAnotherRomAsksAboutUnsavedChanges() {
    const QString other = folder_->CopyRom("other.nes");
    const QByteArray before = ReadAll(folder_->Rom());
    OpenDemo();
    Paint();

    // Cancel stops the open altogether: the first ROM stays, along with its unsaved changes.
    prompt_->answers = {TPromptAnswer::Cancel};
    W().OpenROM(other, folder_->DataFile(), false);
    QCOMPARE(prompt_->questions.value(0),
             QStringLiteral("This ROM has some changes. Do you wish to save?"));
    QCOMPARE(QString::fromStdString(W().ROM()->FileName()), folder_->Rom());
    QVERIFY(W().ROM()->Changed());

    prompt_->answers = {TPromptAnswer::No};
    W().OpenROM(other, folder_->DataFile(), false);
    QCOMPARE(QString::fromStdString(W().ROM()->FileName()), other);
    QCOMPARE(ReadAll(folder_->Rom()), before);  // No wrote nothing

    // Yes saves first: reopening the first ROM shows the painted cell.
    Paint();
    const uint8_t painted = W().ROM()->GetTile(6, 2);
    prompt_->answers = {TPromptAnswer::Yes};
    // The painted ROM here is other.nes, so Yes saves that file before the demo replaces it.
    // Opening it again below then reads the painted cell back from disk.
    OpenDemo();
    W().OpenROM(other, folder_->DataFile(), false);
    QCOMPARE(W().ROM()->GetTile(6, 2), painted);
    // One question each for Cancel, No and Yes. The last open asks nothing, because OpenDemo()
    // marked the demo as unchanged.
    QCOMPARE(prompt_->questions.size(), 3);
  }

  void closingAsksAboutUnsavedChanges() {
    const QByteArray before = ReadAll(folder_->Rom());
    OpenDemo();
    QVERIFY(!W().CloseROM());  // unchanged: no question
    QVERIFY(prompt_->questions.isEmpty());

    OpenDemo();
    Paint();
    prompt_->answers = {TPromptAnswer::Cancel};
    // Cancel has to veto the close event itself: the window stays visible and keeps its ROM.
    W().close();
    QVERIFY(W().isVisible());
    QVERIFY(W().ROM());

    prompt_->answers = {TPromptAnswer::No};
    C().actCloseROM->trigger();
    QVERIFY(!W().ROM());
    QCOMPARE(ReadAll(folder_->Rom()), before);
    QCOMPARE(W().StatusPanel(0)->text(), QStringLiteral("ROM not loaded."));
    QCOMPARE(prompt_->questions.size(), 2);
  }

  void aFailedOpenLeavesTheNoRomLook() {
    QByteArray data = ReadAll(folder_->DataFile());
    // Z is no hexadecimal digit, so this one value cannot be converted while the rest of the data
    // file stays valid.
    data.replace("LevelPointers=22", "LevelPointers=2Z");
    QFile bad(folder_->File("Resources/Bad.ini"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(data);
    bad.close();
    // A ROM is open first, to show that the failed open does not bring it back: the exception
    // comes after the old ROM has gone.
    OpenDemo();
    QVERIFY_THROWS_EXCEPTION(EConvertError, W().OpenROM(folder_->Rom(), bad.fileName(), false));
    QVERIFY(!W().ROM());
    QCOMPARE(W().windowTitle(), QStringLiteral("Korvix v0.1"));
    QVERIFY(!W().imgScreen()->isVisible());
  }

  void aMissingDataListStopsBeforeAnythingChanges() {
    OpenDemo();
    QVERIFY(QFile::remove(folder_->File("Resources/data.dat")));
    // Detection needs the data list, and its absence is found before the open ROM is touched. So
    // the demo stays open here, unlike after a data file with a bad value.
    QVERIFY_THROWS_EXCEPTION(EFileError,
                             W().OpenROM(folder_->CopyRom("other.nes"), folder_->DataFile(), true));
    QCOMPARE(QString::fromStdString(W().ROM()->FileName()), folder_->Rom());
  }

  void detectionTakesTheFirstMatchingDataFile() {
    QVERIFY(QFile::copy(folder_->DataFile(), folder_->File("Resources/Copy.ini")));
    QFile list(folder_->File("Resources/data.dat"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    // The first name does not exist and is skipped. The other two are identical files that both
    // match, so only their order in the list decides.
    list.write("Not There.ini\nCopy.ini\nKorvix Demo.ini\n");
    list.close();
    QCOMPARE(W().DetectDataFile(folder_->Rom()), QStringLiteral("Copy.ini"));
    // The signature chooses, whatever data file the caller passes.
    W().OpenROM(folder_->Rom(), folder_->File("Resources/Missing Game.ini"), true);
    QVERIFY(W().ROM());
    QCOMPARE(QString::fromStdString(W().ROM()->DataFilePath()),
             folder_->File("Resources/Copy.ini"));
    // A file that no signature matches gives nothing.
    QFile other(folder_->File("other.bin"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write(QByteArray(64, 'x'));
    other.close();
    QCOMPARE(W().DetectDataFile(other.fileName()), QString());
  }

  void aDataListLineNamingAFolderIsPassedOver() {
    // The folder has a name from the list, so checking that the name exists is not enough:
    // detection has to go on to the next line.
    QVERIFY(QDir().mkpath(folder_->File("Resources/A Folder.ini")));
    QFile list(folder_->File("Resources/data.dat"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    // These lines end in CR LF, those of the test before in LF alone; the names must be read
    // without the line end in both cases.
    list.write("A Folder.ini\r\nKorvix Demo.ini\r\n");
    list.close();
    QCOMPARE(W().DetectDataFile(folder_->Rom()), QStringLiteral("Korvix Demo.ini"));
    W().OpenROM(folder_->Rom(), folder_->File("Resources/Missing Game.ini"), true);
    QVERIFY(W().ROM());
    QCOMPARE(QString::fromStdString(W().ROM()->DataFilePath()), folder_->DataFile());
    QVERIFY(prompt_->errors.isEmpty());
  }

  void thePaletteNoticeComesOnlyWhileTheRoutineIsMissing() {
    W().OpenROM(folder_->Rom(), folder_->DataFile(), false);
    QVERIFY(W().BalloonHint()->isVisible());
    // Hidden by hand, so that a visible hint after the second open could only come from that open.
    W().BalloonHint()->hide();
    W().Config().SetBackup(false);
    // The save writes the installed routine into the file. The next open finds it there, installs
    // nothing, and so shows neither the notice nor the star in the title.
    C().actSaveROM->trigger();
    W().CloseROM();
    W().OpenROM(folder_->Rom(), folder_->DataFile(), false);
    QVERIFY(W().ROM());
    QVERIFY(!W().BalloonHint()->isVisible());
    QCOMPARE(W().windowTitle(), kDemoTitle);
  }

  void ctrlAltSDoesNothingWithoutARom() {
    QSignalSpy spy(C().actDistributeHack, &QAction::triggered);
    // Shortcuts reach only the active window. Without this the count of 0 would prove nothing, as
    // the key might never have arrived.
    QApplication::setActiveWindow(&W());
    QTest::keyClick(&W(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(spy.count(), 0);
  }
};

// Expands to a main() that creates the application and runs the private slots. The moc file is
// included below because a Q_OBJECT class defined in a source file needs its generated code in the
// same unit.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
