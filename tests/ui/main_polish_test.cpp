// The main window keeping in step with what it shows: the commands and colours
// after "Restore Defaults", the open dialog's file list and folder tree, the
// message when no data file fits a ROM, the title after the saves that other
// commands make, the drop target around dialogs, and a patch applied beside the
// open ROM.
#include <QAction>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "config/editor_config.h"
#include "dialogs/apply_patch.h"
#include "dialogs/distribution.h"
#include "dialogs/open_dialog.h"
#include "dialogs/preferences.h"
#include "main/dialog_launchers.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/emulator_launcher.h"
#include "main/maze_view.h"
#include "main/tile_sheet_view.h"
#include "main_test_support.h"
#include "model/mirror_configuration.h"
#include "model/rom_data.h"
#include "patch/ips_writer.h"
#include "rom/atomic_write.h"

using namespace korvix;
using namespace korvix::test;

namespace {

// Checks that windows, settings and files agree after a command has run, by driving the real main
// window and its dialogs. A slot brings the window into a known state, triggers a command, and
// compares settings, actions, pictures, titles or bytes on disk. Where a command opens a modal
// dialog, the slot hands WhenModalShows a handler before the trigger, and the handler fills in and
// closes the dialog. Messages are collected in prompt_, and pictures are compared pixel by pixel
// with the helper here.
bool SamePicture(const TBitmap32& a, const TBitmap32& b) {
  // Equal sizes are settled first, so the loops below read pixels that both bitmaps have.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

}  // namespace

class MainPolishTest : public QObject, public TMainWindowFixture {
  Q_OBJECT

  // The window's emulator command, whose item tests bring up to date after changing
  // the preferences (the preferences dialog does that in the program).
  TEmulatorLauncher& Emulator() { return *W().findChild<TEmulatorLauncher*>(); }

  // An executable that does nothing, for the emulator setting.
  QString QuietProgram() {
    const QString path = folder_->File("emu/quiet.sh");
    WriteFile("emu/quiet.sh", "#!/bin/sh\nexit 0\n");
    // The execute bits are added to the permissions the file already has; without them the system
    // would refuse to start the script.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
    return path;
  }

  // The open dialog's folder tree, as the user sees it.
  static QString TreeFolder(TfrmOpenDialog& dialog) {
    // Gives an empty string when the tree has no current folder or another kind of model, so
    // callers can poll it while the tree is still loading.
    const auto* model = qobject_cast<QFileSystemModel*>(dialog.tvwFolders->model());
    const QModelIndex current = dialog.tvwFolders->currentIndex();
    return model && current.isValid() ? model->filePath(current) : QString();
  }

 private slots:
  void init() {
    QVERIFY(StartFolder());
    // The slots send keys such as F4 and F12 to the window, and Qt fires window shortcuts just
    // while it is active.
    QVERIFY(ShowActiveWindow());
  }
  void cleanup() { Close(); }

  // --- Preferences -----------------------------------------------------------------

  void restoreDefaultsLeavesTheWindowInStepWithTheSettings_data() {
    QTest::addColumn<bool>("restore");
    QTest::addColumn<bool>("ok");
    QTest::newRow("restore, then OK") << true << true;
    QTest::newRow("restore, then Cancel") << true << false;
    QTest::newRow("Cancel alone changes nothing") << false << false;
  }
  void restoreDefaultsLeavesTheWindowInStepWithTheSettings() {
    QFETCH(bool, restore);
    QFETCH(bool, ok);
    OpenDemo();
    // The demo opens with the built-in colours: the default palette file isn't shipped.
    const TBitmap32 builtIn = W().imgTiles()->Picture();
    QTest::keyClick(&W(), Qt::Key_F4);
    QVERIFY(W().Config().MirrorLevels() && C().actMirroringMode->isChecked());
    QVERIFY(W().Dialogs().ApplyPreferences([this] {
      W().Config().SetPalette("Korvix Composite.pal");
      W().Config().SetEmulatorPath(QuietProgram().toStdString());
      W().Config().SetIconTrans(true);
      W().Config().SetIconOpaque(0);
      return true;
    }));
    const TBitmap32 composite = W().imgTiles()->Picture();
    QVERIFY(!SamePicture(composite, builtIn));
    QCOMPARE(W().Icons()[kStartMarkerIcon].DrawMode(), TDrawMode::Blend);
    QVERIFY(C().mnuLaunchAssociatedEmulator->isEnabled());

    WhenModalShows([restore, ok](QWidget* modal) {
      auto* dialog = qobject_cast<TfrmPreferences*>(modal);
      if (!dialog) return modal->close();
      if (restore) QTest::mouseClick(dialog->cmdRestoreDefaults(), Qt::LeftButton);
      QTest::mouseClick(ok ? dialog->cmdOK() : dialog->cmdCancel(), Qt::LeftButton);
      return true;
    });
    C().actPreferences->trigger();
    QCOMPARE(prompt_->errors, QStringList());

    // The commands show what the settings say, as the next start would.
    QCOMPARE(W().Config().MirrorLevels(), !restore);
    QCOMPARE(C().actMirroringMode->isChecked(), !restore);
    QCOMPARE(ReadAll(folder_->File("options.ini")).contains("MirrorLevels=0"), restore);
    QCOMPARE(C().mnuLaunchAssociatedEmulator->isEnabled(), !restore);
    QCOMPARE(W().Icons()[kStartMarkerIcon].DrawMode(),
             restore ? TDrawMode::Opaque : TDrawMode::Blend);
    if (!restore) {
      QVERIFY(SamePicture(W().imgTiles()->Picture(), composite));
    } else if (!ok) {
      // Cancel keeps the defaults; the default palette file isn't there, so the
      // colours are the built-in ones, as when opening.
      QVERIFY(SamePicture(W().imgTiles()->Picture(), builtIn));
    }
    // Painting mirrors exactly when the command says so.
    W().Tools().Tiles().Left = 3;
    const uint8_t partner = W().Mirror().PartnerOf(3);
    const int mirrored = R().MirrorColumn(6);
    QVERIFY(mirrored >= 0);
    R().SetTile(mirrored, 2, (partner + 1) & 0x3F);
    QTest::mouseClick(W().imgScreen(), Qt::LeftButton, {}, QPoint(100, 40));
    QCOMPARE(R().GetTile(6, 2), uint8_t(3));
    QCOMPARE(R().GetTile(mirrored, 2) == partner, C().actMirroringMode->isChecked());
  }

  void restoreDefaultsWithoutARomUnchecksMirrorMaze() {
    // The setting and the command are both set by hand, as no ROM is open yet.
    W().Config().SetMirrorLevels(true);
    C().actMirroringMode->setChecked(true);
    WhenModalShows([](QWidget* modal) {
      auto* dialog = qobject_cast<TfrmPreferences*>(modal);
      if (!dialog) return modal->close();
      QTest::mouseClick(dialog->cmdRestoreDefaults(), Qt::LeftButton);
      QTest::mouseClick(dialog->cmdCancel(), Qt::LeftButton);
      return true;
    });
    C().actPreferences->trigger();
    QVERIFY(!C().actMirroringMode->isChecked());
    // Opening a ROM afterwards must not switch mirroring on again.
    OpenDemo();
    QVERIFY(!C().actMirroringMode->isChecked());
    QVERIFY(!W().Config().MirrorLevels());
  }

  // --- Open dialog -----------------------------------------------------------------

  void fileListNeverShowsFolders() {
    // The three depths hold differently named files, so the listed name tells which folder the
    // list is showing.
    WriteFile("roms/a.nes", "x");
    WriteFile("roms/sub/c.nes", "x");
    WriteFile("roms/sub/deeper/d.nes", "x");
    TfrmOpenDialog dialog(nullptr, false, "");
    dialog.InitialDirectory = folder_->File("roms");
    dialog.show();
    QTRY_COMPARE(Listed(dialog), QStringList{"a.nes"});
    // Visit a subfolder and one below it through the tree, then come back.
    dialog.ShowFolder(folder_->File("roms/sub"));
    QTRY_COMPARE(Listed(dialog), QStringList{"c.nes"});
    dialog.ShowFolder(folder_->File("roms/sub/deeper"));
    QTRY_COMPARE(Listed(dialog), QStringList{"d.nes"});
    dialog.ShowFolder(folder_->File("roms"));
    QTRY_COMPARE(Listed(dialog), QStringList{"a.nes"});
    dialog.cbFilter->setCurrentIndex(1);
    QTRY_COMPARE(Listed(dialog), QStringList{"a.nes"});
    // What the list shows can be opened.
    QTRY_COMPARE(dialog.lvwFiles->model()->rowCount(dialog.lvwFiles->rootIndex()), 1);
    dialog.lvwFiles->setCurrentIndex(
        dialog.lvwFiles->model()->index(0, 0, dialog.lvwFiles->rootIndex()));
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    QCOMPARE(prompt_->errors, QStringList());
    QCOMPARE(dialog.ROMFileName(), folder_->File("roms/a.nes"));
  }

  void folderTreeRevealsTheFolderShown() {
    WriteFile("roms/deep/er/a.nes", "x");
    const QString start = folder_->File("roms/deep/er");
    TfrmOpenDialog dialog(nullptr, false, "");
    dialog.InitialDirectory = start;
    dialog.resize(640, 300);  // a tree too short to show the folder without scrolling
    auto* folders = qobject_cast<QFileSystemModel*>(dialog.tvwFolders->model());
    QVERIFY(folders);
    // Created before show, so that no loaded folder is missed; the signal's first argument is the
    // folder's path.
    QSignalSpy loaded(folders, &QFileSystemModel::directoryLoaded);
    dialog.show();
    // The tree lists the folders on the way in the background; those listed late
    // land above the start folder. Once all are in, it is still selected and in view.
    QStringList way;
    // Climbs from the start folder's parent to the root. The root's absolutePath() is the root
    // itself, so it is found in the list and the loop ends. From /t/roms/deep/er it gathers
    // /t/roms/deep, /t/roms, /t and /.
    for (QString path = QFileInfo(start).absolutePath(); !way.contains(path);
         path = QFileInfo(path).absolutePath())
      way << path;
    // Reads the spy anew at each call, so neither the order in which folders load nor repeated
    // signals matter.
    const auto allLoaded = [&] {
      QStringList done;
      for (const QList<QVariant>& call : loaded) done << call[0].toString();
      return std::all_of(way.cbegin(), way.cend(),
                         [&](const QString& path) { return done.contains(path); });
    };
    QTRY_VERIFY(allLoaded());
    QTest::qWait(100);  // the model sorts what it listed a moment later
    QTRY_COMPARE(TreeFolder(dialog), start);
    const QModelIndex current = dialog.tvwFolders->currentIndex();
    QVERIFY(dialog.tvwFolders->isExpanded(current.parent()));
    QVERIFY(dialog.tvwFolders->selectionModel()->isSelected(current));
    // visualRect() is in viewport coordinates, and contains() needs the whole row inside, so a row
    // that is half scrolled away fails.
    QVERIFY(dialog.tvwFolders->viewport()->rect().contains(dialog.tvwFolders->visualRect(current)));
    QTRY_COMPARE(Listed(dialog), QStringList{"a.nes"});
    // A place button moves the tree along.
    QTest::mouseClick(dialog.cmdApplicationDirectory, Qt::LeftButton);
    QTRY_COMPARE(TreeFolder(dialog), QDir::cleanPath(ExeFolder()));
    QCOMPARE(dialog.CurrentFolder(), QDir::cleanPath(ExeFolder()));
  }

  void placeButtonsHoldTheirCaptions() {
    TfrmOpenDialog dialog(nullptr, false, "");
    dialog.show();
    for (QToolButton* button :
         {dialog.cmdDesktop, dialog.cmdMyDocuments, dialog.cmdApplicationDirectory}) {
      const QFontMetrics metrics(button->font());
      // Captions may run over several lines, and the button has to be wider than the longest of
      // them, so they are measured line by line.
      for (const QString& line : button->text().split('\n'))
        QVERIFY2(button->width() > metrics.horizontalAdvance(line) + 4, qPrintable(line));
      QCOMPARE(button->size(), dialog.cmdMyDocuments->size());
    }
  }

  // --- No data file for a ROM ------------------------------------------------------

  void noFittingDataFileSaysWhatHappened_data() {
    QTest::addColumn<QString>("dataFile");
    QTest::addColumn<QString>("fallback");
    QTest::newRow("default missing") << "Missing Game.ini"
                                     << "the default data file \"Missing Game.ini\" does not exist";
    QTest::newRow("none set") << ""
                              << "no default data file is set";
  }
  void noFittingDataFileSaysWhatHappened() {
    QFETCH(QString, dataFile);
    QFETCH(QString, fallback);
    WriteFile("junk.nes", QByteArray(4096, char(0x5A)));
    // With this on, the data files named in data.dat are tried by signature first, and the default
    // data file is what remains when none fits.
    W().Config().SetAutoCheck(true);
    W().Config().SetDataFile(dataFile.toStdString());
    W().ProcessCommandLine({folder_->File("junk.nes")});
    QVERIFY(!W().ROM());
    QCOMPARE(prompt_->errors,
             QStringList{"No data file listed in data.dat recognises the signature of "
                         "\"junk.nes\", and " +
                         fallback +
                         ", so it cannot be opened. Choose a data file under \"Open With Data "
                         "File\" in the Open ROM dialog, or set the default data file in the "
                         "Preferences."});
  }

  void noFittingDataFileNamesTheOneChosenInTheDialog() {
    WriteFile("junk.nes", QByteArray(4096, char(0x5A)));
    // The data file is passed in as the dialog would, so the message has to speak of the chosen
    // file and not of the default one.
    W().OpenROM(folder_->File("junk.nes"), folder_->File("Resources/Other Game.ini"), true);
    QVERIFY(!W().ROM());
    QCOMPARE(prompt_->errors.size(), 1);
    QVERIFY(prompt_->errors[0].contains("the chosen data file \"Other Game.ini\" does not exist"));
  }

  // --- Title after saves of other commands -----------------------------------------

  void emulatorLaunchThatSavesClearsTheTitleMark() {
    OpenDemo();
    W().Config().SetEmulatorPath(QuietProgram().toStdString());
    W().Config().SetEmuDisplaySaveWarning(false);
    Emulator().UpdateItem();
    Paint();
    QVERIFY(TitleMarked());
    QTest::keyClick(&W(), Qt::Key_F12);
    QVERIFY(!R().Changed());
    QCOMPARE(W().windowTitle(), QStringLiteral("Korvix v0.1 - [korvix-demo.nes]"));
  }

  void hackDistributionThatSavesClearsTheTitleMark() {
    OpenDemo();
    // Copied before the edit, so that it differs from the ROM saved later and can serve as the
    // patch's starting point.
    const QString original = folder_->CopyRom("original.nes");
    Paint();
    QVERIFY(TitleMarked());
    WhenModalShows([&](QWidget* modal) {
      auto* dialog = qobject_cast<TfrmDistribution*>(modal);
      if (!dialog) return modal->close();
      dialog->txtOriginalROM()->setText(original);
      dialog->txtOutputPatch()->setText(folder_->File("hack.ips"));
      QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
      return true;
    });
    C().actDistributeHack->trigger();
    QVERIFY(!R().Changed());
    QVERIFY(!TitleMarked());
    QVERIFY(QFileInfo(folder_->File("hack.ips")).isFile());
  }

  // --- The drop target around dialogs -------------------------------------------------

  // While a dialog that shows the open ROM or a file list is open, a file dropped on
  // the window could replace the ROM under it: the window takes no drops then, and
  // takes them again once the dialog has closed.
  void dialogsOverTheRomSwitchTheDropTargetOff() {
    OpenDemo();
    QVERIFY(W().acceptDrops());
    for (QAction* command :
         {C().actBackupManager, C().actProperties, C().actGoToLevel, C().actKeyboardLayout}) {
      bool shown = false;
      bool dropsWhileOpen = true;
      WhenModalShows([&](QWidget* modal) {
        shown = true;
        dropsWhileOpen = W().acceptDrops();
        modal->close();
      });
      command->trigger();
      QVERIFY2(shown, qPrintable(command->objectName()));
      QVERIFY2(!dropsWhileOpen, qPrintable(command->objectName()));
      QVERIFY2(W().acceptDrops(), qPrintable(command->objectName()));
    }
  }

  // --- Applying a patch from the File menu ------------------------------------------

  // File > Apply Patch... starts from the open ROM's file and writes the patched copy
  // beside it; the open game and its file stay as they were.
  void applyPatchFromTheFileMenuPatchesACopyOfTheOpenRom() {
    OpenDemo();
    const std::vector<uint8_t> demo = ReadWholeFile(folder_->Rom().toStdString());
    std::vector<uint8_t> edited = demo;
    // Changes the 32 bytes from 0x200 to 0x21F. XOR with a value other than zero alters each of
    // them, and the size stays the same.
    for (size_t i = 0x200; i < 0x220; ++i) edited[i] ^= 0x33;
    WriteFileAtomic(folder_->File("maze.ips").toStdString(), CreateIPS(demo, edited));
    const QList<QAction*> file = C().mnuFile->actions();
    QCOMPARE(file.indexOf(C().actApplyPatch), file.indexOf(C().actDistributeHack) + 1);
    // Declared outside the handler, which copies the texts into them while the dialog is open, so
    // they can be checked once it has closed.
    QString input, output;
    WhenModalShows([&](QWidget* modal) {
      auto* dialog = qobject_cast<TfrmApplyPatch*>(modal);
      if (!dialog) return modal->close();
      // Both paths are read before the handler fills in a field, so they are the dialog's own
      // suggestions: korvix-demo.nes leads to korvix-demo-patched.nes.
      input = dialog->txtInputROM()->text();
      output = dialog->txtOutputROM()->text();
      dialog->txtPatch()->setText(folder_->File("maze.ips"));
      QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
      return true;
    });
    C().actApplyPatch->trigger();
    QCOMPARE(input, folder_->Rom());
    QCOMPARE(output, folder_->File("korvix-demo-patched.nes"));
    QVERIFY(prompt_->errors.isEmpty());
    QCOMPARE(prompt_->messages.last(), "The patched ROM was written to \"" +
                                           folder_->File("korvix-demo-patched.nes") + "\".");
    QVERIFY(ReadWholeFile(output.toStdString()) == edited);
    // The demo bytes were read before the patch was applied, so this shows that the open ROM's
    // file wasn't written to.
    QVERIFY(ReadWholeFile(folder_->Rom().toStdString()) == demo);
    QCOMPARE(QString::fromStdString(R().FileName()), folder_->Rom());
  }
};

QTEST_MAIN(MainPolishTest)
#include "main_polish_test.moc"
