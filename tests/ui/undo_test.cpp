// Undo and redo through the main window (the steps themselves are tested on the
// document alone, document_undo_test): every kind of step taken back and made again
// restores the exact cells and image bytes, strokes and drags are one step each,
// a step on another level shows that level first, the changed flag, the commands'
// places and texts, and the history's life with the open ROM.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "common/bitmap_view.h"
#include "config/editor_config.h"
#include "dialogs/file_properties.h"
#include "dialogs/palette_editor.h"
#include "dialogs/starting_lives.h"
#include "dialogs/starting_stage.h"
#include "dialogs/tile_editor.h"
#include "document/rom_document.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/maze_view.h"
#include "main/tile_sheet_view.h"
#include "main_test_support.h"
#include "model/level_list.h"
#include "model/mirror_configuration.h"
#include "model/rom_data.h"
#include "rom/byte_property_list.h"

using namespace korvix;
using namespace korvix::test;

namespace {

using TCells = std::array<uint8_t, kLevelCells>;

}  // namespace

class UndoTest : public QObject, public TMainWindowFixture {
  Q_OBJECT

  QUndoStack& Stack() { return *W().Document().UndoStack(); }
  QAction* Undo() { return C().actUndo; }
  QAction* Redo() { return C().actRedo; }
  QWidget* Screen() { return W().imgScreen(); }
  void CtrlZ() { Key(Qt::Key_Z, Qt::ControlModifier); }
  void CtrlY() { Key(Qt::Key_Y, Qt::ControlModifier); }
  TCells Cells(int level) { return R().Level(level).Tiles; }
  std::vector<uint8_t> Image() {
    return std::vector<uint8_t>(R().NESImage().Bytes().begin(), R().NESImage().Bytes().end());
  }
  QPoint Start() { return QPoint(R().StartPosition().X, R().StartPosition().Y); }

  // A tile for painting row `row` that changes every cell it lands on, and whose
  // mirror partner differs from it.
  uint8_t FreshTile(int row) {
    for (uint8_t tile = 1; tile < 64; ++tile) {
      bool fresh = W().Mirror().PartnerOf(tile) != tile;
      for (int column = 0; column < kLevelColumns && fresh; ++column) {
        const uint8_t cell = R().GetTile(column, row);
        fresh = cell != tile && cell != W().Mirror().PartnerOf(tile);
      }
      if (fresh) return tile;
    }
    return 0;
  }

  // One edit of the image through the window: one step named `name`, whose undo
  // and redo restore the image bytes exactly and mark the ROM changed.
  void CheckImageStep(const QString& name, const std::function<void()>& edit) {
    const std::vector<uint8_t> before = Image();
    const int steps = Stack().count();
    edit();
    const std::vector<uint8_t> after = Image();
    QVERIFY(after != before);
    QCOMPARE(Stack().count(), steps + 1);
    QCOMPARE(Stack().undoText(), name);
    QCOMPARE(Undo()->text(), "Undo " + name);
    Unchanged();
    // The menu commands: after a dialog the offscreen platform may leave no window
    // active for the shortcuts, which the other cases drive.
    Undo()->trigger();
    QCOMPARE(Stack().index(), steps);
    QVERIFY(Image() == before);
    QVERIFY(TitleMarked());
    QCOMPARE(Redo()->text(), "Redo " + name);
    Unchanged();
    Redo()->trigger();
    QVERIFY(Image() == after);
    QVERIFY(TitleMarked());
  }

 private slots:
  void init() {
    StartWithDemo(true);
    if (QTest::currentTestFailed()) return;
    QVERIFY(R().LevelCount() >= 2);
    QVERIFY(!W().Config().MirrorLevels());
    W().Config().SetBackup(false);
  }
  void cleanup() { Close(); }

  void commandsSitAtTheTopOfTheEditMenuAndOnTheToolbar() {
    const QList<QAction*> edit = C().mnuEdit->actions();
    QVERIFY(edit.size() > 3);
    QCOMPARE(edit[0], Undo());
    QCOMPARE(edit[1], Redo());
    QVERIFY(edit[2]->isSeparator());
    QCOMPARE(edit[3], C().actSetMapEditingMode);
    QCOMPARE(Undo()->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    QCOMPARE(Redo()->shortcuts(),
             (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));
    // Nothing to take back yet: both off, with their bare captions.
    QVERIFY(!Undo()->isEnabled());
    QVERIFY(!Redo()->isEnabled());
    QCOMPARE(Undo()->text(), QString("Undo"));
    QCOMPARE(Redo()->text(), QString("Redo"));

    // Both are buttons after the ROM buttons, and every button still fits.
    QToolBar* toolbar = C().tlbToolbar;
    const QList<QAction*> buttons = toolbar->actions();
    const qsizetype close = buttons.indexOf(C().actCloseROM);
    QVERIFY(buttons[close + 1]->isSeparator());
    QCOMPARE(buttons[close + 2], Undo());
    QCOMPARE(buttons[close + 3], Redo());
    QVERIFY(buttons[close + 4]->isSeparator());
    for (QAction* action : buttons) {
      if (action->isSeparator()) continue;
      QWidget* button = toolbar->widgetForAction(action);
      QVERIFY2(button && button->isVisible(), qPrintable(action->objectName()));
      QVERIFY2(button->geometry().right() < toolbar->width(), qPrintable(action->objectName()));
    }

    // The toolbar button and the menu command act like the shortcuts.
    W().Tools().Tiles().Left = FreshTile(2);
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, CellPoint(6, 2));
    QCOMPARE(Undo()->text(), QString("Undo Paint"));
    QVERIFY(Undo()->isEnabled());
    QTest::mouseClick(toolbar->widgetForAction(Undo()), Qt::LeftButton);
    QCOMPARE(Stack().index(), 0);
    QCOMPARE(Redo()->text(), QString("Redo Paint"));
    Redo()->trigger();
    QCOMPARE(Stack().index(), 1);
    QCOMPARE(R().GetTile(6, 2), W().Tools().Tiles().Left);
  }

  void mirroredStrokeUndoesInOneStep() {
    Key(Qt::Key_F4);  // Mirror Maze
    QVERIFY(W().Config().MirrorLevels());
    const uint8_t tile = FreshTile(0);
    QVERIFY(tile != 0);
    W().Tools().Tiles().Left = tile;
    const TCells before = Cells(0);
    const std::vector<uint8_t> image = Image();

    Press(Screen(), CellPoint(0, 0), Qt::LeftButton);
    for (int column = 1; column <= 3; ++column) {
      Move(Screen(), CellPoint(column, 0), Qt::LeftButton);
    }
    Release(Screen(), CellPoint(3, 0), Qt::LeftButton);
    const TCells after = Cells(0);
    for (int column = 0; column <= 3; ++column) {
      QCOMPARE(R().GetTile(column, 0), tile);
      // The demo mirrors about column 11, so column 0 has no partner in the maze.
      if (const int mirrored = R().MirrorColumn(column); mirrored >= 0) {
        QCOMPARE(R().GetTile(mirrored, 0), W().Mirror().PartnerOf(tile));
      }
    }
    QCOMPARE(Stack().count(), 1);
    QCOMPARE(Stack().undoText(), QString("Paint"));

    Unchanged();
    CtrlZ();
    QVERIFY(Cells(0) == before);
    QVERIFY(TitleMarked());
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // redo
    QVERIFY(Cells(0) == after);
    CtrlZ();
    CtrlY();
    QVERIFY(Cells(0) == after);
    // Cells live in the model until a save: the image is as it was.
    QVERIFY(Image() == image);

    // The next press starts a step of its own.
    W().Tools().Tiles().Left = FreshTile(5);
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, CellPoint(4, 5));
    QCOMPARE(Stack().count(), 2);
    CtrlZ();
    QVERIFY(Cells(0) == after);
  }

  void strokesThatChangeNothingAreNoSteps() {
    // Painting a cell with the tile it holds marks the ROM changed but is no step.
    W().Tools().Tiles().Left = R().GetTile(3, 3);
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, CellPoint(3, 3));
    QVERIFY(TitleMarked());
    QCOMPARE(Stack().count(), 0);
    // A stroke that paints a cell and then paints it back is none either.
    const uint8_t old = R().GetTile(3, 3);
    W().Tools().Tiles().Left = static_cast<uint8_t>((old + 1) & 0x3F);
    W().Tools().Tiles().Middle = old;
    Press(Screen(), CellPoint(3, 3), Qt::LeftButton);
    Move(Screen(), CellPoint(3, 3), Qt::LeftButton, Qt::ShiftModifier);
    Release(Screen(), CellPoint(3, 3), Qt::LeftButton);
    QCOMPARE(R().GetTile(3, 3), old);
    QCOMPARE(Stack().count(), 0);
    // Picking tiles, switching levels and the view settings are no steps.
    QTest::mouseClick(Screen(), Qt::RightButton, {}, CellPoint(8, 8));
    Key(Qt::Key_PageUp);
    Key(Qt::Key_PageDown);
    Key(Qt::Key_F5, Qt::ShiftModifier);  // Gridlines
    Key(Qt::Key_F2, Qt::ShiftModifier);  // Start Position
    Key(Qt::Key_F4);                     // Mirror Maze
    QCOMPARE(Stack().count(), 0);
    QVERIFY(!Undo()->isEnabled());
  }

  void mazeCommandsUndoExactly_data() {
    QTest::addColumn<int>("prepare");  // a command run first, so that the step changes cells
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("name");
    QTest::newRow("ghost trap") << int(Qt::Key_F7) << int(Qt::Key_F5) << "Create Ghost Trap";
    QTest::newRow("indent") << int(Qt::Key_F8) << int(Qt::Key_F6) << "Indent Level";
    QTest::newRow("blank") << 0 << int(Qt::Key_F7) << "Erase Level (Blank)";
    QTest::newRow("pellets") << 0 << int(Qt::Key_F8) << "Erase Level (Pellets)";
  }
  void mazeCommandsUndoExactly() {
    QFETCH(int, prepare);
    QFETCH(int, command);
    QFETCH(QString, name);
    if (prepare != 0) Key(Qt::Key(prepare));
    const int steps = Stack().count();
    const TCells before = Cells(0);
    const std::vector<uint8_t> image = Image();
    Key(Qt::Key(command));
    const TCells after = Cells(0);
    QVERIFY(after != before);
    QCOMPARE(Stack().count(), steps + 1);
    QCOMPARE(Undo()->text(), "Undo " + name);

    Unchanged();
    Undo()->trigger();
    QVERIFY(Cells(0) == before);
    QVERIFY(TitleMarked());
    QCOMPARE(W().StatusPanel(2)->text(),
             QString("Pellet Count: %1").arg(R().Level(0).PelletCount()));
    Unchanged();
    Redo()->trigger();
    QVERIFY(Cells(0) == after);
    QVERIFY(TitleMarked());
    QVERIFY(Image() == image);

    // Run again on its own result it changes nothing, and is no step.
    Key(Qt::Key(command));
    QCOMPARE(Stack().count(), steps + 1);
  }

  void startMarkerDragIsOneStep() {
    Key(Qt::Key_F3);  // Object Editing Mode
    const QPoint before = Start();
    const QPoint grab(2 * before.x() + 1, 2 * before.y() + 1);
    // A press and release on the marker without a move is no step.
    Press(Screen(), grab, Qt::LeftButton);
    Release(Screen(), grab, Qt::LeftButton);
    QCOMPARE(Stack().count(), 0);

    Press(Screen(), grab, Qt::LeftButton);
    Move(Screen(), QPoint(40, 60), Qt::LeftButton);
    Move(Screen(), QPoint(100, 200), Qt::LeftButton);
    Release(Screen(), QPoint(100, 200), Qt::LeftButton);
    const QPoint after = Start();
    QCOMPARE(after, QPoint(48, 100));
    QCOMPARE(Stack().count(), 1);
    QCOMPARE(Stack().undoText(), QString("Move Start Position"));

    Unchanged();
    CtrlZ();
    QCOMPARE(Start(), before);
    QVERIFY(TitleMarked());
    CtrlY();
    QCOMPARE(Start(), after);

    // A drag that ends where it began is none.
    const QPoint back(2 * after.x() + 1, 2 * after.y() + 1);
    Press(Screen(), back, Qt::LeftButton);
    Move(Screen(), QPoint(300, 300), Qt::LeftButton);
    Move(Screen(), back, Qt::LeftButton);
    Release(Screen(), back, Qt::LeftButton);
    QCOMPARE(Start(), after);
    QCOMPARE(Stack().count(), 1);
  }

  void undoOnAnotherLevelShowsThatLevel() {
    W().Tools().Tiles().Left = FreshTile(4);
    const TCells before = Cells(0);
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, CellPoint(7, 4));
    const TCells after = Cells(0);
    const TCells second = Cells(1);
    Key(Qt::Key_PageUp);
    QCOMPARE(R().SelectedLevelIndex(), 1);
    CtrlZ();
    QCOMPARE(R().SelectedLevelIndex(), 0);
    QCOMPARE(W().StatusPanel(1)->text(), QString("Level: 1"));
    QVERIFY(Cells(0) == before);
    QVERIFY(Cells(1) == second);
    Key(Qt::Key_PageUp);
    CtrlY();
    QCOMPARE(R().SelectedLevelIndex(), 0);
    QVERIFY(Cells(0) == after);
    QCOMPARE(Stack().count(), 1);
  }

  void dialogEditsUndoToTheExactBytes() {
    std::vector<uint8_t> opened = Image();
    const auto levelPalette = R().LevelPaletteBlock();
    const auto titlePalette = R().TitlePaletteBlock();
    // Palettes: both copies are written by the editor's OK.
    CheckImageStep("Edit Palettes", [this] {
      W().Document().EditPalettes([this] {
        R().SetLevelPaletteEntry(0, 1, static_cast<uint8_t>(R().LevelPaletteEntry(0, 1) ^ 0x10));
        R().SetTitlePaletteEntry(5, 2, static_cast<uint8_t>(R().TitlePaletteEntry(5, 2) ^ 0x01));
        R().WriteLevelPalette();
        R().WriteTitlePalette();
        return true;
      });
    });
    if (QTest::currentTestFailed()) return;
    // Tile: the editor sets the pixels, the window writes the cache into the image.
    const auto cache = R().TileCacheBytes();
    CheckImageStep("Edit Tile", [this] {
      W().Document().EditTile([this] {
        TTilePixels pixels;
        R().GetTilePixels(9, pixels);
        pixels[0] = static_cast<uint8_t>((pixels[0] + 1) % 4);
        R().SetTilePixels(9, pixels);
        return true;
      });
    });
    if (QTest::currentTestFailed()) return;
    CtrlZ();
    QVERIFY(R().TileCacheBytes() == cache);
    CtrlY();
    // Values: starting lives and a score digit.
    CheckImageStep("Edit Values", [this] {
      W().Document().EditValues([this] {
        T1ByteProperty& lives = R().ByteProperties().ByName("StartingLives");
        lives.SetValue(lives.GetValue() == 5 ? 6 : 5);
        R().SetScoreDigit(2, (R().ScoreDigit(2) + 1) % 10);
        return true;
      });
    });
    if (QTest::currentTestFailed()) return;
    // Header restore, after a header byte was spoilt by hand.
    R().NESImage().WriteByte(9, static_cast<uint8_t>(R().NESImage().ReadByte(9) ^ 0x5A));
    opened[9] = R().NESImage().ReadByte(9);
    CheckImageStep("Restore Header", [this] {
      W().Document().RestoreHeader([this] {
        R().RestoreHeader();
        return true;
      });
    });
    if (QTest::currentTestFailed()) return;
    // Everything taken back in turn leaves the bytes of the opened ROM (with the
    // byte spoilt by hand, which was no step) and its palette and tile copies.
    QCOMPARE(Stack().count(), 4);
    for (int i = 0; i < 4; ++i) Undo()->trigger();
    QVERIFY(!Undo()->isEnabled());
    QVERIFY(Image() == opened);
    QVERIFY(R().LevelPaletteBlock() == levelPalette);
    QVERIFY(R().TitlePaletteBlock() == titlePalette);
    QVERIFY(R().TileCacheBytes() == cache);
  }

  // The title and the views follow the document's signals and nothing else: a
  // dialog's edit and its undo mark the title, an edit made on the document alone
  // shows in the title, the maze and the tile sheet, and while the document's
  // signals are held back nothing shows the change.
  void titleAndViewsFollowTheDocumentAlone() {
    QVERIFY(!TitleMarked());
    T1ByteProperty& lives = R().ByteProperties().ByName("StartingLives");
    const int newLives = lives.GetValue() == 5 ? 6 : 5;
    WhenModalShows([newLives](QWidget* modal) {
      auto* dialog = qobject_cast<TfrmStartingLives*>(modal);
      QVERIFY(dialog);
      dialog->txtStartingLives()->setValue(newLives);
      QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
    });
    C().actValuesEditor->trigger();
    QCOMPARE(lives.GetValue(), newLives);
    QVERIFY(TitleMarked());
    W().Document().SetChanged(false);
    QVERIFY(!TitleMarked());
    Undo()->trigger();
    QVERIFY(lives.GetValue() != newLives);
    QVERIFY(TitleMarked());
    W().Document().SetChanged(false);

    // A tile edited on the document: the sheet and the maze (tile 0 fills the demo's
    // blank cells) are drawn again with it, and the title is marked.
    const TBitmap32 sheet = W().imgTiles()->Picture();
    const TBitmap32 screen = W().imgScreen()->Picture();
    const auto differs = [](const TBitmap32& a, const TBitmap32& b) {
      for (int y = 0; y < std::min(a.Height(), b.Height()); ++y)
        for (int x = 0; x < std::min(a.Width(), b.Width()); ++x)
          if (a.Pixel(x, y) != b.Pixel(x, y)) return true;
      return false;
    };
    const auto editTile = [this](int tile) {
      return [this, tile] {
        TTilePixels pixels;
        R().GetTilePixels(tile, pixels);
        for (uint8_t& p : pixels) p = static_cast<uint8_t>((p + 1) & 3);
        R().SetTilePixels(tile, pixels);
        return true;
      };
    };
    QVERIFY(W().Document().EditTile(editTile(0)));
    QVERIFY(TitleMarked());
    QVERIFY(differs(W().imgTiles()->Picture(), sheet));
    QVERIFY(differs(W().imgScreen()->Picture(), screen));
    // Its undo brings the pictures back.
    Undo()->trigger();
    QVERIFY(!differs(W().imgTiles()->Picture(), sheet));
    QVERIFY(!differs(W().imgScreen()->Picture(), screen));
    W().Document().SetChanged(false);
    QVERIFY(!TitleMarked());

    // With the document's signals held back, an edit is made but nothing shows it.
    {
      const QSignalBlocker quiet(&W().Document());
      QVERIFY(W().Document().EditTile(editTile(0)));
      QVERIFY(W().Document().EditValues([&] {
        lives.SetValue(newLives);
        return true;
      }));
    }
    QVERIFY(R().Changed());
    QVERIFY(!TitleMarked());
    QVERIFY(!differs(W().imgTiles()->Picture(), sheet));
  }

  void startingStageDialogIsOneStep() {
    T1ByteProperty& stage = R().ByteProperties().ByName("StartStage");
    const int old = stage.GetValue();
    const int chosen = old == 7 ? 8 : 7;
    CheckImageStep("Edit Starting Stage", [&] {
      WhenModalShows([chosen](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmStartingStage*>(modal);
        QVERIFY(dialog);
        dialog->txtStartingStage()->setValue(chosen);
        QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
      });
      C().actStartingStage->trigger();
    });
    if (QTest::currentTestFailed()) return;
    QCOMPARE(stage.GetValue(), chosen);
    Undo()->trigger();
    QCOMPARE(stage.GetValue(), old);
  }

  void theEditorsDialogsAreStepsWhenTheyChangeSomething() {
    // Palette editor: a new colour for entry 1 of sub-palette 0, then OK.
    const uint8_t colour = R().LevelPaletteEntry(0, 1) == 0x30 ? 0x21 : 0x30;
    CheckImageStep("Edit Palettes", [&] {
      WhenModalShows([colour](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmPaletteEditor*>(modal);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->imgNESColours(), Qt::LeftButton, {},
                          QPoint(18 * (colour % 16) + 8, 18 * (colour / 16) + 8));
        QTest::mouseClick(dialog->LevelStrip(0), Qt::LeftButton, {}, QPoint(25 + 12, 12));
        QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
      });
      C().actPalette->trigger();
    });
    if (QTest::currentTestFailed()) return;
    QCOMPARE(R().LevelPaletteEntry(0, 1), colour);

    // Tile editor from a right click on the tile sheet: one pixel of tile 9 changed.
    TTilePixels pixels;
    R().GetTilePixels(9, pixels);
    const int value = (pixels[0] + 1) % 4;
    CheckImageStep("Edit Tile", [&] {
      WhenModalShows([value](QWidget* modal) {
        auto* dialog = qobject_cast<Tfrm16x16TileEditor*>(modal);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->imgAvailPal(), Qt::LeftButton, {}, QPoint(25 * value + 12, 25));
        QTest::mouseClick(dialog->imgTile(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
      });
      QTest::mouseClick(W().imgTiles(), Qt::RightButton, {}, QPoint(16 + 4, 32 + 4));
    });
    if (QTest::currentTestFailed()) return;
    R().GetTilePixels(9, pixels);
    QCOMPARE(int(pixels[0]), value);

    // Values editor: another number of lives.
    T1ByteProperty& lives = R().ByteProperties().ByName("StartingLives");
    const int newLives = lives.GetValue() == 5 ? 6 : 5;
    CheckImageStep("Edit Values", [&] {
      WhenModalShows([newLives](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmStartingLives*>(modal);
        QVERIFY(dialog);
        dialog->txtStartingLives()->setValue(newLives);
        QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
      });
      C().actValuesEditor->trigger();
    });
    if (QTest::currentTestFailed()) return;
    QCOMPARE(lives.GetValue(), newLives);

    // File properties: the header restore over a spoilt header byte.
    R().NESImage().WriteByte(9, static_cast<uint8_t>(R().NESImage().ReadByte(9) ^ 0x5A));
    CheckImageStep("Restore Header", [&] {
      WhenModalShows([](QWidget* modal) {
        auto* dialog = qobject_cast<TfrmFileProperties*>(modal);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->cmdRestoreHeaderToDefault(), Qt::LeftButton);
        QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
      });
      C().actProperties->trigger();
    });
    if (QTest::currentTestFailed()) return;
    QVERIFY(prompt_->messages.contains("Header restored."));

    // Dialogs that end without a change are no steps.
    const int steps = Stack().count();
    const uint8_t other = R().LevelPaletteEntry(3, 0) == 0x16 ? 0x17 : 0x16;
    WhenModalShows([other](QWidget* modal) {
      auto* dialog = qobject_cast<TfrmPaletteEditor*>(modal);
      QVERIFY(dialog);
      QTest::mouseClick(dialog->imgNESColours(), Qt::LeftButton, {},
                        QPoint(18 * (other % 16) + 8, 18 * (other / 16) + 8));
      QTest::mouseClick(dialog->LevelStrip(3), Qt::LeftButton, {}, QPoint(12, 12));
      QTest::mouseClick(dialog->cmdCancel(), Qt::LeftButton);
    });
    C().actPalette->trigger();
    WhenModalShows([](QWidget* modal) {
      auto* dialog = qobject_cast<TfrmStartingLives*>(modal);
      QVERIFY(dialog);
      QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
    });
    C().actValuesEditor->trigger();
    QCOMPARE(Stack().count(), steps);
  }

  void paletteUndoOnAnotherLevelRestoresThatLevelsColours() {
    const auto palette = R().LevelPaletteBlock();
    const std::vector<uint8_t> image = Image();
    W().Document().EditPalettes([this] {
      R().SetLevelPaletteEntry(0, 2, static_cast<uint8_t>(R().LevelPaletteEntry(0, 2) ^ 0x20));
      R().WriteLevelPalette();
      return true;
    });
    QVERIFY(Image() != image);
    Key(Qt::Key_PageUp);
    CtrlZ();
    QCOMPARE(R().SelectedLevelIndex(), 0);
    QVERIFY(Image() == image);
    QVERIFY(R().LevelPaletteBlock() == palette);
  }

  void importedLevelUndoes() {
    // A level file of level 2's maze, made different from level 1's first.
    R().Level(1).Fill(3);
    const QString file = folder_->File("maze.pac");
    R().ExportLevel(file.toStdString(), 1, "maze", "", "", "");
    const TCells before = Cells(0);
    W().Document().ImportLevel(
        [&] { return R().ImportLevel(file.toStdString(), R().SelectedLevelIndex()) == 0; });
    QVERIFY(Cells(0) == Cells(1));
    QCOMPARE(Stack().undoText(), QString("Import Level"));
    CtrlZ();
    QVERIFY(Cells(0) == before);
    CtrlY();
    QVERIFY(Cells(0) == Cells(1));
  }

  void historyBelongsToTheOpenRom() {
    W().Tools().Tiles().Left = FreshTile(2);
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, CellPoint(6, 2));
    QCOMPARE(Stack().count(), 1);
    // Saving keeps it; opening another ROM drops it without asking about it.
    C().actSaveROM->trigger();
    QCOMPARE(Stack().count(), 1);
    QVERIFY(Undo()->isEnabled());
    W().OpenROM(folder_->CopyRom("other.nes"), folder_->DataFile(), false);
    QVERIFY(W().ROM());
    QCOMPARE(Stack().count(), 0);
    QVERIFY(!Undo()->isEnabled());
    QVERIFY(!Redo()->isEnabled());
    // Closing drops it too.
    W().Tools().Tiles().Left = FreshTile(2);
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, CellPoint(6, 2));
    QCOMPARE(Stack().count(), 1);
    prompt_->answers = {TPromptAnswer::No};
    W().CloseROM();
    QVERIFY(!W().ROM());
    QCOMPARE(Stack().count(), 0);
    CtrlZ();  // nothing to take back, nothing happens
    QVERIFY(!W().ROM());
  }

  void saveAfterUndoWritesTheUndoneState() {
    const TCells original = Cells(0);
    W().Tools().Tiles().Left = FreshTile(2);
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, CellPoint(6, 2));
    C().actSaveROM->trigger();
    QVERIFY(!R().Changed());
    CtrlZ();
    // Undo after a save is a change like any other.
    QVERIFY(R().Changed());
    QVERIFY(TitleMarked());
    C().actSaveROM->trigger();
    QVERIFY(!R().Changed());
    const TROMData saved(folder_->Rom().toStdString(), folder_->DataFile().toStdString());
    QVERIFY(saved.Level(0).Tiles == original);
    // And redo after that save gives the painted maze back.
    CtrlY();
    QVERIFY(R().Changed());
    QVERIFY(Cells(0) != original);
  }
};

QTEST_MAIN(UndoTest)
#include "undo_test.moc"
