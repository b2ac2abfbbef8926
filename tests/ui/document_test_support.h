#pragma once

// The fixtures of the tests that drive the document and the tools without a window: a
// document with a small fixture game opened from memory, and beside it the tool box
// with its preferences and mirror table.

#include <QUndoStack>
#include <QtTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/editor_config.h"
#include "document/rom_document.h"
#include "fixtures/rom_fixture.h"
#include "fixtures/temp_dir.h"
#include "model/mirror_configuration.h"
#include "model/rom_data.h"
#include "tools/tool_box.h"

namespace korvix::test {

// A temporary folder and a document in it. A test class derives from this beside
// QObject, calls StartDocument() and OpenGame() in init() and CloseDocument() in
// cleanup().
class TDocumentFixture {
 protected:
  std::unique_ptr<fixtures::TTempDir> dir_;
  std::unique_ptr<TRomDocument> document_;

  TRomDocument& D() { return *document_; }
  TROMData& R() { return *document_->ROM(); }
  QUndoStack& Stack() { return *document_->UndoStack(); }

  void StartDocument() {
    dir_ = std::make_unique<fixtures::TTempDir>();
    document_ = std::make_unique<TRomDocument>();
  }
  // Opens a game of the fixture's layout with Mazes, held in memory (it saves to
  // <name>.nes of the folder): the built-in colours, level 1 shown, nothing changed.
  void OpenGame(std::vector<fixtures::TCells> mazes, const std::string& name = "game") {
    fixtures::TGameFixture game;
    game.Mazes = std::move(mazes);
    document_->Open(game.Image(), game.DataFileText(), dir_->File(name + ".nes"),
                    dir_->File(name + ".ini"));
    QVERIFY(document_->IsOpen());
    R().LoadDefaultPalette();
    R().SelectLevel(0);
    document_->SetChanged(false);
  }
  // In the reverse order of their making.
  void CloseDocument() {
    document_.reset();
    dir_.reset();
  }
};

// The tool box on a document over a fixture game: level 1 all tile 1 but cell (6, 2),
// which holds 5, level 2 all tile 2; tiles 3 and 7 at hand (left, middle); a mirror
// table in which tile 3's partner is 8 and tile 5's 9 (every other tile its own), and
// the preferences of a fresh options.ini.
class TToolBoxFixture : public TDocumentFixture {
 protected:
  std::unique_ptr<TEditorConfig> config_;
  std::unique_ptr<TMirrorConfiguration> mirror_;
  std::unique_ptr<TToolBox> tools_;

  // StartShown tells the tools whether the start marker is shown; none: always.
  void StartTools(std::function<bool()> startShown = nullptr) {
    StartDocument();
    dir_->WriteText("MirrorSetup.ini", "[Mirror]\n3=8\n5=9\n");
    config_ = std::make_unique<TEditorConfig>(dir_->File("options.ini"), dir_->Path().string());
    config_->SetMirrorLevels(false);
    mirror_ = std::make_unique<TMirrorConfiguration>(dir_->File("MirrorSetup.ini"));
    OpenGame({fixtures::UniformMaze(1), fixtures::UniformMaze(2)});
    if (QTest::currentTestFailed()) return;
    R().SetTile(6, 2, 5);
    document_->SetChanged(false);
    markerShown_ = startShown ? std::move(startShown) : [] { return true; };
    MakeToolBox();
    tools_->Tiles() = {3, 7};
  }
  // A fresh tool box on the document (after it opened another game).
  void MakeToolBox() {
    tools_.reset();
    tools_ = std::make_unique<TToolBox>(*document_, *config_, *mirror_, markerShown_, nullptr);
  }
  void CloseTools() {
    tools_.reset();
    document_.reset();
    mirror_.reset();
    config_.reset();
    dir_.reset();
  }

 private:
  std::function<bool()> markerShown_;
};

// The maze view point at the centre of cell (column, row), 16 pixels a cell (the
// view at its default zoom of 2).
inline QPoint CellPoint(int column, int row) {
  return QPoint(column * 16 + 8, row * 16 + 8);
}

}  // namespace korvix::test
