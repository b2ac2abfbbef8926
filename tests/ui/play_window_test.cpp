// The Play Test window on the offscreen platform, with the real helper and core: the
// keyboard holds the controller's buttons, the game runs and pauses, a helper that dies
// is reported and restarts, and closing the window ends the helper.
#include <signal.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <memory>
#include <optional>

#include "common/play_key_map.h"
#include "console/console_client.h"
#include "console/play_copy.h"
#include "model/rom_data.h"
#include "play/play_screen.h"
#include "play/play_test.h"
#include "rom/atomic_write.h"

namespace korvix {

// Sends key and mouse events to a play window and checks the joypad bits, title, frame number,
// status text and picture that follow. Tests that need only the keys build the window directly and
// start no game; the others get it from Playing, which makes a play copy of one level and starts
// it. initTestCase loads game_ before the first test, and the slots share it. Playing changes its
// selected level, so no test may rely on the level an earlier one left. The helper is a separate
// process, so its progress and its death are awaited with timeouts.
class PlayWindowTest : public QObject {
  Q_OBJECT

 private:
  // Keys is left as TSettings makes it; the key table below expects that to be the default map.
  static TfrmPlayTest::TSettings Settings() {
    TfrmPlayTest::TSettings settings;
    settings.CoreFileName = QStringLiteral(KORVIX_NES_CORE);
    settings.HelperFileName = QStringLiteral(KORVIX_CONSOLE_HELPER);
    return settings;
  }

  // A window playing level `level` of the demo, shown; deleted at the end of the test.
  // The level's RAM byte is the demo's own unless one is given (-1: the game names none).
  std::unique_ptr<TfrmPlayTest> Playing(int level = 0,
                                        TfrmPlayTest::TSettings settings = Settings(),
                                        std::optional<int> levelAddress = std::nullopt) {
    auto window = std::make_unique<TfrmPlayTest>(settings);
    // The unique_ptr owns the window. If closing also deleted it, as closingTheWindowEndsTheHelper
    // would cause, the pointer would delete it a second time.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->Client().SetReplyTimeout(30000);
    window->show();
    // The window's own keys are shortcuts of the active window.
    window->activateWindow();
    // Only a warning, because QVERIFY returns without a value and cannot stand in a function that
    // returns the window.
    if (!QTest::qWaitForWindowActive(window.get())) qWarning() << "the play window is not active";
    game_->SelectLevel(level);
    // An address of -1 is a given value and is passed on as it is; only an absent one falls back
    // to the demo's own.
    TPlayGame play{TPlayCopy::Make(*game_, level, {}).ROM, TPlayCopy::Colours(*game_), level,
                   levelAddress.value_or(TPlayCopy::LevelAddress(*game_))};
    // A failed Play still hands back the window: aMissingCoreIsShownAndNothingRuns needs it to
    // read the message.
    if (!window->Play(play)) qWarning() << window->StatusText();
    return window;
  }

  std::unique_ptr<TROMData> game_;

 private slots:
  void initTestCase() {
    const std::string resources = KORVIX_RESOURCES;
    game_ = std::make_unique<TROMData>(ReadWholeFile(KORVIX_DEMO_ROM),
                                       TextOf(resources + "/Korvix Demo.ini"));
    game_->LoadPaletteFile(resources + "/Palettes/Korvix Composite.pal");
    game_->InstallPaletteHack(resources + "/palhack.bin");
  }

  void keysHoldTheirButtons_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("button");
    QTest::newRow("Up") << int(Qt::Key_Up) << int(TJoypad::Up);
    QTest::newRow("Down") << int(Qt::Key_Down) << int(TJoypad::Down);
    QTest::newRow("Left") << int(Qt::Key_Left) << int(TJoypad::Left);
    QTest::newRow("Right") << int(Qt::Key_Right) << int(TJoypad::Right);
    QTest::newRow("Z is B") << int(Qt::Key_Z) << int(TJoypad::B);
    QTest::newRow("X is A") << int(Qt::Key_X) << int(TJoypad::A);
    QTest::newRow("Enter is Start") << int(Qt::Key_Return) << int(TJoypad::Start);
    QTest::newRow("keypad Enter is Start") << int(Qt::Key_Enter) << int(TJoypad::Start);
    QTest::newRow("Shift is Select") << int(Qt::Key_Shift) << int(TJoypad::Select);
    // Zero is an empty joypad: a key outside the map must hold nothing.
    QTest::newRow("A is nothing") << int(Qt::Key_A) << 0;
  }

  void keysHoldTheirButtons() {
    QFETCH(int, key);
    QFETCH(int, button);
    TfrmPlayTest window(Settings());
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    QTest::keyPress(&window, Qt::Key(key));
    // The whole mask is compared, so a key that held a second button as well would fail here.
    QCOMPARE(int(window.Joypad().Bits()), button);
    // A repeat of a held key changes nothing; the release lets go.
    QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    // The last constructor argument marks the press as an auto-repeat. sendEvent delivers it
    // before returning, so the bits can be read on the next line.
    QCoreApplication::sendEvent(&window, &repeat);
    QCOMPARE(int(window.Joypad().Bits()), button);
    QTest::keyRelease(&window, Qt::Key(key));
    QCOMPARE(int(window.Joypad().Bits()), 0);
  }

  void eitherShiftKeyHoldsSelect_data() {
    QTest::addColumn<quint32>("keySym");
    // X11's key symbols, as xcb reports them for the two keys.
    QTest::newRow("left Shift") << quint32(0xFFE1);
    QTest::newRow("right Shift") << quint32(0xFFE2);
  }
  void eitherShiftKeyHoldsSelect() {
    QFETCH(quint32, keySym);
    TfrmPlayTest window(Settings());
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // Both keys arrive as Qt::Key_Shift; the scan code stays 50 in both rows, so the key symbol is
    // all that differs between them.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 50, keySym, 0);
    QCoreApplication::sendEvent(&window, &press);
    QCOMPARE(int(window.Joypad().Bits()), int(TJoypad::Select));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, 50, keySym, 0);
    QCoreApplication::sendEvent(&window, &release);
    QCOMPARE(int(window.Joypad().Bits()), 0);
  }

  void keysCombineAndFollowTheMap() {
    TfrmPlayTest::TSettings settings = Settings();
    // Only Left and A are named, so the other buttons keep their default keys; that is why the Up
    // arrow still works below.
    settings.Keys = TPlayKeyMap::FromText(QStringLiteral("Left=J;A=Space"));
    TfrmPlayTest window(settings);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    QTest::keyPress(&window, Qt::Key_J);
    QTest::keyPress(&window, Qt::Key_Space);
    QTest::keyPress(&window, Qt::Key_Up);
    QCOMPARE(int(window.Joypad().Bits()), int(TJoypad::Left | TJoypad::A | TJoypad::Up));
    QTest::keyRelease(&window, Qt::Key_J);
    QCOMPARE(int(window.Joypad().Bits()), int(TJoypad::A | TJoypad::Up));
    // The arrow no longer holds Left, X no longer holds A.
    QTest::keyPress(&window, Qt::Key_Left);
    QTest::keyPress(&window, Qt::Key_X);
    QCOMPARE(int(window.Joypad().Bits()), int(TJoypad::A | TJoypad::Up));
  }

  void keyMapTextRoundTrips() {
    TPlayKeyMap map;
    map.SetKey(TJoypad::Select, Qt::Key_Tab);
    map.SetKey(TJoypad::B, Qt::Key_Q);
    const TPlayKeyMap back = TPlayKeyMap::FromText(map.ToText());
    // Two buttons were changed and the rest left alone, so this covers both changed and default
    // keys.
    for (TJoypad::TButton button : TPlayKeyMap::Buttons()) {
      QCOMPARE(back.Key(button), map.Key(button));
    }
    QCOMPARE(TPlayKeyMap().ToText(), QStringLiteral("Up=Up;Down=Down;Left=Left;Right=Right;B=Z;A=X;"
                                                    "Start=Return;Select=Shift"));
    // Nonsense keeps the defaults.
    QCOMPARE(TPlayKeyMap::FromText(QStringLiteral("Up=;=X;Start")).ToText(),
             TPlayKeyMap().ToText());
  }

  void theGameRunsAndPauses() {
    auto window = Playing();
    QVERIFY(window->StatusText().isEmpty());
    const uint64_t booted = window->FrameNumber();
    QTRY_VERIFY_WITH_TIMEOUT(window->FrameNumber() > booted + 10, 10000);

    QTest::keyClick(window.get(), Qt::Key_P);
    QVERIFY(window->Paused());
    const uint64_t paused = window->FrameNumber();
    // At 60 frames a second 200 ms is about 12 frames, so a game that was still running would show
    // in the number.
    QTest::qWait(200);
    QCOMPARE(window->FrameNumber(), paused);
    QTest::keyClick(window.get(), Qt::Key_P);
    QVERIFY(!window->Paused());
    QTRY_VERIFY_WITH_TIMEOUT(window->FrameNumber() > paused, 10000);
  }

  void theTitleFollowsTheLevelTheGameShows() {
    // Checked first, so that a wrong address fails here and not as a title that never changes.
    QCOMPARE(TPlayCopy::LevelAddress(*game_), 6);  // the demo's data file names it
    auto window = Playing(0);
    // Levels count from 0 in the code and from 1 in the title.
    QCOMPARE(window->windowTitle(), QStringLiteral("Play Test - Level 1"));
    // Select during play skips to the next level; the title follows the game.
    QTest::keyPress(window.get(), Qt::Key_Shift, Qt::ShiftModifier);
    // Select stays held until the title changes; a press and release in one go could fall between
    // two frames and never reach the game.
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Play Test - Level 2"), 10000);
    QTest::keyRelease(window.get(), Qt::Key_Shift, Qt::NoModifier);
    QTest::keyClick(window.get(), Qt::Key_P);
    QCOMPARE(window->windowTitle(), QStringLiteral("Play Test - Level 2 (paused)"));
  }

  void aGameThatNamesNoLevelByteNamesNoLevel() {
    auto window = Playing(2, Settings(), -1);
    QVERIFY(window->StatusText().isEmpty());
    QCOMPARE(window->windowTitle(), QStringLiteral("Play Test"));
    QTest::keyClick(window.get(), Qt::Key_P);
    QCOMPARE(window->windowTitle(), QStringLiteral("Play Test (paused)"));
  }

  void theScreenShowsTheFrameAtTheScale() {
    auto window = Playing();
    for (int scale : {3, 4, 2}) {
      window->SetScale(scale);
      // At scale 3, for example, the hint is 768 x 720.
      QCOMPARE(window->Screen().sizeHint(), QSize(256 * scale, 240 * scale));
    }
    // The first frame of the level is on the screen, not the title.
    const QImage& frame = window->Screen().Frame();
    QCOMPARE(frame.size(), QSize(256, 240));
    // DrawLevel is given no level number, so the level it draws is selected again here.
    game_->SelectLevel(0);
    TBitmap32 maze(176, 216);
    game_->DrawLevel(maze, false, {});
    // The maze's top left pixel lies 16 lines down the frame. The mask drops the alpha byte, so
    // only the colours are compared.
    QCOMPARE(QRgb(frame.pixel(0, 16)) & 0xFFFFFF, maze.Pixel(0, 0) & 0xFFFFFF);
  }

  void aHelperKilledWhilePlayingIsReportedAndRestarts() {
    auto window = Playing();
    // Kept from before the kill, to tell the restarted helper from this one.
    const pid_t helper = window->Client().HelperProcess();
    // SIGKILL cannot be caught, so the helper gets no chance to say goodbye; its number is the 9
    // in the message.
    QCOMPARE(kill(helper, SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(window->RestartOffered(), 10000);
    QVERIFY2(window->StatusText().contains(QStringLiteral("killed by signal 9")),
             qPrintable(window->StatusText()));
    auto* restart = window->findChild<QPushButton*>(QStringLiteral("cmdRestart"));
    QVERIFY(restart);
    QTest::mouseClick(restart, Qt::LeftButton);
    // No wait here: the click itself must have restarted the game by the time it returns.
    QVERIFY(!window->RestartOffered());
    QVERIFY(window->StatusText().isEmpty());
    QVERIFY(window->Client().HelperProcess() != helper);
    const uint64_t restarted = window->FrameNumber();
    QTRY_VERIFY_WITH_TIMEOUT(window->FrameNumber() > restarted, 10000);
  }

  void aFailureMessageLeavesThePictureAtItsWholeScale() {
    auto window = Playing();
    const QSize screen = window->Screen().size();
    // Twice the 256 x 240 frame.
    QCOMPARE(window->Screen().FrameRect().size(), QSize(512, 480));
    auto* bar = window->findChild<QFrame*>(QStringLiteral("frmMessage"));
    QVERIFY(bar);
    QVERIFY(!bar->isVisible());
    QCOMPARE(kill(window->Client().HelperProcess(), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(window->RestartOffered(), 10000);
    QVERIFY(bar->isVisible());
    // The picture keeps its room and its 2x; the message lies over its foot, whole.
    QCOMPARE(window->Screen().size(), screen);
    QCOMPARE(window->Screen().FrameRect().size(), QSize(512, 480));
    QVERIFY(window->Screen().rect().contains(bar->geometry()));
    // QRect's bottom is top + height - 1, so a bar that touches the foot ends at height - 1.
    QCOMPARE(bar->geometry().bottom(), window->Screen().height() - 1);
    auto* text = window->findChild<QLabel*>(QStringLiteral("lblStatus"));
    // heightForWidth gives the height the text needs at this width; a lower label would cut the
    // message off.
    QVERIFY(text->height() >= text->heightForWidth(text->width()));
    // The button's geometry is relative to the bar, so it is moved by the bar's position before
    // the comparison.
    QVERIFY(bar->geometry().contains(window->findChild<QPushButton*>(QStringLiteral("cmdRestart"))
                                         ->geometry()
                                         .translated(bar->pos())));
    // A window of any size shows the frame at a whole multiple, centred.
    for (const QSize size : {QSize(700, 800), QSize(1000, 650), QSize(300, 300)}) {
      window->resize(size);
      // The layout follows the resize through events, so the new size is awaited before the frame
      // is measured.
      QTRY_COMPARE(window->Screen().size(), window->centralWidget()->size());
      const QRect frame = window->Screen().FrameRect();
      QCOMPARE(frame.width() % 256, 0);
      // Both directions must have the same scale.
      QCOMPARE(frame.width() / 256, frame.height() / 240);
      QVERIFY(window->Screen().rect().contains(frame));
      // The scale must be the largest that fits: in at least one direction there is no room for
      // another step. On a 700 x 800 screen 2x passes, since 512 + 256 exceeds 700, although 480 +
      // 240 would still fit the height.
      QVERIFY(window->Screen().width() < frame.width() + 256 ||
              window->Screen().height() < frame.height() + 240);
      QVERIFY(window->Screen().rect().contains(bar->geometry()));
    }
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdRestart")),
                      Qt::LeftButton);
    QVERIFY(!bar->isVisible());
  }

  void aHelperKilledWhilePausedIsNoticed() {
    auto window = Playing();
    // No frames are played while paused, so the window must notice the loss without one.
    window->SetPaused(true);
    QCOMPARE(kill(window->Client().HelperProcess(), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(window->RestartOffered(), 10000);
    QVERIFY2(window->StatusText().contains(QStringLiteral("stopped")),
             qPrintable(window->StatusText()));
  }

  void reloadIsAskedOfTheEditor() {
    auto window = Playing();
    QSignalSpy reloads(window.get(), &TfrmPlayTest::ReloadRequested);
    QTest::keyClick(window.get(), Qt::Key_F5);
    QCOMPARE(reloads.count(), 1);
    window->GameChanged();
    QTest::qWait(400);
    // Without reload on edit a change asks for nothing; the wait gives a delayed request time to
    // appear.
    QCOMPARE(reloads.count(), 1);
    window->SetReloadOnEdit(true);
    // A burst of edits asks once.
    window->GameChanged();
    window->GameChanged();
    window->GameChanged();
    QTRY_COMPARE_WITH_TIMEOUT(reloads.count(), 2, 5000);
    // Catches a late second request. If the window's delay ever outgrows these waits, they prove
    // less.
    QTest::qWait(300);
    QCOMPARE(reloads.count(), 2);
  }

  void resetShowsTheLevelAgain() {
    auto window = Playing(2);
    // A copy, not a reference, so it keeps the first picture while the screen moves on.
    const QImage level = window->Screen().Frame();
    QTest::keyPress(window.get(), Qt::Key_Right);
    QTRY_VERIFY_WITH_TIMEOUT(window->Screen().Frame() != level, 10000);
    // Let go before the reset, or the held button would play into the restarted level.
    QTest::keyRelease(window.get(), Qt::Key_Right);
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    // Compared without a wait, so the reset must have put the level's first frame on the screen
    // before the key click returns.
    QCOMPARE(window->Screen().Frame(), level);
  }

  void aMissingCoreIsShownAndNothingRuns() {
    TfrmPlayTest::TSettings settings = Settings();
    settings.CoreFileName = QStringLiteral("/nonexistent/core_libretro.so");
    auto window = Playing(0, settings);
    QVERIFY(window->StatusText().contains(QStringLiteral("/nonexistent/core_libretro.so")));
    QVERIFY(window->RestartOffered());
    // Not a single frame was played.
    QCOMPARE(window->FrameNumber(), uint64_t{0});
  }

  void closingTheWindowEndsTheHelper() {
    auto window = Playing();
    const pid_t helper = window->Client().HelperProcess();
    QVERIFY(helper > 0);
    // The window object outlives the close, so it is the closing that must end the helper, not the
    // destructor.
    window->close();
    // Signal 0 sends nothing and only asks whether the process exists. A child that has exited but
    // was not waited for still counts as existing, so the helper must also be reaped by now.
    QCOMPARE(kill(helper, 0), -1);
    QCOMPARE(errno, ESRCH);
  }

 private:
  // Takes the bytes as they are, with no line end conversion.
  static std::string TextOf(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
  }
};

}  // namespace korvix

QTEST_MAIN(korvix::PlayWindowTest)
#include "play_window_test.moc"
