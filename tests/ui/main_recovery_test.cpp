// Unsaved edits survive the editor's death: a child editor is killed with SIGKILL after
// its edits, the next start offers them back, and the restored ROM saves to the same
// bytes as one saved without the crash.
#include <unistd.h>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <csignal>

#include "config/editor_config.h"
#include "dialog_test_support.h"
#include "dialogs/distribution.h"
#include "document/rom_document.h"
#include "main/editor_commands.h"
#include "main_test_support.h"
#include "session/recovery_file.h"
#include "tools/tool_box.h"

namespace korvix::test {
namespace {

// The same edits every time: cells of level 1 and of level 2, and the start.
void MakeEdits(TfrmEditorMain& window) {
  TROMData& rom = *window.ROM();
  for (const QPoint at : {QPoint(100, 40), QPoint(120, 72), QPoint(36, 200)}) {
    window.Tools().Tiles().Left = (rom.GetTile(at.x() / 16, at.y() / 16) + 1) & 0x3F;
    QTest::mouseClick(window.imgScreen(), Qt::LeftButton, {}, at);
  }
  window.Document().NextLevel();
  window.Tools().Tiles().Left = (rom.GetTile(3, 3) + 2) & 0x3F;
  QTest::mouseClick(window.imgScreen(), Qt::LeftButton, {}, QPoint(56, 56));
  window.Document().MoveStart(100, 120);
}

QStringList RecoveryFiles(const QString& folder) {
  QStringList files;
  for (const std::string& f : TRecoveryFile::ListIn(folder.toStdString())) {
    files << QString::fromStdString(f);
  }
  return files;
}

// The child: open the ROM, edit, wait until the recovery file is on disk, die.
int CrashChild(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[2]);
  const QString rom = QString::fromLocal8Bit(argv[3]);
  SetExeFolder(folder);
  TScriptedPrompt prompt;
  TfrmEditorMain window;
  window.show();
  window.OpenROM(rom, folder + "/Resources/Korvix Demo.ini", false);
  if (!window.ROM()) return 3;
  MakeEdits(window);
  // Waits for the delayed write; the test's own time-out ends a child that never gets it.
  while (RecoveryFiles(folder).isEmpty()) QTest::qWait(20);
  window.Document().FlushRecovery();
  kill(getpid(), SIGKILL);
  return 4;
}

}  // namespace

class RecoveryTest : public QObject, protected TMainWindowFixture {
  Q_OBJECT

  // Runs the child on the fixture's folder and ROM; true when it died by SIGKILL.
  bool RunCrashingChild() {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {"--crash-child", folder_->Path(), folder_->Rom()});
    if (!child.waitForFinished(120000)) {
      child.kill();
      child.waitForFinished();
      return false;
    }
    return child.exitStatus() == QProcess::CrashExit;
  }

  // The bytes of the demo saved with MakeEdits and no crash in between.
  QByteArray SavedWithoutCrash() {
    const QString path = folder_->CopyRom("reference/korvix-demo.nes");
    TfrmEditorMain window;
    window.OpenROM(path, folder_->DataFile(), false);
    if (!window.ROM()) return {};
    MakeEdits(window);
    if (!window.Document().Save()) return {};
    window.Document().Close();
    window.Document().FlushRecovery();
    return ReadAll(path);
  }

 private slots:
  void init() { QVERIFY(StartFolder()); }
  void cleanup() { Close(); }

  void restoresAfterSigkillAndSavesWhatASaveWithoutTheCrashSaves() {
    const QByteArray expected = SavedWithoutCrash();
    QVERIFY(!expected.isEmpty());
    const QByteArray onDisk = ReadAll(folder_->Rom());
    QVERIFY(RunCrashingChild());
    QCOMPARE(RecoveryFiles(folder_->Path()).size(), 1);
    QCOMPARE(ReadAll(folder_->Rom()), onDisk);  // the dead editor saved nothing

    prompt_->answers = {TPromptAnswer::Yes};
    QVERIFY(ShowActiveWindow());
    W().OfferRecovery();
    QCOMPARE(prompt_->questions.size(), 1);
    const QRegularExpression question("^Korvix closed without saving your changes to " +
                                      QRegularExpression::escape(folder_->Rom()) +
                                      R"( at \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\. Restore them\?$)");
    QVERIFY2(question.match(prompt_->questions[0]).hasMatch(), qPrintable(prompt_->questions[0]));
    QVERIFY(W().ROM());
    QVERIFY(R().Changed());
    QVERIFY(TitleMarked());
    QCOMPARE(R().StartPosition().X, 100);

    // The edits leave the start on a wall; the maze checks' question before saving
    // is not what this test is about.
    W().Config().SetMazeErrorSaveWarning(false);
    QTest::keyClick(&W(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(prompt_->messages, QStringList{"Changes saved."});
    QCOMPARE(ReadAll(folder_->Rom()), expected);
    W().Document().FlushRecovery();
    QVERIFY(RecoveryFiles(folder_->Path()).isEmpty());
  }

  // The desktop entry and scripts/run.sh name the ROM on the command line, which runs
  // after the offer: naming the ROM just restored keeps the restored edits as they
  // are, asks nothing and writes nothing, by any spelling of its path.
  void theCommandLineNamingTheRestoredRomKeepsItsEdits_data() {
    QTest::addColumn<QString>("spelling");
    QTest::newRow("whole path") << QString();
    QTest::newRow("relative") << QStringLiteral("./korvix-demo.nes");
  }
  void theCommandLineNamingTheRestoredRomKeepsItsEdits() {
    QFETCH(QString, spelling);
    const QByteArray onDisk = ReadAll(folder_->Rom());
    QVERIFY(RunCrashingChild());
    prompt_->answers = {TPromptAnswer::Yes};
    QVERIFY(ShowActiveWindow());
    W().OfferRecovery();
    QVERIFY(W().ROM());
    const auto restored = R().Snapshot().Image;
    W().ProcessCommandLine({spelling.isEmpty() ? folder_->Rom() : spelling});
    QCOMPARE(prompt_->questions.size(), 1);  // the offer only
    QVERIFY(W().ROM());
    QVERIFY(R().Changed());
    QVERIFY(TitleMarked());
    QCOMPARE(R().Snapshot().Image, restored);
    QCOMPARE(R().StartPosition().X, 100);
    W().Document().FlushRecovery();
    QCOMPARE(RecoveryFiles(folder_->Path()).size(), 1);
    QCOMPARE(ReadAll(folder_->Rom()), onDisk);
    // The edits are the open game's as any others: a discarding close removes them.
    prompt_->answers = {TPromptAnswer::No};
    W().CloseROM();
    W().Document().FlushRecovery();
    QVERIFY(RecoveryFiles(folder_->Path()).isEmpty());
  }

  // Another ROM on the command line asks about the restored edits: Cancel keeps them
  // open, and No opens the other ROM but keeps their recovery file, so that the next
  // start offers them again.
  void anotherRomOnTheCommandLineAsksAndNoKeepsTheRecoveryFile() {
    const QString other = folder_->CopyRom("other.nes");
    const QByteArray onDisk = ReadAll(folder_->Rom());
    QVERIFY(RunCrashingChild());
    const QString changes = QStringLiteral("This ROM has some changes. Do you wish to save?");
    prompt_->answers = {TPromptAnswer::Yes, TPromptAnswer::Cancel};
    QVERIFY(ShowActiveWindow());
    W().OfferRecovery();
    const auto restored = R().Snapshot().Image;
    W().ProcessCommandLine({other});
    QCOMPARE(prompt_->questions.value(1), changes);
    QCOMPARE(QString::fromStdString(R().FileName()), folder_->Rom());
    QCOMPARE(R().Snapshot().Image, restored);
    // Cancel kept the game: its file goes with it as always.
    prompt_->answers = {TPromptAnswer::No};
    W().CloseROM();
    W().Document().FlushRecovery();
    QVERIFY(RecoveryFiles(folder_->Path()).isEmpty());

    QVERIFY(RunCrashingChild());
    prompt_->questions.clear();
    prompt_->answers = {TPromptAnswer::Yes, TPromptAnswer::No};
    QVERIFY(ShowActiveWindow());
    W().OfferRecovery();
    W().ProcessCommandLine({other});
    QCOMPARE(prompt_->questions.size(), 2);
    QCOMPARE(prompt_->questions[1], changes);
    QVERIFY(W().ROM());
    QCOMPARE(QString::fromStdString(R().FileName()), other);
    W().Document().FlushRecovery();
    QCOMPARE(RecoveryFiles(folder_->Path()).size(), 1);
    QCOMPARE(ReadAll(folder_->Rom()), onDisk);
    // Closing the other ROM leaves the kept file alone too.
    W().CloseROM();
    W().Document().FlushRecovery();
    QCOMPARE(RecoveryFiles(folder_->Path()).size(), 1);

    // The next start offers the same edits again.
    window_.reset();
    prompt_->questions.clear();
    prompt_->answers = {TPromptAnswer::Yes};
    QVERIFY(ShowActiveWindow());
    W().OfferRecovery();
    QCOMPARE(prompt_->questions.size(), 1);
    QVERIFY(W().ROM());
    QCOMPARE(R().Snapshot().Image, restored);
  }

  void aRomChangedOnDiskIsNotRestoredOver() {
    QVERIFY(RunCrashingChild());
    QCOMPARE(RecoveryFiles(folder_->Path()).size(), 1);
    // Another program writes the ROM in between: one byte of its last bank.
    QByteArray changed = ReadAll(folder_->Rom());
    changed[changed.size() - 1] = static_cast<char>(changed[changed.size() - 1] ^ 0x01);
    WriteFile("korvix-demo.nes", changed);

    QVERIFY(ShowActiveWindow());
    W().OfferRecovery();
    QVERIFY(prompt_->questions.isEmpty());
    QCOMPARE(prompt_->messages.size(), 1);
    QVERIFY2(prompt_->messages[0].contains("has changed on disk"),
             qPrintable(prompt_->messages[0]));
    QVERIFY(prompt_->messages[0].contains(folder_->Rom()));
    QVERIFY(!W().ROM());
    QCOMPARE(ReadAll(folder_->Rom()), changed);
    QVERIFY(RecoveryFiles(folder_->Path()).isEmpty());
  }

  void noAndADiscardingCloseAndASaveRemoveTheFile() {
    // Edits wait for the delayed write, which then holds them.
    QVERIFY(ShowActiveWindow());
    OpenDemo();
    Paint();
    QTRY_VERIFY_WITH_TIMEOUT(!RecoveryFiles(folder_->Path()).isEmpty(), 30000);
    W().Document().FlushRecovery();
    const TRecoveryFile kept =
        TRecoveryFile::ReadFrom(RecoveryFiles(folder_->Path())[0].toStdString());
    QCOMPARE(kept.State.Image, R().Snapshot().Image);
    QCOMPARE(QString::fromStdString(kept.RomPath), folder_->Rom());

    // A window that goes without closing its ROM (as in a crash) leaves the file;
    // "No" at the next start removes it and opens nothing.
    window_.reset();
    QCOMPARE(RecoveryFiles(folder_->Path()).size(), 1);
    prompt_->answers = {TPromptAnswer::No};
    QVERIFY(ShowActiveWindow());
    W().OfferRecovery();
    QCOMPARE(prompt_->questions.size(), 1);
    QVERIFY(!W().ROM());
    QVERIFY(RecoveryFiles(folder_->Path()).isEmpty());

    // Closing with "No" to the save question discards the edits and their file.
    OpenDemo();
    Paint();
    W().Document().WriteRecoveryNow();
    W().Document().FlushRecovery();
    QCOMPARE(RecoveryFiles(folder_->Path()).size(), 1);
    prompt_->answers = {TPromptAnswer::No};
    W().CloseROM();
    W().Document().FlushRecovery();
    QVERIFY(RecoveryFiles(folder_->Path()).isEmpty());

    // A save removes it too.
    OpenDemo();
    Paint();
    W().Document().WriteRecoveryNow();
    W().Document().FlushRecovery();
    QCOMPARE(RecoveryFiles(folder_->Path()).size(), 1);
    QTest::keyClick(&W(), Qt::Key_S, Qt::ControlModifier);
    W().Document().FlushRecovery();
    QVERIFY(RecoveryFiles(folder_->Path()).isEmpty());
  }

  // Distribute Hack saves the ROM before it makes the patch: that save is the
  // document's, so the recovery file goes, and edits after it that a crash would lose
  // are restored onto the saved file instead of being taken for another program's.
  void aSaveByDistributeHackFollowsTheFileOnDisk() {
    QVERIFY(ShowActiveWindow());
    OpenDemo();
    const QString original = folder_->CopyRom("original.nes");
    Paint();
    W().Document().WriteRecoveryNow();
    W().Document().FlushRecovery();
    QCOMPARE(RecoveryFiles(folder_->Path()).size(), 1);
    WhenModalShows([&](QWidget* modal) {
      auto* dialog = qobject_cast<TfrmDistribution*>(modal);
      if (!dialog) return;
      dialog->txtOriginalROM()->setText(original);
      dialog->txtOutputPatch()->setText(folder_->File("hack.ips"));
      QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
    });
    W().Commands().actDistributeHack->trigger();
    QVERIFY(QFileInfo(folder_->File("hack.ips")).isFile());
    QVERIFY(!R().Changed());
    W().Document().FlushRecovery();
    QVERIFY(RecoveryFiles(folder_->Path()).isEmpty());
    QCOMPARE(prompt_->messages.size(), 1);  // the ROM saved and the patch written
    prompt_->messages.clear();

    // More edits, then the editor dies: the next start offers them.
    Paint();
    const auto edited = R().Snapshot().Image;
    W().Document().WriteRecoveryNow();
    W().Document().FlushRecovery();
    window_.reset();
    QCOMPARE(RecoveryFiles(folder_->Path()).size(), 1);
    prompt_->answers = {TPromptAnswer::Yes};
    QVERIFY(ShowActiveWindow());
    W().OfferRecovery();
    QCOMPARE(prompt_->questions.size(), 1);
    QVERIFY2(prompt_->messages.isEmpty(), qPrintable(prompt_->messages.join('\n')));
    QVERIFY(W().ROM());
    QCOMPARE(R().Snapshot().Image, edited);
  }
};

}  // namespace korvix::test

int main(int argc, char** argv) {
  if (argc == 4 && QByteArray(argv[1]) == "--crash-child") {
    return korvix::test::CrashChild(argc, argv);
  }
  QApplication app(argc, argv);
  korvix::test::RecoveryTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_recovery_test.moc"
