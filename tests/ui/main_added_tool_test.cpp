// A drawing tool added the way every tool is added: its class (with what it says of
// itself) and one line that adds it to the tool box. The window then has its command
// in the menu, the drawing column and the Keyboard Layout, its key chooses it, and
// its edits undo under its own caption.
#include <QMenu>
#include <QToolBar>
#include <QUndoStack>
#include <QtTest>

#include "common/command_keys.h"
#include "document/rom_document.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main_test_support.h"
#include "model/rom_data.h"
#include "tools/tool_box.h"

using namespace korvix;
using namespace korvix::test;

namespace {

// Stamps a pellet on the clicked cell and on the cell right of it.
class TStampTool final : public TEditTool {
 public:
  TStampTool(TToolContext& context, QObject* parent)
      : TEditTool(Describe().Caption, context, parent) {}
  static TToolDescription Describe() {
    return {QStringLiteral("actStampTool"),
            QStringLiteral("Stamp"),
            QStringLiteral("Stamps two pellets side by side."),
            QKeySequence(QStringLiteral("T")),
            QStringLiteral("brush"),
            QStringLiteral("Stamp tool"),
            QStringLiteral("Stamp Pellets")};
  }
  void MousePressed(const TToolEvent& event) override {
    if (!event.Inside || event.Button != Qt::LeftButton) return;
    const TCellWrite cells[] = {{event.Column, event.Row, 3}, {event.Column + 1, event.Row, 3}};
    Context().Document.WriteCells(TEditStep::ToolCells, cells, Describe().UndoCaption);
  }
  void MouseMoved(const TToolEvent&) override {}
  void MouseReleased(const TToolEvent&) override {}
};

}  // namespace

class MainAddedToolTest : public QObject, public TMainWindowFixture {
  Q_OBJECT

  QAction* Stamp() {
    for (QAction* action : W().actions()) {
      if (action->objectName() == QLatin1String("actStampTool")) return action;
    }
    return nullptr;
  }

 private slots:
  void initTestCase() {
    // The one line.
    TToolBox::AddDrawingTool<TStampTool>();
  }
  void init() { StartWithDemo(true); }
  void cleanup() { Close(); }

  void theToolHasItsCommandEverywhereToolsAre() {
    QAction* stamp = Stamp();
    QVERIFY(stamp);
    QCOMPARE(stamp->text(), QStringLiteral("Stamp"));
    QCOMPARE(stamp->shortcut(), QKeySequence(QStringLiteral("T")));
    QCOMPARE(stamp->toolTip(), QStringLiteral("Stamps two pellets side by side."));
    QVERIFY(!stamp->icon().isNull());
    QVERIFY(stamp->isCheckable());
    QVERIFY(stamp->isEnabled());
    QCOMPARE(C().mnuDrawing->actions().last(), stamp);
    QCOMPARE(C().tlbDrawing->actions().last(), stamp);
    QCOMPARE(C().mnuDrawing->actions().size(), 6);
    QCOMPARE(TCommandKeys::Description(stamp), QStringLiteral("Stamp tool"));
    QVERIFY(TCommandKeys::Lines(W().actions()).contains(QStringLiteral("T - Stamp tool")));
    // Without a ROM it waits like the other tools.
    W().CloseROM();
    QVERIFY(!stamp->isEnabled());
    QVERIFY(!C().actBrushTool->isEnabled());
  }

  void itsKeyChoosesItAndItsEditUndoesUnderItsCaption() {
    Key(Qt::Key_T);
    QVERIFY(Stamp()->isChecked());
    QVERIFY(!C().actBrushTool->isChecked());
    QCOMPARE(W().Tools().ActiveTool().Name(), QStringLiteral("Stamp"));
    R().SetTile(6, 2, 0);
    R().SetTile(7, 2, 0);
    // Screen point (100, 40) is cell (6, 2) at the window's zoom of 2.
    QTest::mouseClick(W().imgScreen(), Qt::LeftButton, {}, QPoint(100, 40));
    QCOMPARE(int(R().GetTile(6, 2)), 3);
    QCOMPARE(int(R().GetTile(7, 2)), 3);
    QCOMPARE(C().actUndo->text(), QStringLiteral("Undo Stamp Pellets"));
    C().actUndo->trigger();
    QCOMPARE(int(R().GetTile(6, 2)), 0);
    QCOMPARE(int(R().GetTile(7, 2)), 0);
    // Back to the brush: the tool box follows the command.
    C().actBrushTool->trigger();
    QCOMPARE(W().Tools().ActiveTool().Name(), QStringLiteral("Brush"));
    QVERIFY(!Stamp()->isChecked());
  }
};

QTEST_MAIN(MainAddedToolTest)
#include "main_added_tool_test.moc"
