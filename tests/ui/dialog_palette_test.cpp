/*
 * Checks the palette editor against a ROM built from a two-maze fixture. A colour is picked in the
 * 16 by 4 grid and then dropped on one of four squares of a strip, which changes the ROM object's
 * palette entries at once but leaves its changed flag alone. OK writes the entries into the image,
 * and cancelling reads them back from it. Level strips also emit LevelPaletteChanged, which title
 * strips do not. The pixel positions used here assume rows 18 pixels high, except in the last
 * test, which asks the dialog for its row pitch.
 */
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include "common/bitmap_view.h"
#include "dialog_test_support.h"
#include "dialogs/palette_editor.h"

using namespace korvix;

class PaletteTest : public QObject {
  Q_OBJECT

 private:
  fixtures::TGameFixture game_ = test::TwoMazeFixture();

  // The changed flag is cleared after building, so a set flag later in a test can come only from
  // what that test did.
  std::unique_ptr<TROMData> Rom() {
    auto rom = test::MakeRom(game_);
    rom->SetChanged(false);
    return rom;
  }
  // Gives a point near the middle of a grid cell: column 3, row 2 is (62, 44). It holds only while
  // the row pitch is 18.
  static QPoint Cell(int column, int row) { return {18 * column + 8, 18 * row + 8}; }
  // Strip squares are 25 pixels wide, so entry 2 is hit at x = 62.
  static QPoint Square(int entry) { return {25 * entry + 12, 12}; }
  static void Show(QDialog& dlg) {
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  }
  // Picks colour `index` in the grid and lets go on `entry` of a strip.
  static void Assign(TfrmPaletteEditor& dlg, TBitmapView* strip, int index, int entry) {
    // Sixteen colours make a row: 0x23 is 35, which is column 3 of row 2. The grid click has to
    // come first, as the strip click assigns whatever colour is selected.
    QTest::mouseClick(dlg.imgNESColours(), Qt::LeftButton, {}, Cell(index % 16, index / 16));
    QTest::mouseClick(strip, Qt::LeftButton, {}, Square(entry));
  }

 private slots:
  // The grid's 18-pixel rows hold with any compact desktop font; the tall-font case
  // below sets its own font.
  void initTestCase() {
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("DejaVu Sans")});
    font.setPointSize(9);
    QApplication::setFont(font);
  }

  void opensWithColourZeroFramedInRed() {
    auto rom = Rom();
    TfrmPaletteEditor dlg(*rom);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Palette Editor"));
    QCOMPARE(dlg.lblCurrentPalette()->text(), QStringLiteral("Current Palette Colour: $00"));
    QCOMPARE(dlg.pgcPalettes()->currentIndex(), 0);
    const TBitmap32& grid = dlg.imgNESColours()->Bitmap();
    // Sixteen columns of 18 pixels less one: 16 * 18 - 1 = 287.
    QCOMPARE(grid.Width(), 287);
    QCOMPARE(grid.Pixel(0, 0), 0xFFFF0000u);
    // The red frame of the first cell spans x 0 to 17 but y 0 to 18, so its lower edge lies on the
    // first pixel line of the next row.
    QCOMPARE(grid.Pixel(17, 9), 0xFFFF0000u);
    QCOMPARE(grid.Pixel(9, 18), 0xFFFF0000u);
    QCOMPARE(grid.Pixel(9, 9), rom->Colour(0));
    QCOMPARE(grid.Pixel(18 * 3 + 8, 18 * 2 + 8), rom->Colour(0x23));
  }

  void hoverNamesTheColourUnderTheMouse() {
    auto rom = Rom();
    TfrmPaletteEditor dlg(*rom);
    Show(dlg);
    QTest::mouseMove(dlg.imgNESColours(), Cell(3, 2));
    QCOMPARE(dlg.lblCurrentPalette()->text(), QStringLiteral("Current Colour: $23"));
    // Below the fourth row the label keeps its text and nothing is picked.
    QTest::mouseMove(dlg.imgNESColours(), QPoint(40, 72));
    QCOMPARE(dlg.lblCurrentPalette()->text(), QStringLiteral("Current Colour: $23"));
    QTest::mouseClick(dlg.imgNESColours(), Qt::LeftButton, {}, QPoint(40, 72));
    // Colour 0 is the selection the dialog opened with, so neither hovering over $23 nor the click
    // below the grid has replaced it.
    QCOMPARE(int(dlg.SelectedColour()), 0);
  }

  void assigningToALevelStripChangesTheCopyOnly() {
    auto rom = Rom();
    TfrmPaletteEditor dlg(*rom);
    Show(dlg);
    QSignalSpy refreshed(&dlg, &TfrmPaletteEditor::LevelPaletteChanged);
    TBitmapView* strip = dlg.LevelStrip(5);
    QCOMPARE(strip->objectName(), QStringLiteral("imgLevelSpr2"));
    Assign(dlg, strip, 0x30, 2);
    QCOMPARE(int(dlg.SelectedColour()), 0x30);
    // Colour 0x30 is 48, column 0 of row 3, and the selection is kept as the cell's top left
    // corner: 3 * 18 = 54.
    QCOMPARE(dlg.SelectedX(), 0);
    QCOMPARE(dlg.SelectedY(), 54);
    QCOMPARE(int(rom->LevelPaletteEntry(5, 2)), 0x30);
    QCOMPARE(strip->Bitmap().Pixel(62, 12), rom->Colour(0x30));
    QVERIFY(strip->toolTip().split(' ').at(2) == QStringLiteral("$30"));
    QCOMPARE(refreshed.count(), 1);
    // The entry has changed in the ROM object, but the image has not been written, so the ROM
    // still counts as unchanged.
    QVERIFY(!rom->Changed());
  }

  void hintsListTheFourEntries() {
    auto rom = Rom();
    const uint8_t entries[] = {0x0F, 0x16, 0x27, 0x30};
    // The entries are set before the dialog is built, since the hint is read straight after
    // construction with no further input.
    for (int k = 0; k < 4; ++k) rom->SetTitlePaletteEntry(3, k, entries[k]);
    TfrmPaletteEditor dlg(*rom);
    QCOMPARE(dlg.TitleStrip(3)->toolTip(), QStringLiteral("$0F $16 $27 $30"));
  }

  void titleStripsDoNotAskForARedraw() {
    auto rom = Rom();
    TfrmPaletteEditor dlg(*rom);
    Show(dlg);
    QSignalSpy refreshed(&dlg, &TfrmPaletteEditor::LevelPaletteChanged);
    // The title strips are on the second tab, which is brought to the front before one of them is
    // clicked.
    dlg.pgcPalettes()->setCurrentIndex(1);
    Assign(dlg, dlg.TitleStrip(0), 0x11, 3);
    QCOMPARE(int(rom->TitlePaletteEntry(0, 3)), 0x11);
    QCOMPARE(refreshed.count(), 0);
  }

  void releasingOutsideAStripAssignsNothing() {
    auto rom = Rom();
    const uint8_t before = rom->LevelPaletteEntry(1, 3);
    TfrmPaletteEditor dlg(*rom);
    Show(dlg);
    QTest::mouseClick(dlg.imgNESColours(), Qt::LeftButton, {}, Cell(5, 1));
    // Four squares of 25 pixels end at x = 99, so 130 lies past the last entry. The next click
    // tests the other side: -3 / 25 truncates to 0 in C++, so a bare division would take it for
    // entry 0.
    QTest::mouseClick(dlg.LevelStrip(1), Qt::LeftButton, {}, QPoint(130, 12));
    QTest::mouseClick(dlg.LevelStrip(1), Qt::LeftButton, {}, QPoint(-3, 12));
    QCOMPARE(rom->LevelPaletteEntry(1, 3), before);
  }

  void cancelReadsBothPalettesBack_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape") << true;
  }
  void cancelReadsBothPalettesBack() {
    QFETCH(bool, escape);
    auto rom = Rom();
    const auto level = rom->LevelPaletteBlock();
    const auto title = rom->TitlePaletteBlock();
    TfrmPaletteEditor dlg(*rom);
    Show(dlg);
    Assign(dlg, dlg.LevelStrip(0), 0x2A, 1);
    dlg.pgcPalettes()->setCurrentIndex(1);
    Assign(dlg, dlg.TitleStrip(7), 0x2A, 0);
    // Proves that the assignment took effect; otherwise the comparisons after cancelling would
    // hold even if nothing were restored.
    QVERIFY(rom->LevelPaletteBlock() != level);
    // Created after the assignments, so the count of one below is the redraw signal sent by
    // cancelling alone.
    QSignalSpy refreshed(&dlg, &TfrmPaletteEditor::LevelPaletteChanged);
    if (escape) {
      QTest::keyClick(&dlg, Qt::Key_Escape);
    } else {
      QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
    }
    QVERIFY(rom->LevelPaletteBlock() == level);
    QVERIFY(rom->TitlePaletteBlock() == title);
    QCOMPARE(refreshed.count(), 1);
    // Cancelling ends with Accepted as well, so the result does not tell a caller which way the
    // dialog was closed.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!rom->Changed());
  }

  void okWritesBothPalettesIntoTheImage() {
    auto rom = Rom();
    TfrmPaletteEditor dlg(*rom);
    Show(dlg);
    Assign(dlg, dlg.LevelStrip(2), 0x21, 0);
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(rom->Changed());
    // Reading replaces the working entries with those of the image, so the next comparison shows
    // that OK wrote 0x21 there.
    rom->ReadLevelPalette();  // what the image now holds
    QCOMPARE(int(rom->LevelPaletteEntry(2, 0)), 0x21);
  }

  void okWithAnUnchangedValueLeavesTheFlag() {
    auto rom = Rom();
    rom->SetLevelPaletteEntry(6, 1, 0x1A);
    rom->WriteLevelPalette();
    rom->SetChanged(false);
    // The value is taken back from the ROM after writing, so the drop below assigns exactly what
    // the image already holds and OK has no difference to record.
    const uint8_t present = rom->LevelPaletteEntry(6, 1);
    TfrmPaletteEditor dlg(*rom);
    Show(dlg);
    Assign(dlg, dlg.LevelStrip(6), present, 1);
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QVERIFY(!rom->Changed());
  }

  // A font whose captions are taller than a row moves the rows apart: each caption
  // stays beside its own row, and the mouse still names and picks the cell under it.
  void tallCaptionsMoveTheRowsApart() {
    // The application font outlives the dialog, so the old one is kept to be put back at the end.
    const QFont compact = QApplication::font();
    QFont tall = compact;
    tall.setFamilies({QStringLiteral("Noto Sans")});
    tall.setPointSize(16);
    QApplication::setFont(tall);
    auto rom = Rom();
    TfrmPaletteEditor dlg(*rom);
    Show(dlg);
    QList<QLabel*> captions;
    // The row captions are told from the dialog's other labels by the " - " in their text.
    for (QLabel* label : dlg.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
      if (label->text().contains(QStringLiteral(" - "))) captions << label;
    }
    QCOMPARE(captions.size(), 4);
    // The order of findChildren says nothing about position, so sorting by y makes index 0 the top
    // row.
    std::sort(captions.begin(), captions.end(),
              [](const QLabel* a, const QLabel* b) { return a->y() < b->y(); });
    const int pitch = dlg.RowPitch();
    // Makes sure the font really stretched the rows; at a pitch of 18 the checks below would only
    // repeat the compact layout.
    QVERIFY(pitch > 18);
    const QRect grid = dlg.imgNESColours()->geometry();
    QVERIFY(grid.bottom() < dlg.lblCurrentPalette()->y());
    for (int row = 0; row < 4; ++row) {
      QLabel* caption = captions[row];
      QVERIFY(caption->height() >= caption->sizeHint().height());
      // QRect::bottom() is the last line inside the rectangle, so captions may touch but not
      // overlap.
      if (row > 0) QVERIFY(captions[row - 1]->geometry().bottom() < caption->y());
      // Its text is centred on its own row of cells.
      const int rowMiddle = grid.y() + pitch * row + pitch / 2;
      // One pixel of slack covers the rounding in pitch / 2 and in the rectangle's centre.
      QVERIFY(qAbs(caption->geometry().center().y() - rowMiddle) <= 1);
    }
    const QPoint cell(18 * 3 + 8, pitch * 2 + pitch / 2);
    QTest::mouseMove(dlg.imgNESColours(), cell);
    QCOMPARE(dlg.lblCurrentPalette()->text(), QStringLiteral("Current Colour: $23"));
    // Close to the bottom of the last row. With a pitch of 24 this is y = 94, which a fixed row
    // height of 18 would place in row 5, outside the grid.
    QTest::mouseClick(dlg.imgNESColours(), Qt::LeftButton, {}, QPoint(8, pitch * 3 + pitch - 2));
    QCOMPARE(int(dlg.SelectedColour()), 0x30);
    QCOMPARE(dlg.SelectedY(), 3 * pitch);
    const TBitmap32& bitmap = dlg.imgNESColours()->Bitmap();
    QCOMPARE(bitmap.Pixel(cell.x(), cell.y()), rom->Colour(0x23));
    QCOMPARE(bitmap.Pixel(9, 3 * pitch), 0xFFFF0000u);  // the frame's top edge
    QCOMPARE(bitmap.Pixel(9, 4 * pitch), 0xFFFF0000u);  // and its bottom edge
    QCOMPARE(bitmap.Pixel(9, 3 * pitch + 1), rom->Colour(0x30));
    QApplication::setFont(compact);
  }
};

// The class is declared in a .cpp file, so its moc output has to be included below for the
// Q_OBJECT parts to be defined.
QTEST_MAIN(PaletteTest)
#include "dialog_palette_test.moc"
