// Play Test in the main window: F9, the Tools menu and the toolbar play the level on
// screen with the unsaved changes; with "Reload on edit" every kind of change of the
// game restarts the level shown, a save does not; closing the ROM ends the play
// window; the editor keeps its changes when the helper dies, and plays them again.
#include <signal.h>

#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QtTest>
#include <functional>
#include <vector>

#include "common/maze_check_state.h"
#include "console/console_client.h"
#include "document/rom_document.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main_test_support.h"
#include "model/level_store.h"
#include "model/rom_data.h"
#include "play/play_screen.h"
#include "play/play_test.h"

using namespace korvix;
using namespace korvix::test;

class PlayMainWindowTest : public QObject, public TMainWindowFixture {
  Q_OBJECT

  // The play window of the last F9. Its helper may take longer than the editor's one
  // second to answer on a loaded machine or in the sanitizer build, and these tests
  // are about what a reload shows, not about that watchdog: they give it 30 s.
  TfrmPlayTest* PlayWindow() {
    TfrmPlayTest* play = W().findChild<TfrmPlayTest*>();
    if (play) play->Client().SetReplyTimeout(30000);
    return play;
  }

  // F9 with the play window paused: it shows the level as it comes up, the same
  // picture for the same game every time, and reloads on every edit.
  TfrmPlayTest* PlayPaused() {
    Key(Qt::Key_F9);
    TfrmPlayTest* play = PlayWindow();
    if (!play) return nullptr;
    play->SetPaused(true);
    play->SetReloadOnEdit(true);
    C().actPlayTest->trigger();
    return play;
  }
  // What a fresh Play Test of the game as it is now shows (the Tools menu's command
  // on the open window boots the game again).
  QImage FreshFrame() {
    C().actPlayTest->trigger();
    return PlayWindow()->Screen().Frame();
  }
  // The pixel of maze cell (column, row) a few pixels in, in the frame and as the
  // editor draws the maze.
  static QRgb FramePixel(const QImage& frame, int column, int row) {
    return QRgb(frame.pixel(column * 8 + 3, 16 + row * 8 + 3)) & 0xFFFFFF;
  }
  QRgb EditorPixel(int column, int row) {
    TBitmap32 maze(176, 216);
    R().DrawLevel(maze, false, {});
    return maze.Pixel(column * 8 + 3, row * 8 + 3) & 0xFFFFFF;
  }

  struct TChangeCase {
    const char* Name;
    std::function<void()> Change;
  };
  std::vector<TChangeCase> ChangeCases() {
    const QString levelFile = folder_->File("level3.pac");
    return {
        {"palette editor",
         [this] {
           QVERIFY(W().Document().EditPalettes([this] {
             for (int idx = 1; idx < 4; ++idx)
               R().SetLevelPaletteEntry(0, idx,
                                        uint8_t((R().LevelPaletteEntry(0, idx) + 0x11) & 0x3F));
             R().WriteLevelPalette();
             return true;
           }));
         }},
        {"tile editor",
         [this] {
           const int tile = R().GetTile(0, 0);
           QVERIFY(W().Document().EditTile([this, tile] {
             TTilePixels pixels;
             R().GetTilePixels(tile, pixels);
             for (uint8_t& p : pixels) p = uint8_t((p + 1) & 3);
             R().SetTilePixels(tile, pixels);
             return true;
           }));
         }},
        {"values editor",
         [this] {
           QVERIFY(W().Document().EditValues([this] {
             R().SetStartingLives(R().StartingLives() == 1 ? 2 : 1);
             return true;
           }));
         }},
        {"import level",
         [this, levelFile] {
           R().ExportLevel(levelFile.toStdString(), 2, "maze", "", "", "");
           QVERIFY(W().Document().ImportLevel([&] {
             return R().ImportLevel(levelFile.toStdString(), R().SelectedLevelIndex()) == 0;
           }));
         }},
        {"start moved",
         [this] {
           const TStartPosition start = R().StartPosition();
           W().Document().MoveStart(start.X + 24, start.Y);
           W().Document().EndStroke();
         }},
        {"paint", [this] { Paint(); }},
        {"undo", [this] { C().actUndo->trigger(); }},
        {"redo", [this] { C().actRedo->trigger(); }},
    };
  }

 private slots:
  void init() {
    QVERIFY(StartFolder());
    QVERIFY(ShowActiveWindow());
  }
  void cleanup() { Close(); }

  void theCommandSitsInToolsAndOnTheToolbarAndWaitsForARom() {
    QAction* play = C().actPlayTest;
    QCOMPARE(play->text(), QStringLiteral("Play Test"));
    QCOMPARE(play->shortcut(), QKeySequence(Qt::Key_F9));
    QCOMPARE(C().mnuTools->actions().first(), play);
    QVERIFY(C().tlbToolbar->actions().contains(play));
    QWidget* button = C().tlbToolbar->widgetForAction(play);
    QVERIFY(button && button->isVisible());
    QVERIFY(!play->isEnabled());
    OpenDemo();
    QVERIFY(play->isEnabled());
  }

  void f9PlaysTheLevelOnScreenWithItsChangesAndLeavesTheFileAlone() {
    OpenDemo();
    const QByteArray onDisk = ReadAll(folder_->Rom());
    Paint();
    Key(Qt::Key_F9);
    TfrmPlayTest* play = PlayWindow();
    QVERIFY(play);
    QVERIFY(play->isVisible());
    QVERIFY2(play->StatusText().isEmpty(), qPrintable(play->StatusText()));
    QCOMPARE(play->windowTitle(), QStringLiteral("Play Test - Level 1"));
    // The painted cell (6, 2) shows in the frame at (48, 32) as the editor draws it.
    TBitmap32 maze(176, 216);
    R().DrawLevel(maze, false, {});
    QCOMPARE(QRgb(play->Screen().Frame().pixel(48 + 3, 16 + 16 + 3)) & 0xFFFFFF,
             maze.Pixel(48 + 3, 16 + 3) & 0xFFFFFF);
    QCOMPARE(ReadAll(folder_->Rom()), onDisk);
    QVERIFY(TitleMarked());
    QVERIFY(prompt_->errors.isEmpty());

    // The helper dies: the editor keeps its changes and the window says so.
    QCOMPARE(kill(play->Client().HelperProcess(), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(play->RestartOffered(), 10000);
    QVERIFY(W().ROM());
    QVERIFY(TitleMarked());
  }

  void f9PacksTheMazesOnceForTheChecksAndTheCopy() {
    OpenDemo();
    Paint();
    // The checks a paint starts later would pack on their own; F9 checks at once.
    QSignalSpy checked(W().findChild<TMazeCheckState*>(), &TMazeCheckState::Checked);
    const uint64_t runs = TLevelStore::PackRuns();
    Key(Qt::Key_F9);
    QVERIFY(PlayWindow());
    QCOMPARE(TLevelStore::PackRuns() - runs, uint64_t{1});
    // The checks ran, on what the copy found.
    QCOMPARE(checked.count(), 1);
  }

  void reloadOnEditFollowsThePaintBrush() {
    OpenDemo();
    Key(Qt::Key_F9);
    TfrmPlayTest* play = PlayWindow();
    QVERIFY(play);
    play->SetReloadOnEdit(true);
    const QImage before = play->Screen().Frame();
    Paint();
    // The painted cell (6, 2) shows in the play window without F5 or a save.
    TBitmap32 maze(176, 216);
    R().DrawLevel(maze, false, {});
    QTRY_COMPARE_WITH_TIMEOUT(QRgb(play->Screen().Frame().pixel(51, 35)) & 0xFFFFFF,
                              maze.Pixel(51, 19) & 0xFFFFFF, 10000);
    QVERIFY(play->Screen().Frame() != before);
    QVERIFY(TitleMarked());
  }

  void everyChangeOfTheGameRestartsTheLevelShown() {
    OpenDemo();
    W().Document().GoToLevel(1);
    TfrmPlayTest* play = PlayPaused();
    QVERIFY(play);
    QSignalSpy reloads(play, &TfrmPlayTest::ReloadRequested);
    for (const TChangeCase& c : ChangeCases()) {
      const QImage before = play->Screen().Frame();
      const int asked = reloads.count();
      c.Change();
      QVERIFY2(!QTest::currentTestFailed(), c.Name);
      QTRY_VERIFY2_WITH_TIMEOUT(reloads.count() > asked, c.Name, 10000);
      QVERIFY2(play->StatusText().isEmpty(), qPrintable(play->StatusText()));
      QCOMPARE(play->windowTitle(), QStringLiteral("Play Test - Level 2 (paused)"));
      // The level came up again with the change: the picture is the one a new Play
      // Test of the game as it is now shows, and it differs from the one before.
      const QImage reloaded = play->Screen().Frame();
      QVERIFY2(reloaded != before, c.Name);
      QVERIFY2(reloaded == FreshFrame(), c.Name);
    }
  }

  void aSaveAloneDoesNotReload() {
    OpenDemo();
    Paint();
    TfrmPlayTest* play = PlayPaused();
    QVERIFY(play);
    QSignalSpy reloads(play, &TfrmPlayTest::ReloadRequested);
    QSignalSpy changes(&W().Document(), &TRomDocument::GameChanged);
    C().actSaveROM->trigger();
    QVERIFY(!TitleMarked());
    QCOMPARE(prompt_->messages.last(), QStringLiteral("Changes saved."));
    QTest::qWait(500);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(reloads.count(), 0);
    // An edit after the save still reloads.
    Paint();
    QTRY_COMPARE_WITH_TIMEOUT(reloads.count(), 1, 10000);
  }

  void afterTheHelperIsKilledRestartAndReloadPlayTheEditsAgain() {
    OpenDemo();
    W().Document().GoToLevel(1);
    Paint();
    Key(Qt::Key_F9);
    TfrmPlayTest* play = PlayWindow();
    QVERIFY(play);
    QVERIFY(!play->ReloadOnEdit());
    // Restart plays the game it was given again; F5 the game as the editor has it now,
    // here with edits made while no helper ran: another level shown and a cell painted.
    for (const bool byRestart : {true, false}) {
      const pid_t helper = play->Client().HelperProcess();
      QCOMPARE(kill(helper, SIGKILL), 0);
      QTRY_VERIFY_WITH_TIMEOUT(play->RestartOffered(), 10000);
      QVERIFY(TitleMarked());
      if (byRestart) {
        QTest::mouseClick(play->findChild<QPushButton*>(QStringLiteral("cmdRestart")),
                          Qt::LeftButton);
      } else {
        W().Document().NextLevel();
        Paint();
        QTest::keyClick(play, Qt::Key_F5);
      }
      QVERIFY2(!play->RestartOffered(), qPrintable(play->StatusText()));
      QVERIFY2(play->StatusText().isEmpty(), qPrintable(play->StatusText()));
      QVERIFY(play->Client().HelperProcess() != helper);
      QCOMPARE(play->windowTitle(),
               QStringLiteral("Play Test - Level %1").arg(R().SelectedLevelIndex() + 1));
      // The painted cell (6, 2) shows as the editor draws it, and the game runs on.
      QCOMPARE(FramePixel(play->Screen().Frame(), 6, 2), EditorPixel(6, 2));
      const uint64_t frame = play->FrameNumber();
      QTRY_VERIFY_WITH_TIMEOUT(play->FrameNumber() > frame, 10000);
    }
  }

  void theToolsMenuPlaysTheLevelShown() {
    OpenDemo();
    W().Document().GoToLevel(2);
    C().actPlayTest->trigger();
    QVERIFY(PlayWindow());
    QCOMPARE(PlayWindow()->windowTitle(), QStringLiteral("Play Test - Level 3"));
    // The game keeps its own starting stage.
    QCOMPARE(R().StartStage(), 1);
  }

  void closingTheRomClosesThePlayWindow() {
    OpenDemo();
    Key(Qt::Key_F9);
    QPointer<TfrmPlayTest> play = PlayWindow();
    QVERIFY(play);
    const pid_t helper = play->Client().HelperProcess();
    Unchanged();
    C().actCloseROM->trigger();
    QTRY_VERIFY(play.isNull());
    QCOMPARE(kill(helper, 0), -1);
  }

  void withoutTheCoreItNamesThePackage() {
    WriteFile("options.ini", "[PlayTest]\r\nCore=/nonexistent/nes_libretro.so\r\n");
    // The preferences are read when the window starts.
    window_.reset();
    QVERIFY(ShowActiveWindow());
    OpenDemo();
    Key(Qt::Key_F9);
    QVERIFY(!PlayWindow());
    QCOMPARE(prompt_->errors.size(), 1);
    QVERIFY(prompt_->errors[0].contains(QStringLiteral("libretro-nestopia")));
  }
};

QTEST_MAIN(PlayMainWindowTest)
#include "play_main_window_test.moc"
