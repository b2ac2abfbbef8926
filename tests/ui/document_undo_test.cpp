// Undo and redo on the document alone, over a small fixture game and without a
// window: every kind of step, as one table, taken back and made again restores the
// exact cells, start position, image bytes and tile cache; strokes are one step;
// edits that change nothing are none; a step on another level shows that level;
// every step made, undone or redone tells that the game changed, a save does not;
// the dialogs' edits tell the views what to redraw.
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "document/edit_step.h"
#include "document/rom_document.h"
#include "document_test_support.h"
#include "fixtures/rom_fixture.h"
#include "model/level_list.h"
#include "model/level_renderer.h"
#include "rom/byte_property_list.h"

using namespace korvix;
using namespace korvix::fixtures;
using namespace korvix::test;

namespace {

// Everything a step may change, to compare before and after.
struct TState {
  std::vector<TCells> Levels;
  TStartPosition Start;
  std::vector<uint8_t> Image;
  TTileCache TileCache{};
  bool operator==(const TState&) const = default;
};

TState StateOf(const TROMData& rom) {
  TState state;
  for (int i = 0; i < rom.LevelCount(); ++i) state.Levels.push_back(rom.Level(i).Tiles);
  state.Start = rom.StartPosition();
  state.Image.assign(rom.NESImage().Bytes().begin(), rom.NESImage().Bytes().end());
  state.TileCache = rom.TileCacheBytes();
  return state;
}

// What Undo says of each kind of step, as the commands and docs/names.md name them.
QString ExpectedCaption(TEditStep step) {
  static const std::map<TEditStep, const char*> kCaptions = {
      {TEditStep::Paint, "Paint"},
      {TEditStep::MoveStart, "Move Start Position"},
      {TEditStep::CreateGhostTrap, "Create Ghost Trap"},
      {TEditStep::IndentLevel, "Indent Level"},
      {TEditStep::EraseBlank, "Erase Level (Blank)"},
      {TEditStep::ErasePellets, "Erase Level (Pellets)"},
      {TEditStep::ImportLevel, "Import Level"},
      {TEditStep::EditPalettes, "Edit Palettes"},
      {TEditStep::EditTile, "Edit Tile"},
      {TEditStep::EditValues, "Edit Values"},
      {TEditStep::EditStartingStage, "Edit Starting Stage"},
      {TEditStep::RestoreHeader, "Restore Header"},
      {TEditStep::Line, "Line"},
      {TEditStep::Rectangle, "Rectangle"},
      {TEditStep::Fill, "Fill"},
      {TEditStep::Paste, "Paste"},
      {TEditStep::MoveSelection, "Move Selection"},
      {TEditStep::DeleteSelection, "Delete Selection"},
      {TEditStep::Cut, "Cut"},
      {TEditStep::PaintWalls, "Paint Walls"},
      {TEditStep::RetileMaze, "Retile Maze"},
      {TEditStep::RunScript, "Run Script"},
      {TEditStep::GenerateMaze, "Generate Maze"},
      {TEditStep::GenerateAllLevels, "Generate All Levels"},
      {TEditStep::ToolCells, "Draw"},
  };
  const auto found = kCaptions.find(step);
  return found == kCaptions.end() ? QString() : QString::fromLatin1(found->second);
}

// One row: the step, an edit made first that is no part of the step (so that the
// step changes something), and the step's own edit.
struct TStepCase {
  TEditStep Step;
  std::function<void(TRomDocument&)> Prepare;
  std::function<void(TRomDocument&)> Edit;
};

}  // namespace

class DocumentUndoTest : public QObject, private TDocumentFixture {
  Q_OBJECT

  // A cell write of (column, row) with a tile it does not hold.
  TCellWrite Fresh(int column, int row) {
    return {column, row, static_cast<uint8_t>((R().GetTile(column, row) + 1) & 0x3F)};
  }

  std::vector<TStepCase> Cases() {
    const std::string levelFile = dir_->File("maze.pac");
    return {
        {TEditStep::Paint, nullptr,
         [this](TRomDocument& d) {
           // A stroke of three writes, one cell twice: one step.
           const TCellWrite first = Fresh(6, 2);
           d.WriteCells(TEditStep::Paint, std::vector{first});
           d.WriteCells(TEditStep::Paint, std::vector{Fresh(7, 2), Fresh(15, 2)});
           d.WriteCells(TEditStep::Paint, std::vector{Fresh(6, 2)});
           d.EndStroke();
         }},
        {TEditStep::MoveStart, nullptr,
         [](TRomDocument& d) {
           d.MoveStart(40, 60);
           d.MoveStart(48, 300);  // kept at 239
           d.EndStroke();
         }},
        {TEditStep::CreateGhostTrap, [](TRomDocument& d) { d.EraseLevel(0); },
         [](TRomDocument& d) { d.CreateGhostTrap(); }},
        {TEditStep::IndentLevel, [](TRomDocument& d) { d.EraseLevel(3); },
         [](TRomDocument& d) { d.IndentLevel(); }},
        {TEditStep::EraseBlank, [](TRomDocument& d) { d.EraseLevel(3); },
         [](TRomDocument& d) { d.EraseLevel(0); }},
        {TEditStep::ErasePellets, nullptr, [](TRomDocument& d) { d.EraseLevel(3); }},
        {TEditStep::ImportLevel,
         [this, levelFile](TRomDocument&) {
           R().Level(1).Fill(5);
           R().ExportLevel(levelFile, 1, "maze", "", "", "");
         },
         [this, levelFile](TRomDocument& d) {
           d.ImportLevel([&] { return R().ImportLevel(levelFile, R().SelectedLevelIndex()) == 0; });
         }},
        {TEditStep::EditPalettes, nullptr,
         [this](TRomDocument& d) {
           d.EditPalettes([this] {
             R().SetLevelPaletteEntry(0, 1, R().LevelPaletteEntry(0, 1) ^ 0x10);
             R().SetTitlePaletteEntry(5, 2, R().TitlePaletteEntry(5, 2) ^ 0x01);
             R().WriteLevelPalette();
             R().WriteTitlePalette();
             return true;
           });
         }},
        {TEditStep::EditTile, nullptr,
         [this](TRomDocument& d) {
           // The edit sets the pixels; the document writes the tile into the image.
           d.EditTile([this] {
             TTilePixels pixels;
             R().GetTilePixels(9, pixels);
             pixels[0] = static_cast<uint8_t>((pixels[0] + 1) % 4);
             R().SetTilePixels(9, pixels);
             return true;
           });
         }},
        {TEditStep::EditValues, nullptr,
         [this](TRomDocument& d) {
           d.EditValues([this] {
             R().SetStartingLives(R().StartingLives() == 5 ? 6 : 5);
             R().SetScoreDigit(2, (R().ScoreDigit(2) + 1) % 10);
             return true;
           });
         }},
        {TEditStep::EditStartingStage, nullptr,
         [this](TRomDocument& d) {
           d.EditStartingStage([this] {
             R().SetStartStage(R().StartStage() == 7 ? 8 : 7);
             return true;
           });
         }},
        // The drawing tools' steps: one write of many cells each.
        {TEditStep::Line, nullptr,
         [this](TRomDocument& d) {
           d.WriteCells(TEditStep::Line, std::vector{Fresh(0, 0), Fresh(1, 1), Fresh(2, 1)});
         }},
        {TEditStep::Rectangle, nullptr,
         [this](TRomDocument& d) {
           d.WriteCells(TEditStep::Rectangle, std::vector{Fresh(3, 3), Fresh(4, 3), Fresh(3, 4)});
         }},
        {TEditStep::Fill, nullptr,
         [this](TRomDocument& d) {
           std::vector<TCellWrite> all;
           for (int r = 0; r < 27; ++r)
             for (int c = 0; c < 22; ++c) all.push_back(Fresh(c, r));
           d.WriteCells(TEditStep::Fill, all);
         }},
        {TEditStep::Paste, nullptr,
         [this](TRomDocument& d) {
           d.WriteCells(TEditStep::Paste, std::vector{Fresh(20, 25), Fresh(21, 26)});
         }},
        {TEditStep::MoveSelection, nullptr,
         [this](TRomDocument& d) {
           d.WriteCells(TEditStep::MoveSelection, std::vector{TCellWrite{5, 5, 0}, Fresh(6, 5)});
         }},
        {TEditStep::DeleteSelection, [this](TRomDocument&) { R().SetTile(8, 8, 4); },
         [](TRomDocument& d) {
           d.WriteCells(TEditStep::DeleteSelection, std::vector{TCellWrite{8, 8, 0}});
         }},
        // A script's run: a copy of the game changed in several places at once.
        {TEditStep::RunScript, nullptr,
         [this](TRomDocument& d) {
           const std::unique_ptr<TROMData> copy = R().Copy();
           copy->Level(1).Tiles[30] ^= 0x11;
           copy->SetStartPosition({copy->StartPosition().X + 8, 40});
           copy->SetTitlePaletteEntry(3, 1, copy->TitlePaletteEntry(3, 1) ^ 0x01);
           copy->WriteTitlePalette();
           QVERIFY(d.ApplyGame(copy->Snapshot(), QStringLiteral("Run Script")));
         }},
        {TEditStep::Cut, [this](TRomDocument&) { R().SetTile(9, 9, 4); },
         [](TRomDocument& d) {
           d.WriteCells(TEditStep::Cut, std::vector{TCellWrite{9, 9, 0}});
         }},
        {TEditStep::PaintWalls, nullptr,
         [this](TRomDocument& d) {
           // A stroke of walls with the walls it joins: one step.
           d.WriteCells(TEditStep::PaintWalls, std::vector{Fresh(10, 10), Fresh(11, 10)});
           d.WriteCells(TEditStep::PaintWalls, std::vector{Fresh(11, 10), Fresh(12, 10)});
           d.EndStroke();
         }},
        {TEditStep::RetileMaze, nullptr,
         [this](TRomDocument& d) {
           d.WriteCells(TEditStep::RetileMaze, std::vector{Fresh(4, 20), Fresh(17, 20)});
         }},
        // A generated maze replaces every cell of the shown level.
        {TEditStep::GenerateMaze, nullptr,
         [this](TRomDocument& d) {
           std::array<uint8_t, kLevelCells> maze = R().SelectedLevel()->Tiles;
           for (int c = 0; c < kLevelCells; c += 3)
             maze[c] = static_cast<uint8_t>((maze[c] + 7) & 0x3F);
           d.ReplaceMaze(TEditStep::GenerateMaze, maze);
         }},
        // Every level at once, the one not shown included.
        {TEditStep::GenerateAllLevels, nullptr,
         [this](TRomDocument& d) {
           std::vector<std::array<uint8_t, kLevelCells>> mazes;
           for (int i = 0; i < R().LevelCount(); ++i) {
             std::array<uint8_t, kLevelCells> maze = R().Level(i).Tiles;
             for (int c = i; c < kLevelCells; c += 5)
               maze[c] = static_cast<uint8_t>((maze[c] + 9) & 0x3F);
             mazes.push_back(maze);
           }
           d.ReplaceMazes(TEditStep::GenerateAllLevels, mazes);
         }},
        {TEditStep::ToolCells, nullptr,
         [this](TRomDocument& d) {
           d.WriteCells(TEditStep::ToolCells, std::vector{Fresh(5, 21), Fresh(16, 21)});
         }},
        {TEditStep::RestoreHeader,
         [this](TRomDocument&) { R().NESImage().WriteByte(9, R().NESImage().ReadByte(9) ^ 0x5A); },
         [this](TRomDocument& d) {
           d.RestoreHeader([this] {
             R().RestoreHeader();
             return true;
           });
         }},
    };
  }

 private slots:
  void init() {
    StartDocument();
    OpenGame({PatternMaze(0), PatternMaze(1)});
  }
  void cleanup() { CloseDocument(); }

  void everyKindOfStepHasACase() {
    const std::vector<TStepCase> cases = Cases();
    for (const TEditStepInfo& info : kEditSteps) {
      const bool found = std::any_of(cases.begin(), cases.end(),
                                     [&](const TStepCase& c) { return c.Step == info.Step; });
      QVERIFY2(found, info.Caption);
    }
  }

  void everyStepUndoesAndRedoesExactly() {
    for (const TStepCase& c : Cases()) {
      const QString caption = QString::fromLatin1(StepInfo(c.Step).Caption);
      Stack().clear();
      if (c.Prepare) {
        c.Prepare(D());
        D().EndStroke();
      }
      const int steps = Stack().count();
      const TState before = StateOf(R());
      QSignalSpy games(&D(), &TRomDocument::GameChanged);
      c.Edit(D());
      const TState after = StateOf(R());
      QVERIFY2(after != before, qPrintable(caption));
      QVERIFY2(!games.isEmpty(), qPrintable(caption));
      QCOMPARE(Stack().count(), steps + 1);
      QCOMPARE(Stack().undoText(), ExpectedCaption(c.Step));

      D().SetChanged(false);
      QSignalSpy views(&D(), &TRomDocument::ViewChanged);
      games.clear();
      Stack().undo();
      QVERIFY2(StateOf(R()) == before, qPrintable(caption));
      QVERIFY2(D().Changed(), qPrintable(caption));  // an undo is a change like any other
      QVERIFY(!views.isEmpty());
      QCOMPARE(games.count(), 1);
      D().SetChanged(false);
      games.clear();
      Stack().redo();
      QVERIFY2(StateOf(R()) == after, qPrintable(caption));
      QVERIFY(D().Changed());
      QCOMPARE(games.count(), 1);
    }
  }

  void editsThatChangeNothingAreNoSteps() {
    QSignalSpy games(&D(), &TRomDocument::GameChanged);
    // A paint with the tile a cell holds marks the ROM changed but is no step.
    D().WriteCells(TEditStep::Paint, std::vector{TCellWrite{3, 3, R().GetTile(3, 3)}});
    D().EndStroke();
    QVERIFY(D().Changed());
    QCOMPARE(games.count(), 0);
    // A stroke that paints a cell and then paints it back is none either.
    const uint8_t old = R().GetTile(4, 4);
    D().WriteCells(TEditStep::Paint, std::vector{Fresh(4, 4)});
    D().WriteCells(TEditStep::Paint, std::vector{TCellWrite{4, 4, old}});
    D().EndStroke();
    // A marker move to where it is, a trap over a trap, a dialog that changed nothing.
    D().MoveStart(R().StartPosition().X, R().StartPosition().Y);
    D().EndStroke();
    D().CreateGhostTrap();
    const int afterTrap = Stack().count();
    games.clear();
    D().CreateGhostTrap();
    QCOMPARE(Stack().count(), afterTrap);
    D().Run(TEditStep::EditValues, [] { return false; });
    QCOMPARE(Stack().count(), afterTrap);
    QCOMPARE(afterTrap, 1);  // the first trap alone
    QCOMPARE(games.count(), 0);
  }

  void savingAndShowingAnotherLevelLeaveTheGameAsItIs() {
    D().EraseLevel(3);
    QSignalSpy games(&D(), &TRomDocument::GameChanged);
    QVERIFY(D().Save());
    QVERIFY(!D().Changed());
    D().NextLevel();
    D().GoToLevel(0);
    D().SetChanged(true);
    QCOMPARE(games.count(), 0);
    // A step made inside another is one change of the game.
    D().Run(TEditStep::EditValues, [this] {
      R().SetStartingLives(R().StartingLives() == 5 ? 6 : 5);
      D().Run(TEditStep::EditStartingStage, [this] {
        R().SetStartStage(R().StartStage() == 7 ? 8 : 7);
        return true;
      });
      return true;
    });
    QCOMPARE(games.count(), 1);
  }

  void strokesEndAtEndStroke() {
    D().WriteCells(TEditStep::Paint, std::vector{Fresh(1, 1)});
    D().WriteCells(TEditStep::Paint, std::vector{Fresh(2, 1)});
    D().EndStroke();
    D().WriteCells(TEditStep::Paint, std::vector{Fresh(3, 1)});
    D().EndStroke();
    QCOMPARE(Stack().count(), 2);
    // Maze commands never merge, also without a stroke's end between them.
    D().EraseLevel(3);
    D().EraseLevel(0);
    QCOMPARE(Stack().count(), 4);
  }

  void undoOnAnotherLevelShowsThatLevel() {
    const TCells before = R().Level(0).Tiles;
    D().WriteCells(TEditStep::Paint, std::vector{Fresh(7, 4)});
    D().EndStroke();
    D().NextLevel();
    QCOMPARE(R().SelectedLevelIndex(), 1);
    Stack().undo();
    QCOMPARE(R().SelectedLevelIndex(), 0);
    QVERIFY(R().Level(0).Tiles == before);
    // Palettes belong to the level that was shown: its colours come back with it.
    const auto palette = R().LevelPaletteBlock();
    D().Run(TEditStep::EditPalettes, [this] {
      R().SetLevelPaletteEntry(0, 2, R().LevelPaletteEntry(0, 2) ^ 0x20);
      R().WriteLevelPalette();
      return true;
    });
    D().NextLevel();
    Stack().undo();
    QCOMPARE(R().SelectedLevelIndex(), 0);
    QVERIFY(R().LevelPaletteBlock() == palette);
  }

  // What a dialog's edit tells the views: changed tiles or colours redraw the maze and
  // the sheet, an imported maze the maze, every edit the title; the tiles are drawn
  // in the new colours before the views hear of them. A cancelled dialog makes no
  // step and no redraw; without a game the dialog does not even run.
  void dialogEditsTellTheViewsWhatChanged() {
    struct TDialogCase {
      const char* Name;
      std::function<bool(TRomDocument&, const TRomDocument::TModelEdit&)> Edit;
      std::function<void()> Change;
      int Tiles;  // TilesChanged expected
      int Mazes;  // MazeChanged expected
      bool SheetChanges;
    };
    const std::string levelFile = dir_->File("other.pac");
    R().Level(1).Fill(3);
    R().ExportLevel(levelFile, 1, "other", "", "", "");
    const std::vector<TDialogCase> cases = {
        {"palettes", &TRomDocument::EditPalettes,
         [this] {
           for (int i = 0; i < 4; ++i)
             R().SetLevelPaletteEntry(0, i, (R().LevelPaletteEntry(0, i) + 0x11) & 0x3F);
           R().WriteLevelPalette();
         },
         1, 0, true},
        {"tile", &TRomDocument::EditTile,
         [this] {
           TTilePixels pixels;
           R().GetTilePixels(0, pixels);
           for (uint8_t& p : pixels) p = static_cast<uint8_t>((p + 1) & 3);
           R().SetTilePixels(0, pixels);
         },
         1, 0, true},
        {"values", &TRomDocument::EditValues,
         [this] { R().SetStartingLives(R().StartingLives() == 5 ? 6 : 5); }, 0, 0, false},
        {"starting stage", &TRomDocument::EditStartingStage,
         [this] { R().SetStartStage(R().StartStage() == 7 ? 8 : 7); }, 0, 0, false},
        {"import", &TRomDocument::ImportLevel,
         [this, levelFile] { QCOMPARE(R().ImportLevel(levelFile, R().SelectedLevelIndex()), 0); },
         0, 1, false},
        {"header", &TRomDocument::RestoreHeader, [this] { R().RestoreHeader(); }, 0, 0, false},
    };
    // A header byte spoilt by hand (no step), for the restore to mend.
    R().NESImage().WriteByte(9, R().NESImage().ReadByte(9) ^ 0x5A);
    for (const TDialogCase& c : cases) {
      D().SetChanged(false);
      QSignalSpy modified(&D(), &TRomDocument::ModifiedChanged);
      QSignalSpy tiles(&D(), &TRomDocument::TilesChanged);
      QSignalSpy mazes(&D(), &TRomDocument::MazeChanged);
      // Cancelled: no step, nothing to redraw.
      const int steps = Stack().count();
      QVERIFY2(!c.Edit(D(), [] { return false; }), c.Name);
      QCOMPARE(Stack().count(), steps);
      QCOMPARE(tiles.count(), 0);
      QCOMPARE(mazes.count(), 0);
      QVERIFY(!D().Changed());
      // Confirmed: one step of its kind; the sheet as the views will draw it is the
      // new one when they hear TilesChanged.
      TBitmap32 before(TLevelRenderer::kSheetWidth, TLevelRenderer::kSheetHeight);
      R().DrawTileSheet(before);
      bool sheetDiffered = false;
      QObject context;
      connect(&D(), &TRomDocument::TilesChanged, &context, [&] {
        TBitmap32 now(TLevelRenderer::kSheetWidth, TLevelRenderer::kSheetHeight);
        R().DrawTileSheet(now);
        sheetDiffered =
            !std::equal(now.Bits(), now.Bits() + now.Width() * now.Height(), before.Bits());
      });
      modified.clear();
      QVERIFY2(c.Edit(D(),
                      [&] {
                        c.Change();
                        return true;
                      }),
               c.Name);
      QCOMPARE(Stack().count(), steps + 1);
      QVERIFY2(D().Changed(), c.Name);
      QVERIFY2(!modified.isEmpty(), c.Name);
      QCOMPARE(tiles.count(), c.Tiles);
      QCOMPARE(mazes.count(), c.Mazes);
      QCOMPARE(sheetDiffered, c.SheetChanges);
    }
    // The palette editor's preview: the tiles drawn again, no step.
    const int steps = Stack().count();
    QSignalSpy tiles(&D(), &TRomDocument::TilesChanged);
    D().RefreshTiles();
    QCOMPARE(tiles.count(), 1);
    QCOMPARE(Stack().count(), steps);
    // No game: the dialog is not shown at all.
    D().Close();
    bool ran = false;
    const auto dialog = [&ran] {
      ran = true;
      return true;
    };
    for (const TDialogCase& c : cases) QVERIFY2(!c.Edit(D(), dialog), c.Name);
    D().RefreshTiles();
    QVERIFY(!ran);
    QCOMPARE(tiles.count(), 1);
  }

  void closingForgetsTheHistory() {
    D().EraseLevel(3);
    QCOMPARE(Stack().count(), 1);
    QSignalSpy closed(&D(), &TRomDocument::Closed);
    D().Close();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!D().IsOpen());
    QCOMPARE(Stack().count(), 0);
    // Edits without a game do nothing.
    D().EraseLevel(3);
    D().WriteCells(TEditStep::Paint, std::vector{TCellWrite{0, 0, 1}});
    QCOMPARE(Stack().count(), 0);
  }
};

QTEST_GUILESS_MAIN(DocumentUndoTest)
#include "document_undo_test.moc"
