/*
 * Tests the preferences dialog against a real settings object and a temporary program folder.
 * Before each test, init() fills that folder with a data file list and two palettes and loads the
 * settings from it; tests then change settings or files, build the dialog and work its controls.
 * Controls are filled when the dialog is built, so anything it should show must be set up earlier.
 * OK copies the controls into config_, while writing options.ini takes a separate Save(), after
 * which Reload() shows what was really stored. Restore Defaults is the exception, as it stores
 * without waiting for OK.
 */
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include "common/exe_folder.h"
#include "config/editor_config.h"
#include "config/play_defaults.h"
#include "dialog_test_support.h"
#include "dialogs/colour_swatch.h"
#include "dialogs/preferences.h"
#include "fixtures/temp_dir.h"
#include "rom/default_colours.h"

using namespace korvix;

class PreferencesTest : public QObject {
  Q_OBJECT

 private:
  // Declared before config_, so at destruction the settings object goes first and the folder its
  // paths point into goes last.
  std::unique_ptr<fixtures::TTempDir> exe_;
  std::unique_ptr<TEditorConfig> config_;

  QString ExePath(const QString& relative) const {
    return QString::fromStdString(exe_->Path().string()) + QLatin1Char('/') + relative;
  }
  void Write(const QString& relative, const QByteArray& bytes) {
    // Opening a file for writing does not create its folders, so they are made first.
    QVERIFY(QDir().mkpath(QFileInfo(ExePath(relative)).absolutePath()));
    QFile f(ExePath(relative));
    // WriteOnly truncates, so a test can call Write again on a file made by init() to replace its
    // whole content.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Builds a second settings object from options.ini on disk, so it knows of a change in config_
  // only once Save() has been called.
  std::unique_ptr<TEditorConfig> Reload() const {
    return std::make_unique<TEditorConfig>(ExePath("options.ini").toStdString(),
                                           exe_->Path().string());
  }
  static void Show(QDialog& dlg) {
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  }
  // Chooses entry `index` of a drop-down list with the keyboard.
  static void Choose(QComboBox* list, int index) {
    list->setFocus();
    // Home goes to entry 0 first, which makes the number of Down presses independent of the entry
    // selected before.
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
  }
  // Clicks a check box on its box, which a click in the middle of a wide row may miss.
  static void Toggle(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  }
  // The first typed key replaces the selected text. An empty text would send no key and leave the
  // box as it was.
  static void Retype(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
  }

 private slots:
  // Qt Test runs this before each test function and each data row, so no test sees another's files
  // or settings. The folder is set and filled before the settings are loaded.
  void init() {
    exe_ = std::make_unique<fixtures::TTempDir>();
    SetExeFolder(QString::fromStdString(exe_->Path().string()));
    Write("Resources/data.dat", "Ms. Pac-Man (U) (Namco).ini\r\nDemo Cartridge.ini\r\n");
    // 192 bytes are 64 colours of three bytes each; all are zero, so these palettes are not
    // mistaken for the built-in colours.
    Write("Resources/Palettes/fx3nespal.pal", QByteArray(192, 0));
    Write("Resources/Palettes/other.pal", QByteArray(192, 0));
    config_ = Reload();
  }
  // The program folder is shared by the whole process, so it is reset after each test, failed ones
  // included.
  void cleanup() {
    config_.reset();
    SetExeFolder({});
  }

  void generalPageShowsTheFoldersInUse() {
    const QString exe = QString::fromStdString(exe_->Path().string());
    {
      // With only the program folder set, as init() does, everything is kept together and one line
      // names the folder for all files.
      TfrmPreferences dlg(*config_, false);
      QCOMPARE(dlg.lblFolders()->text(),
               "Portable: every file in " + exe + "\nResources: " + exe + "/Resources");
    }
    // Only Home is given for settings and data, so these fall under .config and .local/share in
    // it. StateHome and DataDirs are used as given, with korvix added: exe/state becomes
    // exe/state/korvix.
    TProgramFolders::TInputs inputs;
    inputs.ExecutableFolder = (exe + "/bin").toStdString();
    inputs.Home = (exe + "/home").toStdString();
    inputs.StateHome = (exe + "/state").toStdString();
    inputs.DataDirs = (exe + "/share").toStdString();
    SetProgramFolders(TProgramFolders(inputs));
    test::TScriptedPrompt prompt;  // no Resources there: the lists report data.dat missing
    TfrmPreferences dlg(*config_, false);
    QCOMPARE(dlg.lblFolders()->text(),
             "Settings: " + exe + "/home/.config/korvix\n" + "Backups and level table: " + exe +
                 "/home/.local/share/korvix\n" + "Recovery files: " + exe + "/state/korvix\n" +
                 "Resources: " + exe + "/share/korvix/Resources");
  }

  // The drop-down settings are stored as list positions: 2 is the third filename form, and 0 is
  // the first mapper choice.
  void showsTheSettings() {
    config_->SetEmuFileSettings(2);
    config_->SetMapperWarnings(0);
    config_->SetEmulatorPath("/usr/bin/nes");
    TfrmPreferences dlg(*config_, false);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Preferences"));
    QCOMPARE(dlg.pgcPreferences()->count(), 4);
    QCOMPARE(dlg.pgcPreferences()->tabText(dlg.pgcPreferences()->currentIndex()),
             QStringLiteral("General"));
    QCOMPARE(dlg.cbDataFile()->count(), 2);
    QCOMPARE(dlg.cbDataFile()->currentText(), QStringLiteral("Ms. Pac-Man (U) (Namco).ini"));
    QVERIFY(dlg.cbDataFile()->isEnabled());
    QCOMPARE(dlg.cbPalette()->count(), 2);
    QCOMPARE(dlg.cbPalette()->currentText(), QStringLiteral("fx3nespal.pal"));
    QCOMPARE(dlg.cbEmuFileSettings()->currentText(), QStringLiteral("Surround with quotes"));
    QCOMPARE(dlg.cbMapperWarnings()->currentText(), QStringLiteral("Don't Load ROM"));
    QCOMPARE(dlg.txtEmulatorPath()->text(), QStringLiteral("/usr/bin/nes"));
    // Swatches carry a colour without its alpha, so the top byte is zero here.
    QCOMPARE(dlg.GridlineSwatch()->Colour(), QRgb(0x00FFFFFF));
    QCOMPARE(dlg.txtIconOpaque()->value(), 200);
    QVERIFY(!dlg.cbDataFile()->isEditable());
  }

  // The three filename forms are kept, and their hint says that here the path always
  // reaches the emulator whole.
  void emulatorFilenameSettingsSayThePathArrivesWhole() {
    TfrmPreferences dlg(*config_, false);
    QCOMPARE(dlg.cbEmuFileSettings()->count(), 3);
    QCOMPARE(dlg.cbEmuFileSettings()->itemText(1), QStringLiteral("Use 8.3 DOS Filename"));
    const QString hint = dlg.cbEmuFileSettings()->toolTip();
    QVERIFY2(hint.contains(QStringLiteral("always receives the ROM's path whole")),
             qPrintable(hint));
    // The caption is found by its exact text, and the null check below keeps a reworded caption
    // from crashing the comparison.
    QLabel* caption = nullptr;
    for (QLabel* label : dlg.findChildren<QLabel*>()) {
      if (label->text() == QStringLiteral("Emulator Filename Settings:")) caption = label;
    }
    QVERIFY(caption);
    QCOMPARE(caption->toolTip(), hint);
  }

  void playTestCoreAndKeysAreKept() {
    {
      TfrmPreferences dlg(*config_, false);
      Show(dlg);
      // The defaults: the path of the Nestopia package's core and the default keys.
      QCOMPARE(dlg.txtPlayCore()->text(), QString::fromLatin1(kDefaultNESCore));
      // The key boxes follow the order of the stored string: Up, Down, Left, Right, B, A, Start,
      // Select. So box 0 is Up, 4 is B and 7 is Select.
      QCOMPARE(dlg.edtPlayKey(0)->keySequence(), QKeySequence(Qt::Key_Up));
      QCOMPARE(dlg.edtPlayKey(7)->keySequence(), QKeySequence(Qt::Key_Shift));
      // The play test controls are on the third page, which has to be in front before the core box
      // can take the focus and the typed keys.
      dlg.pgcPreferences()->setCurrentIndex(2);
      Retype(dlg.txtPlayCore(), "/opt/cores/fceumm_libretro.so");
      dlg.edtPlayKey(4)->setKeySequence(QKeySequence(Qt::Key_Q));  // B
      dlg.edtPlayKey(5)->clear();                                  // A: back to its default
      QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    }
    QCOMPARE(config_->PlayCore(), std::string("/opt/cores/fceumm_libretro.so"));
    // A cleared box is not stored as empty: A comes back as X, while B holds the newly chosen Q.
    QCOMPARE(
        QString::fromStdString(config_->PlayKeys()),
        QStringLiteral("Up=Up;Down=Down;Left=Left;Right=Right;B=Q;A=X;Start=Return;Select=Shift"));
    config_->Save();
    // Going through the file shows that the core and the keys survive a restart, not just the life
    // of config_.
    const auto reread = Reload();
    QCOMPARE(reread->PlayCore(), std::string("/opt/cores/fceumm_libretro.so"));
    TfrmPreferences again(*reread, false);
    QCOMPARE(again.edtPlayKey(4)->keySequence(), QKeySequence(Qt::Key_Q));
    // Restore Defaults brings the package's core and the default keys back.
    QTest::mouseClick(again.cmdRestoreDefaults(), Qt::LeftButton);
    QCOMPARE(again.txtPlayCore()->text(), QString::fromLatin1(kDefaultNESCore));
    QCOMPARE(again.edtPlayKey(4)->keySequence(), QKeySequence(Qt::Key_Z));
  }

  // A missing palette is replaced by the built-in colours: the entry names the listed
  // file that holds them, whatever its name, and only one that holds them all.
  void aMissingPaletteNamesTheFileOfTheBuiltInColours() {
    QByteArray builtIn;
    for (const uint32_t colour : kDefaultNesColours) {
      // Each colour is written as red, green, blue, and its top byte is dropped: 0x123456 gives
      // the bytes 12 34 56.
      builtIn.append(char(colour >> 16)).append(char(colour >> 8)).append(char(colour));
    }
    QByteArray almost = builtIn;
    // Byte 100 is the green part of colour 33, as 100 = 3 * 33 + 1. Flipping its lowest bit always
    // changes it, by one step.
    almost[100] = char(almost[100] ^ 1);
    Write("Resources/Palettes/Almost.pal", almost);
    Write("Resources/Palettes/Korvix Default.pal", builtIn);
    config_->SetPalette("fx3nespal.pal");
    QFile::remove(ExePath("Resources/Palettes/fx3nespal.pal"));
    {
      TfrmPreferences dlg(*config_, false);
      QCOMPARE(dlg.cbPalette()->currentText(),
               QStringLiteral("Korvix Default.pal (fx3nespal.pal not found)"));
      QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
      // The entry shows what is used instead, but OK keeps the name the user had set, so the
      // palette is found again once its file is back.
      QCOMPARE(config_->Palette(), std::string("fx3nespal.pal"));
    }
    // A file one colour off is no stand-in: the built-in colours are named as such.
    QFile::remove(ExePath("Resources/Palettes/Korvix Default.pal"));
    TfrmPreferences dlg(*config_, false);
    QCOMPARE(dlg.cbPalette()->currentText(),
             QStringLiteral("Built-in colours (fx3nespal.pal not found)"));
  }

  // The page of the patch paths speaks of both formats that Distribute Hack writes.
  void patchPageSpeaksOfIPSAndBPS() {
    TfrmPreferences dlg(*config_, false);
    // The page is reached through one of its own controls, so the test does not depend on the
    // position of the tab.
    QWidget* page = dlg.txtIPSOutput()->parentWidget();
    const int tab = dlg.pgcPreferences()->indexOf(page);
    // indexOf returns -1 when the parent is not itself a page, and tabText would then give an
    // empty string.
    QVERIFY(tab >= 0);
    QCOMPARE(dlg.pgcPreferences()->tabText(tab), QStringLiteral("IPS and BPS"));
    int mentions = 0;
    for (const QLabel* label : page->findChildren<QLabel*>()) {
      // The version label names the IPS writer's version, as the patch library's did.
      if (label == dlg.lblPatchVersion() || !label->text().contains(QStringLiteral("IPS")))
        continue;
      // Counted because the loop alone would also pass if no label mentioned IPS at all.
      ++mentions;
      QVERIFY2(label->text().contains(QStringLiteral("BPS")), qPrintable(label->text()));
    }
    QVERIFY(mentions >= 2);  // the note under the box and the writers' credit
  }

  void patchGroupNamesOurWriterAndItsVersion() {
    TfrmPreferences dlg(*config_, false);
    QCOMPARE(dlg.lblPatchVersion()->text(), QStringLiteral("Korvix IPS Writer v1"));
    QVERIFY(!dlg.lblPatchVersion()->text().contains(QStringLiteral("Lunar")));
  }

  // Every control is moved away from its starting value, so a setting that OK forgot to copy would
  // keep its old value and fail. Toggle only flips a box: the three on the first page start
  // checked and end false, while the icon transparency starts unchecked and ends true.
  void okCopiesEveryControlThroughTheSetters() {
    TfrmPreferences dlg(*config_, false);
    Show(dlg);
    // Entry 1 is the second line of data.dat, "Demo Cartridge.ini".
    Choose(dlg.cbDataFile(), 1);
    Choose(dlg.cbPalette(), 1);
    Toggle(dlg.chkBackup());
    Toggle(dlg.chkMazeErrorSaveWarning());
    Toggle(dlg.chkAutoCheck());
    Choose(dlg.cbMapperWarnings(), 2);
    // Each page is brought to the front before its controls are used, as a hidden control takes
    // neither the focus nor a click.
    dlg.pgcPreferences()->setCurrentIndex(1);
    Toggle(dlg.chkGridlines());
    Toggle(dlg.chkIconTrans());
    dlg.txtIconOpaque()->setFocus();
    // Selecting the old number makes the typed digits replace it; otherwise 77 would be added to
    // the digits of 200.
    dlg.txtIconOpaque()->selectAll();
    QTest::keyClicks(dlg.txtIconOpaque(), "77");
    dlg.pgcPreferences()->setCurrentIndex(2);
    Retype(dlg.txtEmulatorPath(), "/opt/emu/nestopia");
    Choose(dlg.cbEmuFileSettings(), 1);
    Toggle(dlg.chkEmuDisplaySaveWarning());
    dlg.pgcPreferences()->setCurrentIndex(3);
    Retype(dlg.txtIPSOriginal(), "/roms/clean.nes");
    Retype(dlg.txtIPSOutput(), "/roms/hack.ips");
    // Up to this point all the changes live in the controls alone, which is what lets Cancel drop
    // them.
    QVERIFY(!config_->Changed());

    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(config_->Changed());
    QCOMPARE(config_->DataFile(), std::string("Demo Cartridge.ini"));
    QCOMPARE(config_->Palette(), std::string("other.pal"));
    QVERIFY(!config_->Backup());
    QVERIFY(!config_->MazeErrorSaveWarning());
    QVERIFY(!config_->AutoCheck());
    QCOMPARE(int(config_->MapperWarnings()), 2);
    QVERIFY(!config_->Gridlines());
    QVERIFY(config_->ShowGridlines());  // the grid shown now is not this setting
    QVERIFY(config_->IconTrans());
    QCOMPARE(int(config_->IconOpaque()), 77);
    QCOMPARE(config_->EmulatorPath(), std::string("/opt/emu/nestopia"));
    QCOMPARE(int(config_->EmuFileSettings()), 1);
    QVERIFY(!config_->EmuDisplaySaveWarning());
    QCOMPARE(config_->IPSOriginal(), std::string("/roms/clean.nes"));
    QCOMPARE(config_->IPSOutput(), std::string("/roms/hack.ips"));
  }

  // OK stores what the controls show, and a setting the user left alone exactly as
  // it was: an untouched colour keeps its alpha, a changed one is opaque.
  void okWithoutChangesKeepsEverySettingAsItWas() {
    // Both colours get an alpha other than FF, so it shows whether OK rewrote them from the
    // swatches, which have none.
    config_->SetLeftText(0x80112233);
    config_->SetMidText(0x40445566);
    config_->Save();
    const std::string before = Reload()->DataFile() + "|" + Reload()->Palette();
    TfrmPreferences dlg(*config_, false);
    Show(dlg);
    // The swatch shows 112233 without the stored 80, so copying it back blindly would lose the
    // alpha.
    QCOMPARE(dlg.LeftTextSwatch()->Colour(), QRgb(0x00112233));
    dlg.MidTextSwatch()->SetColour(0x00778899);
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QVERIFY(config_->Changed());
    QCOMPARE(config_->LeftText(), 0x80112233u);
    // The changed swatch held 0x00778899, and OK stored it with the alpha set to FF.
    QCOMPARE(config_->MidText(), 0xFF778899u);
    QCOMPARE(config_->DataFile() + "|" + config_->Palette(), before);
  }

  // A fresh program folder that lacks the default data file and palette: the lists
  // show both as missing, and OK without a change stores options.ini as it was.
  void missingDefaultFilesShowAsNotFoundAndOkKeepsThem_data() {
    QTest::addColumn<bool>("romOpen");
    QTest::newRow("no ROM open") << false;
    QTest::newRow("ROM open, data file list disabled") << true;
  }
  void missingDefaultFilesShowAsNotFoundAndOkKeepsThem() {
    QFETCH(bool, romOpen);
    // Replaces the list from init() with one that lacks the default data file; the default palette
    // is removed next.
    Write("Resources/data.dat", "Korvix Demo.ini\r\n");
    QFile::remove(ExePath("Resources/Palettes/fx3nespal.pal"));
    // Loaded again after the files were changed, so the settings start from the reduced folder.
    config_ = Reload();
    config_->Save();
    // The lambda closes the file before options.ini is saved again. If it cannot be opened the
    // result is empty, which the check on the next line catches.
    const QByteArray before = [&] {
      QFile f(ExePath("options.ini"));
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Confirms that the file names the default explicitly, so the comparison at the end covers
    // that line too.
    QVERIFY(before.contains("DataFile=Ms. Pac-Man (U) (Namco).ini"));
    // With a ROM open the data file list is disabled, yet OK must keep the missing name in that
    // case as well.
    TfrmPreferences dlg(*config_, romOpen);
    Show(dlg);
    // What is used in their place: no default data file, the built-in colours.
    QCOMPARE(dlg.cbDataFile()->currentText(),
             QStringLiteral("None (Ms. Pac-Man (U) (Namco).ini not found)"));
    QCOMPARE(dlg.cbPalette()->currentText(),
             QStringLiteral("Built-in colours (fx3nespal.pal not found)"));
    QVERIFY(dlg.cbPalette()->currentData(Qt::ToolTipRole).toString().contains("fx3nespal.pal"));
    QCOMPARE(dlg.cbPalette()->count(), 2);  // other.pal and the missing one
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(config_->DataFile(), std::string("Ms. Pac-Man (U) (Namco).ini"));
    QCOMPARE(config_->Palette(), std::string("fx3nespal.pal"));
    config_->Save();
    QFile f(ExePath("options.ini"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Compared byte by byte, so a "not found" text stored in place of the plain name would fail
    // here.
    QCOMPARE(f.readAll(), before);
  }

  // A setting spelt in another case than its file stays as it was spelt.
  void okKeepsTheStoredSpellingOfAListedFile() {
    // Files are matched without regard to case: the list shows the name as the folder or data.dat
    // spells it, and the setting keeps its own spelling when OK is pressed.
    config_->SetPalette("OTHER.PAL");
    config_->SetDataFile("demo cartridge.ini");
    TfrmPreferences dlg(*config_, false);
    QCOMPARE(dlg.cbPalette()->currentText(), QStringLiteral("other.pal"));
    QCOMPARE(dlg.cbDataFile()->currentText(), QStringLiteral("Demo Cartridge.ini"));
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(config_->Palette(), std::string("OTHER.PAL"));
    QCOMPARE(config_->DataFile(), std::string("demo cartridge.ini"));
  }

  // The list cannot be changed while a ROM is open, and OK has to leave the stored name as it was.
  void withARomOpenTheDataFileIsKept() {
    TfrmPreferences dlg(*config_, true);
    Show(dlg);
    QVERIFY(!dlg.cbDataFile()->isEnabled());
    QVERIFY(!dlg.lblDataFile()->isEnabled());
    QTest::keyClick(dlg.cbDataFile(), Qt::Key_Down);  // a disabled list takes no keys
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(config_->DataFile(), std::string("Ms. Pac-Man (U) (Namco).ini"));
  }

  void anUnlistedDataFileShowsAsNotFoundUntilAnotherIsChosen() {
    config_->SetDataFile("Gone.ini");
    {
      TfrmPreferences dlg(*config_, false);
      // Two listed files plus one added entry for the name that is not among them.
      QCOMPARE(dlg.cbDataFile()->count(), 3);
      QCOMPARE(dlg.cbDataFile()->currentText(), QStringLiteral("None (Gone.ini not found)"));
      QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
      QCOMPARE(config_->DataFile(), std::string("Gone.ini"));
    }
    TfrmPreferences dlg(*config_, false);
    Show(dlg);
    // Entry 1 is still "Demo Cartridge.ini", which holds only because the entry for the missing
    // file comes after the listed ones.
    Choose(dlg.cbDataFile(), 1);
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(config_->DataFile(), std::string("Demo Cartridge.ini"));
  }

  void anEmptyDataFileSelectsNothingAndStaysEmpty() {
    config_->SetDataFile("");
    TfrmPreferences dlg(*config_, false);
    // An empty name is not a missing file: no "not found" entry is added and nothing is selected.
    // OK must turn that -1 back into an empty name, not into the first file.
    QCOMPARE(dlg.cbDataFile()->currentIndex(), -1);
    QCOMPARE(dlg.cbDataFile()->count(), 2);
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(config_->DataFile(), std::string());
  }

  void unreadableDataListIsReportedAndKeepsTheDataFile() {
    QFile::remove(ExePath("Resources/data.dat"));
    // Set up before the dialog, because the list is read, and its error reported, during
    // construction.
    test::TScriptedPrompt prompt;
    TfrmPreferences dlg(*config_, false);
    QCOMPARE(prompt.errors.size(), 1);
    QVERIFY(prompt.errors.first().contains(QStringLiteral("data.dat")));
    // Nothing is listed but the setting, which shows as missing.
    QCOMPARE(dlg.cbDataFile()->count(), 1);
    QCOMPARE(dlg.cbDataFile()->currentText(),
             QStringLiteral("None (Ms. Pac-Man (U) (Namco).ini not found)"));
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(config_->DataFile(), std::string("Ms. Pac-Man (U) (Namco).ini"));
  }

  void aMissingPaletteIsKeptEvenWithNoPaletteFolder() {
    config_->SetPalette("missing.pal");
    {
      TfrmPreferences dlg(*config_, false);
      QCOMPARE(dlg.cbPalette()->currentText(),
               QStringLiteral("Built-in colours (missing.pal not found)"));
    }
    // With the whole folder gone there is nothing to list, so the one entry left is the stored
    // name itself.
    QDir(ExePath("Resources/Palettes")).removeRecursively();
    {
      TfrmPreferences dlg(*config_, false);
      QCOMPARE(dlg.cbPalette()->count(), 1);
      QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
      QCOMPARE(config_->Palette(), std::string("missing.pal"));
    }
    // No palette at all (the built-in colours) selects nothing and stays so.
    config_->SetPalette("");
    TfrmPreferences dlg(*config_, false);
    // An empty setting adds no entry either, so the list stays empty and OK has no current entry
    // to copy.
    QCOMPARE(dlg.cbPalette()->count(), 0);
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(config_->Palette(), std::string());
  }

  void pickedColourThenCancelLeavesTheSetting() {
    TfrmPreferences dlg(*config_, false);
    Show(dlg);
    dlg.pgcPreferences()->setCurrentIndex(1);
    QColor offered;
    // Registered before the click, because the click does not return until the modal colour
    // chooser has closed.
    test::WhenModalShows([&](QWidget* modal) {
      auto* chooser = qobject_cast<QColorDialog*>(modal);
      // A window of another kind is closed rather than left open, so the test goes on and fails at
      // the comparisons instead of hanging.
      if (!chooser) return modal->close();
      offered = chooser->currentColor();
      chooser->setCurrentColor(QColor(0x12, 0x34, 0x56));
      chooser->accept();
      return true;
    });
    QTest::mouseClick(dlg.MidTextButton(), Qt::LeftButton);
    // The chooser opens on the current colour: the stored 0xFF00FF00 is pure green.
    QCOMPARE(offered, QColor(0, 255, 0));
    // The accepted colour reaches the swatch at once, while config_ still holds green, so Cancel
    // has nothing to undo.
    QCOMPARE(dlg.MidTextSwatch()->Colour(), QRgb(0x00123456));
    QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(config_->MidText(), 0xFF00FF00u);
    QVERIFY(!config_->Changed());
  }

  void restoreDefaultsThenCancelKeepsTheDefaults() {
    // Two settings are moved off their defaults and saved, so the file has to be rewritten for the
    // checks on the reloaded settings to pass.
    config_->SetBackup(false);
    config_->SetIconOpaque(9);
    config_->SetDataFile("Demo Cartridge.ini");
    config_->AddRecentFile(ExePath("options.ini").toStdString());
    config_->Save();
    TfrmPreferences dlg(*config_, false);
    Show(dlg);
    QVERIFY(!dlg.chkBackup()->isChecked());
    QTest::mouseClick(dlg.cmdRestoreDefaults(), Qt::LeftButton);
    QVERIFY(dlg.isVisible());
    QVERIFY(dlg.chkBackup()->isChecked());
    QCOMPARE(dlg.txtIconOpaque()->value(), 200);
    QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
    // Cancel does not bring the old values back, as Restore Defaults has already changed config_
    // itself.
    QVERIFY(config_->Backup());
    // The test calls no Save() after the click, so the defaults found here were stored by the
    // dialog.
    auto reread = Reload();
    QVERIFY(reread->Backup());
    QCOMPARE(int(reread->IconOpaque()), 200);
    // The default data file and the recent list are no defaults to restore.
    QCOMPARE(reread->DataFile(), std::string("Demo Cartridge.ini"));
    QCOMPARE(reread->RecentFileCount(), 1);
  }

  void emulatorChooserStartsBesideTheCurrentPath() {
    Write("emus/fceux", "x");
    // The old emulator's file does not exist, but its folder does, as Write has just created it
    // for the other one. That folder is enough for the chooser to start in.
    config_->SetEmulatorPath(ExePath("emus/old-emulator").toStdString());
    TfrmPreferences dlg(*config_, false);
    Show(dlg);
    dlg.pgcPreferences()->setCurrentIndex(2);
    QString title, folder;
    test::WhenModalShows([&](QWidget* modal) {
      auto* chooser = qobject_cast<QFileDialog*>(modal);
      if (!chooser) return modal->close();
      title = chooser->windowTitle();
      // Noted before a file is accepted, so it is the folder the chooser opened in.
      folder = chooser->directory().absolutePath();
      test::AcceptChooser(chooser, ExePath("emus/fceux"));
      return true;
    });
    QTest::mouseClick(dlg.cmdBrowseEmulator(), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Please select a NES emulator"));
    QCOMPARE(folder, QDir(ExePath("emus")).absolutePath());
    QCOMPARE(dlg.txtEmulatorPath()->text(), ExePath("emus/fceux"));
    // The cursor ends up behind the last character of the new path.
    QCOMPARE(dlg.txtEmulatorPath()->cursorPosition(), dlg.txtEmulatorPath()->text().size());
  }

  void cancelledChooserLeavesTheBox() {
    // No part of this folder exists, so the chooser cannot start beside the current path.
    config_->SetIPSOutput("/nowhere/at/all/out.ips");
    TfrmPreferences dlg(*config_, false);
    Show(dlg);
    dlg.pgcPreferences()->setCurrentIndex(3);
    QString folder;
    test::WhenModalShows([&](QWidget* modal) {
      auto* chooser = qobject_cast<QFileDialog*>(modal);
      if (chooser) folder = chooser->directory().absolutePath();
      // Closing the chooser without accepting counts as cancelling it.
      modal->close();
      return true;
    });
    QTest::mouseClick(dlg.cmdBrowseIPSOutput(), Qt::LeftButton);
    // ExePath("") ends in a slash, which absolutePath() removes, so both sides have the same form.
    QCOMPARE(folder, QDir(ExePath("")).absolutePath());  // no such folder: the program's
    QCOMPARE(dlg.txtIPSOutput()->text(), QStringLiteral("/nowhere/at/all/out.ips"));
  }
};

QTEST_MAIN(PreferencesTest)
#include "dialog_preferences_test.moc"
