// The level overview dock: a picture of every level in order, the shown level framed,
// levels that share a maze marked, a click that goes to the level, and pictures that
// follow every edit and undo.
#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QUndoStack>
#include <QtTest>

#include "config/editor_config.h"
#include "document/rom_document.h"
#include "main/dialog_launchers.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/level_overview_view.h"
#include "main/maze_view.h"
#include "main_test_support.h"
#include "model/rom_data.h"
#include "session/level_overview.h"

using namespace korvix;
using namespace korvix::test;

class MainOverviewTest : public QObject, public TMainWindowFixture {
  Q_OBJECT

  TLevelOverviewView* Overview() { return W().imgLevelOverview(); }
  // The picture of level Index as the overview shows it.
  QImage Shown(int index) {
    const QImage all = Overview()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return all.copy(Overview()->PictureRect(index));
  }
  // Level Index drawn afresh in its own colours and shrunk as the overview does.
  TBitmap32 Expected(int index) {
    TBitmap32 maze(176, 216);
    R().DrawLevelInOwnColours(index, maze);
    return TLevelOverview::Shrink(maze);
  }
  static bool Same(const QImage& image, const TBitmap32& bitmap) {
    if (image.width() != bitmap.Width() || image.height() != bitmap.Height()) return false;
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) != (bitmap.Pixel(x, y) & 0xFFFFFF)) return false;
    return true;
  }

 private slots:
  void init() {
    StartWithDemo(true);
    if (QTest::currentTestFailed()) return;
    QVERIFY(W().LevelOverviewDock()->isHidden());
    Key(Qt::Key_L, Qt::ControlModifier);  // View > Level Overview
    QVERIFY(!W().LevelOverviewDock()->isHidden());
    QVERIFY(C().actLevelOverview->isChecked());
  }
  void cleanup() { Close(); }

  void everyLevelHasItsPictureInOrderWithTheShownOneFramed() {
    const int count = R().LevelCount();
    QVERIFY(count > 1);
    QCOMPARE(Overview()->Current(), 0);
    for (int i = 0; i < count; ++i) {
      QVERIFY2(Same(Shown(i), Expected(i)), qPrintable(QString::number(i)));
      QVERIFY(Overview()->Label(i).startsWith(QString::number(i + 1)));
    }
    // Pictures in order: level 2 sits right of level 1 (two across).
    QVERIFY(Overview()->PictureRect(1).left() > Overview()->PictureRect(0).right());
    // Levels in their own colours: the demo gives some levels colours of their own.
    bool colours = false;
    for (int i = 1; i < count; ++i)
      colours = colours || R().LevelOwnSubPalette(i) != R().LevelOwnSubPalette(0);
    QVERIFY(colours);
    // The frame around the shown level, in the highlight colour, outside its picture.
    const QImage all = Overview()->grab().toImage();
    const QRect first = Overview()->PictureRect(0);
    const QColor highlight = Overview()->palette().highlight().color();
    QCOMPARE(QColor(all.pixel(first.left() - 2, first.top() + 10)), highlight);
    const QRect second = Overview()->PictureRect(1);
    QVERIFY(QColor(all.pixel(second.left() - 2, second.top() + 10)) != highlight);
    // The window grew by the dock beside its client area, and shrinks back.
    QVERIFY(W().width() > W().centralWidget()->width());
    Key(Qt::Key_L, Qt::ControlModifier);
    QVERIFY(W().LevelOverviewDock()->isHidden());
    QCOMPARE(W().width(), W().centralWidget()->width());
  }

  void aLevelThatSharesItsMazeIsMarkedWithTheEarlierOne() {
    // Level 3 made a copy of level 1's maze.
    W().Document().GoToLevel(2);
    const auto first = R().Level(0).Tiles;
    W().Document().Run(TEditStep::ImportLevel, [&] {
      R().Level(2).Tiles = first;
      R().SetChanged(true);
      return true;
    });
    QCOMPARE(Overview()->Label(2), QStringLiteral("3 = 1"));
    QCOMPARE(Overview()->Label(0), QStringLiteral("1"));
    W().Document().UndoStack()->undo();
    QVERIFY(!Overview()->Label(2).contains('='));
  }

  void aClickGoesToTheLevel() {
    const QRect third = Overview()->PictureRect(2);
    QTest::mouseClick(Overview(), Qt::LeftButton, {}, third.center());
    QCOMPARE(R().SelectedLevelIndex(), 2);
    QCOMPARE(Overview()->Current(), 2);
    QCOMPARE(W().StatusPanel(1)->text(), QStringLiteral("Level: 3"));
    QTest::mouseClick(Overview(), Qt::LeftButton, {}, Overview()->PictureRect(0).center());
    QCOMPARE(R().SelectedLevelIndex(), 0);
    // Page Down frames the last level.
    QTest::keyClick(&W(), Qt::Key_PageDown);
    QCOMPARE(Overview()->Current(), R().LevelCount() - 1);
  }

  // Another palette file in the preferences redraws the pictures in its colours.
  void thePicturesFollowAnotherPaletteFile() {
    const TBitmap32 before = Expected(0);
    QVERIFY(Same(Shown(0), before));
    QVERIFY(W().Dialogs().ApplyPreferences([this] {
      W().Config().SetPalette("Korvix Composite.pal");
      return true;
    }));
    QVERIFY(!Same(Shown(0), before));
    QVERIFY(Same(Shown(0), Expected(0)));
  }

  // The dialogs' edits of the tiles and the colours, made on the document, and their
  // undo show in the pictures.
  void thePicturesFollowTheDialogsEdits() {
    const TBitmap32 before = Expected(0);
    QVERIFY(Same(Shown(0), before));
    QVERIFY(W().Document().EditTile([this] {
      TTilePixels pixels;
      R().GetTilePixels(0, pixels);  // tile 0 fills the demo's blank cells
      for (uint8_t& p : pixels) p = static_cast<uint8_t>((p + 1) & 3);
      R().SetTilePixels(0, pixels);
      return true;
    }));
    QVERIFY(!Same(Shown(0), before));
    QVERIFY(Same(Shown(0), Expected(0)));
    W().Document().UndoStack()->undo();
    QVERIFY(Same(Shown(0), before));
    QVERIFY(W().Document().EditPalettes([this] {
      for (int i = 0; i < 4; ++i)
        R().SetLevelPaletteEntry(0, i, uint8_t((R().LevelPaletteEntry(0, i) + 0x11) & 0x3F));
      R().WriteLevelPalette();
      return true;
    }));
    QVERIFY(!Same(Shown(0), before));
    QVERIFY(Same(Shown(0), Expected(0)));
    W().Document().UndoStack()->undo();
    QVERIFY(Same(Shown(0), before));
  }

  void thePicturesFollowAnEditAndItsUndo() {
    const TBitmap32 before = Expected(0);
    QVERIFY(Same(Shown(0), before));
    // A stroke across the top rows of level 1 with a tile none of them holds.
    W().Tools().Tiles().Left = 3;  // a pellet
    Press(W().imgScreen(), QPoint(20, 20), Qt::LeftButton);
    for (int x = 20; x < 340; x += 16) Move(W().imgScreen(), QPoint(x, 20), Qt::LeftButton);
    Release(W().imgScreen(), QPoint(340, 20), Qt::LeftButton);
    const TBitmap32 painted = Expected(0);
    QVERIFY(!Same(Shown(0), before));
    QVERIFY(Same(Shown(0), painted));
    W().Document().UndoStack()->undo();
    QVERIFY(Same(Shown(0), before));
    W().Document().UndoStack()->redo();
    QVERIFY(Same(Shown(0), painted));
    // An edit on another level while the dock was hidden shows once it is shown.
    Key(Qt::Key_L, Qt::ControlModifier);
    W().Document().EraseLevel(3);
    Key(Qt::Key_L, Qt::ControlModifier);
    QVERIFY(Same(Shown(0), Expected(0)));
    // Closing the ROM empties the overview.
    W().CloseROM();
    QCOMPARE(Overview()->Label(0), QString());
  }
};

QTEST_MAIN(MainOverviewTest)
#include "main_overview_test.moc"
