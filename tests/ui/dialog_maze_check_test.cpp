#include <QLabel>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include "common/maze_check_state.h"
#include "dialog_test_support.h"
#include "dialogs/maze_check.h"
#include "fixtures/rom_fixture.h"
#include "model/level.h"
#include "model/rom_data.h"

using namespace korvix;

namespace {

constexpr int Cell(int col, int row) {
  return row * kLevelColumns + col;
}

// An open field of pellets inside a wall ring, the ghost house in the middle; the
// fixture's start (104, 100) is in cell (14, 13), on the field.
fixtures::TCells Field() {
  TLevel level;
  for (int r = 0; r < kLevelRows; ++r) {
    for (int c = 1; c < kLevelColumns; ++c) {
      const bool ring = r == 0 || r == kLevelRows - 1 || c == 1 || c == kLevelColumns - 1;
      level.Tiles[Cell(c, r)] = ring ? 1 : 3;
    }
  }
  level.CreateGhostTrap();
  return level.Tiles;
}

std::unique_ptr<TROMData> OpenField(int levels, bool withClasses) {
  fixtures::TGameFixture fixture;
  for (int i = 0; i < levels; ++i) fixture.Mazes.push_back(Field());
  for (int i = 1; i < levels; ++i) fixture.Mazes[i][Cell(1 + i, 2)] = 0;  // no two alike
  auto keys = fixture.Keys();
  if (withClasses) {
    for (const char* line : {"Path=00", "Pellet=03", "PowerPellet=04", "Door=09"}) {
      const std::string text = line;
      const size_t eq = text.find('=');
      fixtures::SetKey(keys, "Tiles", text.substr(0, eq), text.substr(eq + 1));
    }
  }
  return fixtures::OpenGame(fixture.Image(), keys);
}

void WallIn(TLevel& level, int col, int row) {
  for (int c : {Cell(col - 1, row), Cell(col + 1, row), Cell(col, row - 1), Cell(col, row + 1)}) {
    level.Tiles[c] = 1;
  }
}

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
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy chosen(&panel, &TfrmMazeCheck::FindingChosen);
    QSignalSpy changed(&panel, &TfrmMazeCheck::ChosenFindingChanged);

    TLevel saved = rom->Level(1);
    WallIn(rom->Level(1), 4, 5);
    state.Recheck();
    QCOMPARE(Lines(panel.lvwFindings()),
             QStringList({"Level 2: 1 error, 0 warnings",
                          "  error: 1 pellet cannot be reached (col 4 row 5)"}));
    QCOMPARE(panel.lblSummary()->text(),
             QStringLiteral("1 error, 0 warnings and 0 notes in 1 level with errors"));
    QCOMPARE(state.LevelSummary(1), QStringLiteral("1 error, 0 warnings"));
    QCOMPARE(state.LevelSummary(0), QStringLiteral("0 errors, 0 warnings"));

    QTreeWidget* tree = panel.lvwFindings();
    QTreeWidgetItem* finding = tree->topLevelItem(0)->child(0);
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
    QCOMPARE(changed.at(2).at(0).toInt(), -1);
    QVERIFY(changed.at(2).at(1).value<QList<int>>().isEmpty());
  }

  void findingsAreGroupedByLevelWithTheirCounts() {
    const auto rom = OpenField(3, true);
    WallIn(rom->Level(0), 4, 5);
    WallIn(rom->Level(2), 4, 5);
    WallIn(rom->Level(2), 8, 5);
    rom->Level(2).Tiles[Cell(10, 14)] = 3;  // the ghost house changed
    TMazeCheckState state;
    state.SetGame(rom.get());
    TfrmMazeCheck panel(state);
    const QStringList lines = Lines(panel.lvwFindings());
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QStringLiteral("Level 1: 1 error, 0 warnings"));
    QCOMPARE(lines[2], QStringLiteral("Level 3: 1 error, 1 warning"));
    QCOMPARE(lines[3],
             QStringLiteral("  error: 2 pellets cannot be reached (col 4 row 5, col 8 row 5)"));
    QVERIFY(lines[4].startsWith(QStringLiteral("  warning: The ghost house differs")));
    QCOMPARE(panel.lblSummary()->text(),
             QStringLiteral("2 errors, 1 warning and 0 notes in 2 levels with errors"));
  }

  void withoutTileClassesThePathChecksAreListedAsNotRun() {
    const auto rom = OpenField(1, false);
    WallIn(rom->Level(0), 4, 5);
    TMazeCheckState state;
    state.SetGame(rom.get());
    TfrmMazeCheck panel(state);
    QTreeWidget* tree = panel.lvwFindings();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* notRun = tree->topLevelItem(0);
    QCOMPARE(notRun->text(0), QStringLiteral("Not run"));
    QCOMPARE(notRun->childCount(), 5);
    QVERIFY(notRun->child(1)->text(0).startsWith(QStringLiteral("unreachable-pellets: ")));
    QVERIFY(panel.lblClasses()->text().contains(QStringLiteral("only tile 3 is known")));
  }

  void aTileClassTableOutsideTheRomIsSaidAndTheGameStillChecked() {
    fixtures::TGameFixture fixture;
    fixture.Mazes = {Field()};
    auto keys = fixture.Keys();
    fixtures::SetKey(keys, "General", "TileClasses", "FFFFFF");
    const auto rom = fixtures::OpenGame(fixture.Image(), keys);
    TMazeCheckState state;
    state.SetGame(rom.get());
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
    QVERIFY(prompt.warningQuestions[2].startsWith(
        QStringLiteral("2 levels have errors: save anyway?\n\nlevel 2: error:")));

    // With the preference off nothing is asked.
    QVERIFY(state.MaySave(nullptr, false));
    QCOMPARE(prompt.warningQuestions.size(), 3);
  }

  void mazesThatDoNotFitAreLeftToTheSaveItself() {
    fixtures::TGameFixture fixture;
    fixture.Mazes = {Field(), Field()};
    fixture.Mazes[1][Cell(2, 2)] = 0;
    fixture.FreeSpace = {{0x2000, 0x20FF}};  // room for one of the two
    auto keys = fixture.Keys();
    fixtures::SetKey(keys, "Tiles", "Path", "00");
    fixtures::SetKey(keys, "Tiles", "Pellet", "03");
    const auto rom = fixtures::OpenGame(fixture.Image(), keys);
    TMazeCheckState state;
    state.SetGame(rom.get());
    const TMazeFinding* error = state.Report().FirstError();
    QVERIFY(error);
    QCOMPARE(error->Kind, TFindingKind::NoRoom);
    QCOMPARE(state.Report().Count(TSeverity::Error), 1);
    test::TScriptedPrompt prompt;
    QVERIFY(state.MaySave(nullptr, true));
    QVERIFY(prompt.warningQuestions.isEmpty());
  }
};

QTEST_MAIN(MazeCheckPanelTest)
#include "dialog_maze_check_test.moc"
