// Saving from the main window: the ZIP backup and its names, the messages of a
// save that fails, the error report, and starting the emulator.
#include <zip.h>

#include <QAction>
#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <memory>

#include "common/korvix_application.h"
#include "common/maze_check_state.h"
#include "config/editor_config.h"
#include "document/rom_document.h"
#include "fault_fixtures.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/emulator_launcher.h"
#include "main/maze_view.h"
#include "main_test_support.h"
#include "model/level_store.h"
#include "model/rom_data.h"
#include "rom/errors.h"
#include "session/backup_writer.h"

using namespace korvix;
using namespace korvix::test;

namespace {

struct TZipEntry {
  QString name;
  QByteArray data;
  int method = -1;
};

// The entries and comment of an archive, read back with libzip.
struct TZipContent {
  bool ok = false;
  QList<TZipEntry> entries;
  QString comment;
};

TZipContent ReadZip(const QString& path) {
  TZipContent content;
  int error = 0;
  zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &error);
  if (!archive) return content;
  int length = 0;
  const char* comment = zip_get_archive_comment(archive, &length, 0);
  content.comment = QString::fromUtf8(comment, length);
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, i, 0, &stat);
    TZipEntry entry;
    entry.name = QString::fromUtf8(stat.name);
    entry.method = stat.comp_method;
    entry.data.resize(static_cast<qsizetype>(stat.size));
    zip_file_t* file = zip_fopen_index(archive, i, 0);
    zip_fread(file, entry.data.data(), stat.size);
    zip_fclose(file);
    content.entries << entry;
  }
  zip_close(archive);
  content.ok = true;
  return content;
}

// One backup of romFile into folder as saving makes it, named after when.
QString Backup(const QString& romFile, const QString& folder,
               const QDateTime& when = QDateTime::currentDateTime()) {
  return QString::fromStdString(TBackupWriter::MakeBackup(
      romFile.toStdString(), folder.toStdString(), when.toSecsSinceEpoch()));
}

QStringList Backups(const QString& folder) {
  return QDir(folder + "/Backups").entryList(QDir::Files, QDir::Name);
}

}  // namespace

class MainSaveTest : public QObject, public TMainWindowFixture {
  Q_OBJECT

  // The window's emulator command, whose item tests bring up to date after changing
  // the preferences (the preferences dialog does that in the program).
  TEmulatorLauncher& Emulator() { return *W().findChild<TEmulatorLauncher*>(); }

  // Bytes of each free-space range of the opened ROM, in data file order.
  QList<int64_t> RangeSizes() {
    QList<int64_t> sizes;
    for (int i = 0; i < R().FreeSpaceCount(); ++i)
      sizes << R().FreeSpaceRange(i).EndOffset - R().FreeSpaceRange(i).Offset + 1;
    return sizes;
  }
  // A stand-in emulator in a folder with a blank in its name: it writes each of
  // its arguments on a line of its own to <script>.args.
  QString FakeEmulator() {
    const QString script = folder_->File("emu dir/fake-emu.sh");
    QDir().mkpath(folder_->File("emu dir"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n");
    file.close();
    file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
    return script;
  }
  QStringList EmulatorArguments(const QString& script) {
    const QString out = script + ".args";
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(out); }, 5000)) return {"<not started>"};
    QStringList lines = QString::fromUtf8(ReadAll(out)).split('\n');
    lines.removeLast();
    QFile::remove(out);
    return lines;
  }

  // The ROM in a folder of its own that a fault fixture then breaks; the message of a
  // save is today's first line and the operating system's reason on the second.
  QString RomInBrokenFolder(const std::function<bool(const QString& folder)>& breakFolder,
                            const QString& name) {
    const QString rom = folder_->CopyRom(name + "/demo.nes");
    W().OpenROM(rom, folder_->DataFile(), false);
    W().Config().SetBackup(false);
    if (!breakFolder(QFileInfo(rom).absolutePath())) return QString();
    C().actSaveROM->trigger();
    return rom;
  }

 private slots:
  void init() { StartWithDemo(false); }
  void cleanup() { Close(); }

  void saveBacksUpTheFileAsItWasOnDisk() {
    const QByteArray before = ReadAll(folder_->Rom());
    Paint();
    QTest::keyClick(&W(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(prompt_->messages, QStringList{"Changes saved."});
    QVERIFY(!W().windowTitle().endsWith(" *"));
    QVERIFY(ReadAll(folder_->Rom()) != before);

    const QStringList names = Backups(folder_->Path());
    QCOMPARE(names.size(), 1);
    QCOMPARE(names[0].size(), 29);
    QVERIFY(QRegularExpression(R"(^MsPac \d\d-\d\d-\d{4} \d\d-\d\d-\d\d\.zip$)")
                .match(names[0])
                .hasMatch());
    const TZipContent zip = ReadZip(folder_->File("Backups/" + names[0]));
    QVERIFY(zip.ok);
    QCOMPARE(zip.entries.size(), 1);
    QCOMPARE(zip.entries[0].name, QStringLiteral("korvix-demo.nes"));
    QCOMPARE(zip.entries[0].data, before);
    QCOMPARE(zip.entries[0].method, ZIP_CM_DEFLATE);
    QVERIFY(zip.comment.startsWith("ZIP Created By Korvix on: "));
    QCOMPARE(zip.comment.size(), QString("ZIP Created By Korvix on: 21-12-2024 14-05-33").size());
  }

  // Only Save ROM backs up; the save that closing offers and the save before the
  // emulator starts write the ROM alone (the README says which saves make one).
  void onlySaveRomMakesABackup() {
    QVERIFY(W().Config().Backup());
    Paint();
    prompt_->answers = {TPromptAnswer::Yes};
    const QByteArray before = ReadAll(folder_->Rom());
    QVERIFY(!W().CloseROM());
    QVERIFY(ReadAll(folder_->Rom()) != before);  // saved
    QCOMPARE(Backups(folder_->Path()), QStringList());

    OpenDemo();
    const QString emulator = FakeEmulator();
    W().Config().SetEmulatorPath(emulator.toStdString());
    W().Config().SetEmuDisplaySaveWarning(false);
    Emulator().UpdateItem();
    Paint();
    Emulator().Launch();
    QCOMPARE(EmulatorArguments(emulator), QStringList{folder_->Rom()});
    QVERIFY(!R().Changed());
    QCOMPARE(Backups(folder_->Path()), QStringList());

    Paint();
    QTest::keyClick(&W(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(Backups(folder_->Path()).size(), 1);
  }

  // Every route that writes the game packs the mazes once: the maze checks before
  // the question about errors take the packing that is then saved.
  void everySavePacksTheMazesOnceForTheChecksAndTheFile_data() {
    QTest::addColumn<QString>("route");
    QTest::newRow("Save ROM") << "save";
    QTest::newRow("the changes question") << "question";
    QTest::newRow("the emulator launch") << "emulator";
  }
  void everySavePacksTheMazesOnceForTheChecksAndTheFile() {
    QFETCH(QString, route);
    W().Config().SetBackup(false);
    const QString emulator = FakeEmulator();
    W().Config().SetEmulatorPath(emulator.toStdString());
    W().Config().SetEmuDisplaySaveWarning(false);
    Emulator().UpdateItem();
    Paint();
    const uint8_t painted = R().GetTile(6, 2);
    // The checks a paint starts later would pack on their own; a save checks at once.
    QSignalSpy checked(W().findChild<TMazeCheckState*>(), &TMazeCheckState::Checked);
    const uint64_t runs = TLevelStore::PackRuns();
    if (route == "save") {
      QTest::keyClick(&W(), Qt::Key_S, Qt::ControlModifier);
      QCOMPARE(prompt_->messages, QStringList{"Changes saved."});
    } else if (route == "question") {
      prompt_->answers = {TPromptAnswer::Yes};
      QVERIFY(!W().CloseROM());
      QVERIFY(!W().ROM());
    } else {
      QTest::keyClick(&W(), Qt::Key_F12);
      QCOMPARE(EmulatorArguments(emulator), QStringList{folder_->Rom()});
    }
    QCOMPARE(TLevelStore::PackRuns() - runs, uint64_t{1});
    // The checks ran, on what the save packed; a game that closes is checked once
    // more, with no game to pack.
    QCOMPARE(checked.count(), route == "question" ? 2 : 1);
    QVERIFY(prompt_->errors.isEmpty());
    // What was written is the game with its paint.
    const TROMData saved(folder_->Rom().toStdString(), folder_->DataFile().toStdString());
    QCOMPARE(saved.Level(0).GetTile(2 * kLevelColumns + 6), painted);
  }

  // A save prepared before the game changed (a script that ends while the question
  // about errors is open) is packed again: the file gets the change as well.
  void aSavePreparedBeforeAChangeWritesTheChange() {
    TRomDocument& document = W().Document();
    TRomDocument::TPreparedSave prepared = document.PrepareSave();
    QVERIFY(prepared.Written.Fits());
    const uint64_t runs = TLevelStore::PackRuns();
    Paint();
    const uint8_t painted = R().GetTile(6, 2);
    QVERIFY(document.Save(std::move(prepared)));
    QCOMPARE(TLevelStore::PackRuns() - runs, uint64_t{1});
    QVERIFY(!R().Changed());
    const TROMData saved(folder_->Rom().toStdString(), folder_->DataFile().toStdString());
    QCOMPARE(saved.Level(0).GetTile(2 * kLevelColumns + 6), painted);
    // Unchanged since, it is written as it was prepared, without packing again.
    Paint();
    const uint8_t again = R().GetTile(6, 2);
    prepared = document.PrepareSave();
    const uint64_t before = TLevelStore::PackRuns();
    QVERIFY(document.Save(std::move(prepared)));
    QCOMPARE(TLevelStore::PackRuns(), before);
    const TROMData resaved(folder_->Rom().toStdString(), folder_->DataFile().toStdString());
    QCOMPARE(resaved.Level(0).GetTile(2 * kLevelColumns + 6), again);
  }

  void backupNamesNeverClash() {
    const QDateTime when(QDate(2024, 12, 21), QTime(23, 59, 59));
    const QString backups = folder_->File("Backups");
    const QString first = Backup(folder_->Rom(), backups, when);
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("MsPac 21-12-2024 23-59-59.zip"));
    const QByteArray firstBytes = ReadAll(first);
    // A second save within the same second moves on by a second (here into the next
    // day); the first backup is left as it was.
    const QString second = Backup(folder_->Rom(), backups, when);
    QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("MsPac 22-12-2024 00-00-00.zip"));
    const QString third = Backup(folder_->Rom(), backups, when);
    QCOMPARE(QFileInfo(third).fileName(), QStringLiteral("MsPac 22-12-2024 00-00-01.zip"));
    QCOMPARE(ReadAll(first), firstBytes);
    QCOMPARE(Backups(folder_->Path()).size(), 3);
    // The morning keeps two digits for the hour, the form the backup manager lists.
    QCOMPARE(
        TBackupWriter::BackupName(QDateTime(QDate(2005, 1, 2), QTime(4, 5, 6)).toSecsSinceEpoch()),
        std::string("MsPac 02-01-2005 04-05-06.zip"));
  }

  void anEntryThatDoesNotShrinkIsStored() {
    QByteArray noise(4096, Qt::Uninitialized);
    for (char& c : noise) c = char(QRandomGenerator::global()->bounded(256));
    const QString path = folder_->File("sub/../noise.nes");
    QDir().mkpath(folder_->File("sub"));
    QFile file(folder_->File("noise.nes"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(noise);
    file.close();
    const TZipContent zip = ReadZip(Backup(path, folder_->File("Backups")));
    QCOMPARE(zip.entries.size(), 1);
    QCOMPARE(zip.entries[0].name, QStringLiteral("noise.nes"));  // no folders, no ".."
    QCOMPARE(zip.entries[0].method, ZIP_CM_STORE);
    QCOMPARE(zip.entries[0].data, noise);
  }

  void withoutBackupNoFolderIsMade() {
    W().Config().SetBackup(false);
    C().actSaveROM->trigger();
    QCOMPARE(prompt_->messages, QStringList{"Changes saved."});
    QVERIFY(!QFileInfo::exists(folder_->File("Backups")));
    // Saving without changes still writes and says so.
    C().actSaveROM->trigger();
    QCOMPARE(prompt_->messages.size(), 2);
  }

  void mazesThatDoNotFitSaySoAndWriteNothing() {
    // Every maze alternates two tiles of its own: no runs, no sharing, 594 bytes each.
    for (int i = 0; i < R().LevelCount(); ++i) {
      TLevel& level = R().Level(i);
      for (int cell = 0; cell < kLevelCells; ++cell) level.Tiles[cell] = uint8_t(2 * i + cell % 2);
    }
    // The demo's two ranges of 3072 and 1280 bytes take five and two such mazes and
    // keep 102 and 92 bytes: the eighth maze lacks 594 - 102 = 492 bytes in a row,
    // more than the 8 x 594 - 4352 = 400 bytes the free space lacks in total.
    QCOMPARE(RangeSizes(), (QList<int64_t>{3072, 1280}));
    QCOMPARE(R().LevelCount(), 8);
    const QByteArray before = ReadAll(folder_->Rom());
    W().Config().SetBackup(false);
    // These mazes have no pellets; the question the maze checks ask first is not what
    // this test is about.
    W().Config().SetMazeErrorSaveWarning(false);
    C().actSaveROM->trigger();
    QCOMPARE(prompt_->errors,
             QStringList{"The mazes do not fit into the free space of this ROM: 492 more bytes are "
                         "needed.\nLevel 8 (594 bytes packed) finds no room; the free space lacks "
                         "492 bytes."});
    QVERIFY(prompt_->messages.isEmpty());
    QCOMPARE(ReadAll(folder_->Rom()), before);
    QVERIFY(W().windowTitle().endsWith(" *"));
  }

  void mazesThatFitOnlyInTotalTellTheBytesTheLastRunLacks() {
    // Seven mazes of 594 bytes and one blank one (162) add up to less than the free
    // space, but the ranges fill up in pieces: the blank one finds at most 102 bytes
    // in a row (see above) and lacks 60.
    QCOMPARE(RangeSizes(), (QList<int64_t>{3072, 1280}));
    QCOMPARE(R().LevelCount(), 8);
    for (int i = 0; i < 8; ++i) {
      TLevel& level = R().Level(i);
      for (int cell = 0; cell < kLevelCells; ++cell)
        level.Tiles[cell] = i == 7 ? 0 : uint8_t(2 * i + cell % 2);
    }
    QVERIFY(7 * kLevelCells + 162 <= 3072 + 1280);
    W().Config().SetBackup(false);
    // These mazes have no pellets; the question the maze checks ask first is not what
    // this test is about.
    W().Config().SetMazeErrorSaveWarning(false);
    C().actSaveROM->trigger();
    QCOMPARE(prompt_->errors,
             QStringList{"The mazes do not fit into the free space of this ROM: 60 more bytes are "
                         "needed.\nLevel 8 (162 bytes packed) finds no room; the free space lacks "
                         "60 bytes."});
  }

  void aFileThatCannotBeWrittenKeepsItsOwnMessage() {
    W().Config().SetBackup(false);
    QVERIFY(QFile::remove(folder_->Rom()));
    QVERIFY(QDir().mkdir(folder_->Rom()));  // a folder where the ROM was
    C().actSaveROM->trigger();
    // Today's message, and the operating system's reason on a second line.
    QCOMPARE(prompt_->errors,
             QStringList{"ROM cannot be saved. Another program is probably using the file.\n"
                         "Cannot write \"" +
                         folder_->Rom() + "\": Is a directory"});
    QVERIFY(W().ROM()->Changed());
  }

  void aRomWhoseFolderBecameAFileNamesTheCause() {
    const QString rom = folder_->CopyRom("gone/demo.nes");
    W().OpenROM(rom, folder_->DataFile(), false);
    W().Config().SetBackup(false);
    QVERIFY(QDir(folder_->File("gone")).removeRecursively());
    QFile file(folder_->File("gone"));  // a file where the ROM's folder was
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    C().actSaveROM->trigger();
    QCOMPARE(prompt_->errors,
             QStringList{"ROM cannot be saved. Another program is probably using the file.\n"
                         "Cannot write \"" +
                         rom + "\": Not a directory"});
    QVERIFY(prompt_->messages.isEmpty());
    QVERIFY(W().ROM()->Changed());
  }

  void aReadOnlyFolderNamesTheCause() {
    std::unique_ptr<fixtures::TReadOnlyPath> locked;
    QString reason;
    const QString rom = RomInBrokenFolder(
        [&](const QString& folder) {
          locked = std::make_unique<fixtures::TReadOnlyPath>(folder.toStdString());
          reason = QString::fromStdString(locked->Reason());
          return locked->Ready();
        },
        "locked");
    if (rom.isEmpty()) QSKIP(qPrintable(reason));
    locked.reset();
    QCOMPARE(prompt_->errors.size(), 1);
    const QStringList lines = prompt_->errors.first().split('\n');
    QCOMPARE(lines.value(0),
             QStringLiteral("ROM cannot be saved. Another program is probably using the file."));
    QVERIFY2(lines.value(1).startsWith("Cannot write \"" + rom + "\": "),
             qPrintable(lines.value(1)));
    QVERIFY2(lines.value(1).contains("Permission denied") ||
                 lines.value(1).contains("Operation not permitted"),
             qPrintable(lines.value(1)));
    QVERIFY(W().ROM()->Changed());
  }

  void aFullDiskNamesTheCause() {
    std::unique_ptr<fixtures::TSmallFileSystem> disk;
    QString reason;
    QString filler;
    const QString rom = RomInBrokenFolder(
        [&](const QString& folder) {
          // A small file system over the ROM's folder, the ROM copied onto it, then
          // filled to the last byte.
          const QByteArray bytes = ReadAll(folder + "/demo.nes");
          disk = std::make_unique<fixtures::TSmallFileSystem>(folder.toStdString(), 256 * 1024);
          reason = QString::fromStdString(disk->Reason());
          if (!disk->Ready()) return false;
          QFile copy(folder + "/demo.nes");
          if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size()) return false;
          copy.close();
          filler = folder + "/filler";
          QFile fill(filler);
          if (!fill.open(QIODevice::WriteOnly)) return false;
          const QByteArray block(4096, 'x');
          while (fill.write(block) == block.size() && fill.flush()) {
          }
          fill.close();
          return true;
        },
        "small");
    if (rom.isEmpty()) QSKIP(qPrintable(reason));
    QFile::remove(filler);
    disk.reset();
    QCOMPARE(prompt_->errors.size(), 1);
    const QStringList lines = prompt_->errors.first().split('\n');
    QCOMPARE(lines.value(0),
             QStringLiteral("ROM cannot be saved. Another program is probably using the file."));
    QVERIFY2(lines.value(1).startsWith("Cannot write \"" + rom + "\": "),
             qPrintable(lines.value(1)));
    QVERIFY2(lines.value(1).contains("No space left on device"), qPrintable(lines.value(1)));
  }

  void aLaunchWhoseSaveFailsStartsNoEmulatorAndSaysWhy() {
    const QString emulator = FakeEmulator();
    W().Config().SetEmulatorPath(emulator.toStdString());
    W().Config().SetEmuDisplaySaveWarning(false);
    Emulator().UpdateItem();
    QVERIFY(QFile::remove(folder_->Rom()));
    QVERIFY(QDir().mkdir(folder_->Rom()));  // a folder where the ROM was
    Emulator().Launch();
    QCOMPARE(prompt_->errors,
             QStringList{"The ROM could not be saved, so the emulator was not started.\n"
                         "Cannot write \"" +
                         folder_->Rom() + "\": Is a directory"});
    QVERIFY(R().Changed());
    QVERIFY(!QTest::qWaitFor([&] { return QFileInfo::exists(emulator + ".args"); }, 300));

    // Once the ROM can be written again the same launch starts the emulator.
    QVERIFY(QDir().rmdir(folder_->Rom()));
    Emulator().Launch();
    QCOMPARE(EmulatorArguments(emulator), QStringList{folder_->Rom()});
    QCOMPARE(prompt_->errors.size(), 1);
  }

  // The launch saves first; an emulator file the system cannot start is then said,
  // naming it, and the saved ROM stays saved.
  void anEmulatorThatDoesNotStartIsSaidAfterTheSave() {
    const QString emulator = FakeEmulator();
    QFile file(emulator);
    // No execute bit for anybody: not even root may run it.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    W().Config().SetEmulatorPath(emulator.toStdString());
    W().Config().SetEmuDisplaySaveWarning(false);
    Emulator().UpdateItem();
    QVERIFY(C().mnuLaunchAssociatedEmulator->isEnabled());  // the file is there
    Paint();
    const QByteArray before = ReadAll(folder_->Rom());
    QTest::keyClick(&W(), Qt::Key_F12);
    QCOMPARE(prompt_->errors.size(), 1);
    QVERIFY2(
        prompt_->errors[0].startsWith("The emulator \"" + emulator + "\" could not be started: "),
        qPrintable(prompt_->errors[0]));
    QVERIFY(prompt_->errors[0].size() >
            QString("The emulator \"" + emulator + "\" could not be started: ").size());
    QVERIFY(!R().Changed());
    QVERIFY(ReadAll(folder_->Rom()) != before);  // the launch's save stands
    QVERIFY(!QFileInfo::exists(emulator + ".args"));
  }

  void aFailedBackupStopsTheSaveThroughTheErrorReport() {
    QFile blocker(folder_->File("Backups"));  // a file where the folder would go
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray before = ReadAll(folder_->Rom());
    Paint();
    QTest::keyClick(&W(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(prompt_->errors.size(), 1);
    QVERIFY(prompt_->errors[0].contains("Backups"));
    QVERIFY(prompt_->messages.isEmpty());
    QCOMPARE(ReadAll(folder_->Rom()), before);
    QVERIFY(W().isVisible() && W().ROM()->Changed());
  }

  void emulatorItemFollowsThePreference() {
    QAction* item = W().Commands().mnuLaunchAssociatedEmulator;
    QCOMPARE(item->text(), QStringLiteral("No emulator associated"));
    QVERIFY(!item->isEnabled());
    const QString emulator = FakeEmulator();
    W().Config().SetEmulatorPath(emulator.toStdString());
    Emulator().UpdateItem();
    QCOMPARE(item->text(), QStringLiteral("Launch fake-emu.sh"));
    QVERIFY(item->isEnabled());
    QFile::remove(emulator);
    item->trigger();
    QCOMPARE(prompt_->messages,
             QStringList{"There is no emulator associated, or the emulator cannot be found."});
  }

  // Under each of the three settings the stand-in emulator receives the ROM's path
  // as one argument, whatever blanks and quotation marks it holds.
  void emulatorGetsThePathWholeUnderEverySetting_data() {
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("relative");
    for (const char* name : {"my roms/demo.nes", "My  ROMs/a \"quoted\" hack.nes"}) {
      QTest::addRow("0 Normal, %s", name) << 0 << QString::fromUtf8(name);
      QTest::addRow("1 8.3 form, %s", name) << 1 << QString::fromUtf8(name);
      QTest::addRow("2 quoted, %s", name) << 2 << QString::fromUtf8(name);
    }
  }
  void emulatorGetsThePathWholeUnderEverySetting() {
    QFETCH(int, setting);
    QFETCH(QString, relative);
    const QString rom = folder_->CopyRom(relative);
    R().SetChanged(false);  // no question about the demo's palette routine
    W().OpenROM(rom, folder_->DataFile(), false);
    const QString emulator = FakeEmulator();
    W().Config().SetEmulatorPath(emulator.toStdString());
    W().Config().SetEmuFileSettings(uint8_t(setting));
    W().Config().SetEmuDisplaySaveWarning(false);
    Emulator().UpdateItem();
    QVERIFY(R().Changed());
    QTest::keyClick(&W(), Qt::Key_F12);
    QVERIFY(!R().Changed());  // the launch saved the ROM first, without a message
    QVERIFY(prompt_->messages.isEmpty() && prompt_->questions.isEmpty());
    QCOMPARE(EmulatorArguments(emulator), QStringList{rom});
    QCOMPARE(int(W().Config().EmuFileSettings()), setting);  // the setting is kept
  }

  void emulatorWarningCanStopTheLaunch() {
    const QString emulator = FakeEmulator();
    W().Config().SetEmulatorPath(emulator.toStdString());
    Emulator().UpdateItem();
    prompt_->answers = {TPromptAnswer::No, TPromptAnswer::Yes};
    Emulator().Launch();
    QCOMPARE(prompt_->questions.value(0),
             QStringLiteral("Warning: This will save all currently made changes to the ROM. Do you "
                            "wish to proceed?\n\nPlease note, this warning can be disabled in the "
                            "Preferences dialog."));
    QCOMPARE(prompt_->warningQuestions.value(0), prompt_->questions.value(0));
    QVERIFY(R().Changed());
    QVERIFY(!QTest::qWaitFor([&] { return QFileInfo::exists(emulator + ".args"); }, 300));
    Emulator().Launch();
    QCOMPARE(EmulatorArguments(emulator), QStringList{folder_->Rom()});
    QVERIFY(!R().Changed());
  }

  void argumentsOfTheThreeSettings() {
    for (int setting = 0; setting <= 2; ++setting) {
      QCOMPARE(*TEmulatorLauncher::Arguments("/a b/\"c\".nes", setting),
               QStringList{"/a b/\"c\".nes"});
    }
    QVERIFY(!TEmulatorLauncher::Arguments("/a b/c.nes", 3));
    QVERIFY(!TEmulatorLauncher::Arguments("/a b/c.nes", -1));
    // Shell characters are only text: nothing but the program itself is run.
    QCOMPARE(*TEmulatorLauncher::Arguments("/x/$(touch y);z.nes", 0),
             QStringList{"/x/$(touch y);z.nes"});
  }
};

// The editor's own application object, so that an uncaught error reaches the
// error report as it does in the program.
int main(int argc, char** argv) {
  TKorvixApplication app(argc, argv);
  MainSaveTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "main_save_test.moc"
