// Tools > Generate Maze... through the real window: the dialog's preview in the level's
// colours and its figures, a new seed, Apply as one undo step, Generate All Levels as
// one step for every level, the selection kept, and options no maze can meet.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>
#include <set>

#include "common/bitmap_view.h"
#include "dialog_test_support.h"
#include "dialogs/generate_maze.h"
#include "dialogs/level_info.h"
#include "document/rom_document.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main_test_support.h"
#include "model/level_renderer.h"
#include "model/rom_data.h"
#include "tools/select_tool.h"
#include "tools/tool_box.h"

using namespace korvix;
using namespace korvix::test;

// Drives the maze generator through the real main window and compares what the dialog previews
// with what ends up in the level data and on the undo stack. Each test starts from a freshly
// opened demo with level 0 selected. The tests go through WithDialog, which triggers the command
// and runs the checks while the dialog is open; results needed later are copied to locals outside
// the lambda. A check that fails inside the lambda leaves only the lambda, so the code after
// WithDialog still runs.
class MainGenerateTest : public QObject, public TMainWindowFixture {
  Q_OBJECT

  QUndoStack& Stack() { return *W().Document().UndoStack(); }
  // Returned by value, so a snapshot taken before an edit keeps the old tiles for comparison
  // afterwards.
  std::array<uint8_t, kLevelCells> Cells(int level) { return R().Level(level).Tiles; }

  // Runs Check on the dialog once it shows, then the dialog's own exec ends as
  // Check leaves it (accepted, or closed when Check did neither).
  void WithDialog(const std::function<void(TfrmGenerateMaze&)>& check) {
    // Without this flag a command that opened no dialog would skip every check in the lambda and
    // the test would still pass.
    bool seen = false;
    WhenModalShows([&](QWidget* modal) {
      if (auto* dialog = qobject_cast<TfrmGenerateMaze*>(modal)) {
        seen = true;
        check(*dialog);
      }
      // Apply or Cancel has already hidden the dialog; one left open, for example by a failed
      // check, is closed here so that trigger() below can return.
      if (modal->isVisible()) modal->close();
    });
    // The handler has to be set up before this call, which does not return until the modal dialog
    // has ended.
    C().actGenerateMaze->trigger();
    QVERIFY(seen);
  }

  // Whether the preview shows Tiles as the game draws them in the level's colours.
  bool PreviewShows(TfrmGenerateMaze& dialog, const std::array<uint8_t, kLevelCells>& tiles) {
    TBitmap32 expected;
    expected.SetSize(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
    R().DrawTiles(expected, tiles);
    const TBitmap32& shown = dialog.imgPreview()->Bitmap();
    if (shown.Width() != expected.Width()) return false;
    for (int y = 0; y < TLevelRenderer::kMazeHeight; ++y) {
      for (int x = 0; x < TLevelRenderer::kMazeWidth; ++x) {
        if (shown.Pixel(x, y) != expected.Pixel(x, y)) return false;
      }
    }
    return true;
  }

 private slots:
  void init() {
    StartWithDemo(true);
    // A failed check inside StartWithDemo returns only from that function, so the failure is
    // looked up here before the ROM is used.
    if (QTest::currentTestFailed()) return;
    QCOMPARE(R().SelectedLevelIndex(), 0);
  }
  void cleanup() { Close(); }

  void theCommandIsInTheToolsMenu() {
    QCOMPARE(C().actGenerateMaze->text(), QStringLiteral("Generate Maze..."));
    QVERIFY(C().mnuTools->actions().contains(C().actGenerateMaze));
    QCOMPARE(C().actGenerateMaze->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    QVERIFY(C().actGenerateMaze->isEnabled());
  }

  void previewNewSeedApplyAndUndo() {
    const auto before = Cells(0);
    // Steps are counted relative to this number, so the test does not depend on what the stack
    // held at the start.
    const int steps = Stack().count();
    std::array<uint8_t, kLevelCells> applied{};
    WithDialog([&](TfrmGenerateMaze& dialog) {
      QCOMPARE(dialog.edtSeed()->text(), QStringLiteral("1"));
      QVERIFY(dialog.chkMirror()->isChecked());
      QVERIFY(dialog.chkNoDeadEnds()->isChecked());
      QVERIFY2(dialog.Preview().Ok(), dialog.Preview().Error.c_str());
      // A copy, since the preview is replaced when the seed changes below.
      const auto first = dialog.Preview().Mazes.front().Tiles;
      QVERIFY(PreviewShows(dialog, first));
      const QString figures = dialog.lblFigures()->text();
      QVERIFY2(figures.contains(QStringLiteral("Dead ends: 0")), qPrintable(figures));
      QVERIFY(figures.contains(QStringLiteral("Power pellets: 4")));
      QVERIFY(figures.contains(QStringLiteral("Packed size: %1 of %2 bytes left")
                                   .arg(dialog.Preview().Mazes.front().PackedSize)
                                   .arg(dialog.Preview().Mazes.front().Room)));
      // Typing a seed makes its maze once the keys rest.
      dialog.edtSeed()->setText(QStringLiteral("5"));
      // Waits on the seed as well as on Ok, because the maze of seed 1 is still a valid preview
      // until the delayed one replaces it.
      QTRY_VERIFY(dialog.Preview().Ok() && dialog.Preview().Mazes.front().Seed == 5);
      QVERIFY(dialog.Preview().Mazes.front().Tiles != first);
      QVERIFY(PreviewShows(dialog, dialog.Preview().Mazes.front().Tiles));
      // New Seed picks another seed and shows its maze.
      QTest::mouseClick(dialog.cmdNewSeed(), Qt::LeftButton);
      QVERIFY(dialog.edtSeed()->text() != QStringLiteral("5"));
      // Compared without waiting: the click itself must have made the maze of the seed it wrote in
      // the box.
      QCOMPARE(QString::number(dialog.Preview().Mazes.front().Seed), dialog.edtSeed()->text());
      // Two tunnels.
      dialog.spnTunnels()->setValue(2);
      // Called directly rather than waiting for the dialog to follow the spin box, so the maze
      // copied to applied is the one with two tunnels.
      dialog.Regenerate();
      QVERIFY(dialog.Preview().Ok());
      applied = dialog.Preview().Mazes.front().Tiles;
      QVERIFY(PreviewShows(dialog, applied));
      QTest::mouseClick(dialog.cmdApply(), Qt::LeftButton);
    });
    QCOMPARE(Cells(0), applied);
    QVERIFY(R().Changed());
    QCOMPARE(Stack().count(), steps + 1);
    QCOMPARE(C().actUndo->text(), QStringLiteral("Undo Generate Maze"));
    int tunnels = 0;
    // Each comparison adds 0 or 1, so this counts the rows whose column 1 holds tile 7: two such
    // rows give 2, the number set in the dialog.
    for (int row = 0; row < kLevelRows; ++row) tunnels += R().GetTile(1, row) == 7;
    QCOMPARE(tunnels, 2);
    C().actUndo->trigger();
    QCOMPARE(Cells(0), before);
    C().actRedo->trigger();
    QCOMPARE(Cells(0), applied);

    // Level Information shows the new maze's figures beside the others'.
    QStringList row;
    WhenModalShows([&row](QWidget* modal) {
      if (auto* info = qobject_cast<TfrmLevelInfo*>(modal)) {
        const QTreeWidgetItem* item = info->lvwLevelInfo()->topLevelItem(0);
        for (int c = 0; c < info->lvwLevelInfo()->columnCount(); ++c) row << item->text(c);
      }
      modal->close();
    });
    C().actLevelInfo->trigger();
    // Also guards the indexing below: if another dialog had opened, row would be empty and the
    // test would stop here.
    QCOMPARE(row.size(), 10);
    QCOMPARE(row[4], QString::number(R().Level(0).PelletCount()));
    QCOMPARE(row[5], QStringLiteral("4"));
    QCOMPARE(row[8], QStringLiteral("0"));
    // toInt gives 0 for text that is not a number, so that fails too.
    QVERIFY(row[9].toInt() > 5);
  }

  void generateAllLevelsIsOneStep() {
    std::vector<std::array<uint8_t, kLevelCells>> before;
    for (int i = 0; i < R().LevelCount(); ++i) before.push_back(Cells(i));
    // A level other than the initial 0, so the check after the undo can tell a kept selection from
    // one reset to the first level.
    R().SelectLevel(2);
    W().Document().SelectLevel(2);
    const int steps = Stack().count();
    WithDialog([&](TfrmGenerateMaze& dialog) {
      dialog.edtSeed()->setText(QStringLiteral("300"));
      QTest::mouseClick(dialog.cmdGenerateAll(), Qt::LeftButton);
      QCOMPARE(static_cast<int>(dialog.AllLevels().size()), R().LevelCount());
    });
    QCOMPARE(Stack().count(), steps + 1);
    QCOMPARE(C().actUndo->text(), QStringLiteral("Undo Generate All Levels"));
    // Equal mazes collapse into one entry, so two levels given the same tiles would leave the set
    // one short of the level count.
    std::set<std::array<uint8_t, kLevelCells>> distinct;
    for (int i = 0; i < R().LevelCount(); ++i) {
      QVERIFY(Cells(i) != before[i]);
      distinct.insert(Cells(i));
    }
    QCOMPARE(static_cast<int>(distinct.size()), R().LevelCount());
    QVERIFY(R().PackingSpace().Fits);
    C().actUndo->trigger();
    for (int i = 0; i < R().LevelCount(); ++i) QCOMPARE(Cells(i), before[i]);
    QCOMPARE(R().SelectedLevelIndex(), 2);
    C().actRedo->trigger();
    for (int i = 0; i < R().LevelCount(); ++i) QVERIFY(Cells(i) != before[i]);
  }

  void theSelectionKeepsItsCells() {
    const auto before = Cells(0);
    // Covers rows 0 and 1 in full. Cells are stored row by row, so these are indices 0 to 2 *
    // kLevelColumns - 1, the range compared at the end.
    W().Tools().Select().SetSelection(QRect(0, 0, kLevelColumns, 2));
    std::array<uint8_t, kLevelCells> applied{};
    WithDialog([&](TfrmGenerateMaze& dialog) {
      QVERIFY2(dialog.Preview().Ok(), dialog.Preview().Error.c_str());
      applied = dialog.Preview().Mazes.front().Tiles;
      QTest::mouseClick(dialog.cmdApply(), Qt::LeftButton);
    });
    // Shows that Apply did change the level; otherwise the comparison below would also hold for an
    // Apply that did nothing.
    QVERIFY(Cells(0) != before);
    for (int c = 0; c < 2 * kLevelColumns; ++c) QCOMPARE(Cells(0)[c], before[c]);
  }

  void optionsNoMazeMeetsChangeNothing() {
    const auto before = Cells(0);
    const int steps = Stack().count();
    WithDialog([&](TfrmGenerateMaze& dialog) {
      // Together the two limits ask for 10 to 20 pellets, a range the generator is expected to
      // give up on.
      dialog.spnMaxPellets()->setValue(20);
      dialog.spnMinPellets()->setValue(10);
      dialog.Regenerate();
      QVERIFY(!dialog.Preview().Ok());
      QVERIFY(!dialog.cmdApply()->isEnabled());
      QVERIFY2(dialog.lblStatus()->text().contains(QStringLiteral("64 attempts")),
               qPrintable(dialog.lblStatus()->text()));
      // The figures of the maze previewed before must not stay beside the error.
      QVERIFY(dialog.lblFigures()->text().isEmpty());
      QTest::mouseClick(dialog.cmdCancel(), Qt::LeftButton);
    });
    QCOMPARE(Cells(0), before);
    // Neither the failed generation nor Cancel may leave an undo step behind.
    QCOMPARE(Stack().count(), steps);
  }
};

QTEST_MAIN(MainGenerateTest)
#include "main_generate_test.moc"
