// The Apply Patch dialog on copies of the demo cartridge: an IPS and a BPS patch made
// from it and an edited copy, applied byte for byte; a BPS patch on another ROM only
// after the question; broken patches, empty boxes and the open ROM as output refused
// with nothing written.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <vector>

#include "dialog_test_support.h"
#include "dialogs/apply_patch.h"
#include "fixtures/temp_dir.h"
#include "patch/bps_reader.h"
#include "patch/ips_writer.h"
#include "patch/patch_file.h"
#include "rom/atomic_write.h"
#include "rom/crc32.h"

using namespace korvix;

Q_DECLARE_METATYPE(QList<korvix::TPromptAnswer>)
Q_DECLARE_METATYPE(korvix::TPromptAnswer)

namespace {

using TBytes = std::vector<uint8_t>;

QString Quoted(const QString& path) {
  return '"' + path + '"';
}

QString Crc(const TBytes& bytes) {
  return QStringLiteral("%1")
      .arg(Crc32(bytes.data(), bytes.size()), 8, 16, QLatin1Char('0'))
      .toUpper();
}

}  // namespace

class ApplyPatchTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<fixtures::TTempDir> dir_;
  TBytes clean_, hack_, other_;

  QString Path(const char* name) const { return QString::fromStdString(dir_->File(name)); }
  QString Folder() const { return QString::fromStdString(dir_->Path().string()); }
  static void Show(QDialog& dlg) {
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  }
  // The bytes of the file; none for a file that is not there.
  TBytes Read(const char* name) const {
    return QFile::exists(Path(name)) ? ReadWholeFile(dir_->File(name)) : TBytes{};
  }
  void Write(const char* name, const TBytes& bytes) const {
    WriteFileAtomic(dir_->File(name), bytes);
  }
  // The dialog with its three boxes filled; "game.nes", the open ROM, is the hack.
  std::unique_ptr<TfrmApplyPatch> Dialog(const char* patch, const char* input, const char* output) {
    auto dlg = std::make_unique<TfrmApplyPatch>(Path("game.nes"));
    dlg->txtPatch()->setText(*patch ? Path(patch) : QString());
    dlg->txtInputROM()->setText(*input ? Path(input) : QString());
    dlg->txtOutputROM()->setText(*output ? Path(output) : QString());
    return dlg;
  }

 private slots:
  void init() {
    dir_ = std::make_unique<fixtures::TTempDir>();
    clean_ = ReadWholeFile(KORVIX_DEMO_ROM);
    QVERIFY(clean_.size() > 0x4000);
    // The edit: a few scattered bytes, a run of new ones and a longer file.
    hack_ = clean_;
    hack_[0x10] ^= 0x5A;
    for (size_t i = 0x1234; i < 0x1274; ++i) hack_[i] = uint8_t(i * 7);
    hack_[hack_.size() - 1] ^= 0xFF;
    hack_.insert(hack_.end(), {1, 2, 3, 4});
    // Another version of the game: one byte away from the one the patches start from.
    other_ = clean_;
    other_[0x3000] ^= 0x01;
    Write("clean.nes", clean_);
    Write("hack.nes", hack_);
    Write("other.nes", other_);
    Write("game.nes", hack_);
    Write("hack.ips", CreateIPS(clean_, hack_));
    CreateBPSFile(dir_->File("hack.bps"), dir_->File("clean.nes"), dir_->File("hack.nes"));
    // A BPS patch whose checksum does not match its bytes, and a file of neither format.
    TBytes broken = Read("hack.bps");
    broken[broken.size() / 2] ^= 0x80;
    Write("broken.bps", broken);
    Write("notes.txt", {'h', 'e', 'l', 'l', 'o'});
  }
  void cleanup() { dir_.reset(); }

  void startsFromTheOpenRom() {
    TfrmApplyPatch dlg(Path("game.nes"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Apply Patch"));
    QVERIFY(dlg.txtPatch()->text().isEmpty());
    QCOMPARE(dlg.txtInputROM()->text(), Path("game.nes"));
    QCOMPARE(dlg.txtOutputROM()->text(), Path("game-patched.nes"));
    // Without a ROM open all three start empty.
    TfrmApplyPatch none(QString{});
    QVERIFY(none.txtInputROM()->text().isEmpty());
    QVERIFY(none.txtOutputROM()->text().isEmpty());
  }

  void theOutputFollowsTheRomUntilNamed() {
    TfrmApplyPatch dlg(QString{});
    Show(dlg);
    dlg.txtInputROM()->setFocus();
    QTest::keyClicks(dlg.txtInputROM(), Path("clean.nes"));
    QCOMPARE(dlg.txtOutputROM()->text(), Path("clean-patched.nes"));
    dlg.txtOutputROM()->setFocus();
    QTest::keyClick(dlg.txtOutputROM(), Qt::Key_Backspace);
    const QString named = dlg.txtOutputROM()->text();
    dlg.txtInputROM()->setText(Path("other.nes"));
    QCOMPARE(dlg.txtOutputROM()->text(), named);
  }

  void patchedNames_data() {
    QTest::addColumn<QString>("rom");
    QTest::addColumn<QString>("patched");
    QTest::newRow("extension") << "/games/pac.nes"
                               << "/games/pac-patched.nes";
    QTest::newRow("dots") << "/games/pac.v1.1.nes"
                          << "/games/pac.v1.1-patched.nes";
    QTest::newRow("no extension") << "/games/pac"
                                  << "/games/pac-patched";
    QTest::newRow("relative") << "pac.nes"
                              << "pac-patched.nes";
    QTest::newRow("empty") << ""
                           << "";
  }
  void patchedNames() {
    QFETCH(QString, rom);
    QFETCH(QString, patched);
    QCOMPARE(TfrmApplyPatch::PatchedName(rom), patched);
  }

  // Each row: the patch and ROM given, the answers to any question, and what comes of
  // it: the file written ("" for none), the question and the error shown.
  void applies_data() {
    QTest::addColumn<QString>("patch");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QList<TPromptAnswer>>("answers");
    QTest::addColumn<QString>("written");  // hack, forced or nothing
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QString>("error");  // a part of the error text; empty for none
    using A = TPromptAnswer;
    QTest::newRow("IPS") << "hack.ips"
                         << "clean.nes" << QList<A>{} << "hack" << false << "";
    QTest::newRow("BPS") << "hack.bps"
                         << "clean.nes" << QList<A>{} << "hack" << false << "";
    QTest::newRow("BPS on another ROM, No") << "hack.bps"
                                            << "other.nes" << QList<A>{A::No} << "" << true << "";
    QTest::newRow("BPS on another ROM, Yes")
        << "hack.bps"
        << "other.nes" << QList<A>{A::Yes} << "forced" << true << "";
    QTest::newRow("broken BPS") << "broken.bps"
                                << "clean.nes" << QList<A>{A::Yes} << "" << false << "broken.bps";
    QTest::newRow("neither format") << "notes.txt"
                                    << "clean.nes" << QList<A>{A::Yes} << "" << false
                                    << "This is neither an IPS nor a BPS patch";
    QTest::newRow("missing patch") << "gone.ips"
                                   << "clean.nes" << QList<A>{} << "" << false << "gone.ips";
    QTest::newRow("missing ROM") << "hack.ips"
                                 << "gone.nes" << QList<A>{} << "" << false << "gone.nes";
  }
  void applies() {
    QFETCH(QString, patch);
    QFETCH(QString, input);
    QFETCH(QList<TPromptAnswer>, answers);
    QFETCH(QString, written);
    QFETCH(bool, asks);
    QFETCH(QString, error);
    auto dlg = Dialog(qPrintable(patch), qPrintable(input), "out.nes");
    Show(*dlg);
    test::TScriptedPrompt prompt;
    prompt.answers = answers;
    QTest::mouseClick(dlg->cmdOK(), Qt::LeftButton);

    if (asks) {
      const TBytes& source = input == "other.nes" ? other_ : clean_;
      QCOMPARE(prompt.questions,
               QStringList{QStringLiteral("This patch is for a different ROM (CRC32 expected "
                                          "%1, found %2)\nApply it to \"%3\" anyway?")
                               .arg(Crc(clean_), Crc(source), Path(qPrintable(input)))});
      QCOMPARE(prompt.warningQuestions, prompt.questions);
      QCOMPARE(prompt.noDefaultQuestions, prompt.questions);  // Enter answers No
    } else {
      QVERIFY2(prompt.questions.isEmpty(), qPrintable(prompt.questions.join('|')));
    }
    if (error.isEmpty()) {
      QVERIFY2(prompt.errors.isEmpty(), qPrintable(prompt.errors.join('|')));
    } else {
      QCOMPARE(prompt.errors.size(), 1);
      QVERIFY2(prompt.errors.first().contains(error), qPrintable(prompt.errors.first()));
    }
    if (written.isEmpty()) {
      QVERIFY(!QFile::exists(Path("out.nes")));
      QVERIFY(prompt.messages.isEmpty());
      QVERIFY(dlg->isVisible());
      return;
    }
    const TBytes expected =
        written == "hack" ? hack_ : ApplyBPS(Read("hack.bps"), other_, TBPSSourceCheck::Force);
    QVERIFY(Read("out.nes") == expected);
    if (written == "forced") QVERIFY(expected != hack_);
    QCOMPARE(prompt.messages,
             QStringList{"The patched ROM was written to \"" + Path("out.nes") + "\"."});
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    // Nothing else was touched.
    QVERIFY(Read("clean.nes") == clean_);
    QVERIFY(Read("other.nes") == other_);
  }

  void emptyBoxesAreAskedFor_data() {
    QTest::addColumn<QString>("patch");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");
    QTest::newRow("patch") << ""
                           << "clean.nes"
                           << "out.nes"
                           << "Please choose the patch to apply.";
    QTest::newRow("ROM") << "hack.ips"
                         << ""
                         << "out.nes"
                         << "Please choose the ROM to patch.";
    QTest::newRow("output") << "hack.ips"
                            << "clean.nes"
                            << ""
                            << "Please enter the name of the patched ROM to write.";
  }
  void emptyBoxesAreAskedFor() {
    QFETCH(QString, patch);
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, message);
    auto dlg = Dialog(qPrintable(patch), qPrintable(input), qPrintable(output));
    Show(*dlg);
    test::TScriptedPrompt prompt;
    QTest::mouseClick(dlg->cmdOK(), Qt::LeftButton);
    QCOMPARE(prompt.plainMessages, QStringList{message});
    QVERIFY(prompt.errors.isEmpty());
    QVERIFY(dlg->isVisible());
    QCOMPARE(QDir(Folder()).entryList({"*-patched*", "out.nes"}, QDir::Files), QStringList{});
    // Filled in, the same dialog applies the patch.
    if (patch.isEmpty()) dlg->txtPatch()->setText(Path("hack.ips"));
    if (input.isEmpty()) dlg->txtInputROM()->setText(Path("clean.nes"));
    // The output box last: a new ROM name gives an output not named by the user a new name.
    dlg->txtOutputROM()->setText(Path("out.nes"));
    QTest::mouseClick(dlg->cmdOK(), Qt::LeftButton);
    QVERIFY(!dlg->isVisible());
    QVERIFY(Read("out.nes") == hack_);
  }

  // An empty ROM, or one cut short, is blamed as such, with no question asked about it.
  void aShortRomIsNamedAsShorterThanThePatchExpects_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("says");
    QTest::newRow("/dev/null") << "/dev/null"
                               << "\"/dev/null\": The file is shorter than the patch expects: "
                                  "it has 0 bytes, the patch reads ";
    QTest::newRow("half a ROM") << "half.nes"
                                << "half.nes\": The file is shorter than the patch expects: "
                                   "it has ";
  }
  void aShortRomIsNamedAsShorterThanThePatchExpects() {
    QFETCH(QString, input);
    QFETCH(QString, says);
    Write("half.nes", TBytes(clean_.begin(), clean_.begin() + clean_.size() / 2));
    auto dlg = Dialog("hack.bps", "", "out.nes");
    dlg->txtInputROM()->setText(input.startsWith('/') ? input : Path(qPrintable(input)));
    Show(*dlg);
    test::TScriptedPrompt prompt;
    prompt.answers = {TPromptAnswer::Yes};
    QTest::mouseClick(dlg->cmdOK(), Qt::LeftButton);
    QVERIFY2(prompt.questions.isEmpty(), qPrintable(prompt.questions.join('|')));
    QCOMPARE(prompt.errors.size(), 1);
    QVERIFY2(prompt.errors.first().contains(says), qPrintable(prompt.errors.first()));
    QVERIFY2(!prompt.errors.first().contains("not a valid"), qPrintable(prompt.errors.first()));
    QVERIFY(!QFile::exists(Path("out.nes")));
    QVERIFY(dlg->isVisible());
  }

  // A patch that misses its own result on the ROM it was made for is damaged: the dialog
  // says so and writes the result only on Yes.
  void aDamagedPatchIsWrittenOnlyAfterTheWarning_data() {
    QTest::addColumn<TPromptAnswer>("answer");
    QTest::newRow("No") << TPromptAnswer::No;
    QTest::newRow("Yes") << TPromptAnswer::Yes;
  }
  void aDamagedPatchIsWrittenOnlyAfterTheWarning() {
    QFETCH(TPromptAnswer, answer);
    TBytes damaged = Read("hack.bps");
    damaged[damaged.size() - 8] ^= 0x01;  // the result's CRC-32
    const uint32_t patchCrc = Crc32(damaged.data(), damaged.size() - 4);
    for (int k = 0; k < 4; ++k) damaged[damaged.size() - 4 + k] = uint8_t(patchCrc >> (8 * k));
    Write("damaged.bps", damaged);
    auto dlg = Dialog("damaged.bps", "clean.nes", "out.nes");
    Show(*dlg);
    test::TScriptedPrompt prompt;
    prompt.answers = {answer};
    QTest::mouseClick(dlg->cmdOK(), Qt::LeftButton);
    QCOMPARE(prompt.questions.size(), 1);
    const QString question = prompt.questions.first();
    QVERIFY2(question.startsWith(Quoted(Path("damaged.bps")) +
                                 ": This BPS patch does not make the file it was made for"),
             qPrintable(question));
    QVERIFY2(question.contains("the patch is damaged."), qPrintable(question));
    QVERIFY2(question.endsWith("\nWrite its result to " + Quoted(Path("out.nes")) + " anyway?"),
             qPrintable(question));
    QCOMPARE(prompt.warningQuestions, prompt.questions);
    QCOMPARE(prompt.noDefaultQuestions, prompt.questions);  // Enter answers No
    QVERIFY2(prompt.errors.isEmpty(), qPrintable(prompt.errors.join('|')));
    if (answer == TPromptAnswer::No) {
      QVERIFY(!QFile::exists(Path("out.nes")));
      QVERIFY(dlg->isVisible());
      return;
    }
    QVERIFY(Read("out.nes") == hack_);
    QVERIFY(!dlg->isVisible());
  }

  // However the path is spelled, the game being edited is not overwritten.
  void theOpenRomIsNoOutput_data() {
    QTest::addColumn<QString>("spelling");  // after the test's folder
    QTest::newRow("as opened") << "/game.nes";
    QTest::newRow("another spelling") << "/sub/../game.nes";
    QTest::newRow("through a linked folder") << "/alias/game.nes";
  }
  void theOpenRomIsNoOutput() {
    QFETCH(QString, spelling);
    const QString output = Folder() + spelling;
    QVERIFY(QDir().mkpath(Path("sub")));
    QVERIFY(QFile::link(Folder(), Path("alias")));
    auto dlg = Dialog("hack.ips", "clean.nes", "");
    dlg->txtOutputROM()->setText(output);
    Show(*dlg);
    test::TScriptedPrompt prompt;
    prompt.answers = {TPromptAnswer::Yes};
    Write("game.nes", other_);  // what the editor last saved
    QTest::mouseClick(dlg->cmdOK(), Qt::LeftButton);
    QCOMPARE(prompt.errors,
             QStringList{"\"" + output +
                         "\" is the ROM being edited; the patched ROM would overwrite it. "
                         "Please choose another output file."});
    QVERIFY(prompt.questions.isEmpty());
    QVERIFY(dlg->isVisible());
    QVERIFY(Read("game.nes") == other_);
  }

  // The output's chooser is a save chooser that asks before replacing a file.
  void theOutputChooserConfirmsAReplace() {
    TfrmApplyPatch dlg(Path("game.nes"));
    Show(dlg);
    bool save = false, confirms = false;
    test::WhenModalShows([&](QWidget* modal) {
      if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
        save = chooser->acceptMode() == QFileDialog::AcceptSave;
        confirms = !chooser->testOption(QFileDialog::DontConfirmOverwrite);
        test::AcceptChooser(chooser, Path("chosen.nes"));
      } else {
        modal->close();
      }
    });
    QTest::mouseClick(dlg.cmdBrowseOutput(), Qt::LeftButton);
    QVERIFY(save);
    QVERIFY(confirms);
    QCOMPARE(dlg.txtOutputROM()->text(), Path("chosen.nes"));
    // A chosen output no longer follows the ROM box.
    dlg.txtInputROM()->setText(Path("clean.nes"));
    QCOMPARE(dlg.txtOutputROM()->text(), Path("chosen.nes"));
  }

  void thePatchChooserListsBothFormats() {
    TfrmApplyPatch dlg(Path("game.nes"));
    dlg.txtPatch()->setText(Path("clean.nes"));  // the chooser starts in its folder
    Show(dlg);
    QStringList patches;
    test::WhenModalShows([&](QWidget* modal) {
      if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
        patches = test::ChooserListing(chooser, "Patch", {"hack.ips", "hack.bps"});
        test::AcceptChooser(chooser, Path("hack.bps"));
      } else {
        modal->close();
      }
    });
    QTest::mouseClick(dlg.cmdBrowsePatch(), Qt::LeftButton);
    QVERIFY2(patches.contains("hack.ips") && patches.contains("hack.bps"),
             qPrintable(patches.join(", ")));
    QVERIFY(!patches.contains("clean.nes"));
    QCOMPARE(dlg.txtPatch()->text(), Path("hack.bps"));
  }
};

QTEST_MAIN(ApplyPatchTest)
#include "dialog_apply_patch_test.moc"
