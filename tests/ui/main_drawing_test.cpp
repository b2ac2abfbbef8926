// The drawing tools in the main window: their commands, keys, menu and buttons,
// the mouse on the maze view with each tool, the preview it draws, Escape, and the
// clipboard commands with their messages.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>
#include <QUndoStack>
#include <QtTest>
#include <memory>

#include <QCheckBox>
#include <QPushButton>

#include "common/balloon_hint.h"
#include "config/editor_config.h"
#include "dialogs/keyboard_layout.h"
#include "dialogs/preferences.h"
#include "document/rom_document.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/maze_view.h"
#include "main/tile_sheet_view.h"
#include "main_test_support.h"
#include "model/level.h"
#include "model/rom_data.h"
#include "tools/select_tool.h"
#include "tools/tool_box.h"

using namespace korvix;
using namespace korvix::test;

class MainDrawingTest : public QObject, public TMainWindowFixture {
  Q_OBJECT

  QWidget* Screen() { return W().imgScreen(); }
  QUndoStack& Stack() { return *W().Document().UndoStack(); }
  QList<QAction*> ToolActions() {
    return {C().actBrushTool, C().actLineTool, C().actRectangleTool, C().actFillTool,
            C().actSelectTool};
  }

 private slots:
  void init() {
    StartWithDemo(true);
    if (QTest::currentTestFailed()) return;
    QVERIFY(!W().Config().MirrorLevels());
  }
  void cleanup() { Close(); }

  void theToolsAreAGroupInTheMenuAndUnderTheTileSheet() {
    const QStringList names = {"Brush", "Line", "Rectangle", "Fill", "Select"};
    const QStringList keys = {"B", "L", "R", "F", "S"};
    QList<QAction*> drawing = C().mnuDrawing->actions();
    QCOMPARE(drawing, ToolActions());
    QVERIFY(C().mnuTools->actions().contains(C().mnuDrawing->menuAction()));
    QCOMPARE(C().tlbDrawing->actions(), ToolActions());
    for (int i = 0; i < drawing.size(); ++i) {
      QCOMPARE(drawing[i]->text(), names[i]);
      QCOMPARE(drawing[i]->shortcut(), QKeySequence(keys[i]));
      QWidget* button = C().tlbDrawing->widgetForAction(drawing[i]);
      QVERIFY2(button && button->isVisible(), qPrintable(names[i]));
      // The column stays clear of the tile sheet and inside the window.
      const QRect at(button->mapTo(W().centralWidget(), QPoint(0, 0)), button->size());
      QVERIFY(!at.intersects(W().imgTiles()->geometry()));
      QVERIFY(W().centralWidget()->rect().contains(at));
    }
    QVERIFY(C().actBrushTool->isChecked());
    // No other command of the window shares a key with a tool or the clipboard.
    const QList<QAction*> own =
        ToolActions() + QList<QAction*>{C().actCut, C().actCopy, C().actPaste,
                                        C().actDeleteSelection, C().actSelectAll};
    for (QAction* action : W().actions()) {
      if (own.contains(action)) continue;
      for (QAction* mine : own) {
        for (const QKeySequence& key : action->shortcuts()) {
          QVERIFY2(!mine->shortcuts().contains(key), qPrintable(action->objectName()));
        }
      }
    }
    // The standard keys: Ctrl+X cuts (Shift+Del too) and Ctrl+Q exits.
    QCOMPARE(C().actCut->shortcuts(),
             QList<QKeySequence>({QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")}));
    QCOMPARE(C().mnuExit->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Q")});

    // A key chooses a tool, one checked at a time; a tool goes back to map editing.
    Key(Qt::Key_F3);
    Key(Qt::Key_L);
    QCOMPARE(W().Tools().DrawingTool(), TToolBox::TDrawingTool::Line);
    QCOMPARE(W().Tools().Mode(), TToolBox::TMode::MapEditing);
    QVERIFY(C().actSetMapEditingMode->isChecked());
    QVERIFY(C().actLineTool->isChecked());
    QVERIFY(!C().actBrushTool->isChecked());
    // Ctrl+A checks the Select tool.
    Key(Qt::Key_A, Qt::ControlModifier);
    QVERIFY(C().actSelectTool->isChecked());
    QCOMPARE(W().Tools().Select().Selection(), QRect(0, 0, 22, 27));
    // Without a ROM the tools are off.
    W().CloseROM();
    for (QAction* action : own) QVERIFY(!action->isEnabled());
    QVERIFY(!C().tlbDrawing->isVisible());
  }

  // Ctrl+X on a selection cuts it and the window stays; the preference of the older
  // tool's keys makes Ctrl+X exit, at once and at the next start, and the Keyboard
  // Layout follows the keys in force.
  void ctrlXCutsUnlessTheClassicShortcutsAreChosen() {
    Key(Qt::Key_S);
    Press(Screen(), CellPoint(2, 2), Qt::LeftButton);
    Move(Screen(), CellPoint(4, 3), Qt::LeftButton);
    Release(Screen(), CellPoint(4, 3), Qt::LeftButton);
    const TCellBlock cells = TCellBlock::Copy(R().SelectedLevel()->Tiles, 2, 2, 3, 2);
    QVERIFY(cells != TCellBlock(3, 2, 0));
    Key(Qt::Key_X, Qt::ControlModifier);
    QVERIFY(W().isVisible());
    QCOMPARE(TCellBlock::Copy(R().SelectedLevel()->Tiles, 2, 2, 3, 2), TCellBlock(3, 2, 0));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(cells.ToText()));
    QCOMPARE(C().actUndo->text(), QStringLiteral("Undo Cut"));
    QStringList layout = TfrmKeyboardLayout::Lines(W().actions());
    QVERIFY(layout.contains("Ctrl + X - Cut the selected cells"));
    QVERIFY(layout.contains("Shift + Del - Cut the selected cells"));
    QVERIFY(layout.contains("Ctrl + Q - Exit the program"));
    QVERIFY(!layout.contains("Ctrl + X - Exit the program"));

    // The preference, ticked in the Preferences.
    WhenModalShows([](QWidget* modal) {
      auto* dialog = qobject_cast<TfrmPreferences*>(modal);
      if (!dialog) return void(modal->close());
      QCOMPARE(dialog->chkClassicShortcuts()->text(),
               QStringLiteral("Classic shortcuts (Ctrl+X exits)"));
      QVERIFY(!dialog->chkClassicShortcuts()->isChecked());
      dialog->chkClassicShortcuts()->setChecked(true);
      QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
    });
    C().actPreferences->trigger();
    QVERIFY(W().Config().ClassicShortcuts());
    QCOMPARE(C().mnuExit->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+X")});
    QCOMPARE(C().actCut->shortcuts(), QList<QKeySequence>{QKeySequence("Shift+Del")});
    layout = TfrmKeyboardLayout::Lines(W().actions());
    QVERIFY(layout.contains("Ctrl + X - Exit the program"));
    QVERIFY(layout.contains("Shift + Del - Cut the selected cells"));
    QVERIFY(!layout.contains("Ctrl + X - Cut the selected cells"));
    QVERIFY(!layout.contains("Ctrl + Q - Exit the program"));

    // Ctrl+X now closes the window, after the question about the changes (No).
    QApplication::setActiveWindow(&W());
    QVERIFY(QTest::qWaitForWindowActive(&W()));
    prompt_->answers = {TPromptAnswer::No};
    Key(Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(prompt_->questions,
             QStringList{QStringLiteral("This ROM has some changes. Do you wish to save?")});
    QVERIFY(!W().isVisible());

    // The next start keeps the choice.
    QVERIFY(ShowActiveWindow());
    QCOMPARE(C().mnuExit->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+X")});
    QCOMPARE(C().actCut->shortcuts(), QList<QKeySequence>{QKeySequence("Shift+Del")});
  }

  void aLineDrawsThroughTheMazeViewWithAPreview() {
    Key(Qt::Key_L);
    W().Tools().Tiles().Left = 2;
    W().Document().EraseLevel(0);
    Unchanged();
    const uint32_t before = W().imgScreen()->Picture().Pixel(3 * 16 + 4, 3 * 16 + 4);
    Press(Screen(), CellPoint(0, 3), Qt::LeftButton);
    Move(Screen(), CellPoint(5, 3), Qt::LeftButton);
    // The preview is drawn on the maze; nothing is written yet.
    QVERIFY(W().imgScreen()->Picture().Pixel(3 * 16 + 4, 3 * 16 + 4) != before);
    QCOMPARE(R().GetTile(3, 3), uint8_t(0));
    Release(Screen(), CellPoint(5, 3), Qt::LeftButton);
    for (int c = 0; c <= 5; ++c) QCOMPARE(R().GetTile(c, 3), uint8_t(2));
    QCOMPARE(R().GetTile(6, 3), uint8_t(0));
    QCOMPARE(C().actUndo->text(), QStringLiteral("Undo Line"));
    QVERIFY(TitleMarked());
    // Escape drops a line being drawn.
    Press(Screen(), CellPoint(0, 5), Qt::LeftButton);
    Move(Screen(), CellPoint(5, 5), Qt::LeftButton);
    Key(Qt::Key_Escape);
    Release(Screen(), CellPoint(5, 5), Qt::LeftButton);
    QCOMPARE(R().GetTile(2, 5), uint8_t(0));
  }

  // Shift pressed and let go on the keyboard while a rectangle is dragged: the
  // preview on the maze fills and empties at once.
  void theRectangleFollowsShiftFromTheKeyboard() {
    Key(Qt::Key_R);
    Press(Screen(), CellPoint(1, 1), Qt::LeftButton);
    Move(Screen(), CellPoint(3, 3), Qt::LeftButton);
    const auto cells = [this] { return W().Tools().ActiveTool().Preview().Cells.size(); };
    QCOMPARE(cells(), size_t(8));
    QTest::keyPress(&W(), Qt::Key_Shift, Qt::ShiftModifier);
    QCOMPARE(cells(), size_t(9));
    QTest::keyRelease(&W(), Qt::Key_Shift, Qt::NoModifier);
    QCOMPARE(cells(), size_t(8));
    Release(Screen(), CellPoint(3, 3), Qt::LeftButton);
    QCOMPARE(C().actUndo->text(), QStringLiteral("Undo Rectangle"));
  }

  void copyAndPasteThroughTheCommands() {
    Key(Qt::Key_S);
    Press(Screen(), CellPoint(2, 2), Qt::LeftButton);
    Move(Screen(), CellPoint(4, 3), Qt::LeftButton);
    Release(Screen(), CellPoint(4, 3), Qt::LeftButton);
    QCOMPARE(W().Tools().Select().Selection(), QRect(2, 2, 3, 2));
    Key(Qt::Key_C, Qt::ControlModifier);
    const TCellBlock copied = TCellBlock::Copy(R().SelectedLevel()->Tiles, 2, 2, 3, 2);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(copied.ToText()));
    // Into the next level: the paste floats with the pointer, a click places it.
    Key(Qt::Key_PageUp);
    QCOMPARE(R().SelectedLevelIndex(), 1);
    Move(Screen(), CellPoint(10, 20), Qt::NoButton);
    Key(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(W().Tools().Select().Floating());
    Move(Screen(), CellPoint(12, 21), Qt::NoButton);
    Press(Screen(), CellPoint(12, 21), Qt::LeftButton);
    Release(Screen(), CellPoint(12, 21), Qt::LeftButton);
    QCOMPARE(TCellBlock::Copy(R().SelectedLevel()->Tiles, 12, 21, 3, 2), copied);
    QCOMPARE(C().actUndo->text(), QStringLiteral("Undo Paste"));
    // Delete blanks the selection, now the pasted cells.
    Key(Qt::Key_Delete);
    QCOMPARE(TCellBlock::Copy(R().SelectedLevel()->Tiles, 12, 21, 3, 2), TCellBlock(3, 2, 0));
    QCOMPARE(C().actUndo->text(), QStringLiteral("Undo Delete Selection"));

    // Text that is not cells: a message, and nothing changes, not even the mode.
    const int steps = Stack().count();
    QGuiApplication::clipboard()->setText(QStringLiteral("not cells"));
    Key(Qt::Key_F3);
    Key(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(C().actObjectEditingMode->isChecked());
    QCOMPARE(W().Tools().Mode(), TToolBox::TMode::ObjectEditing);
    QVERIFY(!W().Tools().Select().Floating());
    QVERIFY2(W().ToolMessage().contains(QStringLiteral("not maze cells")),
             qPrintable(W().ToolMessage()));
    QVERIFY(W().BalloonHint()->Text().contains(QStringLiteral("not maze cells")));
    QVERIFY(W().BalloonHint()->isVisible());
    QCOMPARE(Stack().count(), steps);

    // The next paste that floats takes the refusal's balloon away with it.
    QGuiApplication::clipboard()->setText(QString::fromStdString(copied.ToText()));
    Key(Qt::Key_V, Qt::ControlModifier);
    QVERIFY(W().Tools().Select().Floating());
    QVERIFY(!W().BalloonHint()->isVisible());
    QVERIFY(W().ToolMessage().isEmpty());
  }
};

QTEST_MAIN(MainDrawingTest)
#include "main_drawing_test.moc"
