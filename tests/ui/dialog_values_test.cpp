/*
 * Opens the two value dialogs on a fixture ROM with chosen bytes, works them with simulated clicks
 * and keys, then compares the ROM's bytes and its changed flag with what went in. Each test
 * follows one path: build the ROM, construct the dialog from it, show it, act, press OK or Cancel,
 * and check. The dialogs read stored values when they open and write back on acceptance, so a
 * stored value outside a box's range is corrected only by OK.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "dialog_test_support.h"
#include "dialogs/starting_lives.h"
#include "dialogs/starting_stage.h"
#include "rom/rom_image.h"

using namespace korvix;

class ValuesTest : public QObject {
  Q_OBJECT

 private:
  // Qt Test runs all slots on one object, so this fixture is shared, while each test builds its
  // own ROM from it.
  fixtures::TGameFixture game_ = test::TwoMazeFixture();

  // Builds a ROM holding the given values. The score takes six consecutive bytes from
  // StartingScore, so {0, 1, 2, 3, 4, 5} puts 5 at StartingScore + 5.
  std::unique_ptr<TROMData> Rom(uint8_t lives, std::array<uint8_t, 6> score = {},
                                uint8_t stage = 1) {
    auto rom = test::MakeRom(game_);
    rom->NESImage().WriteByte(game_.StartingLives, lives);
    rom->NESImage().WriteByte(game_.StartStage, stage);
    for (int k = 0; k < 6; ++k) rom->NESImage().WriteByte(game_.StartingScore + k, score[k]);
    // Must follow the writes above: the tests read Changed() as the effect of the dialog alone.
    rom->SetChanged(false);
    return rom;
  }
  static void Show(QDialog& dlg) {
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  }

 private slots:
  void okWithoutChangeWritesTheSameBytes() {
    auto rom = Rom(5, {0, 1, 2, 3, 4, 5});
    TfrmStartingLives dlg(*rom);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Values Editor"));
    Show(dlg);
    QCOMPARE(dlg.txtStartingLives()->value(), 5);
    QCOMPARE(dlg.txtScoreDigit(5)->text(), QStringLiteral("5"));
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!rom->Changed());
  }

  // Rows for the slot of the same name without _data. A clamped value counts as a change: a stored
  // 0 shows as 1, and OK writes that 1.
  void livesOutsideTheRangeClamp_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("changed");
    QTest::newRow("0 shows 1") << 0 << 1 << true;
    QTest::newRow("12 shows 9") << 12 << 9 << true;
    QTest::newRow("9 stays") << 9 << 9 << false;
  }
  void livesOutsideTheRangeClamp() {
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(bool, changed);
    auto rom = Rom(uint8_t(stored));
    TfrmStartingLives dlg(*rom);
    Show(dlg);
    QCOMPARE(dlg.txtStartingLives()->value(), shown);
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(int(rom->NESImage().ReadByte(game_.StartingLives)), shown);
    QCOMPARE(rom->Changed(), changed);
  }

  void scoreBytesAboveNineShowAsHexAndSurvive() {
    // Bytes above 9 appear in hex: 12 is C, and 31 is 1 x 16 + 15, so 1F. OK must write them back
    // whole, not cut to one decimal digit.
    auto rom = Rom(3, {7, 12, 0, 0, 0, 31});
    TfrmStartingLives dlg(*rom);
    Show(dlg);
    QCOMPARE(dlg.txtScoreDigit(0)->text(), QStringLiteral("7"));
    QCOMPARE(dlg.txtScoreDigit(1)->text(), QStringLiteral("C"));
    QCOMPARE(dlg.txtScoreDigit(5)->text(), QStringLiteral("1F"));
    QTest::keyClick(dlg.cmdOK(), Qt::Key_Space);  // a real press of the button
    QCOMPARE(int(rom->ScoreDigit(0)), 7);
    QCOMPARE(int(rom->ScoreDigit(1)), 12);
    QCOMPARE(int(rom->ScoreDigit(5)), 31);
    QVERIFY(!rom->Changed());
  }

  void digitBoxesTakeOnlyDigitsAndBackspace() {
    auto rom = Rom(3, {4, 0, 0, 0, 0, 0});
    TfrmStartingLives dlg(*rom);
    Show(dlg);
    QLineEdit* box = dlg.txtScoreDigit(0);
    box->setFocus();
    // Puts the cursor behind the 4 with nothing selected, so Backspace removes it.
    box->end(false);
    QTest::keyClicks(box, "x!A ");
    QCOMPARE(box->text(), QStringLiteral("4"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QString());
    // The box is empty here, so b is refused for being a letter, not for lack of room.
    QTest::keyClicks(box, "b8");
    QCOMPARE(box->text(), QStringLiteral("8"));
    QTest::keyClicks(box, "9");  // one digit per box
    QCOMPARE(box->text(), QStringLiteral("8"));
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(int(rom->ScoreDigit(0)), 8);
    QVERIFY(rom->Changed());
  }

  void anEmptiedBoxIsRefusedBeforeAnythingIsWritten() {
    auto rom = Rom(3);
    TfrmStartingLives dlg(*rom);
    Show(dlg);
    // Makes a valid pending change first. If OK wrote the lives before checking the digits, the
    // byte would become 4 instead of staying 3.
    QTest::keyClick(dlg.txtStartingLives(), Qt::Key_Up);
    QCOMPARE(dlg.txtStartingLives()->value(), 4);
    dlg.txtScoreDigit(3)->clear();
    // Has to exist before the click, so that the dialog's error message is recorded in it.
    test::TScriptedPrompt prompt;
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(prompt.errors.size(), 1);
    QVERIFY(dlg.isVisible());
    QCOMPARE(int(rom->NESImage().ReadByte(game_.StartingLives)), 3);
    QVERIFY(!rom->Changed());
  }

  // Both dialogs work on the same ROM, so the checks at the end cover both cancels.
  void cancelWritesNothing() {
    auto rom = Rom(3);
    TfrmStartingLives lives(*rom);
    Show(lives);
    QTest::keyClick(lives.txtStartingLives(), Qt::Key_Up);
    QTest::mouseClick(lives.cmdCancel(), Qt::LeftButton);
    QCOMPARE(lives.result(), int(QDialog::Rejected));
    TfrmStartingStage stage(*rom);
    Show(stage);
    QTest::keyClick(stage.txtStartingStage(), Qt::Key_Up);
    QTest::mouseClick(stage.cmdCancel(), Qt::LeftButton);
    QVERIFY(!rom->Changed());
    QCOMPARE(int(rom->NESImage().ReadByte(game_.StartingLives)), 3);
    QCOMPARE(int(rom->NESImage().ReadByte(game_.StartStage)), 1);
  }

  void stageClampsAndWrites_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("40 shows 32") << 40 << 32;
    QTest::newRow("0 shows 1") << 0 << 1;
    QTest::newRow("17") << 17 << 17;
  }
  void stageClampsAndWrites() {
    QFETCH(int, stored);
    QFETCH(int, shown);
    auto rom = Rom(3, {}, uint8_t(stored));
    TfrmStartingStage dlg(*rom);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Starting Stage"));
    Show(dlg);
    QCOMPARE(dlg.txtStartingStage()->value(), shown);
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    QCOMPARE(int(rom->NESImage().ReadByte(game_.StartStage)), shown);
    // The flag follows from the row: 40 becomes 32 and counts as a change, 17 stays 17 and does
    // not.
    QCOMPARE(rom->Changed(), stored != shown);
  }

  void stageTypedInTheBox() {
    auto rom = Rom(3);
    TfrmStartingStage dlg(*rom);
    Show(dlg);
    QSpinBox* box = dlg.txtStartingStage();
    // Without the selection the typed digits would join the 1 already shown instead of replacing
    // it.
    box->selectAll();
    QTest::keyClicks(box, "12");
    // Return pressed inside the spin box accepts the dialog and commits the typed text, with no
    // click on OK.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(int(rom->NESImage().ReadByte(game_.StartStage)), 12);
  }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(ValuesTest)
#include "dialog_values_test.moc"
