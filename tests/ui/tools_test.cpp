// The maze tools on a document over a small fixture game, without a window: what
// each mouse button and modifier does to the cells, the tiles at hand and the start
// position, with and without mirror painting, and that a stroke is one undo step.
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>
#include <fstream>
#include <memory>
#include <vector>

#include "document_test_support.h"
#include "fixtures/rom_fixture.h"
#include "model/mirror_configuration.h"
#include "model/rom_data.h"
#include "tools/brush_tool.h"
#include "tools/start_marker_tool.h"
#include "tools/tool_box.h"

using namespace korvix;
using namespace korvix::fixtures;
using namespace korvix::test;

// Every cell of level 1 holds tile 1 but cell (6, 2), which holds 5; tiles 3 and 7 at
// hand; tile 3's partner is 8 and tile 5's 9 (TToolBoxFixture).
class ToolsTest : public QObject, private TToolBoxFixture {
  Q_OBJECT

  bool startShown_ = true;

 private slots:
  void init() {
    startShown_ = true;
    StartTools([this] { return startShown_; });
  }
  void cleanup() { CloseTools(); }

  void brushPressesAndMoves_data() {
    QTest::addColumn<bool>("move");  // a move with the button held instead of a press
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<int>("cell");     // what cell (6, 2) holds afterwards
    QTest::addColumn<int>("partner");  // and cell (15, 2)
    QTest::addColumn<int>("left");     // the tiles at hand afterwards
    QTest::addColumn<int>("middle");
    QTest::addColumn<bool>("shown");  // the tile sheet is told to show the pick at once
    // Left paints the left tile, with Shift the middle tile; the partner cell gets
    // the partner tile with mirror painting on.
    QTest::newRow("left") << false << int(Qt::LeftButton) << false << false << 3 << 1 << 3 << 7
                          << false;
    QTest::newRow("left, mirror") << false << int(Qt::LeftButton) << false << true << 3 << 8 << 3
                                  << 7 << false;
    QTest::newRow("left shift") << false << int(Qt::LeftButton) << true << false << 7 << 1 << 3 << 7
                                << false;
    QTest::newRow("left drag, mirror")
        << true << int(Qt::LeftButton) << false << true << 3 << 8 << 3 << 7 << false;
    // Right picks the cell's tile into the left tile, with Shift the middle tile; a
    // click shows it at once, a drag at the sheet's next redraw.
    QTest::newRow("right") << false << int(Qt::RightButton) << false << true << 5 << 1 << 5 << 7
                           << true;
    QTest::newRow("right shift") << false << int(Qt::RightButton) << true << false << 5 << 1 << 3
                                 << 5 << true;
    QTest::newRow("right drag") << true << int(Qt::RightButton) << false << false << 5 << 1 << 5
                                << 7 << false;
    // Middle paints the middle tile; with Shift it picks into the middle tile and
    // still makes the mirror write of the picked tile.
    QTest::newRow("middle") << false << int(Qt::MiddleButton) << false << false << 7 << 1 << 3 << 7
                            << false;
    QTest::newRow("middle, mirror")
        << false << int(Qt::MiddleButton) << false << true << 7 << 7 << 3 << 7 << false;
    QTest::newRow("middle shift, mirror")
        << false << int(Qt::MiddleButton) << true << true << 5 << 9 << 3 << 5 << false;
    QTest::newRow("middle shift") << false << int(Qt::MiddleButton) << true << false << 5 << 1 << 3
                                  << 5 << false;
  }
  void brushPressesAndMoves() {
    QFETCH(bool, move);
    QFETCH(int, button);
    QFETCH(bool, shift);
    QFETCH(bool, mirror);
    QFETCH(int, cell);
    QFETCH(int, partner);
    QFETCH(int, left);
    QFETCH(int, middle);
    QFETCH(bool, shown);
    config_->SetMirrorLevels(mirror);
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    const auto mouse = static_cast<Qt::MouseButton>(button);
    QSignalSpy picked(tools_.get(), &TToolBox::TilesAtHandChanged);
    QSignalSpy redrawn(document_.get(), &TRomDocument::MazeChanged);
    if (move) {
      tools_->MouseMoved(CellPoint(6, 2), mouse, modifiers);
    } else {
      tools_->MousePressed(CellPoint(6, 2), mouse, modifiers);
    }
    tools_->MouseReleased(CellPoint(6, 2), mouse, modifiers);
    QCOMPARE(int(R().GetTile(6, 2)), cell);
    QCOMPARE(int(R().GetTile(15, 2)), partner);
    QCOMPARE(int(tools_->Tiles().Left), left);
    QCOMPARE(int(tools_->Tiles().Middle), middle);
    QCOMPARE(!picked.isEmpty() && picked.first().first().toBool(), shown);
    // Every paint and every middle press redraws the maze; a right pick does not.
    QCOMPARE(redrawn.isEmpty(), mouse == Qt::RightButton);
    // What changed is one step, named for the brush's writes.
    const bool changed = cell != 5 || partner != 1;
    // Every cell write marks the ROM changed, also one that writes the tile a cell
    // holds; a pick writes nothing.
    const bool wrote = mouse == Qt::LeftButton || (mouse == Qt::MiddleButton && (!shift || mirror));
    QCOMPARE(document_->Changed(), wrote);
    QCOMPARE(Stack().count(), changed ? 1 : 0);
    if (changed) QCOMPARE(Stack().undoText(), QString("Paint"));
  }

  void aStrokeIsOneStepAndMovesOutsideTheViewDoNothing() {
    tools_->MousePressed(CellPoint(0, 0), Qt::LeftButton, Qt::NoModifier);
    for (int column = 1; column < 22; ++column) {
      tools_->MouseMoved(CellPoint(column, 0), Qt::LeftButton, Qt::NoModifier);
    }
    tools_->MouseMoved(QPoint(400, 8), Qt::LeftButton, Qt::NoModifier);  // past the edge
    tools_->MouseMoved(QPoint(8, 440), Qt::LeftButton, Qt::NoModifier);  // below it
    tools_->MouseReleased(CellPoint(21, 0), Qt::LeftButton, Qt::NoModifier);
    for (int column = 0; column < 22; ++column) QCOMPARE(int(R().GetTile(column, 0)), 3);
    QCOMPARE(int(R().GetTile(0, 26)), 1);
    QCOMPARE(Stack().count(), 1);
    // The next press is a step of its own.
    tools_->MousePressed(CellPoint(0, 1), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseReleased(CellPoint(0, 1), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(Stack().count(), 2);
  }

  void theSheetChoosesTheTilesAtHand() {
    tools_->PickFromSheet(9, Qt::LeftButton, Qt::NoModifier);
    tools_->PickFromSheet(12, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(int(tools_->Tiles().Left), 9);
    QCOMPARE(int(tools_->Tiles().Middle), 12);
    tools_->PickFromSheet(20, Qt::MiddleButton, Qt::NoModifier);
    tools_->PickFromSheet(64, Qt::LeftButton, Qt::NoModifier);   // no such tile
    tools_->PickFromSheet(30, Qt::RightButton, Qt::NoModifier);  // the window's tile editor
    QCOMPARE(int(tools_->Tiles().Left), 9);
    QCOMPARE(int(tools_->Tiles().Middle), 20);
  }

  void theStartMarkerToolDragsWithTheSnap() {
    tools_->SetMode(TToolBox::TMode::ObjectEditing);
    QCOMPARE(&tools_->ActiveTool(), static_cast<TEditTool*>(&tools_->StartMarker()));
    R().SetStartPosition({80, 100});
    const TStartMarkerTool& marker = tools_->StartMarker();
    // Beside the 17 x 17 box nothing is held; on it any button holds it.
    tools_->MousePressed(QPoint(194, 200), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(marker.GrabKind(), -1);
    tools_->MouseMoved(QPoint(100, 100), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(R().StartPosition(), (TStartPosition{80, 100}));
    tools_->MouseReleased(QPoint(100, 100), Qt::LeftButton, Qt::NoModifier);
    tools_->MousePressed(QPoint(192, 232), Qt::RightButton, Qt::NoModifier);
    QCOMPARE(marker.GrabKind(), 1);
    QCOMPARE(marker.GrabIndex(), 0);
    tools_->MouseMoved(QPoint(100, 100), Qt::RightButton, Qt::NoModifier);  // right: stays
    QCOMPARE(R().StartPosition(), (TStartPosition{80, 100}));
    // With the left button the corner goes to the pointer, snapped without Ctrl.
    tools_->MouseMoved(QPoint(181, 221), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(R().StartPosition(), (TStartPosition{88, 110}));
    tools_->MouseMoved(QPoint(203, 223), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(R().StartPosition(), (TStartPosition{101, 111}));
    tools_->MouseMoved(QPoint(400, 500), Qt::LeftButton, Qt::NoModifier);  // outside: ignored
    QCOMPARE(R().StartPosition(), (TStartPosition{101, 111}));
    tools_->MouseReleased(QPoint(400, 500), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(marker.GrabKind(), -1);
    QCOMPARE(Stack().count(), 1);
    QCOMPARE(Stack().undoText(), QString("Move Start Position"));
    // A hidden marker is held by a press on its place but does not move.
    startShown_ = false;
    tools_->MousePressed(QPoint(203, 223), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(marker.GrabKind(), 1);
    tools_->MouseMoved(QPoint(300, 300), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(R().StartPosition(), (TStartPosition{101, 111}));
    // Back in map editing the brush paints and nothing is held.
    tools_->SetMode(TToolBox::TMode::MapEditing);
    QCOMPARE(marker.GrabKind(), -1);
    QCOMPARE(&tools_->ActiveTool(), static_cast<TEditTool*>(&tools_->Brush()));
  }

  void nothingHappensWithoutAGame() {
    document_->Close();
    tools_->MousePressed(CellPoint(1, 1), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseMoved(CellPoint(2, 1), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseReleased(CellPoint(2, 1), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(Stack().count(), 0);
  }
};

QTEST_GUILESS_MAIN(ToolsTest)
#include "tools_test.moc"
