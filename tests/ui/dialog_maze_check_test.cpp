/*
 * Checks the maze findings panel and the state behind it on small games built in memory. A test
 * opens a game with OpenField or a fixture, hands it to a TMazeCheckState and builds the panel on
 * that state. Editing tiles changes nothing by itself: Recheck has to be called, after which both
 * the state and an open panel show the new findings. Levels are counted from 0 in calls and
 * signals but from 1 in the texts, so index 1 reads as "Level 2". The state works on the game
 * through a pointer, so the game is created first and outlives it.
 */
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include "common/maze_check_state.h"
#include "dialog_test_support.h"
#include "dialogs/maze_check.h"
#include "fixtures/check_tiles.h"
#include "fixtures/rom_fixture.h"
#include "model/level.h"
#include "model/rom_data.h"

using namespace korvix;

namespace {

using fixtures::Cell;

// An open field of pellets inside a wall ring, the ghost house in the middle; the
// fixture's start (104, 100) is in cell (14, 13), on the field.
fixtures::TCells Field() {
  TLevel level;
  for (int r = 0; r < kLevelRows; ++r) {
    // Starts at column 1, so the ring's left side is column 1 and column 0 keeps whatever a new
    // TLevel holds.
    for (int c = 1; c < kLevelColumns; ++c) {
      const bool ring = r == 0 || r == kLevelRows - 1 || c == 1 || c == kLevelColumns - 1;
      level.Tiles[Cell(c, r)] = ring ? 1 : 3;
    }
  }
  // Has to come after the loop, which fills every cell from column 1 on and would overwrite the
  // ghost house with pellets.
  level.CreateGhostTrap();
  return level.Tiles;
}

std::unique_ptr<TROMData> OpenField(int levels, bool withClasses) {
  fixtures::TGameFixture fixture;
  for (int i = 0; i < levels; ++i) fixture.Mazes.push_back(Field());
  // Level 0 stays the plain field. Each later level gets one empty cell in row 2, at a column of
  // its own: (2, 2) for level 1 and (3, 2) for level 2.
  for (int i = 1; i < levels; ++i) fixture.Mazes[i][Cell(1 + i, 2)] = 0;  // no two alike
  auto keys = fixture.Keys();
  // Without these keys the data file names no tile classes, and the checks that follow paths
  // cannot run.
  if (withClasses) {
    for (const char* line : {"Path=00", "Pellet=03", "PowerPellet=04", "Door=09"}) {
      const std::string text = line;
      const size_t eq = text.find('=');
      fixtures::SetKey(keys, "Tiles", text.substr(0, eq), text.substr(eq + 1));
    }
  }
  return fixtures::OpenGame(fixture.Image(), keys);
}

// Puts walls on the four direct neighbours and leaves the cell itself alone. For (4, 5) these are
// (3, 5), (5, 5), (4, 4) and (4, 6). The walls replace the pellets there, so exactly one pellet is
// cut off. There is no bounds check: the cell must lie inside the ring.
void WallIn(TLevel& level, int col, int row) {
  for (int c : {Cell(col - 1, row), Cell(col + 1, row), Cell(col, row - 1), Cell(col, row + 1)}) {
    level.Tiles[c] = 1;
  }
}

// Flattens the tree to one line per row, with findings indented by two spaces under their group.
// It goes two levels deep, as the tests expect of the panel.
QStringList Lines(QTreeWidget* tree) {
  QStringList lines;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* group = tree->topLevelItem(i);
    lines << group->text(0);
    for (int j = 0; j < group->childCount(); ++j) lines << "  " + group->child(j)->text(0);
  }
  return lines;
}

}  // namespace

// Each test makes its own game, state and panel. They are declared in that order, so they are
// destroyed in reverse and the panel goes before what it reads.
class MazeCheckPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void aCleanGameListsNothingAndNamesItsTileClasses() {
    const auto rom = OpenField(2, true);
    TMazeCheckState state;
    state.SetGame(rom.get());
    TfrmMazeCheck panel(state);
    QVERIFY(!panel.isModal());
    QCOMPARE(panel.windowTitle(), QStringLiteral("Check Mazes"));
    QCOMPARE(panel.lvwFindings()->topLevelItemCount(), 0);
    QCOMPARE(panel.lblSummary()->text(), QStringLiteral("No findings."));
    QCOMPARE(panel.lblClasses()->text(),
             QStringLiteral("Tile classes: the data file's Tiles section."));
    QCOMPARE(state.LevelSummary(0), QStringLiteral("0 errors, 0 warnings"));
  }

  void aWalledInPelletIsListedChosenAndDroppedWhenTheWallGoes() {
    const auto rom = OpenField(3, true);
    TMazeCheckState state;
    state.SetGame(rom.get());
    TfrmMazeCheck panel(state);
    // The panel has to be on screen, because the click below is aimed at the rectangle of a row
    // that has been laid out.
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The two signals are kept apart: FindingChosen is for a choice the user makes,
    // ChosenFindingChanged for a recheck that alters or removes the finding already chosen.
    QSignalSpy chosen(&panel, &TfrmMazeCheck::FindingChosen);
    QSignalSpy changed(&panel, &TfrmMazeCheck::ChosenFindingChanged);

    // A copy of the whole level, put back at the end to take the walls away again.
    TLevel saved = rom->Level(1);
    WallIn(rom->Level(1), 4, 5);
    state.Recheck();
    QCOMPARE(Lines(panel.lvwFindings()),
             QStringList({"Level 2: 1 error, 0 warnings",
                          "  error: 1 pellet cannot be reached (col 4 row 5)"}));
    QCOMPARE(panel.lblSummary()->text(), QStringLiteral("1 error in level 2."));
    QCOMPARE(state.LevelSummary(1), QStringLiteral("1 error, 0 warnings"));
    QCOMPARE(state.LevelSummary(0), QStringLiteral("0 errors, 0 warnings"));

    QTreeWidget* tree = panel.lvwFindings();
    QTreeWidgetItem* finding = tree->topLevelItem(0)->child(0);
    // visualItemRect is given in viewport coordinates, so the click goes to the viewport and not
    // to the tree.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(finding).center());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 1);
    QCOMPARE(chosen.at(0).at(1).value<QList<int>>(), QList<int>({Cell(4, 5)}));

    QVERIFY(changed.isEmpty());

    // An edit elsewhere keeps the choice and tells its cells again, without choosing
    // it again (which would show its level).
    rom->Level(1).Tiles[Cell(8, 20)] = 0;
    state.Recheck();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    QCOMPARE(changed.at(0).at(1).value<QList<int>>(), QList<int>({Cell(4, 5)}));
    // The item is looked up again instead of using `finding`, since a recheck may have rebuilt the
    // rows.
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0)->child(0));

    // A second pellet walled in: the finding tells both cells.
    WallIn(rom->Level(1), 8, 5);
    state.Recheck();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(1).value<QList<int>>(), QList<int>({Cell(4, 5), Cell(8, 5)}));

    // Enter on the chosen finding chooses it again.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(1).at(0).toInt(), 1);

    // The wall taken away again: the finding and the choice go.
    rom->Level(1) = saved;
    state.Recheck();
    QCOMPARE(tree->topLevelItemCount(), 0);
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(changed.count(), 3);
    // Level -1 with an empty cell list tells listeners that nothing is chosen any more, so they
    // can drop what they were showing.
    QCOMPARE(changed.at(2).at(0).toInt(), -1);
    QVERIFY(changed.at(2).at(1).value<QList<int>>().isEmpty());
  }

  void findingsAreGroupedByLevelWithTheirCounts() {
    const auto rom = OpenField(3, true);
    WallIn(rom->Level(0), 4, 5);
    WallIn(rom->Level(2), 4, 5);
    // The second walled-in pellet on this level does not add a second error. Pellets that cannot
    // be reached share one finding, which lists their cells, so level 3 still counts 1 error.
    WallIn(rom->Level(2), 8, 5);
    rom->Level(2).Tiles[Cell(10, 14)] = 3;  // the ghost house changed
    TMazeCheckState state;
    state.SetGame(rom.get());
    TfrmMazeCheck panel(state);
    const QStringList lines = Lines(panel.lvwFindings());
    // Two level headings, one finding under the first and two under the second. Level 2 has no
    // findings and gets no heading.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QStringLiteral("Level 1: 1 error, 0 warnings"));
    QCOMPARE(lines[2], QStringLiteral("Level 3: 1 error, 1 warning"));
    QCOMPARE(lines[3],
             QStringLiteral("  error: 2 pellets cannot be reached (col 4 row 5, col 8 row 5)"));
    QVERIFY(lines[4].startsWith(QStringLiteral("  warning: The ghost house differs")));
    QCOMPARE(panel.lblSummary()->text(), QStringLiteral("2 errors in 2 levels and 1 warning."));
  }

  void withoutTileClassesThePathChecksAreListedAsNotRun() {
    const auto rom = OpenField(1, false);
    // This pellet would be an error if the classes were known. Here the only top-level row is "Not
    // run", so the panel neither reports it nor passes over it in silence.
    WallIn(rom->Level(0), 4, 5);
    TMazeCheckState state;
    state.SetGame(rom.get());
    TfrmMazeCheck panel(state);
    QTreeWidget* tree = panel.lvwFindings();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* notRun = tree->topLevelItem(0);
    QCOMPARE(notRun->text(0), QStringLiteral("Not run"));
    // The five checks skipped for one reason share a row.
    QCOMPARE(notRun->childCount(), 1);
    QVERIFY(notRun->child(0)->text(0).startsWith(
        QStringLiteral("start-not-on-path, unreachable-pellets, one-sided-tunnel, closed-pocket, "
                       "dead-end: the data file names no tile classes")));
    QVERIFY(panel.lblClasses()->text().contains(QStringLiteral("only tile 3 is known")));
  }

  void theSummaryListsWhatThereIsAsAPersonWouldWriteIt_data() {
    QTest::addColumn<int>("errorLevels");  // one error on each of the first N levels
    QTest::addColumn<int>("moreErrors");   // more errors on the first level
    QTest::addColumn<int>("warnings");
    QTest::addColumn<int>("notes");
    QTest::addColumn<int>("notRun");
    QTest::addColumn<QString>("summary");
    QTest::newRow("nothing") << 0 << 0 << 0 << 0 << 0 << "No findings.";
    QTest::newRow("warnings and notes")
        << 0 << 0 << 2 << 4 << 0 << "No errors; 2 warnings and 4 notes.";
    QTest::newRow("one note") << 0 << 0 << 0 << 1 << 0 << "No errors; 1 note.";
    QTest::newRow("one error") << 1 << 0 << 0 << 0 << 0 << "1 error in level 1.";
    // One error from errorLevels and two from moreErrors all fall on the first level, which gives
    // 3 errors but still "in level 1".
    QTest::newRow("errors on one level")
        << 1 << 2 << 1 << 0 << 0 << "3 errors in level 1 and 1 warning.";
    QTest::newRow("everything") << 2 << 0 << 1 << 3 << 0
                                << "2 errors in 2 levels, 1 warning and 3 notes.";
    QTest::newRow("not run") << 0 << 0 << 0 << 0 << 3
                             << "No findings. 3 checks could not run (listed below).";
    QTest::newRow("one not run") << 1 << 0 << 0 << 0 << 1
                                 << "1 error in level 1. 1 check could not run (listed below).";
  }
  // Builds the report by hand, since SummaryText needs neither a game nor a panel. Only the counts
  // and levels matter, so the finding texts are placeholders.
  void theSummaryListsWhatThereIsAsAPersonWouldWriteIt() {
    QFETCH(int, errorLevels);
    QFETCH(int, moreErrors);
    QFETCH(int, warnings);
    QFETCH(int, notes);
    QFETCH(int, notRun);
    QFETCH(QString, summary);
    TMazeReport report;
    // The severity follows from the kind, so each kind below is picked for its severity:
    // UnreachablePellets and NoPellets are errors, DeadEnd is a warning and SharedMaze is a note.
    auto add = [&](int level, TFindingKind kind) {
      report.Findings.push_back({level, kind, SeverityOf(kind), "text", {}});
    };
    for (int i = 0; i < errorLevels; ++i) add(i, TFindingKind::UnreachablePellets);
    for (int i = 0; i < moreErrors; ++i) add(0, TFindingKind::NoPellets);
    // Warnings and notes go on levels without errors. If they were counted among the levels, "in
    // level 1" would come out wrong.
    for (int i = 0; i < warnings; ++i) add(3, TFindingKind::DeadEnd);
    for (int i = 0; i < notes; ++i) add(4, TFindingKind::SharedMaze);
    for (int i = 0; i < notRun; ++i) report.NotRun.push_back({TFindingKind::DeadEnd, "why", 1});
    report.Sort();
    QCOMPARE(TfrmMazeCheck::SummaryText(report), summary);
  }

  void aWalledStartListsTheChecksFromItAsNotRunOnItsLevel() {
    // The fixture's start is in cell (14, 13); level 2 walls in a pellet.
    const auto rom = OpenField(3, true);
    WallIn(rom->Level(1), 4, 5);
    TMazeCheckState state;
    state.SetGame(rom.get());
    TfrmMazeCheck panel(state);
    QCOMPARE(Lines(panel.lvwFindings()),
             QStringList({"Level 2: 1 error, 0 warnings",
                          "  error: 1 pellet cannot be reached (col 4 row 5)"}));
    // A wall on the start cell of level 2: the pellet is not judged, and that is said.
    rom->Level(1).Tiles[Cell(14, 13)] = 1;
    // With the start on a wall there is nowhere to search from. The pellet error disappears
    // although the pellet is still walled in, and the "Not run" row is what tells the user so.
    state.Recheck();
    const QStringList lines = Lines(panel.lvwFindings());
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("Level 2: 1 error, 0 warnings"));
    QCOMPARE(lines[1], QStringLiteral("  error: The start position is on a wall, not on a path "
                                      "(col 14 row 13)"));
    QCOMPARE(lines[2], QStringLiteral("Not run"));
    QCOMPARE(lines[3], QStringLiteral("  Level 2: unreachable-pellets, closed-pocket, dead-end: "
                                      "the start position is not on a walkable cell"));
    // The summary counts checks, not rows: the three checks share a single row because they have
    // the same level and reason.
    QVERIFY(panel.lblSummary()->text().endsWith(
        QStringLiteral("3 checks could not run (listed below).")));
    // Its row shows its level.
    QSignalSpy chosen(&panel, &TfrmMazeCheck::FindingChosen);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTreeWidget* tree = panel.lvwFindings();
    QTreeWidgetItem* row = tree->topLevelItem(1)->child(0);
    // Scrolled into view before its rectangle is read, because a row outside the viewport could
    // not be clicked.
    tree->scrollToItem(row);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 1);
  }

  void everyRowShowsItsWholeText() {
    // Long findings: a dead end, a changed ghost house and the checks not run.
    const auto rom = OpenField(2, true);
    WallIn(rom->Level(0), 4, 5);
    rom->Level(0).Tiles[Cell(10, 14)] = 3;
    rom->Level(1).Tiles[Cell(14, 13)] = 1;
    // A wall nine cells long in column 18, rows 3 to 11, for the dead end.
    for (int r = 3; r < 12; ++r) rom->Level(0).Tiles[Cell(18, r)] = 1;
    TMazeCheckState state;
    state.SetGame(rom.get());
    TfrmMazeCheck panel(state);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTreeWidget* tree = panel.lvwFindings();
    // Waits until the layout has given the viewport a width, since the row checks below compare
    // against it.
    QTRY_VERIFY(tree->viewport()->width() > 0);
    int rows = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      QTreeWidgetItem* item = *it;
      const QModelIndex index = tree->indexFromItem(item);
      // Rebuilds the options the view would pass to its delegate, so that sizeHint gives the width
      // the row needs for its text and, where it has one, its icon.
      QStyleOptionViewItem option;
      option.initFrom(tree);
      option.font = tree->font();
      option.features |= QStyleOptionViewItem::HasDisplay;
      if (!item->icon(0).isNull()) option.features |= QStyleOptionViewItem::HasDecoration;
      // iconSize() is invalid unless a size was set on the tree. The style's small icon size is
      // used in that case.
      option.decorationSize = tree->iconSize().isValid()
                                  ? tree->iconSize()
                                  : QSize(tree->style()->pixelMetric(QStyle::PM_SmallIconSize),
                                          tree->style()->pixelMetric(QStyle::PM_SmallIconSize));
      const QSize needed = tree->itemDelegate()->sizeHint(option, index);
      const QRect shown = tree->visualItemRect(item);
      QVERIFY2(shown.width() >= needed.width(), qPrintable(item->text(0)));
      // Whole within the panel, with no need to scroll sideways.
      QVERIFY2(shown.right() < tree->viewport()->width(), qPrintable(item->text(0)));
      // Finding rows, which have a parent, must carry a tool tip, and top-level headings must not.
      QCOMPARE(item->toolTip(0).isEmpty(), item->parent() == nullptr);
      ++rows;
    }
    // Without a lower bound the loop would pass on a nearly empty tree, having checked hardly
    // anything.
    QVERIFY(rows >= 6);
    QVERIFY(!tree->horizontalScrollBar()->isVisible());
  }

  void aTileClassTableOutsideTheRomIsSaidAndTheGameStillChecked() {
    fixtures::TGameFixture fixture;
    fixture.Mazes = {Field()};
    auto keys = fixture.Keys();
    fixtures::SetKey(keys, "General", "TileClasses", "FFFFFF");
    const auto rom = fixtures::OpenGame(fixture.Image(), keys);
    TMazeCheckState state;
    state.SetGame(rom.get());
    // The bad address does not stop the game from being set. The state keeps the problem as text,
    // and the panel then shows it in its classes label.
    QVERIFY(state.ClassesProblem().contains(QStringLiteral("TileClasses")));
    QVERIFY(!state.Classes().Complete());
    TfrmMazeCheck panel(state);
    QVERIFY(panel.lblClasses()->text().contains(QStringLiteral("does not lie inside the ROM")));
  }

  void savingWithErrorsAsksNamingTheFirstAndTheAnswerDecides() {
    const auto rom = OpenField(3, true);
    TMazeCheckState state;
    state.SetGame(rom.get());
    test::TScriptedPrompt prompt;
    QVERIFY(state.MaySave(nullptr, true));
    QVERIFY(prompt.questions.isEmpty());

    WallIn(rom->Level(1), 4, 5);
    state.Recheck();
    // The answers are used up in order, one per question: the first MaySave gets No and returns
    // false, the second gets Yes and returns true.
    prompt.answers = {TPromptAnswer::No, TPromptAnswer::Yes};
    QVERIFY(!state.MaySave(nullptr, true));
    QVERIFY(state.MaySave(nullptr, true));
    QCOMPARE(prompt.warningQuestions.size(), 2);
    QCOMPARE(prompt.warningQuestions[0],
             QStringLiteral("1 level has errors: save anyway?\n\n"
                            "level 2: error: 1 pellet cannot be reached (col 4 row 5)"));

    WallIn(rom->Level(2), 4, 5);
    state.Recheck();
    prompt.answers = {TPromptAnswer::No};
    QVERIFY(!state.MaySave(nullptr, true));
    // Level 3 now has an error too, so the count rises to 2, while the finding quoted is still the
    // first one, on level 2.
    QVERIFY(prompt.warningQuestions[2].startsWith(
        QStringLiteral("2 levels have errors: save anyway?\n\nlevel 2: error:")));

    // With the preference off nothing is asked.
    QVERIFY(state.MaySave(nullptr, false));
    // Still the three questions from before: with false as the second argument, MaySave returns
    // true without asking, errors or not.
    QCOMPARE(prompt.warningQuestions.size(), 3);
  }

  void mazesThatDoNotFitAreLeftToTheSaveItself() {
    fixtures::TGameFixture fixture;
    fixture.Mazes = {Field(), Field()};
    // Makes the second maze differ from the first, so the two really need room for two.
    fixture.Mazes[1][Cell(2, 2)] = 0;
    fixture.FreeSpace = {{0x2000, 0x20FF}};  // room for one of the two
    auto keys = fixture.Keys();
    fixtures::SetKey(keys, "Tiles", "Path", "00");
    fixtures::SetKey(keys, "Tiles", "Pellet", "03");
    const auto rom = fixtures::OpenGame(fixture.Image(), keys);
    TMazeCheckState state;
    state.SetGame(rom.get());
    // Points into the state's own report, so it is used before anything could recheck the game.
    const TMazeFinding* error = state.Report().FirstError();
    QVERIFY(error);
    QCOMPARE(error->Kind, TFindingKind::NoRoom);
    QCOMPARE(state.Report().Count(TSeverity::Error), 1);
    test::TScriptedPrompt prompt;
    // The report does hold an error, but NoRoom alone must not raise the "save anyway?" question.
    // The save goes ahead and deals with the lack of room itself.
    QVERIFY(state.MaySave(nullptr, true));
    QVERIFY(prompt.warningQuestions.isEmpty());
  }
};

QTEST_MAIN(MazeCheckPanelTest)
#include "dialog_maze_check_test.moc"
