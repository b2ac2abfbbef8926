#include <QAction>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

#include "common/command_keys.h"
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

 private:
  // A few commands as the main window makes them: a caption, keys, and where the
  // caption says too little, the words of the list.
  struct TCommands {
    QObject owner;
    QList<QAction*> list;
    QAction* Add(const QString& caption, const QList<QKeySequence>& keys,
                 const QString& described = {}) {
      auto* action = new QAction(caption, &owner);
      action->setShortcuts(keys);
      if (!described.isEmpty()) TCommandKeys::Describe(action, described);
      list << action;
      return action;
    }
  };
  static void AddSome(TCommands& c) {
    using QS = QKeySequence;
    c.Add("Launch fceux", {QS("F12")}, "Launch associated emulator");
    c.Add("Exit", {QS("Ctrl+Q")}, "Exit the program");
    c.Add("Zoom Out", {QS("Ctrl+-")});
    c.Add("Zoom In", {QS("Ctrl++"), QS("Ctrl+=")});
    c.Add("Map Editing Mode", {QS("F2")});
    c.Add("Brush", {QS("B")}, "Brush tool");
    c.Add("Redo Paint", {QS("Ctrl+Y"), QS("Ctrl+Shift+Z")}, "Redo the edit undone");
    c.Add("Keyboard Layout", {QS("Ctrl+F1")});
    c.Add("Cut", {QS("Ctrl+X"), QS("Shift+Del")}, "Cut the selected cells");
    c.Add("Preferences", {QS("Ctrl+Alt+P")});
    c.Add("Go To Level...", {QS("Ctrl+J")});
    c.Add("Palette Editor", {});  // no key: not listed
    c.Add("Mirror Editor", {QS("F11")});
    c.Add("Backup Manager", {QS("Ctrl+B")});
  }

 private slots:
  // The lines come from the commands: every key of each, in words, sorted by their
  // modifiers and keys; then the keys that are no command.
  void keyboardLayoutListsTheKeysOfItsCommands() {
    TCommands commands;
    AddSome(commands);
    QCOMPARE(TfrmKeyboardLayout::Lines(commands.list),
             QStringList({"Ctrl + Alt + P - Preferences",
                          "Ctrl + Shift + Z - Redo the edit undone",
                          "Ctrl + = - Zoom In",
                          "Ctrl + B - Backup Manager",
                          "Ctrl + F1 - Keyboard Layout",
                          "Ctrl + J - Go To Level",
                          "Ctrl + Minus - Zoom Out",
                          "Ctrl + Plus - Zoom In",
                          "Ctrl + Q - Exit the program",
                          "Ctrl + X - Cut the selected cells",
                          "Ctrl + Y - Redo the edit undone",
                          "Shift + Del - Cut the selected cells",
                          "F2 - Map Editing Mode",
                          "F11 - Mirror Editor",
                          "F12 - Launch associated emulator",
                          "B - Brush tool",
                          "Escape - Drop a paste, a shape or the selection",
                          "Ctrl + Wheel - Zoom around the pointer",
                          "Page Up - Go to the next level",
                          "Page Down - Go to the previous level"}));
    // A key changed later is listed as it is then.
    commands.list[1]->setShortcut(QKeySequence("Ctrl+X"));
    const QStringList changed = TfrmKeyboardLayout::Lines(commands.list);
    QVERIFY(changed.contains("Ctrl + X - Exit the program"));
    QVERIFY(!changed.contains("Ctrl + Q - Exit the program"));
  }

  void keyboardLayoutHoldsItsLines() {
    TCommands commands;
    AddSome(commands);
    TfrmKeyboardLayout box(commands.list);
    QCOMPARE(box.windowTitle(), QStringLiteral("Keyboard Layout"));
    QCOMPARE(Shown(box), TfrmKeyboardLayout::Lines(commands.list));
    QVERIFY(box.txtLayout()->isReadOnly());
    QCOMPARE(box.txtLayout()->font().family(),
             QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
  }

  // Every line shows at once, however many commands there are: nothing to scroll
  // either way, the first row at the top and the last one inside the box. Lines too
  // many for the screen's height stand in columns, read down and on.
  void keyboardLayoutShowsEveryLineWithoutScrolling_data() {
    QTest::addColumn<int>("extra");
    QTest::newRow("a few commands") << 0;
    QTest::newRow("more than the screen is high") << 80;
  }
  void keyboardLayoutShowsEveryLineWithoutScrolling() {
    QFETCH(int, extra);
    TCommands commands;
    AddSome(commands);
    for (int i = 0; i < extra; ++i) {
      commands.Add(QStringLiteral("Command %1").arg(i),
                   {QKeySequence(QStringLiteral("Ctrl+Alt+Shift+F%1").arg(i % 35 + 1))});
    }
    TfrmKeyboardLayout box(commands.list);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QPlainTextEdit* text = box.txtLayout();
    QCOMPARE(text->verticalScrollBar()->maximum(), 0);
    QCOMPARE(text->horizontalScrollBar()->maximum(), 0);
    const QTextBlock first = text->document()->firstBlock();
    QVERIFY(text->viewport()->rect().contains(text->cursorRect(QTextCursor(first)).topLeft()));
    const QTextBlock last = text->document()->lastBlock();
    QVERIFY(text->viewport()->rect().contains(text->cursorRect(QTextCursor(last)).bottomLeft()));
    QVERIFY(box.frameGeometry().height() <= box.screen()->availableGeometry().height());
    // Whatever the columns, every line is there once, in its order.
    QCOMPARE(Shown(box), TfrmKeyboardLayout::Lines(commands.list));
  }

 private:
  // The lines the box shows, read column by column: columns stand at least
  // kColumnGap spaces apart, and a line holds no run of spaces that long.
  static QStringList Shown(TfrmKeyboardLayout& box) {
    const QStringList rows = box.txtLayout()->toPlainText().split(QLatin1Char('\n'));
    QList<QStringList> columns;
    const QRegularExpression gap(QStringLiteral(" {%1,}").arg(TfrmKeyboardLayout::kColumnGap));
    for (const QString& row : rows) {
      const QStringList cells = row.split(gap);
      for (qsizetype c = 0; c < cells.size(); ++c) {
        if (columns.size() <= c) columns.append(QStringList());
        columns[c] << cells[c].trimmed();
      }
    }
    QStringList lines;
    for (const QStringList& column : columns) lines << column;
    return lines;
  }
};

// Supplies main with a QApplication, which widgets need. The moc file follows because the Q_OBJECT
// class is declared in a source file.
QTEST_MAIN(AboutTest)
#include "dialog_about_test.moc"
