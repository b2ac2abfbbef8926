// Editing in the main window: painting, picking and mirror painting with the
// mouse, the tile sheet and its frames, dragging the start marker, the maze
// commands, level switching and the grid lines.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <array>
#include <memory>

#include "config/editor_config.h"
#include "dialogs/go_to_level.h"
#include "document/rom_document.h"
#include "main/dialog_launchers.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/maze_view.h"
#include "main/tile_sheet_view.h"
#include "main_test_support.h"
#include "model/mirror_configuration.h"
#include "model/rom_data.h"
#include "rom/errors.h"

using namespace korvix;
using namespace korvix::test;

class MainEditingTest : public QObject, public TMainWindowFixture {
  Q_OBJECT

  QWidget* Screen() { return W().imgScreen(); }
  QWidget* Tiles() { return W().imgTiles(); }
  uint32_t ScreenPixel(int x, int y) { return W().imgScreen()->Picture().Pixel(x, y) & 0xFFFFFF; }
  uint32_t SheetPixel(int x, int y) { return W().imgTiles()->Picture().Pixel(x, y) & 0xFFFFFF; }
  // The start marker put at (x, y) through the document, as a drag puts it: the maze
  // shows it there at once.
  void PlaceStart(int x, int y) {
    W().Document().MoveStart(x, y);
    W().Document().EndStroke();
    QCOMPARE(R().StartPosition().X, x);
    QCOMPARE(R().StartPosition().Y, y);
  }
  // Left and Middle taken as the tiles at hand as a pick on the tile sheet takes them:
  // the sheet frames them at once.
  void PickOnSheet(int left, int middle) {
    W().Tools().PickFromSheet(left, Qt::LeftButton, {});
    W().Tools().PickFromSheet(middle, Qt::MiddleButton, {});
    QCOMPARE(W().Tools().Tiles().Left, uint8_t(left));
    QCOMPARE(W().Tools().Tiles().Middle, uint8_t(middle));
  }

 private slots:
  void init() {
    StartWithDemo(true);
    if (QTest::currentTestFailed()) return;
    QVERIFY(!W().Config().MirrorLevels());
  }
  void cleanup() { Close(); }

  void leftClickPaintsTheCellUnderThePoint() {
    W().Tools().Tiles().Left = 5;
    const uint8_t mirrored = R().GetTile(15, 2);
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, QPoint(100, 40));
    QCOMPARE(R().GetTile(6, 2), uint8_t(5));
    QCOMPARE(R().GetTile(15, 2), mirrored);
    QVERIFY(TitleMarked());
  }

  // The demo's mazes are symmetric about column 11 (its data file sets
  // MirrorColumnSum=22): column c mirrors into 22 - c.
  void mirrorPaintingWritesThePartnerOnTheOtherSide() {
    Key(Qt::Key_F4);  // Mirror Maze
    QVERIFY(W().Config().MirrorLevels());
    QVERIFY(C().actMirroringMode->isChecked());
    QCOMPARE(R().DataFileValues().MirrorColumnSum, 22);
    W().Tools().Tiles().Left = 5;
    const uint8_t partner = W().Mirror().PartnerOf(5);
    QVERIFY(partner != 5);  // the demo's table pairs tiles 5 and 6
    const uint8_t beside = R().GetTile(15, 2);
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, QPoint(100, 40));
    QCOMPARE(R().GetTile(6, 2), uint8_t(5));
    QCOMPARE(R().GetTile(16, 2), partner);
    QCOMPARE(R().GetTile(15, 2), beside);
    // Column 21 mirrors into column 1; column 0 has no partner inside the maze.
    W().Tools().Tiles().Left = 1;
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, QPoint(350, 100));
    QCOMPARE(R().GetTile(21, 6), uint8_t(1));
    QCOMPARE(R().GetTile(1, 6), W().Mirror().PartnerOf(1));
    const uint8_t right = R().GetTile(21, 7);
    W().Tools().Tiles().Left = 6;
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, QPoint(3, 116));
    QCOMPARE(R().GetTile(0, 7), uint8_t(6));
    QCOMPARE(R().GetTile(21, 7), right);
    // Column 11 is its own mirror: it keeps the tile painted.
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, QPoint(11 * 16 + 8, 116));
    QCOMPARE(R().GetTile(11, 7), uint8_t(6));
    // A table entry that no cell can hold never reaches the maze.
    W().Mirror().MirrorOf[7] = 200;
    W().Tools().Tiles().Left = 7;
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, QPoint(100, 40));
    QVERIFY(R().GetTile(16, 2) < 64);
    Key(Qt::Key_F4);
    QVERIFY(!W().Config().MirrorLevels());
    QVERIFY(!C().actMirroringMode->isChecked());
  }

  // Painting the left half of a demo maze cell by cell with mirror painting on
  // rebuilds the right half as it was: the symmetric cell is written each time, the
  // ghost house that Create Ghost Trap writes at columns 9 to 13 included.
  void mirrorPaintingTheLeftHalfRebuildsTheDemoMaze() {
    Key(Qt::Key_F4);
    R().SelectedLevel()->CreateGhostTrap();
    std::array<uint8_t, kLevelCells> before{};
    for (int cell = 0; cell < kLevelCells; ++cell) before[cell] = R().SelectedLevel()->Tiles[cell];
    for (int row = 0; row < 27; ++row) {
      for (int column = 12; column < 22; ++column) R().SetTile(column, row, 0);
    }
    for (int row = 0; row < 27; ++row) {
      for (int column = 0; column <= 11; ++column) {
        W().Tools().Tiles().Left = before[row * 22 + column];
        QTest::mouseClick(Screen(), Qt::LeftButton, {}, QPoint(column * 16 + 8, row * 16 + 8));
      }
    }
    for (int row = 0; row < 27; ++row) {
      for (int column = 0; column < 22; ++column) {
        QVERIFY2(R().GetTile(column, row) == before[row * 22 + column],
                 qPrintable(QStringLiteral("cell %1, %2").arg(column).arg(row)));
      }
    }
  }

  void buttonsAndShiftPickAndPaint() {
    W().Tools().Tiles().Left = 9;
    W().Tools().Tiles().Middle = 12;
    QTest::mouseClick(Screen(), Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 40));
    QCOMPARE(R().GetTile(2, 2), uint8_t(12));  // Shift paints the middle tile
    QTest::mouseClick(Screen(), Qt::MiddleButton, {}, QPoint(56, 40));
    QCOMPARE(R().GetTile(3, 2), uint8_t(12));

    Unchanged();
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, QPoint(72, 40));  // (4, 2) := 9
    QTest::mouseClick(Screen(), Qt::RightButton, {}, QPoint(40, 40));
    QCOMPARE(W().Tools().Tiles().Left, uint8_t(12));
    QTest::mouseClick(Screen(), Qt::RightButton, Qt::ShiftModifier, QPoint(72, 40));
    QCOMPARE(W().Tools().Tiles().Middle, uint8_t(9));
    // Clicking a cell with the tile it holds still marks the ROM changed.
    Unchanged();
    W().Tools().Tiles().Left = R().GetTile(0, 0);
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, QPoint(1, 1));
    QVERIFY(TitleMarked());
    // A right click only picks.
    Unchanged();
    QTest::mouseClick(Screen(), Qt::RightButton, {}, QPoint(1, 1));
    QVERIFY(!R().Changed());
  }

  void middleClickWithShiftPicksAndWritesTheMirrorPartner() {
    Key(Qt::Key_F4);
    W().Tools().Tiles().Left = 5;
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, QPoint(100, 40));  // (6, 2) := 5
    R().SetTile(16, 2, 0);
    QTest::mouseClick(Screen(), Qt::MiddleButton, Qt::ShiftModifier, QPoint(100, 40));
    QCOMPARE(W().Tools().Tiles().Middle, uint8_t(5));
    QCOMPARE(R().GetTile(6, 2), uint8_t(5));
    QCOMPARE(R().GetTile(16, 2), W().Mirror().PartnerOf(5));
  }

  // A fast drag paints every cell on its way, not only those the events land on.
  void leftDragPaintsEveryCellOnItsWay() {
    W().Tools().Tiles().Left = 2;
    R().SelectedLevel()->Fill(0);
    Press(Screen(), QPoint(0, 0), Qt::LeftButton);
    for (const int x : {40, 120, 351}) Move(Screen(), QPoint(x, 0), Qt::LeftButton);
    Move(Screen(), QPoint(400, 0), Qt::LeftButton);  // past the edge: nothing
    Move(Screen(), QPoint(-5, 20), Qt::LeftButton);
    Release(Screen(), QPoint(400, 0), Qt::LeftButton);
    QList<int> painted;
    for (int c = 0; c < 22; ++c)
      if (R().GetTile(c, 0) == 2) painted << c;
    QList<int> everyColumn;
    for (int c = 0; c < 22; ++c) everyColumn << c;
    QCOMPARE(painted, everyColumn);
    QCOMPARE(R().GetTile(0, 1), uint8_t(0));
  }

  void rightDragPicksWithoutMovingTheFrame() {
    for (int c = 1; c <= 3; ++c) R().SetTile(c, 5, uint8_t(c));
    PickOnSheet(0, 40);
    Press(Screen(), QPoint(20, 88), Qt::RightButton);  // cell (1, 5)
    QCOMPARE(W().Tools().Tiles().Left, uint8_t(1));
    const TBitmap32 frames = W().imgTiles()->Picture();
    Move(Screen(), QPoint(36, 88), Qt::RightButton);
    Move(Screen(), QPoint(52, 88), Qt::RightButton);
    Release(Screen(), QPoint(52, 88), Qt::RightButton);
    QCOMPARE(W().Tools().Tiles().Left, uint8_t(3));
    // The sheet still frames tile 1 until its next redraw.
    QCOMPARE(W().imgTiles()->Picture().Pixel(8, 0), frames.Pixel(8, 0));
    QCOMPARE(SheetPixel(8, 0), W().Config().LeftText() & 0xFFFFFF);
  }

  void tileSheetSelectsTiles() {
    QTest::mouseClick(Tiles(), Qt::LeftButton, {}, QPoint(20, 40));
    QCOMPARE(W().Tools().Tiles().Left, uint8_t(9));
    // The sheet frames the tile picked at once (column 1, row 2 of the sheet).
    QCOMPARE(SheetPixel(8, 16), W().Config().LeftText() & 0xFFFFFF);
    QTest::mouseClick(Tiles(), Qt::LeftButton, Qt::ShiftModifier, QPoint(63, 255));
    QCOMPARE(W().Tools().Tiles().Middle, uint8_t(63));
    QTest::mouseClick(Tiles(), Qt::MiddleButton, {}, QPoint(0, 16));
    QCOMPARE(W().Tools().Tiles().Middle, uint8_t(4));
    QCOMPARE(W().Tools().Tiles().Left, uint8_t(9));
    // The right button opens the tile editor; closed without OK it changes nothing.
    QString opened;
    WhenModalShows([&opened](QWidget* modal) {
      opened = modal->windowTitle();
      modal->close();
    });
    QTest::mouseClick(Tiles(), Qt::RightButton, {}, QPoint(0, 16));
    QCOMPARE(opened, QStringLiteral("8x8 Tile Editor"));
    QVERIFY(!R().Changed());
  }

  void tileFramesShowBothTiles() {
    const uint32_t left = W().Config().LeftText() & 0xFFFFFF;
    const uint32_t mid = W().Config().MidText() & 0xFFFFFF;
    PickOnSheet(0, 63);
    QCOMPARE(SheetPixel(0, 0), left);
    QCOMPARE(SheetPixel(7, 7), left);
    QCOMPARE(SheetPixel(24, 120), mid);
    QCOMPARE(SheetPixel(31, 127), mid);

    // One tile for both buttons: left and top edges in LeftText, right and bottom
    // in MidText, which wins at the top-right and bottom-left corners.
    PickOnSheet(5, 5);
    QCOMPARE(SheetPixel(8, 8), left);
    QCOMPARE(SheetPixel(12, 8), left);
    QCOMPARE(SheetPixel(8, 12), left);
    QCOMPARE(SheetPixel(15, 8), mid);
    QCOMPARE(SheetPixel(8, 15), mid);
    QCOMPARE(SheetPixel(15, 12), mid);
    QCOMPARE(SheetPixel(12, 15), mid);
  }

  void startMarkerDragsWithTheSnap() {
    Key(Qt::Key_F3);
    QCOMPARE(W().Tools().Mode(), TToolBox::TMode::ObjectEditing);
    QCOMPARE(W().StatusPanel(0)->text(), QStringLiteral("Object Editing Mode"));
    QVERIFY(C().actObjectEditingMode->isChecked() && !C().actSetMapEditingMode->isChecked());
    R().SetStartPosition({80, 100});

    Press(Screen(), QPoint(194, 200), Qt::LeftButton);  // maze pixel (97, 100): beside it
    QCOMPARE(W().Tools().StartMarker().GrabKind(), -1);
    Release(Screen(), QPoint(194, 200), Qt::LeftButton);
    Press(Screen(), QPoint(192, 232), Qt::LeftButton);  // maze pixel (96, 116): on it
    QCOMPARE(W().Tools().StartMarker().GrabKind(), 1);
    QCOMPARE(W().Tools().StartMarker().GrabIndex(), 0);
    QVERIFY(!R().Changed());  // a press alone changes nothing

    Move(Screen(), QPoint(181, 221), Qt::LeftButton);  // (90, 110) snaps to (88, 110)
    QCOMPARE(R().StartPosition().X, 88);
    QCOMPARE(R().StartPosition().Y, 110);
    Move(Screen(), QPoint(203, 223), Qt::LeftButton, Qt::ControlModifier);  // (101, 111)
    QCOMPARE(R().StartPosition().X, 101);
    QCOMPARE(R().StartPosition().Y, 111);
    Move(Screen(), QPoint(351, 431), Qt::LeftButton);
    QCOMPARE(R().StartPosition().X, 168);
    QCOMPARE(R().StartPosition().Y, 214);
    Move(Screen(), QPoint(351, 431), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(R().StartPosition().X, 175);
    QCOMPARE(R().StartPosition().Y, 215);
    Move(Screen(), QPoint(400, 500), Qt::LeftButton);  // outside the view: ignored
    QCOMPARE(R().StartPosition().X, 175);
    Release(Screen(), QPoint(400, 500), Qt::LeftButton);
    QCOMPARE(W().Tools().StartMarker().GrabKind(), -1);
    QVERIFY(TitleMarked());
    Move(Screen(), QPoint(100, 100), Qt::LeftButton);  // nothing held
    QCOMPARE(R().StartPosition().X, 175);
  }

  void startMarkerIgnoresTheRightButtonAndAHiddenMarker() {
    Key(Qt::Key_F3);
    PlaceStart(80, 100);
    Press(Screen(), QPoint(170, 210), Qt::RightButton);
    QCOMPARE(W().Tools().StartMarker().GrabKind(), 1);  // any button grabs
    Move(Screen(), QPoint(250, 250), Qt::RightButton);
    QCOMPARE(R().StartPosition().X, 80);
    Release(Screen(), QPoint(250, 250), Qt::RightButton);

    const uint32_t frame = TStartMarker::kFrame & 0xFFFFFF;
    QCOMPARE(ScreenPixel(161, 201),
             frame);                     // the marker's corner, doubled (x 160 holds a grid line)
    Key(Qt::Key_F2, Qt::ShiftModifier);  // "Start Position" off
    QVERIFY(!C().mnuStartPosition->isChecked());
    QVERIFY(ScreenPixel(161, 201) != frame || ScreenPixel(190, 230) != frame);
    Press(Screen(), QPoint(170, 210), Qt::LeftButton);
    QCOMPARE(W().Tools().StartMarker().GrabKind(), 1);
    Move(Screen(), QPoint(250, 250), Qt::LeftButton);
    QCOMPARE(R().StartPosition().X, 80);
    Release(Screen(), QPoint(250, 250), Qt::LeftButton);
    Key(Qt::Key_F2, Qt::ShiftModifier);  // back at the same place
    QCOMPARE(ScreenPixel(161, 201), frame);
    QCOMPARE(ScreenPixel(190, 230), frame);
    Key(Qt::Key_F2);
    QCOMPARE(W().Tools().Mode(), TToolBox::TMode::MapEditing);
    QCOMPARE(W().StatusPanel(0)->text(), QStringLiteral("Map Editing Mode"));
  }

  void anInvisibleMarkerCanStillBeGrabbed() {
    QVERIFY(W().Dialogs().ApplyPreferences([this] {
      W().Config().SetIconTrans(true);
      W().Config().SetIconOpaque(0);
      return true;
    }));
    PlaceStart(80, 100);
    const TBitmap32 withMarker = W().imgScreen()->Picture();
    Key(Qt::Key_F2, Qt::ShiftModifier);  // hide it: the picture stays the same
    QCOMPARE(W().imgScreen()->Picture().Pixel(161, 201), withMarker.Pixel(161, 201));
    QCOMPARE(W().imgScreen()->Picture().Pixel(190, 230), withMarker.Pixel(190, 230));
    Key(Qt::Key_F2, Qt::ShiftModifier);
    Key(Qt::Key_F3);
    Press(Screen(), QPoint(170, 210), Qt::LeftButton);
    QCOMPARE(W().Tools().StartMarker().GrabKind(), 1);
    Move(Screen(), QPoint(200, 240), Qt::LeftButton);
    QCOMPARE(R().StartPosition().X, 96);
  }

  void dialogResultsBringTheViewUpToDate() {
    // The palette editor's result: a new colour for entry 1 of the level's own
    // sub-palette shows in the maze and the tile sheet.
    const TBitmap32 sheet = W().imgTiles()->Picture();
    const TBitmap32 screen = W().imgScreen()->Picture();
    QVERIFY(!W().Document().EditPalettes([] { return false; }));  // cancelled: nothing
    QVERIFY(W().Document().EditPalettes([this] {
      for (int idx = 0; idx < 4; ++idx)
        R().SetLevelPaletteEntry(0, idx, uint8_t((R().LevelPaletteEntry(0, idx) + 0x11) & 0x3F));
      R().WriteLevelPalette();
      return true;
    }));
    QVERIFY(TitleMarked());
    QVERIFY(W().imgTiles()->Picture().Pixel(0, 0) != sheet.Pixel(0, 0) ||
            W().imgTiles()->Picture().Pixel(4, 4) != sheet.Pixel(4, 4));
    QVERIFY(W().imgScreen()->Picture().Pixel(1, 1) != screen.Pixel(1, 1) ||
            W().imgScreen()->Picture().Pixel(9, 9) != screen.Pixel(9, 9));

    // The tile editor's result reaches the image only when the tile differs.
    Unchanged();
    QVERIFY(W().Document().EditTile([] { return true; }));
    QVERIFY(!R().Changed());
    QVERIFY(W().Document().EditTile([this] {
      TTilePixels pixels;
      R().GetTilePixels(0, pixels);
      for (uint8_t& p : pixels) p = uint8_t((p + 1) & 3);
      R().SetTilePixels(0, pixels);
      return true;
    }));
    QVERIFY(R().Changed());
  }

  void preferencesResultReloadsTheColours() {
    const TBitmap32 sheet = W().imgTiles()->Picture();
    QVERIFY(W().Dialogs().ApplyPreferences([this] {
      W().Config().SetPalette("Korvix Composite.pal");
      W().Config().SetGridlines(false);
      W().Config().SetShowGridlines(false);
      return true;
    }));
    QVERIFY(!W().Config().Changed());  // written at once
    QVERIFY(ReadAll(folder_->File("options.ini")).contains("Palette=Korvix Composite.pal"));
    QVERIFY(!C().actEnableGridlines->isChecked());
    bool differs = false;
    for (int y = 0; y < 128 && !differs; ++y)
      for (int x = 0; x < 32 && !differs; ++x)
        differs = W().imgTiles()->Picture().Pixel(x, y) != sheet.Pixel(x, y);
    QVERIFY(differs);
    // A palette file that is not there (the preferences keep such a setting) gives
    // the built-in colours, as when opening, without an error.
    // (The demo opened with them: its default palette file is not shipped.)
    QVERIFY(W().Dialogs().ApplyPreferences([this] {
      W().Config().SetPalette("gone.pal");
      return true;
    }));
    QCOMPARE(W().Config().Palette(), std::string("gone.pal"));
    bool same = true;
    for (int y = 0; y < 128 && same; ++y)
      for (int x = 0; x < 32 && same; ++x)
        same = W().imgTiles()->Picture().Pixel(x, y) == sheet.Pixel(x, y);
    QVERIFY(same);
  }

  void eraseCommandsFillAndAlwaysMarkTheRom() {
    Key(Qt::Key_F8);
    QCOMPARE(W().StatusPanel(2)->text(), QStringLiteral("Pellet Count: 594"));
    QVERIFY(TitleMarked());
    Key(Qt::Key_F7);
    QCOMPARE(W().StatusPanel(2)->text(), QStringLiteral("Pellet Count: 0"));
    Unchanged();
    Key(Qt::Key_F7);  // already blank: still marked
    QVERIFY(TitleMarked());
  }

  void ghostTrapAndIndentMarkOnlyWhatChanged() {
    Key(Qt::Key_F7);
    Key(Qt::Key_F5);  // Create Ghost Trap on a blank maze
    const TLevel& level = *R().SelectedLevel();
    QCOMPARE(level.GetTile(251), uint8_t(31));
    QCOMPARE(level.GetTile(253), uint8_t(9));
    QCOMPARE(level.GetTile(321), uint8_t(28));
    int nonZero = 0;
    for (int i = 0; i < 594; ++i) nonZero += level.GetTile(i) != 0;
    QCOMPARE(nonZero, 14);  // 20 cells of the pattern, six of them 0
    Unchanged();
    Key(Qt::Key_F5);
    QVERIFY(!TitleMarked());

    Key(Qt::Key_F8);
    Unchanged();
    Key(Qt::Key_F6);  // Indent Level
    QVERIFY(TitleMarked());
    for (int r = 0; r < 27; ++r) QCOMPARE(R().GetTile(0, r), uint8_t(0));
    QCOMPARE(R().GetTile(1, 0), uint8_t(3));
    Unchanged();
    Key(Qt::Key_F6);
    QVERIFY(!TitleMarked());
  }

  void pageKeysWrapAroundTheLevels() {
    const int count = R().LevelCount();
    QVERIFY(count > 1);
    QTest::keyClick(Screen(), Qt::Key_PageDown);
    QCOMPARE(R().SelectedLevelIndex(), count - 1);
    QCOMPARE(W().StatusPanel(1)->text(), QStringLiteral("Level: %1").arg(count));
    QTest::keyClick(Screen(), Qt::Key_PageUp);
    QCOMPARE(W().StatusPanel(1)->text(), QStringLiteral("Level: 1"));
    QTest::keyClick(&W(), Qt::Key_PageUp);
    QCOMPARE(R().SelectedLevelIndex(), 1);
  }

  void goToLevelSelectsTheChosenLevel() {
    WhenModalShows([](QWidget* modal) {
      auto* dialog = qobject_cast<TfrmGoToLevel*>(modal);
      if (!dialog) return modal->close();
      dialog->lstLevels()->setCurrentRow(3);
      QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
      return true;
    });
    Key(Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(R().SelectedLevelIndex(), 3);
    QCOMPARE(W().StatusPanel(1)->text(), QStringLiteral("Level: 4"));
  }

  void gridLinesLieOnTheFirstPixelOfEachCell() {
    QVERIFY(W().Dialogs().ApplyPreferences([this] {
      W().Config().SetGridline(0xFF123456);
      return true;
    }));
    for (const QPoint p : {QPoint(16, 0), QPoint(336, 431), QPoint(0, 16), QPoint(351, 416)})
      QCOMPARE(ScreenPixel(p.x(), p.y()), 0x123456u);
    QVERIFY(ScreenPixel(15, 0) != 0x123456u);
    QVERIFY(ScreenPixel(17, 1) != 0x123456u);
    QVERIFY(ScreenPixel(351, 5) != 0x123456u);  // no line on the outer border

    const bool before = W().Config().Changed();
    Key(Qt::Key_F5, Qt::ShiftModifier);
    QVERIFY(!C().actEnableGridlines->isChecked());
    QVERIFY(ScreenPixel(16, 0) != 0x123456u);
    QCOMPARE(ScreenPixel(16, 0), ScreenPixel(17, 0));  // the doubled maze pixel
    QCOMPARE(W().Config().Changed(), before);          // the toggle is never written
  }

  void mirrorMazeStateSurvivesARestart() {
    Key(Qt::Key_F4);
    QVERIFY(W().Config().MirrorLevels());
    W().close();
    window_ = std::make_unique<TfrmEditorMain>();
    QVERIFY(W().Config().MirrorLevels());
    QVERIFY(C().actMirroringMode->isChecked());
  }
};

QTEST_MAIN(MainEditingTest)
#include "main_editing_test.moc"
