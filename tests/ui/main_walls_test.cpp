// Drawing the maze as walls and paths through the real window: the class strip and its
// keys, the class brush, shapes, fill and mirror painting with the tiler choosing the
// wall pieces, the right button's pick, Retile Maze, the maze text on the clipboard,
// Level Information, and a game without tile classes.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>
#include <QUndoStack>
#include <QtTest>

#include "config/editor_config.h"
#include "dialogs/keyboard_layout.h"
#include "dialogs/level_info.h"
#include "document/rom_document.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/tile_sheet_view.h"
#include "main_test_support.h"
#include "model/cell_block.h"
#include "model/level.h"
#include "model/maze_text.h"
#include "model/rom_data.h"
#include "model/wall_tiler.h"
#include "tools/cell_clipboard.h"
#include "tools/tool_box.h"

using namespace korvix;
using namespace korvix::test;

namespace {

// The demo's wall pieces (cartridge/art/tiles.txt) that the tests expect the tiler to
// choose: each is named by the sides on which its wall goes on.
constexpr uint8_t kPellet = 3;
constexpr uint8_t kEndGoingLeft = 13;
constexpr uint8_t kEndGoingRight = 14;
constexpr uint8_t kEndGoingUp = 11;
constexpr uint8_t kHorizontal = 16;
constexpr uint8_t kVertical = 17;
constexpr uint8_t kTeeOpenBelow = 27;  // left, right and down
constexpr uint8_t kTeeOpenRight = 25;  // up, down and right
constexpr uint8_t kTeeOpenLeft = 24;   // up, down and left

}  // namespace

class MainWallsTest : public QObject, public TMainWindowFixture {
  Q_OBJECT

  QWidget* Screen() { return W().imgScreen(); }
  QUndoStack& Stack() { return *W().Document().UndoStack(); }
  uint8_t Tile(int column, int row) { return R().GetTile(column, row); }
  std::array<uint8_t, kLevelCells> Cells() { return R().SelectedLevel()->Tiles; }
  const TWallTiler& Tiler() { return *W().Document().Tiler(); }
  TTileClass ClassAt(int column, int row) { return Tiler().ClassTable()[Tile(column, row)]; }
  void Click(int column, int row, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(Screen(), button, {}, CellPoint(column, row));
  }
  void Drag(int fromColumn, int fromRow, int toColumn, int toRow) {
    Press(Screen(), CellPoint(fromColumn, fromRow), Qt::LeftButton);
    Move(Screen(), CellPoint(toColumn, toRow), Qt::LeftButton);
    Release(Screen(), CellPoint(toColumn, toRow), Qt::LeftButton);
  }

 private slots:
  void init() {
    StartWithDemo(true);
    if (QTest::currentTestFailed()) return;
    QVERIFY(W().Document().Tiler());
    QCOMPARE(R().SelectedLevelIndex(), 0);
  }
  void cleanup() { Close(); }

  void theClassStripStandsBesideTheDrawingToolsWithItsKeys() {
    const QStringList names = {"Wall", "Pellets", "Path (no pellet)", "Power Pellet", "Door"};
    const QStringList keys = {"W", "P", "A", "O", "D"};
    const std::array<QAction*, 5> classes = C().ClassActions();
    QCOMPARE(C().tlbClasses->actions(), QList<QAction*>(classes.begin(), classes.end()));
    QCOMPARE(C().mnuClasses->actions(), C().tlbClasses->actions());
    const QRect drawing = C().tlbDrawing->geometry();
    for (size_t i = 0; i < classes.size(); ++i) {
      QCOMPARE(classes[i]->text(), names[i]);
      QCOMPARE(classes[i]->shortcut(), QKeySequence(keys[i]));
      QVERIFY(classes[i]->isEnabled());
      QWidget* button = C().tlbClasses->widgetForAction(classes[i]);
      QVERIFY2(button && button->isVisible(), qPrintable(names[i]));
      const QRect at(button->mapTo(W().centralWidget(), QPoint(0, 0)), button->size());
      QVERIFY(!at.intersects(W().imgTiles()->geometry()));
      QVERIFY(!at.intersects(drawing));
      QVERIFY(W().centralWidget()->rect().contains(at));
    }
    // Beside the drawing tools: the same rows, the next column.
    QCOMPARE(C().tlbClasses->geometry().top(), drawing.top());
    QVERIFY(C().tlbClasses->geometry().left() > drawing.right());
    QVERIFY(C().mnuEdit->actions().contains(C().actRetileMaze));
    QCOMPARE(C().actRetileMaze->shortcut(), QKeySequence("Ctrl+T"));
    const QStringList layout = TfrmKeyboardLayout::Lines(W().actions());
    for (const char* line :
         {"W - Paint walls (again: paint tiles)", "P - Paint pellets",
          "A - Paint paths without pellets", "O - Paint power pellets",
          "D - Paint the ghost-house door", "Ctrl + T - Retile the walls of the maze"}) {
      QVERIFY2(layout.contains(QLatin1String(line)), line);
    }

    // A key chooses a class, one at a time; the same key again goes back to tiles.
    Key(Qt::Key_W);
    QCOMPARE(W().Tools().Class(), std::optional(TTileClass::Wall));
    QVERIFY(C().actWallClass->isChecked());
    Key(Qt::Key_P);
    QCOMPARE(W().Tools().Class(), std::optional(TTileClass::Pellet));
    QVERIFY(C().actPelletClass->isChecked());
    QVERIFY(!C().actWallClass->isChecked());
    Key(Qt::Key_P);
    QVERIFY(!W().Tools().Class());
    QVERIFY(!C().actPelletClass->isChecked());
    // Without a ROM the strip is off.
    W().CloseROM();
    for (QAction* action : classes) QVERIFY(!action->isEnabled());
    QVERIFY(!C().actRetileMaze->isEnabled());
    QVERIFY(!C().tlbClasses->isVisible());
  }

  // The border wall at (1, 3) runs straight down; a wall painted beside it at (2, 3)
  // is an end going left, and the border becomes a T.
  void aWallPaintedBesideAWallJoinsBoth() {
    QCOMPARE(Tile(1, 3), kVertical);
    QCOMPARE(Tile(2, 3), kPellet);
    const int before = Stack().count();
    Key(Qt::Key_W);
    Click(2, 3);
    QCOMPARE(Tile(2, 3), kEndGoingLeft);
    QCOMPARE(Tile(1, 3), kTeeOpenRight);
    QCOMPARE(Stack().count(), before + 1);
    QCOMPARE(C().actUndo->text(), QStringLiteral("Undo Paint Walls"));
    QVERIFY(TitleMarked());
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Tile(2, 3), kPellet);
    QCOMPARE(Tile(1, 3), kVertical);

    // A stroke across three pellets is one step, and every cell it leaves is a wall.
    Drag(5, 3, 7, 3);
    QCOMPARE(Stack().count(), before + 1);
    for (int column = 5; column <= 7; ++column) QCOMPARE(ClassAt(column, 3), TTileClass::Wall);
    QCOMPARE(Tile(5, 3), kEndGoingRight);
    // Under the top border no maze of the game has a wall end; the nearest known
    // context is chosen by the cells beside it first, so the new wall is an end going
    // up, not a straight piece running into the pellet below.
    QCOMPARE(Tile(9, 0), kHorizontal);
    Click(9, 1);
    QCOMPARE(Tile(9, 1), kEndGoingUp);
    QCOMPARE(Tile(9, 0), kTeeOpenBelow);
    // A pellet painted over a wall end takes the wall away: its neighbour ends again.
    Key(Qt::Key_P);
    Click(7, 3);
    QCOMPARE(Tile(7, 3), kPellet);
    QCOMPARE(ClassAt(6, 3), TTileClass::Wall);
    QCOMPARE(Stack().count(), before + 3);
  }

  void linesRectanglesAndFillPaintTheClass() {
    const auto original = Cells();
    const int before = Stack().count();
    Key(Qt::Key_W);
    Key(Qt::Key_L);
    Drag(2, 3, 4, 3);
    QCOMPARE(Stack().count(), before + 1);
    QCOMPARE(C().actUndo->text(), QStringLiteral("Undo Line"));
    QCOMPARE(Tile(1, 3), kTeeOpenRight);
    QCOMPARE(ClassAt(3, 3), TTileClass::Wall);
    // Its end meets the walls above and below it (the block at rows 2 and 4).
    QCOMPARE(Tile(4, 3), kTeeOpenLeft);
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Cells(), original);

    // A filled rectangle of pellets over the walls of rows 2 to 4, columns 3 to 4.
    Key(Qt::Key_P);
    Key(Qt::Key_R);
    Press(Screen(), CellPoint(3, 2), Qt::LeftButton, Qt::ShiftModifier);
    Move(Screen(), CellPoint(4, 4), Qt::LeftButton, Qt::ShiftModifier);
    Release(Screen(), CellPoint(4, 4), Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(C().actUndo->text(), QStringLiteral("Undo Rectangle"));
    for (int row = 2; row <= 4; ++row) {
      for (int column = 3; column <= 4; ++column) QCOMPARE(Tile(column, row), kPellet);
    }
    // The border beside them is straight again: no wall meets it there.
    QCOMPARE(Tile(1, 3), kVertical);
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Cells(), original);

    // Fill with paths: the pellets side by side with the clicked one become paths,
    // whatever else the maze holds stays.
    Key(Qt::Key_A);
    Key(Qt::Key_F);
    Click(2, 3);
    QCOMPARE(C().actUndo->text(), QStringLiteral("Undo Fill"));
    const auto filled = Cells();
    int paths = 0;
    for (int pos = 0; pos < kLevelCells; ++pos) {
      if (original[pos] == filled[pos]) continue;
      QCOMPARE(original[pos], kPellet);
      QCOMPARE(Tiler().ClassTable()[filled[pos]], TTileClass::Path);
      ++paths;
    }
    QVERIFY(paths > 10);
    QCOMPARE(Tile(2, 3), uint8_t(0));
    QCOMPARE(Tile(2, 2), original[2 * kLevelColumns + 2]);  // the power pellet stays
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Cells(), original);
  }

  // With Mirror Maze on, the wall at (2, 3) makes its partner on the right, with the
  // piece that joins the right border there.
  void mirrorPaintingMirrorsTheClass() {
    const int partner = R().MirrorColumn(2);
    QCOMPARE(partner, 20);
    QCOMPARE(Tile(21, 3), kVertical);
    Key(Qt::Key_F4);
    QVERIFY(W().Config().MirrorLevels());
    Key(Qt::Key_W);
    Click(2, 3);
    QCOMPARE(Tile(2, 3), kEndGoingLeft);
    QCOMPARE(Tile(1, 3), kTeeOpenRight);
    QCOMPARE(Tile(partner, 3), kEndGoingRight);
    QCOMPARE(Tile(21, 3), kTeeOpenLeft);
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Tile(partner, 3), kPellet);
    QCOMPARE(Tile(21, 3), kVertical);
  }

  void theRightButtonPicksTheClassAndTheSheetGoesBackToTiles() {
    Key(Qt::Key_W);
    Click(3, 3, Qt::RightButton);
    QCOMPARE(W().Tools().Class(), std::optional(TTileClass::Pellet));
    QVERIFY(C().actPelletClass->isChecked());
    Click(2, 2, Qt::RightButton);
    QCOMPARE(W().Tools().Class(), std::optional(TTileClass::PowerPellet));
    QVERIFY(C().actPowerPelletClass->isChecked());
    // Tile 9 chosen on the sheet: tiles again, and the left button paints it.
    QTest::mouseClick(W().imgTiles(), Qt::LeftButton, {}, QPoint(20, 40));
    QVERIFY(!W().Tools().Class());
    for (QAction* action : C().ClassActions()) QVERIFY(!action->isChecked());
    Click(2, 3);
    QCOMPARE(Tile(2, 3), uint8_t(9));
    QCOMPARE(Tile(1, 3), kVertical);
    QCOMPARE(C().actUndo->text(), QStringLiteral("Undo Paint"));
  }

  void retileMazeSaysWhatChangesAndIsOneStep() {
    // Nothing to change in the game's own maze.
    Key(Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(prompt_->messages.size(), 1);
    QVERIFY2(prompt_->messages.first().contains("nothing to change"),
             qPrintable(prompt_->messages.first()));
    // Two wall pieces put in by hand that do not join their neighbours.
    W().Tools().Tiles().Left = kEndGoingLeft;
    Click(1, 3);
    Click(1, 5);
    const auto broken = Cells();
    const int before = Stack().count();
    prompt_->answers = {TPromptAnswer::No};
    Key(Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(prompt_->questions.size(), 1);
    QVERIFY2(prompt_->questions.first().startsWith("Retile Maze changes 2 cells of this level"),
             qPrintable(prompt_->questions.first()));
    QVERIFY(prompt_->questions.first().contains("every wall's surroundings are known"));
    QCOMPARE(Cells(), broken);
    QCOMPARE(Stack().count(), before);
    prompt_->answers = {TPromptAnswer::Yes};
    Key(Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(Tile(1, 3), kVertical);
    QCOMPARE(Tile(1, 5), kVertical);
    QCOMPARE(Stack().count(), before + 1);
    QCOMPARE(C().actUndo->text(), QStringLiteral("Undo Retile Maze"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Cells(), broken);
  }

  void theMazeTextGoesThroughTheClipboard() {
    const auto first = Cells();
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data->hasFormat(TCellClipboard::kMazeTextType));
    const QString text = QString::fromUtf8(data->data(TCellClipboard::kMazeTextType));
    QCOMPARE(text.toStdString(), Tiler().Text(first));
    QCOMPARE(text.split('\n').first(), QStringLiteral(" #####################"));
    // Beside it the hexadecimal rows, as before.
    QCOMPARE(data->text().toStdString(), TCellBlock::Copy(first, 0, 0, 22, 27).ToText());

    // Pasted into level 2, the maze comes back cell for cell, retiled.
    Key(Qt::Key_PageUp);
    QCOMPARE(R().SelectedLevelIndex(), 1);
    QVERIFY(Cells() != first);
    Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Cells(), first);
    QCOMPARE(C().actUndo->text(), QStringLiteral("Undo Paste"));

    // As plain text from an editor, with a wall drawn in at (2, 3): both cells join.
    std::string edited = text.toStdString();
    edited[3 * 23 + 2] = '#';
    QGuiApplication::clipboard()->setText(QString::fromStdString(edited));
    Key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Tile(2, 3), kEndGoingLeft);
    QCOMPARE(Tile(1, 3), kTeeOpenRight);

    // A line too short is refused with its place, and nothing changes.
    const auto pasted = Cells();
    const int steps = Stack().count();
    std::string bad = edited;
    bad.erase(8 * 23 + 21, 1);
    QGuiApplication::clipboard()->setText(QString::fromStdString(bad));
    Key(Qt::Key_V, Qt::ControlModifier);
    QVERIFY2(W().ToolMessage().contains("line 9, column 22"), qPrintable(W().ToolMessage()));
    QCOMPARE(Cells(), pasted);
    QCOMPARE(Stack().count(), steps);
  }

  void levelInformationShowsTheTiler() {
    QString shown;
    WhenModalShows([&shown](QWidget* modal) {
      if (auto* info = qobject_cast<TfrmLevelInfo*>(modal)) shown = info->lblWallTiler()->text();
      modal->close();
    });
    Key(Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    const TTilerFigures figures = Tiler().Figures();
    QVERIFY2(shown.startsWith(QStringLiteral("Wall tiler: %1 rules from %2 wall and tunnel cells")
                                  .arg(figures.Rules)
                                  .arg(figures.Examples)),
             qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("%1 contexts widened to 5 x 5").arg(figures.Widened5)),
             qPrintable(shown));
    QVERIFY2(shown.endsWith("Guesses in this maze: 0."), qPrintable(shown));
  }

  // The demo's data file without its table of classes: no tiler, the commands off, and
  // their tooltips name what to add.
  void aGameWithoutTileClassesHasTheCommandsOff() {
    QByteArray ini = ReadAll(folder_->DataFile());
    QByteArray plain;
    for (const QByteArray& line : ini.split('\n')) {
      if (!line.startsWith("TileClasses=")) plain += line + '\n';
    }
    WriteFile("Resources/Plain.ini", plain);
    W().OpenROM(folder_->Rom(), folder_->File("Resources/Plain.ini"), false);
    QVERIFY(W().ROM());
    QVERIFY(!W().Document().Tiler());
    for (QAction* action : C().ClassActions()) {
      QVERIFY(!action->isEnabled());
      QVERIFY2(action->toolTip().contains("TileClasses") && action->toolTip().contains("[Tiles]"),
               qPrintable(action->toolTip()));
    }
    QVERIFY(!C().actRetileMaze->isEnabled());
    QVERIFY(C().actRetileMaze->toolTip().contains("TileClasses"));
    // The keys paint nothing: the brush still paints tiles.
    Key(Qt::Key_W);
    QVERIFY(!W().Tools().Class() || !C().actWallClass->isChecked());
    const auto before = Cells();
    W().Tools().Tiles().Left = 9;
    Click(2, 3);
    QCOMPARE(Tile(2, 3), uint8_t(9));
    QCOMPARE(Tile(1, 3), before[3 * kLevelColumns + 1]);
    // Opening the demo with its table again brings them back.
    W().OpenROM(folder_->Rom(), folder_->DataFile(), false);
    QVERIFY(C().actWallClass->isEnabled());
    QCOMPARE(C().actWallClass->toolTip(),
             QStringLiteral("Paints walls: the wall tiles join by themselves."));
  }
};

QTEST_MAIN(MainWallsTest)
#include "main_walls_test.moc"
