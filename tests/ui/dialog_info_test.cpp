/*
 * Checks three dialogs that show facts about a loaded ROM: a table of levels that can be written
 * to levelinfo.txt, the header's properties, and a hex grid of the raw image. The ROMs are built
 * from a two-maze fixture, and the results are read from the widgets and their models. The level
 * table writes to the folder set by SetExeFolder(), which all tests here share: initTestCase()
 * points it at a temporary folder, and a test that changes it has to put it back.
 */
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>
#include <cstring>

#include "common/exe_folder.h"
#include "dialog_test_support.h"
#include "dialogs/debug_rom_viewer.h"
#include "dialogs/file_properties.h"
#include "dialogs/level_info.h"
#include "fixtures/temp_dir.h"
#include "rom/rom_image.h"

using namespace korvix;

class InfoTest : public QObject {
  Q_OBJECT

 private:
  fixtures::TTempDir exe_;

  // Takes the first four columns: level number, first offset, last offset and size, the last three
  // in hex. topLevelItem() gives null for a row out of range, so check the row count first.
  static QStringList Row(const QTreeWidget* list, int i) {
    const QTreeWidgetItem* item = list->topLevelItem(i);
    return {item->text(0), item->text(1), item->text(2), item->text(3)};
  }
  // Two levels: the first packed at 0x3F0 and said to be 40 bytes long.
  std::unique_ptr<TROMData> LevelInfoRom() {
    fixtures::TGameFixture game = test::TwoMazeFixture();
    game.MazeData = 0x03F0;
    auto rom = test::MakeRom(game);
    // Overrides the size found on loading, so the expected row can be worked out by hand.
    rom->Level(0).PackedSize = 40;
    return rom;
  }
  QByteArray LevelInfoFile() const {
    QFile f(QString::fromStdString(exe_.File("levelinfo.txt")));
    // A file that cannot be opened reads as empty, which then fails the caller's check of its
    // first line.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

 private slots:
  void initTestCase() { SetExeFolder(QString::fromStdString(exe_.Path().string())); }
  void cleanupTestCase() { SetExeFolder({}); }

  void levelInformationRows() {
    auto rom = LevelInfoRom();
    TfrmLevelInfo dlg(*rom);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Level Information"));
    QTreeWidget* list = dlg.lvwLevelInfo();
    QCOMPARE(list->topLevelItemCount(), 2);
    // The last offset is inclusive: 0x3F0 + 40 - 1 = 0x417, and 40 is 28 in hex.
    QCOMPARE(Row(list, 0), (QStringList{"1", "3F0", "417", "28"}));
    // The second level's place and size are asked of the ROM, so this row checks the arithmetic
    // and the uppercase hex, not fixed numbers.
    const int second = rom->LevelOffset(1);
    const int size = rom->Level(1).PackedSize;
    QCOMPARE(Row(list, 1), (QStringList{"2", QString::number(second, 16).toUpper(),
                                        QString::number(second + size - 1, 16).toUpper(),
                                        QString::number(size, 16).toUpper()}));
    // Then each maze's figures: pellets counted, the walk's figures unknown without
    // walls and paths.
    for (int i = 0; i < 2; ++i) {
      const QTreeWidgetItem* item = list->topLevelItem(i);
      QCOMPARE(list->columnCount(), 10);
      QCOMPARE(item->text(4), QString::number(rom->Level(i).PelletCount()));
      QCOMPARE(item->text(6), QStringLiteral("-"));
      QCOMPARE(list->headerItem()->text(9), QStringLiteral("Longest Corridor"));
    }
  }

  void outputWritesLevelinfoAndNeverAppends() {
    auto rom = LevelInfoRom();
    TfrmLevelInfo dlg(*rom);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::mouseClick(dlg.cmdCopyToClip(), Qt::LeftButton);
    const QByteArray first = LevelInfoFile();
    // One line for each level, with the table's first four columns and a CRLF end, the last line
    // included.
    QVERIFY(first.startsWith("Stage: 1,3F0,417,28\r\nStage: 2,"));
    QCOMPARE(first.count("\r\n"), 2);
    QVERIFY(first.endsWith("\r\n"));
    QTest::mouseClick(dlg.cmdCopyToClip(), Qt::LeftButton);
    // The second click must replace the file; appending would double its lines.
    QCOMPARE(LevelInfoFile(), first);
    QVERIFY(dlg.isVisible());
  }

  void outputToAnUnwritableFolderReportsAndStaysOpen() {
    auto rom = LevelInfoRom();
    SetExeFolder(QString::fromStdString(exe_.File("no/such/folder")));
    TfrmLevelInfo dlg(*rom);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    test::TScriptedPrompt prompt;
    QTest::mouseClick(dlg.cmdCopyToClip(), Qt::LeftButton);
    // Put back before the checks, since a failed check returns at once and would leave the bad
    // folder to later tests.
    SetExeFolder(QString::fromStdString(exe_.Path().string()));
    QCOMPARE(prompt.errors.size(), 1);
    QVERIFY(prompt.errors.first().contains(QStringLiteral("levelinfo.txt")));
    QVERIFY(dlg.isVisible());
  }

  void propertiesShowTheHeaderFacts() {
    fixtures::TGameFixture game = test::TwoMazeFixture();
    auto rom = test::MakeRom(game, "/roms/game.nes");
    TfrmFileProperties dlg(*rom);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Properties"));
    QCOMPARE(dlg.txtFilename()->text(), QStringLiteral("/roms/game.nes"));
    QVERIFY(dlg.txtFilename()->isReadOnly());
    QCOMPARE(dlg.lblPRGCount()->text(), QStringLiteral("PRG Count: 2"));
    // iNES counts PRG in units of 16384 bytes and CHR in units of 8192, so these two counts and
    // the 16-byte header add up to the size below.
    QCOMPARE(dlg.lblCHRCount()->text(), QStringLiteral("CHR Count: 1"));
    QCOMPARE(dlg.lblFileSize()->text(), QStringLiteral("File Size: 40976 bytes"));
    QCOMPARE(
        dlg.lblMemoryMapper()->text(),
        QStringLiteral("Memory Mapper: 0 (%1)").arg(QString::fromStdString(rom->MapperName())));
  }

  void diskDudeTagIsNamedAndRestoringTheHeaderClearsIt() {
    fixtures::TGameFixture game = test::TwoMazeFixture();
    std::vector<uint8_t> image = game.Image();
    // The nine characters fill bytes 7 to 15, the rest of the 16-byte header. Byte 7 also carries
    // the high four bits of the mapper number, so its 'D' (0x44), taken as data, would turn mapper
    // 0 into 64.
    std::memcpy(image.data() + 7, "DiskDude!", 9);
    TROMData rom(image, game.DataFileText());
    rom.SelectLevel(0);
    // Starts from an unchanged ROM, so that Changed() below can only come from restoring the
    // header.
    rom.SetChanged(false);
    TfrmFileProperties dlg(rom);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(dlg.lblMemoryMapper()->text().endsWith(QStringLiteral(") (Diskdude Tag Present)")));

    test::TScriptedPrompt prompt;
    QTest::mouseClick(dlg.cmdRestoreHeaderToDefault(), Qt::LeftButton);
    QCOMPARE(prompt.messages, QStringList{"Header restored."});
    QVERIFY(!dlg.lblMemoryMapper()->text().contains(QStringLiteral("Diskdude")));
    // The label is refreshed in the dialog while it stays open, without building a new one.
    QCOMPARE(dlg.lblMemoryMapper()->text(),
             QStringLiteral("Memory Mapper: 0 (%1)").arg(QString::fromStdString(rom.MapperName())));
    QVERIFY(rom.Changed());
    QVERIFY(dlg.isVisible());
  }

  void debugViewerRowsAndCurrentCell() {
    fixtures::TGameFixture game = test::TwoMazeFixture();
    auto rom = test::MakeRom(game);
    TfrmDebugROMViewer dlg(rom->NESImage());
    QAbstractItemModel* model = dlg.DrawGrid()->model();
    // 16 + 2 x 16384 + 8192 bytes: 1280 full rows and one of 16 bytes.
    QCOMPARE(rom->NESImage().Size(), 40976);
    QCOMPARE(model->rowCount(), 1281);
    // An offset column, a black separator, 32 byte columns from 2 to 33, and a last column that
    // cannot be selected. The byte at a row and column is row * 32 + column - 2, so row 1, column
    // 3 is byte 33.
    QCOMPARE(model->columnCount(), 35);
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("00000020"));
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("4E"));  // 'N'
    QCOMPARE(
        model->index(1, 3).data().toString(),
        QStringLiteral("%1").arg(rom->NESImage().ReadByte(33), 2, 16, QLatin1Char('0')).toUpper());
    // Row 1280 starts at 40960, so column 17 is byte 40975, the last one; the cells after it have
    // to be empty rather than read past the image.
    QCOMPARE(model->index(1280, 17).data().toString(),
             QStringLiteral("%1")
                 .arg(rom->NESImage().ReadByte(40975), 2, 16, QLatin1Char('0'))
                 .toUpper());
    QVERIFY(model->index(1280, 18).data().toString().isEmpty());
    QCOMPARE(model->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::black));
    QCOMPARE(model->flags(model->index(0, 0)), Qt::NoItemFlags);
    QCOMPARE(model->flags(model->index(0, 34)), Qt::NoItemFlags);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Debug ROM Viewer O:00000000"));

    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTableView* grid = dlg.DrawGrid();
    grid->setFocus();
    // From offset 0, Down adds a row of 32 bytes and Right adds one, which gives 0x21 in the
    // title.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Debug ROM Viewer O:00000021"));
    // The offset column cannot become current: Home stays on the first byte column.
    QTest::keyClick(grid, Qt::Key_Home);
    QCOMPARE(grid->currentIndex().column(), 2);
  }
};

// QTEST_MAIN also creates the QApplication, which must exist before any widget is built.
QTEST_MAIN(InfoTest)
#include "dialog_info_test.moc"
