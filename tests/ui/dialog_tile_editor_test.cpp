/*
 * Drives the tile editor with simulated mouse input: it picks colours on the palette strip, paints
 * cells of the enlarged tile and checks the result. Painting goes into the dialog's own pixels,
 * shown at once in its bitmap, and reaches the ROM only with OK; Cancel drops it. The sub-palette
 * is different, since stepping it changes the configuration immediately. Each test gets a new
 * configuration and ROM from init, while the folder and the game fixture serve the whole run.
 */
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

#include "common/bitmap_view.h"
#include "config/editor_config.h"
#include "dialog_test_support.h"
#include "dialogs/tile_editor.h"
#include "fixtures/temp_dir.h"

using namespace korvix;

class TileEditorTest : public QObject {
  Q_OBJECT

 private:
  fixtures::TTempDir dir_;
  fixtures::TGameFixture game_ = test::TwoMazeFixture();
  std::unique_ptr<TEditorConfig> config_;
  std::unique_ptr<TROMData> rom_;

  static void Show(QDialog& dlg) {
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  }
  // The strip is a row of squares 25 pixels wide, numbered from 0. This gives a point in the
  // middle of one: square 2 is x = 62.
  static QPoint Square(int k) { return {25 * k + 12, 25}; }
  // A move with buttons held, as the window system reports a drag.
  static void Drag(QWidget* view, QPoint to, Qt::MouseButtons buttons) {
    QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
  }
  // Reads the tile from the ROM, not from the dialog, so it shows painting only after OK has
  // stored it.
  TTilePixels Pixels(int tile) const {
    TTilePixels pixels{};
    rom_->GetTilePixels(tile, pixels);
    return pixels;
  }

 private slots:
  void init() {
    config_ = std::make_unique<TEditorConfig>(dir_.File("options.ini"), dir_.Path().string());
    rom_ = test::MakeRom(game_);
    // Clears the flag after setting up, so that a later Changed() speaks of the dialog alone.
    rom_->SetChanged(false);
  }

  void okWithoutPaintingChangesNothing() {
    const auto cache = rom_->TileCacheBytes();
    Tfrm16x16TileEditor dlg(*rom_, *config_, 5);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("8x8 Tile Editor"));
    Show(dlg);
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    rom_->WriteTileCache();  // the owner's step after OK
    QVERIFY(rom_->TileCacheBytes() == cache);
    QVERIFY(!rom_->Changed());
  }

  void leftPressPaintsTheCellUnderIt() {
    Tfrm16x16TileEditor dlg(*rom_, *config_, 7);
    Show(dlg);
    QTest::mouseClick(dlg.imgAvailPal(), Qt::LeftButton, {}, Square(2));
    QCOMPARE(dlg.LeftColour(), 2);
    // Makes sure the cell does not hold colour 2 already, since the press would then prove
    // nothing.
    QVERIFY(dlg.EditPixels()[6 * 8 + 2] != 2);
    // A cell is 20 pixels wide and high: 45 / 20 is column 2 and 130 / 20 is row 6, which is pixel
    // 6 * 8 + 2 = 50.
    QTest::mousePress(dlg.imgTile(), Qt::LeftButton, {}, QPoint(45, 130));
    QTest::mouseRelease(dlg.imgTile(), Qt::LeftButton, {}, QPoint(45, 130));
    QCOMPARE(int(dlg.EditPixels()[6 * 8 + 2]), 2);
    // The bitmap has one pixel per cell, so it is read at column 2, row 6 and not at the mouse
    // position.
    const TColor32 shown = dlg.imgTile()->Bitmap().Pixel(2, 6);
    QCOMPARE(shown, rom_->Colour(rom_->LevelPaletteEntry(0, 2)));
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(int(Pixels(7)[6 * 8 + 2]), 2);
  }

  void cornerPaintsAndDraggingOutsidePaintsNothing() {
    Tfrm16x16TileEditor dlg(*rom_, *config_, 1);
    Show(dlg);
    QTest::mouseClick(dlg.imgAvailPal(), Qt::RightButton, {}, Square(2));
    TTilePixels before = dlg.EditPixels();
    QVERIFY(before[0] != 2 && before[63] != 2);
    // QTest reads the point (0, 0) as "the centre", so this press is sent by hand.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0),
                      dlg.imgTile()->mapToGlobal(QPointF(0, 0)), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(dlg.imgTile(), &press);
    before[0] = 2;
    QVERIFY(dlg.EditPixels() == before);
    // The tile covers 0 to 159 both ways, so these three points lie outside. Bounds must be tested
    // before dividing: -1 / 20 is 0 in C++, so (30, -1) would otherwise paint cell 1. The point
    // (159, 159) is the last one inside and gives cell 63.
    Drag(dlg.imgTile(), QPoint(165, 30), Qt::RightButton);
    Drag(dlg.imgTile(), QPoint(30, -1), Qt::RightButton);
    Drag(dlg.imgTile(), QPoint(160, 160), Qt::RightButton);
    QVERIFY(dlg.EditPixels() == before);
    Drag(dlg.imgTile(), QPoint(159, 159), Qt::RightButton);
    QCOMPARE(int(dlg.EditPixels()[63]), 2);
    QTest::mouseRelease(dlg.imgTile(), Qt::RightButton, {}, QPoint(159, 159));
    // The middle button paints nothing.
    before = dlg.EditPixels();
    QTest::mouseClick(dlg.imgTile(), Qt::MiddleButton, {}, QPoint(30, 30));
    QVERIFY(dlg.EditPixels() == before);
  }

  void stepsTheSubPalette_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("shiftLeft");
    QTest::addColumn<int>("after");
    // A step adds one and wraps after 3, so 3 becomes 0. A stored value above 3 is taken as 0
    // first, so 7 becomes 1.
    QTest::newRow("3 middle") << 3 << false << 0;
    QTest::newRow("3 shift-left") << 3 << true << 0;
    QTest::newRow("1 middle") << 1 << false << 2;
    QTest::newRow("stored 7 counts as 0") << 7 << false << 1;
  }
  void stepsTheSubPalette() {
    QFETCH(int, stored);
    QFETCH(bool, shiftLeft);
    QFETCH(int, after);
    config_->SetLastPalTSA(uint8_t(stored));
    Tfrm16x16TileEditor dlg(*rom_, *config_, 4);
    Show(dlg);
    QCOMPARE(dlg.SubPalette(), stored > 3 ? 0 : stored);
    const TTilePixels pixels = dlg.EditPixels();
    if (shiftLeft) {
      QTest::mouseClick(dlg.imgAvailPal(), Qt::LeftButton, Qt::ShiftModifier, Square(1));
    } else {
      QTest::mouseClick(dlg.imgAvailPal(), Qt::MiddleButton, {}, Square(1));
    }
    QCOMPARE(int(config_->LastPalTSA()), after);
    QVERIFY(config_->Changed());
    // The click was on square 1, so a left colour of 0 shows that Shift with the left button steps
    // the sub-palette and picks nothing.
    QCOMPARE(dlg.LeftColour(), 0);
    QVERIFY(dlg.EditPixels() == pixels);
    for (int i = 0; i < 64; ++i) {
      // Pixel 13 is at column 5, row 1. The colour numbers stay as they were, but each cell must
      // be redrawn with the new sub-palette.
      QCOMPARE(dlg.imgTile()->Bitmap().Pixel(i % 8, i / 8),
               rom_->Colour(rom_->LevelPaletteEntry(after, pixels[i])));
    }
  }

  void rightClickOnTheStripMovesTheCyanFrame() {
    Tfrm16x16TileEditor dlg(*rom_, *config_, 4);
    Show(dlg);
    // Kept as a reference, so the checks after the click see the redrawn strip.
    const TBitmap32& strip = dlg.imgAvailPal()->Bitmap();
    QCOMPARE(strip.Pixel(0, 10), 0xFF00FFFFu);  // both frames on square 0: cyan on top
    QTest::mouseClick(dlg.imgAvailPal(), Qt::RightButton, {}, QPoint(80, 20));
    QCOMPARE(dlg.RightColour(), 3);
    // x = 80 falls in square 3, which spans 75 to 99, so the left and right edges of the frame are
    // both checked.
    QCOMPARE(strip.Pixel(75, 10), 0xFF00FFFFu);
    QCOMPARE(strip.Pixel(99, 10), 0xFF00FFFFu);
    QCOMPARE(strip.Pixel(0, 10), 0xFFFF0000u);  // the red frame stays on square 0
    // Released outside the strip: nothing is picked.
    QTest::mousePress(dlg.imgAvailPal(), Qt::LeftButton, {}, QPoint(30, 20));
    // The press is on square 1, but the four squares end at x = 99. The colour is picked on
    // release, and only inside the strip.
    QTest::mouseRelease(dlg.imgAvailPal(), Qt::LeftButton, {}, QPoint(140, 20));
    QCOMPARE(dlg.LeftColour(), 0);
  }

  void cancelDropsThePainting() {
    const TTilePixels original = Pixels(11);
    {
      Tfrm16x16TileEditor dlg(*rom_, *config_, 11);
      Show(dlg);
      QTest::mouseClick(dlg.imgAvailPal(), Qt::LeftButton, {}, Square(1));
      // Clicks each of the eight cells in the top row, as some may hold colour 1 already and would
      // not change.
      for (int x = 0; x < 160; x += 20)
        QTest::mouseClick(dlg.imgTile(), Qt::LeftButton, {}, {x, 5});
      QVERIFY(dlg.EditPixels() != original);
      QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
      QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }
    Tfrm16x16TileEditor again(*rom_, *config_, 11);
    QVERIFY(again.EditPixels() == original);
  }
};

QTEST_MAIN(TileEditorTest)
#include "dialog_tile_editor_test.moc"
