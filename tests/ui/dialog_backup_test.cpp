/*
 * Checks the backup window against real files in a temporary program folder. The locale and
 * program folder are set once for the run, and the Backups folder is emptied and made again before
 * each test. Tests put their files in place before building the dialog, since they read its list
 * straight after construction. In the delete tests a scripted prompt supplies the answers and
 * records the questions and errors.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "common/exe_folder.h"
#include "dialog_test_support.h"
#include "dialogs/backup_management.h"

using namespace korvix;

class BackupTest : public QObject {
  Q_OBJECT

 private:
  // Only the name and the size matter, so the content is filler. The file closes when f goes out
  // of scope, before a dialog looks at it.
  static void MakeFile(const QString& path, int bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
  }
  static QStringList Row(const QTreeWidget* list, int i) {
    const QTreeWidgetItem* item = list->topLevelItem(i);
    return {item->text(0), item->text(1), item->text(2)};
  }

  // Removed from disk along with the test object.
  QTemporaryDir exe_;
  QString backups_;

 private slots:
  void initTestCase() {
    // Fixes the decimal point, so that texts such as "1.5kb" do not depend on the machine's
    // settings.
    QLocale::setDefault(QLocale::c());
    SetExeFolder(exe_.path());
  }

  void init() {
    QVERIFY(exe_.isValid());
    backups_ = exe_.filePath(QStringLiteral("Backups"));
    // Clears what the previous test left, since leftover backups would change the row counts and
    // the overall size.
    QDir(backups_).removeRecursively();
    QVERIFY(QDir().mkpath(backups_));
  }

  void listsOnlyBackupNamesWithSizes() {
    MakeFile(backups_ + "/MsPac 21-12-2005 14-05-33.zip", 2048);
    MakeFile(backups_ + "/notes.zip", 100);
    MakeFile(backups_ + "/MsPac 21-12-2005 4-05-33.zip", 100);  // one-digit hour
    MakeFile(backups_ + "/MsPac 21-12-2005 14-05-33.txt", 100);
    TfrmBackupManagement dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Backup Management"));
    QCOMPARE(dlg.lvwBackups()->topLevelItemCount(), 1);
    // The time's hyphens in the file name become colons in the list. 2048 / 1024 gives 2, and the
    // three rejected files add nothing to the total.
    QCOMPARE(Row(dlg.lvwBackups(), 0), (QStringList{"21-12-2005", "14:05:33", "2kb"}));
    QCOMPARE(dlg.lblOverallSize()->text(), QStringLiteral("Overall Size: 2kb"));
  }

  void sizesRoundHalfUpToTwoDecimals_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("2048") << qint64(2048) << "2kb";
    // 1536 / 1024 is 1.5, shown without a trailing zero; 1000 / 1024 is 0.9765..., which rounds up
    // to 0.98.
    QTest::newRow("1536") << qint64(1536) << "1.5kb";
    QTest::newRow("1000") << qint64(1000) << "0.98kb";
    QTest::newRow("0") << qint64(0) << "0kb";
    QTest::newRow("half up") << qint64(5) << "0kb";     // 0.0048...
    QTest::newRow("half") << qint64(1029) << "1kb";     // 1.00488...
    QTest::newRow("1034") << qint64(1034) << "1.01kb";  // 1.00976...
  }
  void sizesRoundHalfUpToTwoDecimals() {
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(TfrmBackupManagement::KilobyteText(bytes), text);
  }

  void decimalSeparatorFollowsTheLocale() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = TfrmBackupManagement::KilobyteText(1536);
    // Put back before the check, because a failing QCOMPARE returns at once and later tests expect
    // the decimal point.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(text, QStringLiteral("1,5kb"));
  }

  void overallSizeSumsTheListedFiles() {
    MakeFile(backups_ + "/MsPac 01-01-2020 10-00-00.zip", 1536);
    MakeFile(backups_ + "/MsPac 02-01-2020 10-00-00.zip", 1000);
    MakeFile(backups_ + "/other.zip", 50000);
    TfrmBackupManagement dlg;
    QCOMPARE(dlg.lvwBackups()->topLevelItemCount(), 2);
    QCOMPARE(Row(dlg.lvwBackups(), 0), (QStringList{"01-01-2020", "10:00:00", "1.5kb"}));
    QCOMPARE(Row(dlg.lvwBackups(), 1), (QStringList{"02-01-2020", "10:00:00", "0.98kb"}));
    // 1536 + 1000 is 2536 bytes, or 2.476... kb. Counting other.zip as well would give about 51.3.
    QCOMPARE(dlg.lblOverallSize()->text(), QStringLiteral("Overall Size: 2.48kb"));
  }

  void noBackupFolderGivesAnEmptyList() {
    QDir(backups_).removeRecursively();
    TfrmBackupManagement dlg;
    QCOMPARE(dlg.lvwBackups()->topLevelItemCount(), 0);
    QCOMPARE(dlg.lblOverallSize()->text(), QStringLiteral("Overall Size: 0kb"));
  }

  void deleteAsksAndRemovesTheSelectedBackup() {
    const QString path = backups_ + "/MsPac 21-12-2005 14-05-33.zip";
    MakeFile(path, 2048);
    TfrmBackupManagement dlg;
    dlg.show();
    // The row's rectangle and the simulated click and key below need a window that is laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    test::TScriptedPrompt prompt;

    // Nothing selected: nothing is asked.
    dlg.mnuDelete()->trigger();
    QVERIFY(prompt.questions.isEmpty());

    QTreeWidget* list = dlg.lvwBackups();
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // tree itself.
    const QRect rowRect = list->visualItemRect(list->topLevelItem(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect.center());
    QVERIFY(list->topLevelItem(0)->isSelected());

    prompt.answers = {TPromptAnswer::No};
    dlg.mnuDelete()->trigger();
    QCOMPARE(prompt.questions, QStringList{"Do you wish to delete this backup?"});
    QVERIFY(QFileInfo::exists(path));

    prompt.answers = {TPromptAnswer::Yes};
    QTest::keyClick(list, Qt::Key_Delete);
    // The prompt keeps earlier questions: one from the refused delete and one from the Delete key.
    QCOMPARE(prompt.questions.size(), 2);
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(list->topLevelItemCount(), 0);
    QCOMPARE(dlg.lblOverallSize()->text(), QStringLiteral("Overall Size: 0kb"));
  }

  // Names are listed without regard to case; Delete removes the very file listed.
  void deleteRemovesTheListedFileWhateverItsCase_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("lower case") << "mspac 21-12-2005 14-05-33.zip";
    QTest::newRow("upper case") << "MSPAC 21-12-2005 14-05-33.ZIP";
    QTest::newRow("as written") << "MsPac 21-12-2005 14-05-33.zip";
  }
  void deleteRemovesTheListedFileWhateverItsCase() {
    QFETCH(QString, name);
    MakeFile(backups_ + "/" + name, 1024);
    // A second backup shows that only the chosen file goes.
    MakeFile(backups_ + "/MsPac 22-12-2005 10-00-00.zip", 2048);
    TfrmBackupManagement dlg;
    test::TScriptedPrompt prompt;
    QTreeWidget* list = dlg.lvwBackups();
    QCOMPARE(list->topLevelItemCount(), 2);
    // The row is found by its date, so the test does not depend on the order of the list.
    const QList<QTreeWidgetItem*> rows = list->findItems("21-12-2005", Qt::MatchExactly, 0);
    QCOMPARE(rows.size(), 1);
    list->setCurrentItem(rows[0]);
    prompt.answers = {TPromptAnswer::Yes};
    dlg.mnuDelete()->trigger();
    QVERIFY(prompt.errors.isEmpty());
    // On a case-sensitive file system, a path rebuilt with different letter case would miss this
    // file.
    QVERIFY(!QFileInfo::exists(backups_ + "/" + name));
    QVERIFY(QFileInfo::exists(backups_ + "/MsPac 22-12-2005 10-00-00.zip"));
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("22-12-2005"));
  }

  // A delete the system refuses (here: the name is a folder) or a file gone since it
  // was listed is reported; the list shows what is there.
  void aDeleteThatFailsIsReported() {
    const QString folder = backups_ + "/MsPac 21-12-2005 14-05-33.zip";
    // The subfolder keeps the folder from being empty, so a plain directory removal would fail
    // too.
    QVERIFY(QDir().mkpath(folder + "/inside"));
    const QString vanishing = backups_ + "/MsPac 22-12-2005 10-00-00.zip";
    MakeFile(vanishing, 100);
    TfrmBackupManagement dlg;
    test::TScriptedPrompt prompt;
    QTreeWidget* list = dlg.lvwBackups();
    QCOMPARE(list->topLevelItemCount(), 2);

    // Row 0 must be the folder, which has the earlier date; the file is row 1.
    list->setCurrentItem(list->topLevelItem(0));
    prompt.answers = {TPromptAnswer::Yes};
    dlg.mnuDelete()->trigger();
    QCOMPARE(prompt.errors.size(), 1);
    QVERIFY2(prompt.errors[0].startsWith("Cannot delete the backup \"" + folder + "\": "),
             qPrintable(prompt.errors[0]));
    QVERIFY(QFileInfo::exists(folder));
    QCOMPARE(list->topLevelItemCount(), 2);

    // Removed behind the dialog's back, so its row is still listed when the delete is triggered.
    QVERIFY(QFile::remove(vanishing));
    list->setCurrentItem(list->topLevelItem(1));
    prompt.answers = {TPromptAnswer::Yes};
    dlg.mnuDelete()->trigger();
    // Errors add up in the prompt, so the new one is at index 1.
    QCOMPARE(prompt.errors.size(), 2);
    QCOMPARE(prompt.errors[1], "The backup \"" + vanishing + "\" is no longer there.");
    // The failed delete still drops the stale row, leaving the folder's.
    QCOMPARE(list->topLevelItemCount(), 1);
  }
};

// Each private slot outside the _data ones runs as a test, with initTestCase called once first and
// init before each.
QTEST_MAIN(BackupTest)
#include "dialog_backup_test.moc"
