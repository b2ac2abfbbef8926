/*
 * Drives the dialog that saves a ROM and writes IPS or BPS patches against an unpatched original,
 * working through its real boxes and buttons. Before each test, init() puts two identical images,
 * clean.nes and hack.nes, in a temporary folder and makes a config that names clean.nes as the
 * original and release.ips as the output. A test then edits the ROM in memory or retypes a box,
 * presses OK and looks at what landed on disk. Patches are judged by applying them, not by their
 * bytes. A scripted prompt records the message texts, so wording and order are checked too.
 */
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "config/editor_config.h"
#include "dialog_test_support.h"
#include "dialogs/distribution.h"
#include "fixtures/temp_dir.h"
#include "patch/bps_reader.h"
#include "patch/ips_reader.h"
#include "rom/atomic_write.h"

using namespace korvix;

class DistributionTest : public QObject {
  Q_OBJECT

 private:
  // Declared first, so it is destroyed after the config and the ROM, which hold paths inside it.
  // init() replaces it for each test.
  std::unique_ptr<fixtures::TTempDir> dir_;
  fixtures::TGameFixture game_ = test::TwoMazeFixture();
  std::unique_ptr<TEditorConfig> config_;
  std::unique_ptr<TROMData> rom_;
  // Answers every box a test does not look at itself.
  std::unique_ptr<test::TScriptedPrompt> prompt_;

  QString Path(const char* name) const { return QString::fromStdString(dir_->File(name)); }
  // QVERIFY returns only from the function it stands in, so a failure here is recorded but the
  // calling test goes on.
  static void Show(QDialog& dlg) {
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  }
  // The patch at `patch` applied to the unpatched ROM gives the ROM file on disk.
  void VerifyPatch(const QString& patch) {
    QVERIFY2(QFile::exists(patch), qPrintable(patch));
    // Both files are read back from disk, so this is meaningful only after OK has saved the ROM;
    // an edit still only in memory is not in hack.nes.
    const auto original = ReadWholeFile(dir_->File("clean.nes"));
    const auto modified = ReadWholeFile(dir_->File("hack.nes"));
    QVERIFY(ApplyIPS(ReadWholeFile(patch.toStdString()), original) == modified);
  }
  // The BPS patch at `patch` makes the ROM on disk from the unpatched ROM; returns its
  // metadata.
  std::string VerifyBpsPatch(const QString& patch) {
    // QVERIFY expands to a bare return and cannot be used in a function with a result, so failures
    // go through qFail() and a value is still returned.
    if (!QFile::exists(patch)) {
      QTest::qFail(qPrintable(patch + " is missing"), __FILE__, __LINE__);
      return {};
    }
    const auto bytes = ReadWholeFile(patch.toStdString());
    const auto original = ReadWholeFile(dir_->File("clean.nes"));
    const auto modified = ReadWholeFile(dir_->File("hack.nes"));
    if (ApplyBPS(bytes, original) != modified)
      QTest::qFail("the BPS patch does not make the hack", __FILE__, __LINE__);
    return ReadBPSHeader(bytes).Metadata;
  }
  // Sends key events instead of calling setText(), so the box also emits textEdited, as it does
  // for a user. Without selectAll(), Backspace would remove one character and the new text would
  // join the old.
  static void Retype(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
  }

 private slots:
  // Qt Test calls init() and cleanup() around each of the other private slots, which are the
  // tests.
  void init() {
    dir_ = std::make_unique<fixtures::TTempDir>();
    WriteFileAtomic(dir_->File("clean.nes"), game_.Image());
    // The same image as clean.nes, so the two files differ only by what a later save writes.
    WriteFileAtomic(dir_->File("hack.nes"), game_.Image());
    rom_ = test::MakeRom(game_, dir_->File("hack.nes"));
    config_ = std::make_unique<TEditorConfig>(dir_->File("options.ini"), dir_->Path().string());
    config_->SetIPSOriginal(dir_->File("clean.nes"));
    config_->SetIPSOutput(dir_->File("release.ips"));
    // Written to disk so that tests which reread options.ini have known values to compare with.
    config_->Save();
    prompt_ = std::make_unique<test::TScriptedPrompt>();
  }
  // Without this reset, the assignment in init() would build the next prompt while the old one
  // still lived, and destroy the old one after it.
  void cleanup() { prompt_.reset(); }

  void startsFromThePreferencesAndPatchesTheLatestEdit() {
    TfrmDistribution dlg(*config_, rom_.get());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Hack Distribution"));
    QVERIFY(dlg.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(dlg.txtOriginalROM()->text(), Path("clean.nes"));
    QCOMPARE(dlg.txtOutputPatch()->text(), Path("release.ips"));
    QCOMPARE(dlg.cbPatchFormat()->currentText(), QStringLiteral("IPS"));
    Show(dlg);
    rom_->SetTile(3, 4, 0x21);  // an edit made just before, not yet saved
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    VerifyPatch(Path("release.ips"));
    // VerifyPatch() would also pass if both the saved file and the patch lacked the edit; the
    // cleared changed flag shows that the ROM itself was saved.
    QVERIFY(!rom_->Changed());
    // Success is said, with the saved ROM and the patch written.
    QCOMPARE(prompt_->messages,
             QStringList{"The ROM \"" + Path("hack.nes") + "\" was saved, and the patch was " +
                         "written:\n" + Path("release.ips")});
    QVERIFY(prompt_->errors.isEmpty());
  }

  void anEmptyOutputBoxPutsThePatchBesideTheRom() {
    TfrmDistribution dlg(*config_, rom_.get());
    Show(dlg);
    dlg.txtOutputPatch()->clear();
    // With no output name the path comes from the ROM's own: hack.nes gives hack.ips, the
    // extension following the chosen format.
    QCOMPARE(dlg.PatchPath(), Path("hack.ips"));
    rom_->SetTile(0, 0, 0x05);
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    VerifyPatch(Path("hack.ips"));
    // Clearing the box must not fall back to the output named in the preferences.
    QVERIFY(!QFile::exists(Path("release.ips")));
  }

  void aMissingOriginalIsRefusedAndTheDialogStays() {
    TfrmDistribution dlg(*config_, rom_.get());
    Show(dlg);
    test::TScriptedPrompt prompt;
    dlg.txtOriginalROM()->clear();
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    // A typed name of no file, and of a folder, are told apart from an empty box.
    Retype(dlg.txtOriginalROM(), Path("no-such.nes"));
    // Return in the box has to act like the OK button, so the second refusal is asked for by
    // keyboard.
    QTest::keyClick(dlg.txtOriginalROM(), Qt::Key_Return);
    Retype(dlg.txtOriginalROM(), QString::fromStdString(dir_->Path().string()));
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    // One message for each of the three attempts, in order: empty box, missing file, folder.
    QCOMPARE(prompt.messages,
             QStringList({"Please enter the original ROM filename to base the patch off.",
                          "The original ROM \"" + Path("no-such.nes") + "\" does not exist.",
                          "The original ROM \"" + QString::fromStdString(dir_->Path().string()) +
                              "\" is a folder, not a file."}));
    QCOMPARE(prompt.plainMessages, prompt.messages);  // no icon
    QVERIFY(dlg.isVisible());
    QVERIFY(!QFile::exists(Path("release.ips")));
    // Corrected, the same dialog makes the patch.
    Retype(dlg.txtOriginalROM(), Path("clean.nes"));
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    VerifyPatch(Path("release.ips"));
  }

  // "All Files" lists every file, those without a dot in their name too.
  void theRomChooserListsNamesWithoutADot() {
    WriteFileAtomic(dir_->File("unpatched"), game_.Image());
    TfrmDistribution dlg(*config_, rom_.get());
    Show(dlg);
    QStringList images, all;
    // Set up before the click, because the chooser is modal and has to be handled while the click
    // is still being processed.
    test::WhenModalShows([&](QWidget* modal) {
      if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
        images = test::ChooserListing(chooser, "iNES Image", {"clean.nes"});
        all = test::ChooserListing(chooser, "All Files", {"clean.nes", "unpatched"});
      }
      // Closes whatever modal appeared, even one that is no file chooser; the lists then stay
      // empty and the checks below fail instead of the test hanging.
      modal->close();
    });
    QTest::mouseClick(dlg.cmdBrowseOriginal(), Qt::LeftButton);
    QVERIFY(images.contains("clean.nes"));
    QVERIFY(!images.contains("unpatched"));
    QVERIFY2(all.contains("unpatched"), qPrintable(all.join(", ")));
  }

  void pathsChosenInTheDialogAreNotWrittenBack() {
    WriteFileAtomic(dir_->File("other.nes"), game_.Image());
    TfrmDistribution dlg(*config_, rom_.get());
    Show(dlg);
    QString title;
    test::WhenModalShows([&](QWidget* modal) {
      auto* chooser = qobject_cast<QFileDialog*>(modal);
      // Another kind of modal is only closed; the title stays empty and its comparison below
      // fails.
      if (!chooser) return void(modal->close());
      title = chooser->windowTitle();
      test::AcceptChooser(chooser, Path("other.nes"));
    });
    QTest::mouseClick(dlg.cmdBrowseOriginal(), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Please select the original unmodified ROM"));
    QCOMPARE(dlg.txtOriginalROM()->text(), Path("other.nes"));
    Retype(dlg.txtOutputPatch(), Path("elsewhere.ips"));
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QVERIFY(QFile::exists(Path("elsewhere.ips")));
    // A second config read from the file shows that nothing was saved there; the last check shows
    // that the config in memory kept its original ROM too.
    TEditorConfig reread(dir_->File("options.ini"), dir_->Path().string());
    QCOMPARE(reread.IPSOriginal(), dir_->File("clean.nes"));
    QCOMPARE(reread.IPSOutput(), dir_->File("release.ips"));
    QCOMPARE(config_->IPSOriginal(), dir_->File("clean.nes"));
  }

  void aPatchThatCannotBeWrittenIsReported() {
    TfrmDistribution dlg(*config_, rom_.get());
    Show(dlg);
    test::TScriptedPrompt prompt;
    Retype(dlg.txtOutputPatch(), Path("no/such/folder/out.ips"));
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(prompt.errors.size(), 1);
    QVERIFY(prompt.errors.first().contains(QStringLiteral("out.ips")));
    // Unlike a wrong original name, a failed write closes the dialog: the ROM has been saved by
    // then, as the message below says.
    QVERIFY(!dlg.isVisible());
    QCOMPARE(prompt.messages, QStringList{"The ROM \"" + Path("hack.nes") +
                                          "\" was saved, but no patch was written."});
  }

  void aRomThatCannotBeSavedMakesNoPatch() {
    // The ROM's own path lies in a folder that does not exist, so the save, which comes before the
    // patch, fails.
    auto unsaved = test::MakeRom(game_, dir_->File("no/such/folder/hack.nes"));
    TfrmDistribution dlg(*config_, unsaved.get());
    Show(dlg);
    test::TScriptedPrompt prompt;
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    // The cause follows on a second line: the operating system's reason for the file.
    QCOMPARE(prompt.errors,
             QStringList{"The ROM could not be saved, so no patch was made.\nCannot write \"" +
                         QString::fromStdString(dir_->File("no/such/folder/hack.nes")) +
                         "\": No such file or directory"});
    // The original and the output path are both usable here, so only the failed save can have kept
    // the patch from being made.
    QVERIFY(!QFile::exists(Path("release.ips")));
    QVERIFY(!dlg.isVisible());
  }

  void bothFormatsMakeBothFilesAndTheBpsCarriesNameAndAuthor() {
    TfrmDistribution dlg(*config_, rom_.get());
    Show(dlg);
    QCOMPARE(dlg.cbPatchFormat()->count(), 3);
    QVERIFY(!dlg.txtHackName()->isEnabled());  // IPS has no room for them
    // The entry is found by its text, so this test does not depend on the order of the list.
    dlg.cbPatchFormat()->setCurrentIndex(dlg.cbPatchFormat()->findText("IPS and BPS"));
    QVERIFY(dlg.txtHackName()->isEnabled());
    QVERIFY(dlg.txtAuthor()->isEnabled());
    // With both formats, each file gets its own extension on the same base name, IPS first.
    QCOMPARE(dlg.PatchPaths(), QStringList({Path("release.ips"), Path("release.bps")}));
    // The angle brackets test the escaping: the metadata is XML, where a raw < would open a tag.
    Retype(dlg.txtHackName(), "Maze Mania <II>");
    Retype(dlg.txtAuthor(), "Ann");
    rom_->SetTile(2, 2, 0x11);
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    VerifyPatch(Path("release.ips"));
    const std::string metadata = VerifyBpsPatch(Path("release.bps"));
    QVERIFY(metadata.find("<name>Maze Mania &lt;II&gt;</name>") != std::string::npos);
    QVERIFY(metadata.find("<author>Ann</author>") != std::string::npos);
    QCOMPARE(prompt_->messages,
             QStringList{"The ROM \"" + Path("hack.nes") + "\" was saved, and the patches " +
                         "were written:\n" + Path("release.ips") + "\n" + Path("release.bps")});
  }

  void theFormatIsRememberedAndTheNamesFollowIt() {
    {
      TfrmDistribution dlg(*config_, rom_.get());
      Show(dlg);
      dlg.cbPatchFormat()->setCurrentIndex(dlg.cbPatchFormat()->findText("BPS"));
      dlg.txtOutputPatch()->clear();
      // BPS alone with an empty box: hack.nes gives hack.bps, and no IPS file may appear beside
      // it.
      QCOMPARE(dlg.PatchPaths(), QStringList{Path("hack.bps")});
      rom_->SetTile(1, 1, 0x07);
      QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
      QCOMPARE(VerifyBpsPatch(Path("hack.bps")), std::string());  // no name, no author
      QVERIFY(!QFile::exists(Path("hack.ips")));
      QVERIFY(!QFile::exists(Path("release.ips")));
    }
    // Index 1 is BPS. OK puts the choice in the config in memory only, so Changed() is true and
    // the test has to call Save() before rereading the file.
    QCOMPARE(int(config_->PatchFormat()), 1);
    QVERIFY(config_->Changed());
    config_->Save();
    TEditorConfig reread(dir_->File("options.ini"), dir_->Path().string());
    QCOMPARE(int(reread.PatchFormat()), 1);
    TfrmDistribution again(reread, rom_.get());
    QCOMPARE(again.cbPatchFormat()->currentText(), QStringLiteral("BPS"));
    // The preferences still say release.ips; a dialog that opens with BPS swaps the extension to
    // suit.
    QCOMPARE(again.PatchPaths(), QStringList{Path("release.bps")});
    Retype(again.txtOutputPatch(), Path("named"));
    QCOMPARE(again.PatchPaths(), QStringList{Path("named")});  // one format: as typed
    // Index 2 is both formats. One typed name cannot serve two files, so "named" now gets an
    // extension for each.
    again.cbPatchFormat()->setCurrentIndex(2);
    QCOMPARE(again.PatchPaths(), QStringList({Path("named.ips"), Path("named.bps")}));
    // Cancel remembers nothing.
    again.cbPatchFormat()->setCurrentIndex(0);
    // The box was just set to index 0, but the config must still hold 1, since only OK stores the
    // format.
    again.reject();
    QCOMPARE(int(reread.PatchFormat()), 1);
  }

  void aBpsPatchThatCannotBeWrittenIsReported() {
    // Set in the config before the dialog is built, so it opens with BPS already chosen.
    config_->SetPatchFormat(1);
    TfrmDistribution dlg(*config_, rom_.get());
    Show(dlg);
    test::TScriptedPrompt prompt;
    Retype(dlg.txtOutputPatch(), Path("no/such/folder/out.bps"));
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(prompt.errors.size(), 1);
    QVERIFY(prompt.errors.first().contains(QStringLiteral("out.bps")));
    QVERIFY(!dlg.isVisible());
  }

  void withoutARomOkOnlyCloses() {
    // A null ROM is allowed. The original's path is valid here, so the missing ROM alone is why
    // nothing is said or written.
    TfrmDistribution dlg(*config_, nullptr);
    Show(dlg);
    test::TScriptedPrompt prompt;
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QVERIFY(prompt.messages.isEmpty());
    QVERIFY(!QFile::exists(Path("release.ips")));
  }
};

// The Q_OBJECT class is defined in a .cpp file, so the code moc generates for it must be included
// here, after the class.
QTEST_MAIN(DistributionTest)
#include "dialog_distribution_test.moc"
