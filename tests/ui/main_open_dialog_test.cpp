// The ROM open dialog: the data file list, the filters, the place buttons, OK
// without a valid file, and the values it hands back.
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <memory>

#include "common/exe_folder.h"
#include "dialogs/open_dialog.h"
#include "dialogs/path_shortener.h"
#include "main_test_support.h"

using namespace korvix;
using namespace korvix::test;

// Drives the ROM open dialog in a folder that init fills afresh, and checks what it shows and what
// it returns. The slots about the dialog build their own TfrmOpenDialog, show it, work its widgets
// by click or key and then read its getters. InitialDirectory is set before show, so that the
// dialog starts there. Error messages land in prompt_, where a slot can count them. The file list
// fills in the background, which is why checks on it retry.
class OpenDialogTest : public QObject, public TMainWindowFixture {
  Q_OBJECT

  static bool Select(TfrmOpenDialog& dialog, const QString& name) {
    // Compares the names displayed under the list's root and returns false when the file isn't
    // there yet, so callers put it in QTRY_VERIFY, which repeats the call until the background
    // listing delivers it.
    const QModelIndex root = dialog.lvwFiles->rootIndex();
    for (int r = 0; r < dialog.lvwFiles->model()->rowCount(root); ++r) {
      const QModelIndex index = dialog.lvwFiles->model()->index(r, 0, root);
      if (index.data().toString() == name) {
        dialog.lvwFiles->setCurrentIndex(index);
        return true;
      }
    }
    return false;
  }
 private slots:
  void init() {
    QVERIFY(StartFolder());
    WriteFile("Resources/data.dat", "Korvix Demo.ini\r\nOther Game.ini\r\n");
    QDir().mkpath(folder_->File("roms"));
    WriteFile("roms/a.nes", "x");
    WriteFile("roms/b.txt", "x");
  }
  void cleanup() { Close(); }

  void showingStartsFromThePreferences() {
    // The name differs in case from the entry in data.dat, yet that entry is the one picked: the
    // match ignores case.
    TfrmOpenDialog dialog(nullptr, true, "other game.INI");
    dialog.InitialDirectory = folder_->File("roms");
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Open Dialog"));
    QCOMPARE(dialog.cbDataFile->count(), 2);
    QCOMPARE(dialog.cbDataFile->itemText(0), QStringLiteral("Korvix Demo.ini"));
    QCOMPARE(dialog.cbDataFile->currentText(), QStringLiteral("Other Game.ini"));
    QVERIFY(dialog.chkAutoSelect->isChecked());
    QCOMPARE(dialog.CurrentFolder(), folder_->File("roms"));
    QVERIFY(dialog.cbDrive->count() >= 1);
    QCOMPARE(dialog.cmdApplicationDirectory->toolTip(), QStringLiteral("Application's Directory"));
  }

  void unlistedDataFileAndMissingFolderFallBack() {
    TfrmOpenDialog dialog(nullptr, false, "Ms. Pac-Man (U) (Namco).ini");
    dialog.InitialDirectory = folder_->File("no such folder");
    dialog.show();
    // A name that data.dat lacks leaves the box without a selection, rather than on entry 0.
    QCOMPARE(dialog.cbDataFile->currentIndex(), -1);
    QVERIFY(!dialog.chkAutoSelect->isChecked());
    QCOMPARE(dialog.CurrentFolder(), ExeFolder());
  }

  void filterChoosesWhatTheListShows() {
    TfrmOpenDialog dialog(nullptr, false, "");
    dialog.InitialDirectory = folder_->File("roms");
    dialog.show();
    QTRY_COMPARE(Listed(dialog), QStringList{"a.nes"});
    dialog.cbFilter->setCurrentIndex(1);
    // The parentheses keep the preprocessor from splitting the two-item list at its comma into
    // separate macro arguments.
    QTRY_COMPARE(Listed(dialog), (QStringList{"a.nes", "b.txt"}));
    dialog.cbFilter->setCurrentIndex(0);
    QTRY_COMPARE(Listed(dialog), QStringList{"a.nes"});
  }

  void okWithoutAValidFileKeepsTheDialogOpen() {
    TfrmOpenDialog dialog(nullptr, false, "");
    dialog.InitialDirectory = folder_->File("roms");
    dialog.show();
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    QCOMPARE(prompt_->errors, QStringList{"Please select a valid file."});
    QVERIFY(dialog.isVisible());
    // A selection that vanished since is no better.
    QTRY_VERIFY(Select(dialog, "a.nes"));
    QFile::remove(folder_->File("roms/a.nes"));
    // The list may still show the deleted file at this moment, so OK has to be refused on what the
    // disk holds.
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    QCOMPARE(prompt_->errors.size(), 2);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.ROMFileName().isEmpty());
  }

  void okHandsBackTheChoice() {
    TfrmOpenDialog dialog(nullptr, true, "Korvix Demo.ini");
    dialog.InitialDirectory = folder_->File("roms");
    dialog.show();
    QTRY_VERIFY(Select(dialog, "a.nes"));
    // The constructor got true, so unchecking the box shows that AutoSelect() reports the box and
    // not the starting value.
    dialog.chkAutoSelect->setChecked(false);
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.ROMFileName(), folder_->File("roms/a.nes"));
    QCOMPARE(dialog.DataFileName(), folder_->File("Resources/Korvix Demo.ini"));
    QVERIFY(!dialog.AutoSelect());
  }

  void noDataFileGivesTheResourcesFolder() {
    TfrmOpenDialog dialog(nullptr, false, "");
    dialog.InitialDirectory = folder_->File("roms");
    dialog.show();
    QTRY_VERIFY(Select(dialog, "a.nes"));
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    // The answer here is the folder with a trailing slash, not an empty string, so callers can't
    // test for emptiness.
    QCOMPARE(dialog.DataFileName(), folder_->File("Resources") + "/");
  }

  void escapeClosesWithoutAResult() {
    TfrmOpenDialog dialog(nullptr, false, "");
    dialog.InitialDirectory = folder_->File("roms");
    dialog.show();
    QTRY_VERIFY(Select(dialog, "a.nes"));
    // A file is selected first, so the empty ROMFileName() below shows that cancelling drops the
    // selection.
    QTest::keyClick(dialog.lvwFiles, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.ROMFileName().isEmpty());
  }

  void placeButtonsAndRefreshShowTheirFolders() {
    TfrmOpenDialog dialog(nullptr, false, "");
    dialog.InitialDirectory = folder_->File("roms");
    dialog.show();
    QTest::mouseClick(dialog.cmdApplicationDirectory, Qt::LeftButton);
    QCOMPARE(dialog.CurrentFolder(), ExeFolder());
    // Some machines have no documents folder, so this step runs just where one exists.
    if (!dialog.DocumentsFolder().isEmpty() && QFileInfo(dialog.DocumentsFolder()).isDir()) {
      QTest::mouseClick(dialog.cmdMyDocuments, Qt::LeftButton);
      QCOMPARE(dialog.CurrentFolder(), QDir::cleanPath(dialog.DocumentsFolder()));
    }
    dialog.ShowFolder(folder_->File("roms"));
    QTRY_COMPARE(Listed(dialog), QStringList{"a.nes"});
    WriteFile("roms/c.nes", "x");
    // Qt fires window shortcuts just in the active window, so the dialog must be active before F5
    // is sent.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(dialog.lvwFiles, Qt::Key_F5);
    QCOMPARE(dialog.CurrentFolder(), folder_->File("roms"));
    QTRY_COMPARE(Listed(dialog), (QStringList{"a.nes", "c.nes"}));
  }

  void missingDataListIsReported() {
    QFile::remove(folder_->File("Resources/data.dat"));
    TfrmOpenDialog dialog(nullptr, true, "");
    dialog.show();
    QCOMPARE(prompt_->errors.size(), 1);
    QVERIFY(prompt_->errors[0].contains("data.dat"));
    QCOMPARE(dialog.cbDataFile->count(), 0);
  }

  void recentPathsKeepTheirFileNameWhole() {
    const QFontMetrics metrics(QApplication::font());
    const QString path = "/aaaa/bbbb/cccc/file.nes";
    QCOMPARE(ShortenPath(path, metrics, metrics.horizontalAdvance(path)), path);
    const QString oneFolder = "/.../cccc/file.nes";
    // At this width aaaa and bbbb give way to the dots and cccc stays; one pixel less drops cccc
    // too.
    QCOMPARE(ShortenPath(path, metrics, metrics.horizontalAdvance(oneFolder)), oneFolder);
    QCOMPARE(ShortenPath(path, metrics, metrics.horizontalAdvance(oneFolder) - 1),
             QStringLiteral("/.../file.nes"));
    // Five pixels hold none of the forms; the shortest one comes back although it is too wide, as
    // the file name isn't cut.
    QCOMPARE(ShortenPath(path, metrics, 5), QStringLiteral(".../file.nes"));
  }
};

QTEST_MAIN(OpenDialogTest)
#include "main_open_dialog_test.moc"
