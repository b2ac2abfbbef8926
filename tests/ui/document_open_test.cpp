// The document opening a game held in memory: the same game as opened from its files,
// nothing read from or written to disk until a save, which writes the file named; the
// recovery file names the files given and the ROM as it was opened; a data file that
// does not fit the image leaves no game open, as opening from files does.
#include <QSignalSpy>
#include <QtTest>
#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "document/rom_document.h"
#include "document_test_support.h"
#include "fixtures/rom_fixture.h"
#include "fixtures/test_files.h"
#include "model/maze_geometry.h"
#include "model/rom_data.h"
#include "model/rom_snapshot.h"
#include "rom/errors.h"
#include "session/program_folders.h"
#include "session/recovery_file.h"

using namespace korvix;
using namespace korvix::fixtures;
using namespace korvix::test;

class DocumentOpenTest : public QObject, private TDocumentFixture {
  Q_OBJECT

  TGameFixture game_;

 private slots:
  void init() {
    StartDocument();
    game_ = TGameFixture();
    game_.Mazes = {PatternMaze(3), UniformMaze(2)};
  }
  void cleanup() { CloseDocument(); }

  void aGameHeldInMemoryIsTheGameItsFilesHold() {
    const std::string rom = dir_->File("held.nes");
    const std::string data = dir_->File("held.ini");
    QSignalSpy opened(&D(), &TRomDocument::Opened);
    D().Open(game_.Image(), game_.DataFileText(), rom, data);
    QCOMPARE(opened.count(), 1);
    QVERIFY(D().IsOpen());
    QVERIFY(!D().Changed());
    QCOMPARE(R().FileName(), rom);
    QCOMPARE(R().DataFilePath(), data);
    QCOMPARE(R().LevelCount(), 2);
    QVERIFY(R().Level(0).Tiles == PatternMaze(3));
    // Nothing was read or written: the folder is as empty as it was made.
    QVERIFY(EntryNames(dir_->Path()).empty());

    // The same bytes opened from files give the same game.
    const TROMSnapshot held = R().Snapshot();
    dir_->Write("files.nes", game_.Image());
    dir_->WriteText("files.ini", game_.DataFileText());
    TRomDocument fromFiles;
    fromFiles.Open(dir_->File("files.nes"), dir_->File("files.ini"));
    QVERIFY(SameGame(fromFiles.ROM()->Snapshot(), held));
    // The fixture's data file gives no tile classes: both say so alike.
    QVERIFY(!D().Tiler());
    QVERIFY(!D().NoTilerReason().isEmpty());
    QCOMPARE(D().NoTilerReason(), fromFiles.NoTilerReason());
  }

  void aSaveWritesTheFileNamed() {
    const std::string rom = dir_->File("held.nes");
    D().Open(game_.Image(), game_.DataFileText(), rom);
    R().SelectLevel(1);
    const std::array<TCellWrite, 1> write = {TCellWrite{6, 2, 9}};
    D().WriteCells(TEditStep::Paint, write);
    D().EndStroke();
    QVERIFY(D().Changed());
    QVERIFY(D().Save());
    QVERIFY(!D().Changed());
    dir_->WriteText("held.ini", game_.DataFileText());
    TRomDocument reopened;
    reopened.Open(rom, dir_->File("held.ini"));
    QCOMPARE(int(reopened.ROM()->Level(1).Tiles[2 * kLevelColumns + 6]), 9);
    QVERIFY(reopened.ROM()->Level(0).Tiles == PatternMaze(3));
  }

  void theRecoveryFileNamesTheFilesGivenAndTheRomAsOpened() {
    TProgramFolders::TInputs inputs;
    inputs.ExecutableFolder = dir_->File("bin");
    inputs.KorvixHome = dir_->File("home");
    // A portable program folder is the user's: it is there before the editor writes.
    std::filesystem::create_directories(dir_->Path() / "home");
    D().SetRecoveryFolders(TProgramFolders(inputs));
    const std::vector<uint8_t> image = game_.Image();
    D().Open(image, game_.DataFileText(), dir_->File("held.nes"), dir_->File("held.ini"));
    R().SelectLevel(0);
    D().MoveStart(R().StartPosition().X + 8, R().StartPosition().Y);
    D().EndStroke();
    QVERIFY(D().Changed());
    QSignalSpy failed(&D(), &TRomDocument::RecoveryFailed);
    D().WriteRecoveryNow();
    D().FlushRecovery();
    QCoreApplication::processEvents();
    QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed[0][0].toString()));
    QVERIFY(std::filesystem::exists(D().RecoveryPath()));
    const TRecoveryFile file = TRecoveryFile::ReadFrom(D().RecoveryPath());
    QCOMPARE(file.RomPath, dir_->File("held.nes"));
    QCOMPARE(file.DataFilePath, dir_->File("held.ini"));
    QVERIFY(file.Fingerprint == TRecoveryFile::TFingerprint::Of(image));
    QVERIFY(SameGame(file.State, R().Snapshot()));
  }

  void aDataFileThatDoesNotFitLeavesNoGameOpen() {
    D().Open(game_.Image(), game_.DataFileText(), dir_->File("first.nes"));
    QVERIFY(D().IsOpen());
    TDataFileKeys keys = game_.Keys();
    // The level pointers past the end of the image.
    SetKey(keys, "General", "LevelPointers", Hex(game_.ImageSize() + 0x100));
    QSignalSpy closed(&D(), &TRomDocument::Closed);
    QSignalSpy opened(&D(), &TRomDocument::Opened);
    bool thrown = false;
    try {
      D().Open(game_.Image(), ToText(keys), dir_->File("bad.nes"), dir_->File("bad.ini"));
    } catch (const ERangeError& error) {
      thrown = true;
      QVERIFY2(std::string(error.what()).find("LevelPointers") != std::string::npos, error.what());
    }
    QVERIFY(thrown);
    QVERIFY(!D().IsOpen());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(opened.count(), 0);
    QVERIFY(EntryNames(dir_->Path()).empty());
  }
};

QTEST_MAIN(DocumentOpenTest)
#include "document_open_test.moc"
