// The drawing tools and the clipboard on a document over a small fixture game,
// without a window: which cells each tool changes for a press, a drag and a release
// with each button and modifier, with and without mirror painting and at the maze's
// edges; that each change is one undo step named for its tool; and the clipboard's
// round trip between levels and games.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>
#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "document_test_support.h"
#include "fixtures/rom_fixture.h"
#include "model/level.h"
#include "model/mirror_configuration.h"
#include "model/rom_data.h"
#include "tools/select_tool.h"
#include "tools/tool_box.h"

using namespace korvix;
using namespace korvix::fixtures;
using namespace korvix::test;

namespace {

using TDrawing = TToolBox::TDrawingTool;
// Cell (row x 22 + column) -> the tile it holds after the tool, for the cells that
// changed.
using TChanged = std::map<int, int>;

// "c,r=t c,r=t ...": the cells a case expects to change.
TChanged Parse(const QString& text) {
  TChanged cells;
  for (const QString& item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QStringList sides = item.split(QLatin1Char('='));
    const QStringList at = sides[0].split(QLatin1Char(','));
    cells[at[1].toInt() * 22 + at[0].toInt()] = sides[1].toInt();
  }
  return cells;
}

QString Show(const TChanged& cells) {
  QStringList items;
  for (const auto& [cell, tile] : cells) {
    items << QStringLiteral("%1,%2=%3").arg(cell % 22).arg(cell / 22).arg(tile);
  }
  return items.join(QLatin1Char(' '));
}

}  // namespace

// Every cell of level 1 holds tile 1 but cell (6, 2), which holds 5; level 2 is all
// 2; tiles 3 and 7 at hand; tile 3's partner is 8 and tile 5's 9 (TToolBoxFixture).
class DrawingToolsTest : public QObject, private TToolBoxFixture {
  Q_OBJECT

  std::vector<uint8_t> before_;

  TSelectTool& Select() { return tools_->Select(); }

  void Snapshot() {
    const auto& tiles = R().SelectedLevel()->Tiles;
    before_.assign(tiles.begin(), tiles.end());
  }
  // The cells of the shown level that differ from the snapshot.
  TChanged Changed() const {
    TChanged cells;
    const auto& tiles = document_->ROM()->SelectedLevel()->Tiles;
    for (int i = 0; i < kLevelCells; ++i) {
      if (tiles[i] != before_[i]) cells[i] = tiles[i];
    }
    return cells;
  }
  void Drag(QPoint from, QPoint to, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    tools_->MousePressed(from, button, modifiers);
    tools_->MouseMoved(to, button, modifiers);
    tools_->MouseReleased(to, button, modifiers);
  }
 private slots:
  void init() {
    StartTools();
    Snapshot();
  }
  void cleanup() { CloseTools(); }

  void shapes_data() {
    QTest::addColumn<int>("tool");
    QTest::addColumn<QPoint>("from");  // maze view points of the press and the release
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<QString>("changed");
    const int line = int(TDrawing::Line);
    const int rect = int(TDrawing::Rectangle);
    const int left = Qt::LeftButton;
    const int middle = Qt::MiddleButton;
    QTest::newRow("line across") << line << CellPoint(0, 0) << CellPoint(3, 0) << left << false
                                 << false << "0,0=3 1,0=3 2,0=3 3,0=3";
    QTest::newRow("line down, middle tile") << line << CellPoint(0, 0) << CellPoint(0, 2) << middle
                                            << false << false << "0,0=7 0,1=7 0,2=7";
    QTest::newRow("line diagonal") << line << CellPoint(4, 2) << CellPoint(0, 0) << left << false
                                   << false << "0,0=3 1,1=3 2,1=3 3,2=3 4,2=3";
    QTest::newRow("line, mirror") << line << CellPoint(0, 0) << CellPoint(2, 0) << left << false
                                  << true << "0,0=3 1,0=3 2,0=3 19,0=8 20,0=8 21,0=8";
    // Shift plays no part in a line; the old tile of the cell none either.
    QTest::newRow("line over a tile, shift") << line << CellPoint(5, 2) << CellPoint(7, 2) << left
                                             << true << false << "5,2=3 6,2=3 7,2=3";
    // Past the right edge the line ends at the last column.
    QTest::newRow("line past the edge") << line << CellPoint(19, 1) << QPoint(500, 24) << left
                                        << false << false << "19,1=3 20,1=3 21,1=3";
    QTest::newRow("rectangle outline")
        << rect << CellPoint(1, 1) << CellPoint(3, 3) << left << false << false
        << "1,1=3 2,1=3 3,1=3 1,2=3 3,2=3 1,3=3 2,3=3 3,3=3";
    QTest::newRow("rectangle filled") << rect << CellPoint(2, 2) << CellPoint(1, 1) << left << true
                                      << false << "1,1=3 2,1=3 1,2=3 2,2=3";
    QTest::newRow("rectangle filled, mirror, middle")
        << rect << CellPoint(0, 5) << CellPoint(1, 6) << middle << true << true
        << "0,5=7 1,5=7 20,5=7 21,5=7 0,6=7 1,6=7 20,6=7 21,6=7";
    QTest::newRow("rectangle past the corner")
        << rect << CellPoint(20, 25) << QPoint(600, 900) << left << false << false
        << "20,25=3 21,25=3 20,26=3 21,26=3";
    // A rectangle over the mirror line: each side's partner is the other side, and
    // the drawn cells win over the partners.
    QTest::newRow("rectangle across the middle, mirror")
        << rect << CellPoint(10, 0) << CellPoint(11, 0) << left << false << true << "10,0=3 11,0=3";
  }
  void shapes() {
    QFETCH(int, tool);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, button);
    QFETCH(bool, shift);
    QFETCH(bool, mirror);
    QFETCH(QString, changed);
    config_->SetMirrorLevels(mirror);
    tools_->SetDrawingTool(static_cast<TDrawing>(tool));
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    const auto mouse = static_cast<Qt::MouseButton>(button);
    tools_->MousePressed(from, mouse, modifiers);
    tools_->MouseMoved(to, mouse, modifiers);
    // The preview shows the shape; the maze holds nothing of it yet.
    TChanged shown;
    for (const TCellWrite& w : tools_->ActiveTool().Preview().Cells) {
      shown[w.Row * 22 + w.Column] = w.Tile;
    }
    QCOMPARE(Changed().size(), size_t(0));
    tools_->MouseReleased(to, mouse, modifiers);
    const TChanged expected = Parse(changed);
    QCOMPARE(Show(Changed()), Show(expected));
    QCOMPARE(Show(shown), Show(expected));
    QVERIFY(tools_->ActiveTool().Preview().IsEmpty());
    QCOMPARE(Stack().count(), 1);
    QCOMPARE(Stack().undoText(), tools_->ActiveTool().Name());
    Stack().undo();
    QCOMPARE(Changed().size(), size_t(0));
  }

  void escapeDropsAShapeAndTheRightButtonPicksInEveryTool() {
    tools_->SetDrawingTool(TDrawing::Line);
    tools_->MousePressed(CellPoint(0, 0), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseMoved(CellPoint(5, 0), Qt::LeftButton, Qt::NoModifier);
    QVERIFY(tools_->KeyPressed(Qt::Key_Escape, Qt::NoModifier));
    tools_->MouseReleased(CellPoint(5, 0), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(Changed().size(), size_t(0));
    QCOMPARE(Stack().count(), 0);
    for (const TDrawing tool :
         {TDrawing::Brush, TDrawing::Line, TDrawing::Rectangle, TDrawing::Fill, TDrawing::Select}) {
      tools_->SetDrawingTool(tool);
      tools_->Tiles() = {3, 7};
      tools_->MousePressed(CellPoint(6, 2), Qt::RightButton, Qt::NoModifier);
      tools_->MouseReleased(CellPoint(6, 2), Qt::RightButton, Qt::NoModifier);
      tools_->MousePressed(CellPoint(0, 0), Qt::RightButton, Qt::ShiftModifier);
      tools_->MouseReleased(CellPoint(0, 0), Qt::RightButton, Qt::ShiftModifier);
      QCOMPARE(int(tools_->Tiles().Left), 5);
      QCOMPARE(int(tools_->Tiles().Middle), 1);
    }
    QCOMPARE(Changed().size(), size_t(0));
    // Choosing a drawing tool goes back to map editing.
    tools_->SetMode(TToolBox::TMode::ObjectEditing);
    tools_->SetDrawingTool(TDrawing::Fill);
    QCOMPARE(tools_->Mode(), TToolBox::TMode::MapEditing);
    QCOMPARE(tools_->ActiveTool().Name(), QStringLiteral("Fill"));
  }

  void fills_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<QString>("changed");
    // A wall of 2s closes off the nine cells (0..2, 0..2).
    QTest::newRow("closed region") << CellPoint(1, 1) << int(Qt::LeftButton) << false
                                   << "0,0=3 1,0=3 2,0=3 0,1=3 1,1=3 2,1=3 0,2=3 1,2=3 2,2=3";
    QTest::newRow("closed region, mirror")
        << CellPoint(0, 0) << int(Qt::LeftButton) << true
        << "0,0=3 1,0=3 2,0=3 0,1=3 1,1=3 2,1=3 0,2=3 1,2=3 2,2=3 "
           "19,0=8 20,0=8 21,0=8 19,1=8 20,1=8 21,1=8 19,2=8 20,2=8 21,2=8";
    QTest::newRow("one cell, middle")
        << CellPoint(6, 2) << int(Qt::MiddleButton) << false << "6,2=7";
    QTest::newRow("the wall, diagonals apart") << CellPoint(3, 3) << int(Qt::LeftButton) << false
                                               << "3,0=3 3,1=3 3,2=3 0,3=3 1,3=3 2,3=3 3,3=3";
    // A press outside the maze fills nothing.
    QTest::newRow("outside") << QPoint(500, 10) << int(Qt::LeftButton) << false << "";
  }
  void fills() {
    QFETCH(QPoint, at);
    QFETCH(int, button);
    QFETCH(bool, mirror);
    QFETCH(QString, changed);
    for (int i = 0; i <= 3; ++i) {
      R().SetTile(3, i, 2);
      R().SetTile(i, 3, 2);
    }
    Snapshot();
    config_->SetMirrorLevels(mirror);
    tools_->SetDrawingTool(TDrawing::Fill);
    const auto mouse = static_cast<Qt::MouseButton>(button);
    tools_->MousePressed(at, mouse, Qt::NoModifier);
    tools_->MouseReleased(at, mouse, Qt::NoModifier);
    QCOMPARE(Show(Changed()), Show(Parse(changed)));
    QCOMPARE(Stack().count(), changed.isEmpty() ? 0 : 1);
    if (!changed.isEmpty()) QCOMPARE(Stack().undoText(), QStringLiteral("Fill"));
  }

  void aFullMazeFillIsOneStep() {
    document_->SelectLevel(1);  // all 2
    Snapshot();
    tools_->SetDrawingTool(TDrawing::Fill);
    QSignalSpy redrawn(document_.get(), &TRomDocument::MazeChanged);
    tools_->MousePressed(CellPoint(11, 13), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseReleased(CellPoint(11, 13), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(Changed().size(), size_t(kLevelCells));
    QCOMPARE(Stack().count(), 1);
    QCOMPARE(redrawn.count(), 1);
    Stack().undo();
    QCOMPARE(Changed().size(), size_t(0));
    // A fill with the tile the region holds changes nothing and is no step.
    tools_->Tiles().Left = 2;
    tools_->MousePressed(CellPoint(0, 0), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(Stack().index(), 0);
  }

  void aFastBrushDragLeavesNoGaps() {
    // One move from the first column to the last, then one down the maze's diagonal.
    tools_->MousePressed(CellPoint(0, 10), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseMoved(CellPoint(21, 10), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseMoved(CellPoint(0, 26), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseReleased(CellPoint(0, 26), Qt::LeftButton, Qt::NoModifier);
    for (int column = 0; column < 22; ++column) QCOMPARE(int(R().GetTile(column, 10)), 3);
    // Every row from 10 down holds a painted cell, neighbours in the next row.
    int previous = 21;
    for (int row = 11; row <= 26; ++row) {
      int painted = -1;
      for (int column = 0; column < 22; ++column) {
        if (R().GetTile(column, row) == 3) painted = column;
      }
      QVERIFY2(painted >= 0, qPrintable(QStringLiteral("row %1 has a gap").arg(row)));
      QVERIFY(std::abs(painted - previous) <= 2);
      previous = painted;
    }
    QCOMPARE(int(R().GetTile(0, 26)), 3);
    QCOMPARE(Stack().count(), 1);
    QCOMPARE(Stack().undoText(), QStringLiteral("Paint"));
    // With mirror painting on the partners follow the whole path.
    config_->SetMirrorLevels(true);
    tools_->MousePressed(CellPoint(0, 0), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseMoved(CellPoint(5, 0), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseReleased(CellPoint(5, 0), Qt::LeftButton, Qt::NoModifier);
    for (int column = 0; column <= 5; ++column) {
      QCOMPARE(int(R().GetTile(column, 0)), 3);
      QCOMPARE(int(R().GetTile(21 - column, 0)), 8);
    }
    QCOMPARE(Stack().count(), 2);
  }

  // A stroke that leaves the maze and comes back goes on from where it comes back in;
  // a stroke of another tool taken over by the brush starts where the brush takes it.
  void aBrushStrokeOffTheMazeOrTakenOverPaintsOnlyWhereItGoes() {
    tools_->MousePressed(CellPoint(0, 5), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseMoved(QPoint(-30, 5 * 16 + 8), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseMoved(QPoint(-30, 20 * 16 + 8), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseMoved(CellPoint(0, 20), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseReleased(CellPoint(0, 20), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(Show(Changed()), QStringLiteral("0,5=3 0,20=3"));
    Snapshot();
    // A brush stroke cut short by choosing the Line tool, then a Line drag that the
    // brush takes over: the brush paints from the cell under the pointer on.
    tools_->MousePressed(CellPoint(10, 10), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseMoved(CellPoint(11, 10), Qt::LeftButton, Qt::NoModifier);
    tools_->SetDrawingTool(TDrawing::Line);
    tools_->MouseReleased(CellPoint(11, 10), Qt::LeftButton, Qt::NoModifier);
    Snapshot();
    tools_->MousePressed(CellPoint(0, 20), Qt::LeftButton, Qt::NoModifier);
    tools_->SetDrawingTool(TDrawing::Brush);
    tools_->MouseMoved(CellPoint(4, 22), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseReleased(CellPoint(4, 22), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(Show(Changed()), QStringLiteral("4,22=3"));
  }

  // Shift pressed or let go while a rectangle is drawn changes its preview at once,
  // and the release writes what the preview shows.
  void theRectanglePreviewFollowsShift() {
    tools_->SetDrawingTool(TDrawing::Rectangle);
    tools_->MousePressed(CellPoint(1, 1), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseMoved(CellPoint(3, 3), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(tools_->ActiveTool().Preview().Cells.size(), size_t(8));
    tools_->KeyPressed(Qt::Key_Shift, Qt::ShiftModifier);
    QCOMPARE(tools_->ActiveTool().Preview().Cells.size(), size_t(9));
    tools_->KeyReleased(Qt::Key_Shift, Qt::NoModifier);
    QCOMPARE(tools_->ActiveTool().Preview().Cells.size(), size_t(8));
    tools_->KeyPressed(Qt::Key_Shift, Qt::ShiftModifier);
    tools_->MouseReleased(CellPoint(3, 3), Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(Changed().size(), size_t(9));
  }

  void selectAndDelete() {
    tools_->SetDrawingTool(TDrawing::Select);
    Drag(CellPoint(2, 2), CellPoint(1, 1), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(Select().Selection(), QRect(1, 1, 2, 2));
    QCOMPARE(Select().Preview().Frame, QRect(1, 1, 2, 2));
    QCOMPARE(Changed().size(), size_t(0));
    QVERIFY(tools_->DeleteSelection().isEmpty());
    QCOMPARE(Show(Changed()), QStringLiteral("1,1=0 2,1=0 1,2=0 2,2=0"));
    QCOMPARE(Stack().count(), 1);
    QCOMPARE(Stack().undoText(), QStringLiteral("Delete Selection"));
    // Escape drops the selection; then Delete has nothing to blank.
    QVERIFY(tools_->KeyPressed(Qt::Key_Escape, Qt::NoModifier));
    QVERIFY(Select().Selection().isEmpty());
    QVERIFY(!tools_->DeleteSelection().isEmpty());
    QCOMPARE(Stack().count(), 1);
    // Select All: the whole maze blank in one step.
    tools_->SelectAll();
    QCOMPARE(Select().Selection(), QRect(0, 0, 22, 27));
    tools_->DeleteSelection();
    QCOMPARE(Changed().size(), size_t(kLevelCells));
    QCOMPARE(Stack().count(), 2);
    // With mirror painting a deleted cell's partner goes blank too.
    Stack().undo();
    Stack().undo();
    config_->SetMirrorLevels(true);
    Select().SetSelection(QRect(6, 2, 1, 1));
    tools_->DeleteSelection();
    QCOMPARE(Show(Changed()), QStringLiteral("6,2=0 15,2=0"));
  }

  void moves_data() {
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("mirror");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QRect>("after");  // the selection after the move
    // Cells (5, 2) and (6, 2) = 1 5 move one down and two right; the cells they
    // leave become blank (0).
    QTest::newRow("move") << QRect(5, 2, 2, 1) << CellPoint(6, 2) << CellPoint(8, 3) << false
                          << "5,2=0 6,2=0 8,3=5" << QRect(7, 3, 2, 1);
    // Overlapping its old place: the moved cells win.
    QTest::newRow("overlap") << QRect(5, 2, 2, 1) << CellPoint(5, 2) << CellPoint(6, 2) << false
                             << "5,2=0 6,2=1 7,2=5" << QRect(6, 2, 2, 1);
    QTest::newRow("mirror") << QRect(6, 2, 1, 1) << CellPoint(6, 2) << CellPoint(6, 4) << true
                            << "6,2=0 15,2=0 6,4=5 15,4=9" << QRect(6, 4, 1, 1);
    // Past the left edge the cells that leave the maze are clipped.
    QTest::newRow("clipped") << QRect(5, 2, 2, 1) << CellPoint(6, 2) << QPoint(-40, 40) << false
                             << "5,2=0 6,2=0 0,2=5" << QRect(0, 2, 1, 1);
    QTest::newRow("clipped at the bottom")
        << QRect(6, 2, 1, 2) << CellPoint(6, 2) << QPoint(100, 1000) << false
        << "6,2=0 6,3=0 6,26=5" << QRect(6, 26, 1, 1);
    // A drag that ends where it began moves nothing.
    QTest::newRow("no move") << QRect(5, 2, 2, 1) << CellPoint(6, 2) << CellPoint(6, 2) << false
                             << "" << QRect(5, 2, 2, 1);
  }
  void moves() {
    QFETCH(QRect, selection);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, mirror);
    QFETCH(QString, changed);
    QFETCH(QRect, after);
    config_->SetMirrorLevels(mirror);
    tools_->SetDrawingTool(TDrawing::Select);
    Select().SetSelection(selection);
    tools_->MousePressed(from, Qt::LeftButton, Qt::NoModifier);
    tools_->MouseMoved(to, Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(Changed().size(), size_t(0));
    tools_->MouseReleased(to, Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(Show(Changed()), Show(Parse(changed)));
    QCOMPARE(Select().Selection(), after);
    QCOMPARE(Stack().count(), changed.isEmpty() ? 0 : 1);
    if (!changed.isEmpty()) {
      QCOMPARE(Stack().undoText(), QStringLiteral("Move Selection"));
      Stack().undo();
      QCOMPARE(Changed().size(), size_t(0));
      // The cells are back; the selection, which no longer holds them, is gone, and
      // Delete blanks nothing.
      QVERIFY(Select().Selection().isEmpty());
      QVERIFY(!tools_->DeleteSelection().isEmpty());
      QCOMPARE(Changed().size(), size_t(0));
    }
  }

  void copyPastesIntoAnotherLevelAndAnotherGame() {
    QGuiApplication::clipboard()->clear();
    tools_->SetDrawingTool(TDrawing::Select);
    Select().SetSelection(QRect(5, 1, 3, 3));
    QVERIFY(tools_->Copy().isEmpty());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->text(), QStringLiteral("01 01 01\n01 05 01\n01 01 01\n"));
    QVERIFY(data->hasFormat(QStringLiteral("image/png")));
    QImage picture;
    QVERIFY(picture.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
    QCOMPARE(picture.size(), QSize(24, 24));
    // The middle cell is drawn with tile 5, the others with tile 1.
    QVERIFY(picture.copy(8, 8, 8, 8) != picture.copy(0, 0, 8, 8));
    QCOMPARE(picture.copy(0, 0, 8, 8), picture.copy(16, 16, 8, 8));

    // Into level 2: the paste floats under the pointer and writes nothing until
    // the click.
    document_->SelectLevel(1);
    Snapshot();
    tools_->SetDrawingTool(TDrawing::Brush);
    tools_->MouseMoved(CellPoint(10, 10), Qt::NoButton, Qt::NoModifier);
    QVERIFY(tools_->Paste().isEmpty());
    QCOMPARE(tools_->DrawingTool(), TDrawing::Select);
    QVERIFY(Select().Floating());
    tools_->MouseMoved(CellPoint(12, 11), Qt::NoButton, Qt::NoModifier);
    QCOMPARE(Select().Preview().Cells.size(), size_t(9));
    QCOMPARE(Changed().size(), size_t(0));
    tools_->MousePressed(CellPoint(12, 11), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseReleased(CellPoint(12, 11), Qt::LeftButton, Qt::NoModifier);
    QVERIFY(!Select().Floating());
    const TCellBlock pasted = TCellBlock::Copy(R().SelectedLevel()->Tiles, 12, 11, 3, 3);
    QCOMPARE(QString::fromStdString(pasted.ToText()), data->text());
    QCOMPARE(Changed().size(), size_t(9));
    QCOMPARE(Select().Selection(), QRect(12, 11, 3, 3));
    QCOMPARE(Stack().count(), 1);
    QCOMPARE(Stack().undoText(), QStringLiteral("Paste"));

    // Into another game, at the bottom-right corner: clipped.
    tools_.reset();
    OpenGame({UniformMaze(4)}, "other");
    MakeToolBox();
    Snapshot();
    tools_->MouseMoved(CellPoint(20, 25), Qt::NoButton, Qt::NoModifier);
    QVERIFY(tools_->Paste().isEmpty());
    tools_->MousePressed(CellPoint(20, 25), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(Show(Changed()), QStringLiteral("20,25=1 21,25=1 20,26=1 21,26=5"));
    QCOMPARE(Select().Selection(), QRect(20, 25, 2, 2));
    tools_->MouseReleased(CellPoint(20, 25), Qt::LeftButton, Qt::NoModifier);

    // With mirror painting each pasted cell's partner gets the partner tile: the 5
    // at (6, 2) of the paste at (5, 1) brings a 9 at (15, 2).
    config_->SetMirrorLevels(true);
    Snapshot();
    tools_->MouseMoved(CellPoint(5, 1), Qt::NoButton, Qt::NoModifier);
    QVERIFY(tools_->Paste().isEmpty());
    tools_->MousePressed(CellPoint(5, 1), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseReleased(CellPoint(5, 1), Qt::LeftButton, Qt::NoModifier);
    const TChanged mirrored = Changed();
    QCOMPARE(mirrored.size(), size_t(18));
    QCOMPARE(int(R().GetTile(6, 2)), 5);
    QCOMPARE(int(R().GetTile(15, 2)), 9);
    QCOMPARE(int(R().GetTile(14, 1)), 1);
  }

  void pasteRefusesWhatIsNotCells() {
    tools_->SetDrawingTool(TDrawing::Select);
    // Text that is not cells, a picture alone, and nothing at all.
    QGuiApplication::clipboard()->setText(QStringLiteral("hello world"));
    QString why = tools_->Paste();
    QVERIFY2(why.contains(QStringLiteral("not maze cells")), qPrintable(why));
    QGuiApplication::clipboard()->setText(QStringLiteral("01 02\n03\n"));
    QVERIFY(!tools_->Paste().isEmpty());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(image);
    why = tools_->Paste();
    QVERIFY2(why.contains(QStringLiteral("no maze cells")), qPrintable(why));
    QVERIFY(!Select().Floating());
    tools_->MousePressed(CellPoint(0, 0), Qt::LeftButton, Qt::NoModifier);
    tools_->MouseReleased(CellPoint(0, 0), Qt::LeftButton, Qt::NoModifier);
    QCOMPARE(Changed().size(), size_t(0));
    QCOMPARE(Stack().count(), 0);
    // Escape drops a floating paste with nothing written.
    QGuiApplication::clipboard()->setText(QStringLiteral("0A 0B\n"));
    QVERIFY(tools_->Paste().isEmpty());
    QVERIFY(Select().Floating());
    QVERIFY(tools_->KeyPressed(Qt::Key_Escape, Qt::NoModifier));
    QVERIFY(!Select().Floating());
    QCOMPARE(Changed().size(), size_t(0));
  }

  void cutCopiesAndBlanks() {
    QVERIFY(!tools_->Copy().isEmpty());  // the brush has no selection
    tools_->SetDrawingTool(TDrawing::Select);
    Select().SetSelection(QRect(6, 2, 2, 1));
    QVERIFY(tools_->Cut().isEmpty());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("05 01\n"));
    QCOMPARE(Show(Changed()), QStringLiteral("6,2=0 7,2=0"));
    QCOMPARE(Stack().undoText(), QStringLiteral("Cut"));
  }
};

QTEST_MAIN(DrawingToolsTest)
#include "drawing_tools_test.moc"
