// The maze checks in the main window: Tools > Check Mazes (Ctrl+K), the panel that
// follows edits and outlines a finding's cells, the status bar panel, and the
// question before saving a maze with an error, with its preference.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>
#include <functional>

#include "common/maze_check_state.h"
#include "config/editor_config.h"
#include "dialogs/go_to_level.h"
#include "dialogs/maze_check.h"
#include "document/rom_document.h"
#include "main/dialog_launchers.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/maze_view.h"
#include "main_test_support.h"
#include "model/level_packer.h"
#include "model/rom_data.h"

using namespace korvix;
using namespace korvix::test;

class MainMazeCheckTest : public QObject, public TMainWindowFixture {
  Q_OBJECT

  int wallCell_ = -1;     // the pellet walled in by WallInAPellet
  uint8_t leftTile_ = 0;  // what the cell left of it held before

  // The demo's tile classes: from its own table when its data file names one, else
  // from a Tiles section added to the program folder's copy of the data file.
  void GiveTheDemoTileClasses() {
    QByteArray text = ReadAll(folder_->DataFile());
    if (text.contains("TileClasses=")) return;
    text += "\r\n[Tiles]\r\nPath=00\r\nPellet=03\r\nPowerPellet=04\r\nDoor=09\r\nTunnel=07,08\r\n";
    WriteFile(QStringLiteral("Resources/Korvix Demo.ini"), text);
  }

  // Paints walls left and right of the first pellet of the shown level that has
  // walls above and below, with two clicks of the left button.
  void WallInAPellet() {
    const TLevel& level = *R().SelectedLevel();
    auto wall = [&](int c) {
      const uint8_t t = level.Tiles[c];
      return t != 0 && t != 2 && t != 3 && t != 4 && t != 7 && t != 8;
    };
    for (int c = 2 * kLevelColumns; c < kLevelCells - 2 * kLevelColumns; ++c) {
      const int col = c % kLevelColumns;
      if (col < 2 || col > 20 || level.Tiles[c] != 3) continue;
      if (!wall(c - kLevelColumns) || !wall(c + kLevelColumns)) continue;
      wallCell_ = c;
      break;
    }
    QVERIFY(wallCell_ >= 0);
    W().Tools().Tiles().Left = 16;
    const int col = wallCell_ % kLevelColumns;
    const int row = wallCell_ / kLevelColumns;
    leftTile_ = R().GetTile(col - 1, row);
    for (int side : {col - 1, col + 1}) {
      QTest::mouseClick(W().imgScreen(), Qt::LeftButton, {}, QPoint(side * 16 + 8, row * 16 + 8));
    }
    QCOMPARE(R().GetTile(col - 1, row), uint8_t(16));
  }

  QString WallText() const {
    return QStringLiteral("error: 1 pellet cannot be reached (col %1 row %2)")
        .arg(wallCell_ % kLevelColumns)
        .arg(wallCell_ / kLevelColumns);
  }

  QTreeWidgetItem* FindingOf(int level) {
    QTreeWidget* tree = W().Dialogs().MazeCheckPanel()->lvwFindings();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* group = tree->topLevelItem(i);
      for (int j = 0; j < group->childCount(); ++j) {
        QTreeWidgetItem* item = group->child(j);
        if (item->data(0, TfrmMazeCheck::kLevelRole).toInt() == level &&
            item->text(0).startsWith(QStringLiteral("error:"))) {
          return item;
        }
      }
    }
    return nullptr;
  }

  // The status panel shows the summary, or its counts alone where the words do not fit.
  bool StatusShows(int errors, int warnings) {
    const QString text = W().MazeCheckStatus()->text();
    const QString words = QStringLiteral("%1 error%2, %3 warning%4")
                              .arg(errors)
                              .arg(errors == 1 ? "" : "s")
                              .arg(warnings)
                              .arg(warnings == 1 ? "" : "s");
    return text == words || text == QStringLiteral("%1 E, %2 W").arg(errors).arg(warnings);
  }

  // A click on the error of Level in the panel.
  void ClickFindingOf(int level) {
    QTreeWidget* tree = W().Dialogs().MazeCheckPanel()->lvwFindings();
    QTRY_VERIFY(FindingOf(level) != nullptr);
    tree->scrollToItem(FindingOf(level));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(FindingOf(level)).center());
  }

  // Go To Level with the dialog's list at Level.
  void GoToLevelDialog(int level) {
    WhenModalShows([level](QWidget* modal) {
      auto* dialog = qobject_cast<TfrmGoToLevel*>(modal);
      if (!dialog) return modal->close();
      dialog->lstLevels()->setCurrentRow(level);
      QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
      return true;
    });
    C().actGoToLevel->trigger();
  }

  // Move changes the level to Expected, and it stays there once the checks that the
  // level change starts have run; the outline of the error on level 0 shows there only.
  void MovesAndStays(const std::function<void()>& move, int expected) {
    QSignalSpy checked(&W().MazeChecks(), &TMazeCheckState::Checked);
    move();
    QCOMPARE(R().SelectedLevelIndex(), expected);
    QTRY_VERIFY(checked.count() > 0);
    QCOMPARE(R().SelectedLevelIndex(), expected);
    QCOMPARE(W().imgScreen()->Outline(), expected == 0 ? QList<int>({wallCell_}) : QList<int>());
  }

  // Rounds of level changes from level 0, whose error was chosen.
  void LevelChangesLeaveTheFinding() {
    const int last = R().LevelCount() - 1;
    W().Document().GoToLevel(0);
    QCOMPARE(W().imgScreen()->Outline(), QList<int>({wallCell_}));
    MovesAndStays([this] { Key(Qt::Key_PageUp); }, 1);
    if (QTest::currentTestFailed()) return;
    MovesAndStays([this] { Key(Qt::Key_PageDown); }, 0);
    if (QTest::currentTestFailed()) return;
    MovesAndStays([this] { Key(Qt::Key_PageDown); }, last);
    if (QTest::currentTestFailed()) return;
    MovesAndStays([this] { GoToLevelDialog(2); }, 2);
    if (QTest::currentTestFailed()) return;
    MovesAndStays([this] { W().Document().GoToLevel(3); }, 3);
  }

  int WarningsOfLevel(int level) {
    return W().MazeChecks().Report().Count(TSeverity::Warning, level);
  }
  int ErrorsOfLevel(int level) { return W().MazeChecks().Report().Count(TSeverity::Error, level); }

 private slots:
  void init() {
    QVERIFY(StartFolder());
    GiveTheDemoTileClasses();
    QVERIFY(ShowActiveWindow());
    OpenDemo();
    if (QTest::currentTestFailed()) return;
    // On the corridor above the ghost house in every demo maze (col 11 row 10).
    W().Document().MoveStart(11 * 8 - 4, 10 * 8 - 4);
    W().Document().EndStroke();
    QTRY_COMPARE(ErrorsOfLevel(0), 0);
  }
  void cleanup() { Close(); }

  void ctrlKOpensThePanelBesideTheWindow() {
    QVERIFY(C().actCheckMazes->isEnabled());
    QCOMPARE(C().actCheckMazes->text(), QStringLiteral("Check Mazes"));
    QVERIFY(C().mnuTools->actions().contains(C().actCheckMazes));
    QVERIFY(!W().Dialogs().MazeCheckPanel());
    Key(Qt::Key_K, Qt::ControlModifier);
    QVERIFY(W().Dialogs().MazeCheckPanel());
    QVERIFY(W().Dialogs().MazeCheckPanel()->isVisible());
    QVERIFY(!W().Dialogs().MazeCheckPanel()->isModal());
    QVERIFY(W().MazeCheckStatus()->isVisible());
    QCOMPARE(W().MazeCheckStatus()->toolTip(),
             QStringLiteral("Maze checks of level 1: 0 errors, 0 warnings (Ctrl+K lists them)"));
    // Closing the ROM leaves nothing listed and the command off.
    W().Dialogs().MazeCheckPanel()->close();
    W().CloseROM();
    QVERIFY(!C().actCheckMazes->isEnabled());
    QVERIFY(!W().MazeCheckStatus()->isVisible());
    QCOMPARE(W().MazeChecks().Report().Findings.size(), size_t(0));
  }

  void thePanelOpensBesideTheWindowAndShowsEveryRowWhole_data() {
    QTest::addColumn<bool>("left");  // the window at the screen's left edge, or its right
    QTest::newRow("window on the left") << true;
    QTest::newRow("window on the right") << false;
  }
  void thePanelOpensBesideTheWindowAndShowsEveryRowWhole() {
    QFETCH(bool, left);
    const QRect available = W().screen()->availableGeometry();
    QCOMPARE(available.size(), QSize(1600, 1200));
    const QRect frame = W().frameGeometry();
    W().move(left ? available.left() : available.right() + 1 - frame.width(), available.top());
    QTRY_COMPARE(W().frameGeometry().top(), available.top());
    WallInAPellet();
    Key(Qt::Key_K, Qt::ControlModifier);
    TfrmMazeCheck* panel = W().Dialogs().MazeCheckPanel();
    QVERIFY(panel && panel->isVisible());
    const QRect window = W().frameGeometry();
    const QRect beside = panel->frameGeometry();
    QVERIFY(available.contains(beside));
    QVERIFY(!beside.intersects(window));
    if (left) {
      QCOMPARE(beside.left(), window.right() + 1);
    } else {
      QCOMPARE(beside.right() + 1, window.left());
    }
    QCOMPARE(beside.top(), window.top());
    // Its rows are not cut: the column holds the longest text, the list shows it all.
    QTreeWidget* tree = panel->lvwFindings();
    QVERIFY(FindingOf(0));
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      const QRect row = tree->visualItemRect(*it);
      const int text = tree->fontMetrics().horizontalAdvance((*it)->text(0));
      QVERIFY2(row.width() >= text, qPrintable((*it)->text(0)));
      QVERIFY2(row.right() < tree->viewport()->width(), qPrintable((*it)->text(0)));
    }
  }

  void aWallAroundAPelletShowsItsErrorAClickOutlinesItAndUndoClearsIt() {
    Key(Qt::Key_K, Qt::ControlModifier);
    TfrmMazeCheck* panel = W().Dialogs().MazeCheckPanel();
    QVERIFY(panel);
    WallInAPellet();
    if (QTest::currentTestFailed()) return;

    QTRY_VERIFY(FindingOf(0) != nullptr);
    QCOMPARE(FindingOf(0)->text(0), WallText());
    QCOMPARE(panel->lvwFindings()->topLevelItem(0)->text(0).section(',', 0, 0),
             QStringLiteral("Level 1: 1 error"));
    QVERIFY(W().MazeCheckStatus()->toolTip().contains(QStringLiteral("level 1: 1 error,")));
    QVERIFY2(StatusShows(1, WarningsOfLevel(0)), qPrintable(W().MazeCheckStatus()->text()));

    // From another level a click shows the finding's level with its cell outlined.
    Key(Qt::Key_PageUp);
    QCOMPARE(R().SelectedLevelIndex(), 1);
    QTRY_VERIFY(FindingOf(0) != nullptr);
    QTreeWidget* tree = panel->lvwFindings();
    tree->scrollToItem(FindingOf(0));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(FindingOf(0)).center());
    QCOMPARE(R().SelectedLevelIndex(), 0);
    QCOMPARE(W().imgScreen()->Outline(), QList<int>({wallCell_}));

    // Undo, pressed in the panel, takes both walls away: the error, its outline and
    // the status go.
    QVERIFY(C().actUndo->isEnabled());
    QApplication::setActiveWindow(panel);
    QVERIFY(QTest::qWaitForWindowActive(panel));
    QTest::keyClick(tree, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(tree, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(R().GetTile(wallCell_ % kLevelColumns - 1, wallCell_ / kLevelColumns), leftTile_);
    QTRY_COMPARE(ErrorsOfLevel(0), 0);
    QVERIFY(FindingOf(0) == nullptr);
    QVERIFY(W().imgScreen()->Outline().isEmpty());
    QVERIFY2(StatusShows(0, WarningsOfLevel(0)), qPrintable(W().MazeCheckStatus()->text()));
  }

  void aChosenFindingDoesNotHoldTheEditorOnItsLevel() {
    Key(Qt::Key_K, Qt::ControlModifier);
    TfrmMazeCheck* panel = W().Dialogs().MazeCheckPanel();
    QVERIFY(panel);
    WallInAPellet();
    if (QTest::currentTestFailed()) return;
    Key(Qt::Key_PageUp);
    ClickFindingOf(0);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(R().SelectedLevelIndex(), 0);
    QCOMPARE(W().imgScreen()->Outline(), QList<int>({wallCell_}));

    // With the panel open, then closed (hidden, still following the checks).
    LevelChangesLeaveTheFinding();
    if (QTest::currentTestFailed()) return;
    panel->close();
    QVERIFY(!panel->isVisible());
    LevelChangesLeaveTheFinding();
    if (QTest::currentTestFailed()) return;

    // A click chooses the finding again, and brings its level back.
    panel->show();
    ClickFindingOf(0);
    QCOMPARE(R().SelectedLevelIndex(), 0);
    QCOMPARE(W().imgScreen()->Outline(), QList<int>({wallCell_}));
  }

  void savingWithAnErrorAsksFirstAndNoKeepsTheFile() {
    WallInAPellet();
    if (QTest::currentTestFailed()) return;
    const QByteArray before = ReadAll(folder_->Rom());
    prompt_->answers = {TPromptAnswer::No};
    Key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(prompt_->warningQuestions.size(), 1);
    QCOMPARE(prompt_->warningQuestions[0],
             QStringLiteral("1 level has errors: save anyway?\n\nlevel 1: ") + WallText());
    // Enter does not go ahead: No is the question's default button.
    QCOMPARE(prompt_->noDefaultQuestions, prompt_->warningQuestions);
    QVERIFY(!prompt_->messages.contains(QStringLiteral("Changes saved.")));
    QCOMPARE(ReadAll(folder_->Rom()), before);
    QVERIFY(TitleMarked());

    prompt_->answers = {TPromptAnswer::Yes};
    Key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(prompt_->warningQuestions.size(), 2);
    QVERIFY(prompt_->messages.contains(QStringLiteral("Changes saved.")));
    QVERIFY(ReadAll(folder_->Rom()) != before);
  }

  // Yes to the question about the changes, when closing the window or opening another
  // ROM, saves as Ctrl+S does: first the question about the errors, whose No keeps the
  // ROM open with its changes.
  void savingFromTheChangesQuestionAsksAboutTheErrorsToo() {
    WallInAPellet();
    if (QTest::currentTestFailed()) return;
    const QByteArray before = ReadAll(folder_->Rom());
    const QString changes = QStringLiteral("This ROM has some changes. Do you wish to save?");
    const QString errors =
        QStringLiteral("1 level has errors: save anyway?\n\nlevel 1: ") + WallText();

    prompt_->answers = {TPromptAnswer::Yes, TPromptAnswer::No};
    QVERIFY(!W().close());
    QCOMPARE(prompt_->questions, QStringList({changes, errors}));
    QCOMPARE(prompt_->warningQuestions, QStringList({errors}));
    QVERIFY(W().isVisible());
    QVERIFY(W().ROM());
    QVERIFY(R().Changed());
    QVERIFY(TitleMarked());
    QCOMPARE(ReadAll(folder_->Rom()), before);

    prompt_->answers = {TPromptAnswer::Yes, TPromptAnswer::No};
    W().OpenROM(folder_->Rom(), folder_->DataFile(), false);
    QCOMPARE(prompt_->questions, QStringList({changes, errors, changes, errors}));
    QVERIFY(W().ROM());
    QVERIFY(R().Changed());
    QVERIFY(TitleMarked());
    QCOMPARE(ReadAll(folder_->Rom()), before);

    prompt_->answers = {TPromptAnswer::Yes, TPromptAnswer::Yes};
    QVERIFY(W().close());
    QCOMPARE(prompt_->questions.size(), 6);
    QCOMPARE(prompt_->questions[5], errors);
    QVERIFY(!W().ROM());
    QVERIFY(ReadAll(folder_->Rom()) != before);
    QVERIFY(prompt_->errors.isEmpty());
  }

  void withThePreferenceOffTheChangesQuestionSavesAtOnce() {
    W().Config().SetMazeErrorSaveWarning(false);
    WallInAPellet();
    if (QTest::currentTestFailed()) return;
    const QByteArray before = ReadAll(folder_->Rom());
    prompt_->answers = {TPromptAnswer::Yes};
    QVERIFY(W().close());
    QCOMPARE(prompt_->questions.size(), 1);
    QVERIFY(prompt_->warningQuestions.isEmpty());
    QVERIFY(ReadAll(folder_->Rom()) != before);
  }

  void playTestAsksTheSameAndNoPlaysNothing() {
    WallInAPellet();
    if (QTest::currentTestFailed()) return;
    prompt_->answers = {TPromptAnswer::No};
    C().actPlayTest->trigger();
    QCOMPARE(
        prompt_->warningQuestions,
        QStringList{QStringLiteral("1 level has errors: play anyway?\n\nlevel 1: ") + WallText()});
    QCOMPARE(prompt_->noDefaultQuestions, prompt_->warningQuestions);
    QVERIFY(prompt_->messages.isEmpty());
    QVERIFY(prompt_->errors.isEmpty());
  }

  // Without the emulator core the message naming its package comes alone: no
  // question about the mazes first, which no answer could turn into play.
  void withoutACoreTheCoreMessageComesFirst() {
    W().Config().SetPlayCore(folder_->File("missing_libretro.so").toStdString());
    WallInAPellet();
    if (QTest::currentTestFailed()) return;
    C().actPlayTest->trigger();
    QVERIFY(prompt_->warningQuestions.isEmpty());
    QCOMPARE(prompt_->errors.size(), 1);
    QVERIFY(prompt_->errors[0].contains(QStringLiteral("libretro-nestopia")));
  }

  void thePreferenceTurnsTheQuestionOff() {
    W().Config().SetMazeErrorSaveWarning(false);
    WallInAPellet();
    if (QTest::currentTestFailed()) return;
    Key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(prompt_->warningQuestions.isEmpty());
    QVERIFY(prompt_->messages.contains(QStringLiteral("Changes saved.")));
    QVERIFY(!TitleMarked());
  }
};

int main(int argc, char** argv) {
  // One screen of 1600 x 1200, with room beside the window for the panel.
  const QString config = QDir::temp().filePath(
      QStringLiteral("korvix-check-screens-%1.json").arg(QCoreApplication::applicationPid()));
  {
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 2;
    file.write(R"({"screens": [
      {"name": "screen", "x": 0, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 96}]})");
  }
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  int result = 0;
  {
    QApplication app(argc, argv);
    MainMazeCheckTest test;
    result = QTest::qExec(&test, argc, argv);
  }
  QFile::remove(config);
  return result;
}
#include "main_maze_check_test.moc"
