/*
 * Opens the level list at a given level and checks which level is reported after OK, Enter or
 * Cancel. Levels are counted from 0 in the constructor and in ChosenLevel(), while the lines shown
 * count from 1. Each test builds its own dialog and shares nothing.
 */
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "dialogs/go_to_level.h"

using namespace korvix;

class GoToLevelTest : public QObject {
  Q_OBJECT

 private slots:
  void opensOnTheCurrentLevel() {
    TfrmGoToLevel dlg(36, 4);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Go To Level...."));
    QCOMPARE(dlg.lstLevels()->count(), 36);
    QCOMPARE(dlg.lstLevels()->item(0)->text(), QStringLiteral("1"));
    QCOMPARE(dlg.lstLevels()->item(35)->text(), QStringLiteral("36"));
    // Level 4 is row 4, whose line reads "5".
    QCOMPARE(dlg.lstLevels()->currentRow(), 4);
  }

  void okWithoutChangeKeepsTheLevel() {
    TfrmGoToLevel dlg(10, 3);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.ChosenLevel(), 3);
  }

  void keysMoveTheSelectionAndEnterChooses() {
    TfrmGoToLevel dlg(10, 3);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClick(dlg.lstLevels(), Qt::Key_Down);
    QTest::keyClick(dlg.lstLevels(), Qt::Key_Down);
    QTest::keyClick(dlg.lstLevels(), Qt::Key_Return);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.ChosenLevel(), 5);
  }

  void clickingALineAndCancelChangesNothing() {
    TfrmGoToLevel dlg(10, 0);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QListWidget* list = dlg.lstLevels();
    // The item rectangle is in viewport coordinates, so the click must go to the viewport and not
    // to the list widget.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(2)).center());
    QCOMPARE(list->currentRow(), 2);
    QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    // The row moved to 2, but Cancel leaves the result at the starting level.
    QCOMPARE(dlg.ChosenLevel(), 0);
  }
};

QTEST_MAIN(GoToLevelTest)
#include "dialog_go_to_level_test.moc"
