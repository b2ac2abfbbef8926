/*
 * Drives the level export and import dialogs the way a user would, with clicks, typed text and
 * file choosers, then checks the file, the messages and the game. Most of the round trips go
 * through Export, which writes a .pac file, and then browse to that file in an import dialog and
 * compare the texts or the maze. The chooser's answer must be armed before the Browse click,
 * because the chooser opens and closes while that click is still being handled. Messages and
 * errors are collected by a TScriptedPrompt, created before the click that causes them.
 */
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "common/bitmap_view.h"
#include "dialog_test_support.h"
#include "dialogs/export_levels.h"
#include "dialogs/import_levels.h"
#include "fixtures/temp_dir.h"
#include "model/level_file.h"

using namespace korvix;

// Qt Test runs the private slots in the order they are declared, on a single object. The helpers
// are plain methods, so they are not run as tests. A slot whose name ends in _data fills the rows
// for the slot named without that ending.
class LevelFilesTest : public QObject {
  Q_OBJECT

 private:
  // One folder serves the whole run, so a file written by one test is still there in the next.
  // Tests therefore use different file names, or remove the old file first.
  fixtures::TTempDir dir_;
  // Each test calls MakeRom on this fixture for itself, so tile edits and the changed flag do not
  // pass from one test to the next.
  fixtures::TGameFixture game_ = test::TwoMazeFixture();

  QString Path(const char* name) const { return QString::fromStdString(dir_.File(name)); }
  // QVERIFY returns only from the function it stands in. If the window never shows, the failure is
  // recorded but the calling test still goes on to its next line.
  static void Show(QDialog& dlg) {
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  }
  // Answers the next file chooser with `path`, or cancels it for an empty path.
  static void AnswerChooser(const QString& path, QString* title = nullptr) {
    // The callback runs after this method has returned, so it captures by value. `title` is copied
    // as a pointer only, so the string it points to must live until the chooser has been answered.
    test::WhenModalShows([=](QWidget* modal) {
      auto* chooser = qobject_cast<QFileDialog*>(modal);
      if (title && chooser) *title = chooser->windowTitle();
      // Another kind of modal window is closed as well, since one left open would hold up the
      // click that opened it.
      if (!chooser || path.isEmpty()) {
        modal->close();
        return;
      }
      test::AcceptChooser(chooser, path);
    });
  }
  // Exports the currently selected maze through a dialog of its own. A successful export reports a
  // message, so the caller needs a TScriptedPrompt alive to take it. The path should not exist
  // yet, or the save chooser asks about replacing it.
  void Export(TROMData& rom, const QString& path, const QStringList& texts) {
    TfrmExportLevels dlg(rom);
    Show(dlg);
    AnswerChooser(path);
    QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
    QCOMPARE(dlg.txtFilename()->text(), path);
    // This order fixes the meaning of `texts`: name, description, author, homepage.
    QLineEdit* boxes[] = {dlg.txtName(), dlg.txtDescription(), dlg.txtAuthor(), dlg.txtHomepage()};
    // QStringList::value gives an empty string past the end of the list, so {"Good"} fills the
    // name and leaves the other three boxes empty.
    for (int i = 0; i < 4; ++i) {
      // QTest types ASCII only; other letters go in as a paste would.
      const QString text = texts.value(i);
      // The two encodings agree only for pure ASCII. "Aut\xe9ur" takes 6 bytes in Latin-1 but 7 in
      // UTF-8, so it goes in by insert().
      if (text.toLatin1() == text.toUtf8()) {
        QTest::keyClicks(boxes[i], text);
      } else {
        boxes[i]->insert(text);
      }
    }
    QTest::mouseClick(dlg.cmdExport(), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
  }
  // Opening with WriteOnly empties an existing file first. The data is flushed when `f` is
  // destroyed on return, so a dialog that reads the file afterwards finds all of it.
  static void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

 private slots:
  // "All Files" lists every file, those without a dot in their name too.
  void allFilesListsNamesWithoutADot_data() {
    QTest::addColumn<bool>("exporting");
    QTest::newRow("export chooser") << true;
    QTest::newRow("import chooser") << false;
  }
  void allFilesListsNamesWithoutADot() {
    QFETCH(bool, exporting);
    WriteBytes(Path("maze.pac"), "x");
    WriteBytes(Path("mymaze"), "x");
    WriteBytes(Path("notes.txt"), "x");
    auto rom = test::MakeRom(game_);
    // Holds either dialog by its base class. `box` and `browse` belong to the dialog and are valid
    // only as long as it is. It is declared after `rom`, so it is destroyed before the game it
    // works on.
    std::unique_ptr<QDialog> dlg;
    QLineEdit* box = nullptr;
    QPushButton* browse = nullptr;
    if (exporting) {
      auto* dialog = new TfrmExportLevels(*rom);
      box = dialog->txtFilename();
      browse = dialog->cmdBrowse();
      dlg.reset(dialog);
    } else {
      auto* dialog = new TfrmImportLevels(*rom);
      box = dialog->txtFilename();
      browse = dialog->cmdBrowse();
      dlg.reset(dialog);
    }
    Show(*dlg);
    box->setText(Path("maze.pac"));  // the chooser starts in that file's folder
    QStringList levelFiles, allFiles;
    // Capturing by reference works here because the callback runs during the click below, while
    // these locals still exist. The lists are filled by the time the click returns.
    test::WhenModalShows([&](QWidget* modal) {
      if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
        levelFiles = test::ChooserListing(chooser, "Ms. Pacman Level", {"maze.pac"});
        allFiles = test::ChooserListing(chooser, "All Files", {"maze.pac", "mymaze", "notes.txt"});
      }
      modal->close();
    });
    QTest::mouseClick(browse, Qt::LeftButton);
    QVERIFY(levelFiles.contains("maze.pac"));
    QVERIFY(!levelFiles.contains("mymaze"));
    // This is the name that tells the filters apart: a pattern of *.* would match notes.txt but
    // not mymaze, while * matches both.
    QVERIFY2(allFiles.contains("mymaze"), qPrintable(allFiles.join(", ")));
    QVERIFY(allFiles.contains("notes.txt"));
  }

  void emptyTextsSurviveExportAndImport() {
    auto rom = test::MakeRom(game_);
    test::TScriptedPrompt prompt;
    QString title;
    // Used only for its window title. Export opens a second dialog for the export itself.
    TfrmExportLevels dlg(*rom);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Export Levels"));
    Export(*rom, Path("empty.pac"), {});
    QCOMPARE(prompt.messages, QStringList{"Level exported to: \n" + Path("empty.pac")});
    QCOMPARE(prompt.plainMessages, prompt.messages);  // no icon

    TfrmImportLevels import(*rom);
    QCOMPARE(import.windowTitle(), QStringLiteral("Import Level"));
    Show(import);
    QVERIFY(!import.TextsShown());
    // The hidden texts keep their room: choosing a file changes neither size nor place.
    const QRect before = import.geometry();
    AnswerChooser(Path("empty.pac"), &title);
    QTest::mouseClick(import.cmdBrowse(), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Please select a Ms. Pacman level to open"));
    QVERIFY(import.TextsShown());
    // Lets pending layout work run first. Otherwise a resize still waiting in the event queue
    // would be missed by the comparison.
    QCoreApplication::processEvents();
    QCOMPARE(import.geometry(), before);
    QCOMPARE(import.lblName()->text(), QString());
    QCOMPARE(import.lblHomepage()->text(), QString());
  }

  void longestTextsSurviveExportAndImport() {
    auto rom = test::MakeRom(game_);
    test::TScriptedPrompt prompt;
    // A text is stored behind a one-byte length, as the byte check in
    // typographicCharactersSurviveExportAndImport shows, and 255 is the largest count such a byte
    // can hold.
    const QString longest(255, QLatin1Char('d'));
    {
      TfrmExportLevels dlg(*rom);
      Show(dlg);
      // Types 258 characters, of which the last three must be dropped. This dialog is closed
      // without exporting; Export below then writes a text of exactly the full length.
      QTest::keyClicks(dlg.txtDescription(), longest + "xyz");
      QCOMPARE(dlg.txtDescription()->text(), longest);  // the box stops at 255
    }
    Export(*rom, Path("long.pac"), {"Name", longest, QString::fromLatin1("Aut\xe9ur"), "http://x"});
    TfrmImportLevels import(*rom);
    Show(import);
    AnswerChooser(Path("long.pac"));
    QTest::mouseClick(import.cmdBrowse(), Qt::LeftButton);
    QCOMPARE(import.lblName()->text(), QStringLiteral("Name"));
    QCOMPARE(import.lblDescription()->text(), longest);
    QCOMPARE(import.lblAuthor()->text(), QString::fromLatin1("Aut\xe9ur"));
    QCOMPARE(import.lblHomepage()->text(), QStringLiteral("http://x"));
  }

  // The texts are Windows-1252 in the file: typographic quotes, the euro sign and
  // dashes are kept, both ways.
  void typographicCharactersSurviveExportAndImport() {
    auto rom = test::MakeRom(game_);
    test::TScriptedPrompt prompt;
    const QString name = QStringLiteral("It\u2019s \u20AC5 \u2013 Caf\u00E9");
    Export(*rom, Path("typo.pac"), {name, "", QStringLiteral("\u0152uvre"), ""});
    QFile file(Path("typo.pac"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The name field starts at offset 11: one length byte, 0x0E for 14 characters, then one byte
    // per character. The literal is split after \x80 because a hex escape takes in every hex digit
    // that follows, so the 5 would become part of it.
    QCOMPARE(file.readAll().mid(11, 1 + 14), QByteArray("\x0EIt\x92s \x80"
                                                        "5 \x96 Caf\xE9"));
    TfrmImportLevels import(*rom);
    Show(import);
    AnswerChooser(Path("typo.pac"));
    QTest::mouseClick(import.cmdBrowse(), Qt::LeftButton);
    QCOMPARE(import.lblName()->text(), name);
    QCOMPARE(import.lblAuthor()->text(), QStringLiteral("\u0152uvre"));
  }

  // A character Windows-1252 has no byte for is refused by name before anything is
  // written; the dialog stays open on the box that holds it.
  void aCharacterALevelFileCannotHoldIsRefused() {
    auto rom = test::MakeRom(game_);
    test::TScriptedPrompt prompt;
    TfrmExportLevels dlg(*rom);
    Show(dlg);
    // A file is chosen first, so that the missing-file error cannot be the one that is counted
    // below.
    AnswerChooser(Path("refused.pac"));
    QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
    // A valid name makes sure the check gets past the first box, so that focus on the author box
    // means the right one was found.
    QTest::keyClicks(dlg.txtName(), "Fine");
    dlg.txtAuthor()->insert(QStringLiteral("Me \u2713"));
    QTest::mouseClick(dlg.cmdExport(), Qt::LeftButton);
    QCOMPARE(prompt.errors.size(), 1);
    QVERIFY2(
        prompt.errors[0].startsWith(QStringLiteral("Level Author: \u201C\u2713\u201D (U+2713)")),
        qPrintable(prompt.errors[0]));
    QVERIFY(prompt.messages.isEmpty());
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.focusWidget(), dlg.txtAuthor());
    QVERIFY(!QFile::exists(Path("refused.pac")));
    // Mended, it exports.
    dlg.txtAuthor()->setText(QStringLiteral("Me"));
    QTest::mouseClick(dlg.cmdExport(), Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    // Reads the header straight from the file, without the import dialog, so this checks what was
    // really written.
    QCOMPARE(
        QString::fromStdString(TROMData::ReadLevelHeader(Path("refused.pac").toStdString()).Author),
        QStringLiteral("Me"));
  }

  void importWithoutAFileSaysWhatToDoAndStaysOpen() {
    auto rom = test::MakeRom(game_);
    // Levels are counted from 0, so this selects the second maze, the one an import would replace.
    rom->SelectLevel(1);
    const auto before = rom->Level(1).Tiles;
    test::TScriptedPrompt prompt;
    TfrmImportLevels import(*rom);
    Show(import);
    QTest::mouseClick(import.cmdImport(), Qt::LeftButton);
    QCOMPARE(prompt.messages, QStringList{QStringLiteral("Choose a level file first.")});
    QVERIFY(prompt.errors.isEmpty());
    QVERIFY(import.isVisible());
    QCOMPARE(import.focusWidget(), import.cmdBrowse());
    QVERIFY(rom->Level(1).Tiles == before);
    // Once a file is chosen, Import goes ahead and closes.
    Export(*rom, Path("chosen.pac"), {});
    // The import dialog has stayed open since the refused click, so this also shows that it can
    // still be used after the message.
    AnswerChooser(Path("chosen.pac"));
    QTest::mouseClick(import.cmdBrowse(), Qt::LeftButton);
    QTest::mouseClick(import.cmdImport(), Qt::LeftButton);
    QVERIFY(!import.isVisible());
  }

  // Unlike the import dialog, which stays open with a plain message, the export dialog reports an
  // error here and closes.
  void exportWithoutAFileReportsAndCloses() {
    auto rom = test::MakeRom(game_);
    test::TScriptedPrompt prompt;
    TfrmExportLevels dlg(*rom);
    Show(dlg);
    QTest::mouseClick(dlg.cmdExport(), Qt::LeftButton);
    QCOMPARE(prompt.errors.size(), 1);
    QVERIFY(prompt.messages.isEmpty());
    QVERIFY(!dlg.isVisible());
  }

  void cancelledChoosersLeaveTheBoxes() {
    auto rom = test::MakeRom(game_);
    TfrmExportLevels dlg(*rom);
    Show(dlg);
    AnswerChooser(Path("first.pac"));
    QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
    // An empty path makes AnswerChooser close the chooser. The export box must then keep the
    // earlier path, and the import box further down must stay empty with its texts hidden.
    AnswerChooser(QString());
    QTest::mouseClick(dlg.cmdBrowse(), Qt::LeftButton);
    QCOMPARE(dlg.txtFilename()->text(), Path("first.pac"));
    TfrmImportLevels import(*rom);
    Show(import);
    AnswerChooser(QString());
    QTest::mouseClick(import.cmdBrowse(), Qt::LeftButton);
    QCOMPARE(import.txtFilename()->text(), QString());
    QVERIFY(!import.TextsShown());
  }

  void aBadFileKeepsTheEarlierPreview() {
    auto rom = test::MakeRom(game_);
    test::TScriptedPrompt prompt;
    Export(*rom, Path("good.pac"), {"Good"});
    WriteBytes(Path("bad.pac"), "NOT A LEVEL FILE AT ALL");
    TfrmImportLevels import(*rom);
    Show(import);
    AnswerChooser(Path("good.pac"));
    QTest::mouseClick(import.cmdBrowse(), Qt::LeftButton);
    // Copies the 176 x 216 pixels, since Bits() points into the live bitmap, which the next Browse
    // could redraw.
    const std::vector<TColor32> preview(import.imgPreview()->Bitmap().Bits(),
                                        import.imgPreview()->Bitmap().Bits() + 176 * 216);
    // Guards the last comparison: if the preview were blank from the start, an unchanged blank one
    // would prove nothing.
    QVERIFY(std::any_of(preview.begin(), preview.end(), [](TColor32 c) { return c != 0; }));
    AnswerChooser(Path("bad.pac"));
    QTest::mouseClick(import.cmdBrowse(), Qt::LeftButton);
    QCOMPARE(prompt.messages.last(),
             QStringLiteral("The file that has been specified has a problem with it."));
    QCOMPARE(prompt.plainMessages.last(), prompt.messages.last());
    QCOMPARE(import.lblName()->text(), QStringLiteral("Good"));
    const TColor32* now = import.imgPreview()->Bitmap().Bits();
    QVERIFY(std::equal(preview.begin(), preview.end(), now));
  }

  void importReplacesOnlyTheCurrentMaze() {
    auto rom = test::MakeRom(game_);
    rom->SelectLevel(1);
    test::TScriptedPrompt prompt;
    // A file holding the first maze, imported into the second.
    rom->SelectLevel(0);
    Export(*rom, Path("first.pac"), {"First"});
    rom->SelectLevel(1);
    // Cleared after the export and the level switch, so that the flag checked at the end can only
    // come from the import.
    rom->SetChanged(false);
    const auto first = rom->Level(0).Tiles;
    // The two mazes have to differ beforehand, or the check after the import would pass even if
    // nothing had been copied.
    QVERIFY(rom->Level(1).Tiles != first);
    TfrmImportLevels import(*rom);
    Show(import);
    AnswerChooser(Path("first.pac"));
    QTest::mouseClick(import.cmdBrowse(), Qt::LeftButton);
    QTest::mouseClick(import.cmdImport(), Qt::LeftButton);
    QCOMPARE(import.result(), int(QDialog::Accepted));
    QCOMPARE(rom->SelectedLevelIndex(), 1);
    QVERIFY(rom->Level(1).Tiles == first);
    QVERIFY(rom->Level(0).Tiles == first);
    QVERIFY(rom->Changed());
  }

  void importRefusesWrongFilesAndClosesAnyway_data() {
    // 0 the chosen file has vanished, 1 wrong magic, 2 wrong version (no file chosen at
    // all is importWithoutAFileSaysWhatToDoAndStaysOpen)
    QTest::addColumn<int>("damage");
    // An empty message marks the row whose failure arrives as an error instead. Its text is
    // checked only for the file name.
    QTest::addColumn<QString>("message");
    QTest::newRow("vanished file") << 0 << QString();
    QTest::newRow("not a level file") << 1 << "This is not a valid PAC file.";
    QTest::newRow("other version")
        << 2 << "The PAC file uses a version that is unsupported by this version of Korvix.";
  }
  void importRefusesWrongFilesAndClosesAnyway() {
    QFETCH(int, damage);
    QFETCH(QString, message);
    auto rom = test::MakeRom(game_);
    test::TScriptedPrompt prompt;
    QFile::remove(Path("vanishing.pac"));  // the save chooser would ask to replace it
    Export(*rom, Path("vanishing.pac"), {"V"});
    rom->SetChanged(false);
    const auto before = rom->Level(0).Tiles;
    TfrmImportLevels import(*rom);
    Show(import);
    // The file is still intact when it is chosen, so Browse accepts it. The damage comes
    // afterwards, which means the Import click has to notice it by reading the file again.
    AnswerChooser(Path("vanishing.pac"));
    QTest::mouseClick(import.cmdBrowse(), Qt::LeftButton);
    if (damage == 0) {
      QVERIFY(QFile::remove(Path("vanishing.pac")));
    } else {
      QFile f(Path("vanishing.pac"));
      QVERIFY(f.open(QIODevice::ReadOnly));
      QByteArray bytes = f.readAll();
      f.close();
      // Byte 0 belongs to the magic and byte 6 holds the version. Changing just one of them
      // reaches one refusal without setting off the other.
      if (damage == 1) bytes[0] = 'X';
      if (damage == 2) bytes[6] = 9;
      WriteBytes(Path("vanishing.pac"), bytes);
    }
    // Drops the "Level exported to" message left by Export, so the list can be compared whole.
    // plainMessages is not cleared, which is why only its last entry is looked at.
    prompt.messages.clear();
    QTest::mouseClick(import.cmdImport(), Qt::LeftButton);
    if (message.isEmpty()) {
      QCOMPARE(prompt.errors.size(), 1);
      QVERIFY2(prompt.errors[0].contains(QStringLiteral("vanishing.pac")),
               qPrintable(prompt.errors[0]));
    } else {
      QCOMPARE(prompt.messages, QStringList{message});
      QCOMPARE(prompt.plainMessages.last(), message);
    }
    QVERIFY(!import.isVisible());
    // A refused import must leave both the tiles and the changed flag alone, even though the
    // dialog closes.
    QVERIFY(rom->Level(0).Tiles == before);
    QVERIFY(!rom->Changed());
  }
};

QTEST_MAIN(LevelFilesTest)
#include "dialog_level_files_test.moc"
