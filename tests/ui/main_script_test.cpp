// Tools > Run Script... in the main window: a Python script runs on a copy of the open
// game off the window's thread; what it changes is one undo step; its output and
// errors go to the Script Output dock; a failing or cancelled script changes nothing;
// Recent Scripts runs one again; a script's maze check shows in the Check Mazes panel.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUndoStack>
#include <QtTest>

#include "common/maze_check_state.h"
#include "dialogs/maze_check.h"
#include "document/rom_document.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main_test_support.h"
#include "model/rom_data.h"
#include "script/script_output_dock.h"
#include "script/script_session.h"

using namespace korvix;
using namespace korvix::test;

namespace {

// A script waits for a machine under load: generous, and only an upper bound.
constexpr int kScriptTimeoutMs = 60000;

}  // namespace

// Drives a real main window with scripts written to a temporary program folder and compares the
// game, the undo stack, the dock and the maze report before and after. QtTest runs init() and
// cleanup() around every test, so no window, folder or undo step passes from one test to the next.
// A test writes its Python file with Script(), starts it through the script session, and lets the
// event loop turn until Running() goes false. Only then are results read, because the run goes on
// after the call that starts it has returned.
class MainScriptTest : public QObject, public TMainWindowFixture {
  Q_OBJECT

  TScriptSession& S() { return W().Scripts(); }
  QUndoStack& Stack() { return *W().Document().UndoStack(); }

  QString Script(const QString& name, const QByteArray& body) {
    WriteFile(name, body);
    return folder_->File(name);
  }

  // True means only that the run ended: a script that raised an error also gives true, so callers
  // check Output() or the dock's status as well. False means the session was not running right
  // after the start, or the time ran out. The wait uses qWait because it keeps processing the
  // window's events; a plain sleep would block them.
  bool RunAndWait(const QString& file) {
    S().RunScriptFile(file);
    if (!S().Running()) return false;
    QElapsedTimer clock;
    clock.start();
    while (S().Running() && clock.elapsed() < kScriptTimeoutMs) QTest::qWait(20);
    return !S().Running();
  }

  QString Output() { return S().Dock()->Output(); }

 private slots:
  // Opening the demo leaves changes of its own; passing true clears that flag, so a later
  // Changed() speaks of the script alone.
  void init() { StartWithDemo(true); }
  void cleanup() { Close(); }

  void aScriptsChangesAreOneUndoStep() {
    QVERIFY(C().actRunScript->isEnabled());
    // Built from pointer and size, the array is a deep copy, so it keeps the old tiles while the
    // level is edited.
    const QByteArray before = QByteArray(reinterpret_cast<const char*>(R().Level(0).Tiles.data()),
                                         R().Level(0).Tiles.size());
    const TStartPosition start = R().StartPosition();
    const int lives = R().StartingLives();
    const QString file = Script("edit.py",
                                "print('levels', len(game.levels))\n"
                                "game.levels[0].fill(3)\n"
                                "game.levels[2].set(5, 5, 0x2A)\n"
                                "game.lives = 7\n"
                                "game.start = (40, 100)\n");
    const int steps = Stack().count();
    QVERIFY(RunAndWait(file));
    QCOMPARE(Output(), QStringLiteral("levels 8\n"));
    QVERIFY(S().Dock()->Status().contains("one undo step"));
    // Four separate edits in the script, over two levels, the lives and the start position, add
    // one entry to the stack.
    QCOMPARE(Stack().count(), steps + 1);
    QCOMPARE(C().actUndo->text(), QStringLiteral("Undo Run Script: edit.py"));
    QCOMPARE(R().Level(0).Tiles[100], uint8_t(3));
    // Tiles run row by row, 22 to a row, so cell (5, 5) is index 5 * 22 + 5 = 115.
    QCOMPARE(R().Level(2).Tiles[5 * 22 + 5], uint8_t(0x2A));
    QCOMPARE(R().StartingLives(), 7);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(R().StartPosition(), (TStartPosition{40, 100}));
    QVERIFY(R().Changed() && TitleMarked());

    C().actUndo->trigger();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(R().Level(0).Tiles.data()),
                        R().Level(0).Tiles.size()),
             before);
    QCOMPARE(R().StartingLives(), lives);
    QCOMPARE(R().StartPosition(), start);
    // The redo also matters for the count below: a push onto a stack with an undone step deletes
    // that step, and the second run would then end at steps + 1 instead of steps + 2.
    C().actRedo->trigger();
    QCOMPARE(R().Level(0).Tiles[100], uint8_t(3));
    QCOMPARE(R().StartingLives(), 7);

    // Recent Scripts runs it again: a second step (the same values, so no change).
    QMenu* recent = C().mnuRecentScripts;
    QVERIFY(recent->isEnabled());
    QCOMPARE(recent->actions().size(), 1);
    QCOMPARE(recent->actions()[0]->toolTip(), QFileInfo(file).absoluteFilePath());
    // The same path now holds a different script, so a 4 in level 1 shows that the file is read
    // afresh when the menu entry is triggered.
    WriteFile("edit.py", "game.levels[1].fill(4)\n");
    recent->actions()[0]->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!S().Running(), kScriptTimeoutMs);
    QCOMPARE(Stack().count(), steps + 2);
    QCOMPARE(R().Level(1).Tiles[0], uint8_t(4));
  }

  void aFailingScriptChangesNothing() {
    const TROMSnapshot before = R().Snapshot();
    const int steps = Stack().count();
    const QString file = Script("broken.py",
                                "print('about to fail')\n"
                                "game.levels[0].fill(3)\n"
                                "game.lives = 9\n"
                                "1 / 0\n");
    QVERIFY(RunAndWait(file));
    QVERIFY(Output().startsWith("about to fail\n"));
    QVERIFY(Output().contains("ZeroDivisionError"));
    QVERIFY(Output().contains("broken.py\", line 4"));
    QVERIFY(S().Dock()->Status().contains("failed"));
    QCOMPARE(Stack().count(), steps);
    QVERIFY(SameGame(R().Snapshot(), before));
    QVERIFY(!R().Changed());

    // A save from a script is refused: the window saves, and the changes are a step.
    const QString saving = Script("save.py", "game.levels[0].fill(3)\ngame.save()\n");
    QVERIFY(RunAndWait(saving));
    QVERIFY(Output().contains("does not save"));
    // The fill ahead of the refused save is dropped with it.
    QVERIFY(SameGame(R().Snapshot(), before));
    QVERIFY(!QFileInfo::exists(folder_->File("Backups")));
  }

  void cancelStopsALongScriptAndTheWindowGoesOn() {
    const TROMSnapshot before = R().Snapshot();
    const QString file = Script("forever.py",
                                "import sys\n"
                                "print('started')\n"
                                "sys.stdout.flush()\n"
                                "while True:\n"
                                "    game.levels[0].fill(5)\n");
    // Started directly, since RunAndWait() would sit out its whole time limit on an endless loop.
    S().RunScriptFile(file);
    QVERIFY(S().Running());
    QVERIFY(!C().actRunScript->isEnabled());
    // Seeing the flushed text proves that the script's own code is running, so the cancel below
    // interrupts a live script and not one still starting up.
    QTRY_COMPARE_WITH_TIMEOUT(Output(), QStringLiteral("started\n"), kScriptTimeoutMs);
    // The window keeps answering while the script runs: the level changes.
    const int level = R().SelectedLevelIndex();
    W().Document().NextLevel();
    // The modulo covers the wrap from the last level to the first: with 8 levels, index 7 goes to
    // 0.
    QCOMPARE(R().SelectedLevelIndex(), (level + 1) % R().LevelCount());
    W().Document().PreviousLevel();
    QPushButton* cancel = S().Dock()->CancelButton();
    QVERIFY(cancel->isEnabled() && cancel->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!S().Running(), kScriptTimeoutMs);
    QVERIFY(S().Dock()->Status().contains("cancelled"));
    QVERIFY(!cancel->isEnabled());
    QVERIFY(SameGame(R().Snapshot(), before));
    QVERIFY(C().actRunScript->isEnabled());
    // The next script runs as usual.
    QVERIFY(RunAndWait(Script("after.py", "print('next')\n")));
    // An exact match, so the cancelled script's "started" must be gone from the dock.
    QCOMPARE(Output(), QStringLiteral("next\n"));
  }

  void aScriptsMazeCheckShowsInThePanel() {
    const QString file = Script("check.py",
                                "import korvix\n"
                                "@korvix.maze_check('Corner tile')\n"
                                "def corner(level):\n"
                                "    if level.get(1, 1) != 0x3F:\n"
                                "        yield korvix.Finding('cell (1, 1) is not tile 3F',\n"
                                "                             cells=[(1, 1)], severity='error')\n");
    QVERIFY(RunAndWait(file));
    // Registering a check edits nothing in the game, so the stack stays empty.
    QCOMPARE(Stack().count(), 0);
    int custom = 0;
    for (const TMazeFinding& f : W().MazeChecks().Report().Findings) {
      if (f.Kind != TFindingKind::Custom) continue;
      ++custom;
      QCOMPARE(f.Text, std::string("Corner tile: cell (1, 1) is not tile 3F"));
      // The script's (1, 1) arrives as a cell index: 1 * 22 + 1 = 23.
      QCOMPARE(f.Cells, std::vector<int>{1 * 22 + 1});
    }
    QString notRun;
    for (const TSkippedCheck& s : W().MazeChecks().Report().NotRun) notRun += s.Reason.c_str();
    // The check yields at most one finding a level, so equality means that it ran on all of them
    // and none has 3F at (1, 1). On failure the message gives the reasons of skipped checks and
    // the script's output.
    QVERIFY2(custom == R().LevelCount(), qPrintable(notRun + "\n" + Output()));
    Key(Qt::Key_K, Qt::ControlModifier);
    auto* panel = W().findChild<TfrmMazeCheck*>();
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    QStringList rows;
    for (QTreeWidgetItemIterator it(panel->lvwFindings()); *it; ++it) rows << (*it)->text(0);
    QVERIFY2(rows.filter("Corner tile: cell (1, 1) is not tile 3F").size() > 0,
             qPrintable(rows.join('\n')));
    // The check follows edits like the built-in ones: one level fixed, one finding less.
    const int shown = R().SelectedLevelIndex();
    // Puts the wanted tile 3F at (1, 1) of the selected level only; EndStroke() then closes the
    // paint stroke.
    W().Document().WriteCells(TEditStep::Paint, std::vector<TCellWrite>{{1, 1, 0x3F}});
    W().Document().EndStroke();
    W().MazeChecks().Recheck();
    int left = 0;
    for (const TMazeFinding& f : W().MazeChecks().Report().Findings) {
      left += f.Kind == TFindingKind::Custom;
      QVERIFY(f.Kind != TFindingKind::Custom || f.Level != shown);
    }
    // With 8 levels, 7 findings remain, and the loop above has shown that none belongs to the
    // edited level.
    QCOMPARE(left, R().LevelCount() - 1);
  }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(MainScriptTest)
#include "main_script_test.moc"
