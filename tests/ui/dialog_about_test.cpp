/*
 * Drives the About box and the keyboard layout box through Qt Test with simulated keys, clicks and
 * hover events. The tests build their own dialogs, and show them where focus, clicks or text
 * geometry need a real window. A slot ending in _data supplies the rows for the slot of the same
 * name. The folders test is the one that changes program-wide state, and it resets that state
 * before its checks.
 */
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

#include "common/exe_folder.h"
#include "common/prompt.h"
#include "dialogs/about.h"
#include "dialogs/keyboard_layout.h"

using namespace korvix;

class AboutTest : public QObject {
  Q_OBJECT

 private:
  // Types `text` at the widget that has the focus, as a user would.
  static void Type(TfrmAbout& box, const QString& text) {
    // With no focus widget the keys go to the dialog itself.
    QTest::keyClicks(box.focusWidget() ? box.focusWidget() : &box, text);
  }

 private slots:
  void showsTheFoldersInUse() {
    TProgramFolders::TInputs inputs;
    inputs.ExecutableFolder = "/opt/korvix/bin";
    inputs.Home = "/home/someone";
    // ConfigHome replaces the default settings folder under Home. No data home is given, so the
    // backups path is expected under Home's .local/share.
    inputs.ConfigHome = "/home/someone/cfg";
    inputs.DataDirs = "/nonexistent";
    SetProgramFolders(TProgramFolders(inputs));
    // The text is copied out before the temporary dialog dies at the end of this statement.
    const QString text = TfrmAbout().lblFolders()->text();
    // Reset before the checks: a failing QVERIFY2 returns at once and would leave these folders
    // set for later tests.
    SetProgramFolders(std::nullopt);
    QVERIFY2(text.startsWith("Settings: /home/someone/cfg/korvix\n"), qPrintable(text));
    QVERIFY2(text.contains("Backups and level table: /home/someone/.local/share/korvix\n"),
             qPrintable(text));
    QVERIFY2(text.endsWith("Resources: /opt/korvix/share/korvix/Resources"), qPrintable(text));
  }

  void captionFollowsTheProgramTitle() {
    TfrmAbout box;
    QCOMPARE(box.windowTitle(), QStringLiteral("About ") + ApplicationTitle());
    QCOMPARE(box.windowTitle(), QStringLiteral("About Korvix v0.1"));
  }

  void codeTableOfTypedSequences_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("plays");
    QTest::newRow("code") << "ZUZA" << 1;
    QTest::newRow("lower case") << "zuza" << 0;
    QTest::newRow("stray first") << "xZUZA" << 0;
    // One more character fills the buffer to six and empties it; then the code works.
    QTest::newRow("stray, resync") << "xZUZAyZUZA" << 1;
    // Each match must start the buffer over. If the first ZUZA stayed, ZUZAZU would fill six
    // places and be emptied, leaving ZA and one play.
    QTest::newRow("twice") << "ZUZAZUZA" << 2;
  }
  void codeTableOfTypedSequences() {
    QFETCH(QString, typed);
    QFETCH(int, plays);
    TfrmAbout box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QSignalSpy spy(&box, &TfrmAbout::SoundStarted);
    Type(box, typed);
    QCOMPARE(spy.count(), plays);
    // first() needs a non-empty list, so rows expecting no sound skip this part.
    if (plays > 0) {
      QCOMPARE(spy.first().first().toString(), QStringLiteral("ZUZA"));
      // The sound is the program's own, carried in its resources.
      QFile sound(QStringLiteral(":/sounds/ZUZA.wav"));
      QVERIFY(sound.open(QIODevice::ReadOnly));
      QVERIFY(sound.read(4) == "RIFF");
    }
    QVERIFY(box.isVisible());
  }

  void homepageLabelUnderlinesOnHover() {
    TfrmAbout box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QLabel* label = box.lblHomepage();
    QCOMPARE(label->toolTip(), TfrmAbout::HomepageAddress());
    QVERIFY(!label->font().underline());
    // The events are sent straight to the label, so the result does not hang on where the real
    // pointer is. sendEvent returns after delivery, so the font can be checked at once.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(label, &enter);
    QVERIFY(label->font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    QVERIFY(!label->font().underline());
  }

  void okCloses() {
    TfrmAbout box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::mouseClick(box.cmdOK(), Qt::LeftButton);
    QCOMPARE(box.result(), int(QDialog::Accepted));
    QVERIFY(!box.isVisible());
  }

  void keyboardLayoutHoldsItsLines() {
    TfrmKeyboardLayout box;
    QCOMPARE(box.windowTitle(), QStringLiteral("Keyboard Layout"));
    const QStringList lines = box.txtLayout()->toPlainText().split(QLatin1Char('\n'));
    // The seventeen lines of the commands, then the drawing tools, the clipboard and
    // the view.
    QCOMPARE(lines.size(), 33);
    // Indexes count from zero, so the last line is 32. The size check above returns on a mismatch,
    // which keeps these lookups in range.
    QCOMPARE(lines.at(13), QStringLiteral("F9 - Play Test"));
    QCOMPARE(lines.at(15), QStringLiteral("B - Brush tool"));
    QCOMPARE(lines.at(20), QStringLiteral("Ctrl + A - Select the whole maze"));
    QCOMPARE(lines.at(22), QStringLiteral("Shift + Del - Cut the selected cells"));
    QCOMPARE(lines.at(26), QStringLiteral("Ctrl + + - Zoom In"));
    QCOMPARE(lines.at(30), QStringLiteral("Ctrl + L - Level Overview"));
    QCOMPARE(lines.first(), QStringLiteral("Ctrl + Alt + P - Preferences"));
    QCOMPARE(lines.at(5), QStringLiteral("Ctrl + K - Check Mazes"));
    QCOMPARE(lines.at(14), QStringLiteral("F12 - Launch associated emulator"));
    QCOMPARE(lines.last(), QStringLiteral("Page Down - Go to the previous level"));
    QVERIFY(box.txtLayout()->isReadOnly());
    QCOMPARE(box.txtLayout()->font().family(),
             QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
  }

  // Every line shows at once: nothing to scroll either way, the first line at the
  // top and the last one inside the box.
  void keyboardLayoutShowsEveryLineWithoutScrolling() {
    TfrmKeyboardLayout box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QPlainTextEdit* text = box.txtLayout();
    // A maximum of zero means the bar has no range, so the text fits in that direction.
    QCOMPARE(text->verticalScrollBar()->maximum(), 0);
    QCOMPARE(text->horizontalScrollBar()->maximum(), 0);
    const QTextBlock first = text->document()->firstBlock();
    // cursorRect is in viewport coordinates, so it is compared with the viewport's rectangle and
    // not the widget's.
    QVERIFY(text->viewport()->rect().contains(text->cursorRect(QTextCursor(first)).topLeft()));
    const QTextBlock last = text->document()->lastBlock();
    QCOMPARE(last.text(), QStringLiteral("Page Down - Go to the previous level"));
    QVERIFY(text->viewport()->rect().contains(text->cursorRect(QTextCursor(last)).bottomLeft()));
  }
};

// Supplies main with a QApplication, which widgets need. The moc file follows because the Q_OBJECT
// class is declared in a source file.
QTEST_MAIN(AboutTest)
#include "dialog_about_test.moc"
