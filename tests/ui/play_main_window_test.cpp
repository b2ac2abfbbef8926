// Play Test in the main window: F9, the Tools menu and the toolbar play the level on
// screen with the unsaved changes; closing the ROM ends the play window; the editor
// keeps its changes when the helper dies.
#include <signal.h>

#include <QMenu>
#include <QToolBar>
#include <QtTest>

#include "console/console_client.h"
#include "document/rom_document.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main_test_support.h"
#include "model/rom_data.h"
#include "play/play_screen.h"
#include "play/play_test.h"

using namespace korvix;
using namespace korvix::test;

class PlayMainWindowTest : public QObject, public TMainWindowFixture {
  Q_OBJECT

  TfrmPlayTest* PlayWindow() { return W().findChild<TfrmPlayTest*>(); }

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
