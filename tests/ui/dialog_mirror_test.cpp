/*
 * Drives the mirror tile editor dialog with real mouse and key events and checks the table it
 * edits. Each test builds a fresh table, opens a dialog on that same object, and compares the
 * list, the two boxes and MirrorOf after the input. Tile numbers are decimal indexes in the code
 * and two hex digits on screen, so index 28 is the line "1C : 1D" once its partner is 29. Changes
 * reach the table through Return or Apply, while OK and Cancel just close.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "dialog_test_support.h"
#include "dialogs/mirror_editor.h"
#include "fixtures/temp_dir.h"
#include "model/mirror_configuration.h"

using namespace korvix;

class MirrorTest : public QObject {
  Q_OBJECT

 private:
  fixtures::TTempDir dir_;

  std::unique_ptr<TMirrorConfiguration> Table() {
    // No MirrorSetup.ini: every tile is its own partner.
    return std::make_unique<TMirrorConfiguration>(dir_.File("MirrorSetup.ini"));
  }
  // QVERIFY returns from this helper alone: a window that fails to appear is recorded as a
  // failure, yet the calling test runs on.
  static void Show(QDialog& dlg) {
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
  }
  // Backspace deletes the selected text first, because keyClicks with an empty string sends no key
  // and would leave the old content in the box.
  static void Enter(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
  }

 private slots:
  void missingFileListsEachTileAsItsOwnPartner() {
    auto table = Table();
    TfrmMirrorEditor dlg(*table);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Mirror Editor"));
    QListWidget* list = dlg.lstMirrorSettings();
    QCOMPARE(list->count(), 64);
    QCOMPARE(list->item(0)->text(), QStringLiteral("00 : 00"));
    QCOMPARE(list->item(63)->text(), QStringLiteral("3F : 3F"));
    QVERIFY(list->selectedItems().isEmpty());
  }

  void selectingALineFillsTheBoxes() {
    auto table = Table();
    table->MirrorOf[10] = 0x0B;
    TfrmMirrorEditor dlg(*table);
    Show(dlg);
    QListWidget* list = dlg.lstMirrorSettings();
    // Row 10 may lie below the visible part of the list, where its rectangle would fall outside
    // the viewport and the click would miss it.
    list->scrollToItem(list->item(10));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(10)).center());
    QCOMPARE(list->item(10)->text(), QStringLiteral("0A : 0B"));
    QCOMPARE(dlg.txtTileID()->text(), QStringLiteral("0A"));
    QCOMPARE(dlg.txtMirrorTileID()->text(), QStringLiteral("0B"));
    QTest::keyClick(list, Qt::Key_Down);  // by keyboard too
    // Row 11 is still its own partner, so the tile box moves from 0A to 0B.
    QCOMPARE(dlg.txtTileID()->text(), QStringLiteral("0B"));
  }

  void enterAppliesLowerCaseHex() {
    auto table = Table();
    TfrmMirrorEditor dlg(*table);
    Show(dlg);
    Enter(dlg.txtTileID(), "1c");
    Enter(dlg.txtMirrorTileID(), "1d");
    QTest::keyClick(dlg.txtMirrorTileID(), Qt::Key_Return);
    QCOMPARE(int(table->MirrorOf[28]), 29);
    QCOMPARE(dlg.lstMirrorSettings()->item(28)->text(), QStringLiteral("1C : 1D"));
    QVERIFY(dlg.isVisible());
    // The list prints upper case, but the box keeps the text as it was typed.
    QCOMPARE(dlg.txtTileID()->text(), QStringLiteral("1c"));
    // Cancel afterwards keeps the applied change.
    QTest::mouseClick(dlg.btnCancel(), Qt::LeftButton);
    QCOMPARE(int(table->MirrorOf[28]), 29);
  }

  // The messages show the box text with '$' put before it, so an empty box reads as '$'. Hex 40 is
  // 64, one past the last tile, 3F or 63.
  void badBoxesAreRefusedAndWriteNothing_data() {
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty partner") << "05"
                                   << ""
                                   << "'$' is not a valid integer value";
    QTest::newRow("letter") << "05"
                            << "g1"
                            << "'$g1' is not a valid integer value";
    QTest::newRow("empty tile") << ""
                                << "01"
                                << "'$' is not a valid integer value";
    QTest::newRow("sign") << "-1"
                          << "01"
                          << "'$-1' is not a valid integer value";
    QTest::newRow("tile above 3F") << "40"
                                   << "01"
                                   << "Tile ID must be a tile number from 00 to 3F.";
    QTest::newRow("partner above 3F") << "05"
                                      << "FF"
                                      << "Mirror Tile ID must be a tile number from 00 to 3F.";
  }
  void badBoxesAreRefusedAndWriteNothing() {
    QFETCH(QString, tile);
    QFETCH(QString, partner);
    QFETCH(QString, message);
    auto table = Table();
    const auto before = table->MirrorOf;
    TfrmMirrorEditor dlg(*table);
    Show(dlg);
    Enter(dlg.txtTileID(), tile);
    Enter(dlg.txtMirrorTileID(), partner);
    // The prompt has to exist before the click so that the refusal lands in its error list;
    // exactly one message is expected.
    test::TScriptedPrompt prompt;
    QTest::mouseClick(dlg.btnApply(), Qt::LeftButton);
    QCOMPARE(prompt.errors, QStringList{message});
    QVERIFY(table->MirrorOf == before);
    QVERIFY(dlg.isVisible());
  }

  void typingWithoutApplyChangesNothing() {
    auto table = Table();
    TfrmMirrorEditor dlg(*table);
    Show(dlg);
    Enter(dlg.txtTileID(), "02");
    Enter(dlg.txtMirrorTileID(), "03");
    QTest::mouseClick(dlg.btnOK(), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(int(table->MirrorOf[2]), 2);
  }
};

QTEST_MAIN(MirrorTest)
#include "dialog_mirror_test.moc"
