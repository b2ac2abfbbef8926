#pragma once

#include <array>
#include <cstddef>

namespace korvix {

// Every kind of change that the undo history records, one row each in kEditSteps
// below. A new kind of edit is a new enumerator and a new row; a row missing or out
// of order stops the build.
enum class TEditStep {
  Paint,
  MoveStart,
  CreateGhostTrap,
  IndentLevel,
  EraseBlank,
  ErasePellets,
  ImportLevel,
  EditPalettes,
  EditTile,
  EditValues,
  EditStartingStage,
  RestoreHeader,
  Line,
  Rectangle,
  Fill,
  Paste,
  MoveSelection,
  DeleteSelection,
  Cut,
  PaintWalls,
  RetileMaze,
  RunScript,
  GenerateMaze,
  GenerateAllLevels,
  // The cells a drawing tool wrote, under the tool's own undo caption (a tool added
  // without a step of its own).
  ToolCells,
  Count  // the number of steps, not a step
};

// What a kind of edit can change, and so what the history notes before it runs.
enum class TEditArea {
  Cells,      // the cells of the shown level
  Start,      // the start position
  Palettes,   // bytes of the image that hold palettes: the shown level's colours follow
  Image,      // other bytes of the image
  TileCache,  // the tile graphics, written through to the image
  Game,       // all of it: every maze, the start, the image and the caches
  Mazes       // the cells of every level
};

struct TEditStepInfo {
  TEditStep Step;
  TEditArea Area;
  // The step's name after "Undo" and "Redo".
  const char* Caption;
  // The pushes of one mouse stroke (press to release) merge into one step.
  bool MergesInStroke;
};

// Whole image copies are taken only around dialogs, never around a mouse move.
inline constexpr TEditStepInfo kEditSteps[] = {
    {TEditStep::Paint, TEditArea::Cells, "Paint", true},
    {TEditStep::MoveStart, TEditArea::Start, "Move Start Position", true},
    {TEditStep::CreateGhostTrap, TEditArea::Cells, "Create Ghost Trap", false},
    {TEditStep::IndentLevel, TEditArea::Cells, "Indent Level", false},
    {TEditStep::EraseBlank, TEditArea::Cells, "Erase Level (Blank)", false},
    {TEditStep::ErasePellets, TEditArea::Cells, "Erase Level (Pellets)", false},
    {TEditStep::ImportLevel, TEditArea::Cells, "Import Level", false},
    {TEditStep::EditPalettes, TEditArea::Palettes, "Edit Palettes", false},
    {TEditStep::EditTile, TEditArea::TileCache, "Edit Tile", false},
    {TEditStep::EditValues, TEditArea::Image, "Edit Values", false},
    {TEditStep::EditStartingStage, TEditArea::Image, "Edit Starting Stage", false},
    {TEditStep::RestoreHeader, TEditArea::Image, "Restore Header", false},
    {TEditStep::Line, TEditArea::Cells, "Line", false},
    {TEditStep::Rectangle, TEditArea::Cells, "Rectangle", false},
    {TEditStep::Fill, TEditArea::Cells, "Fill", false},
    {TEditStep::Paste, TEditArea::Cells, "Paste", false},
    {TEditStep::MoveSelection, TEditArea::Cells, "Move Selection", false},
    {TEditStep::DeleteSelection, TEditArea::Cells, "Delete Selection", false},
    {TEditStep::Cut, TEditArea::Cells, "Cut", false},
    {TEditStep::PaintWalls, TEditArea::Cells, "Paint Walls", true},
    {TEditStep::RetileMaze, TEditArea::Cells, "Retile Maze", false},
    // Named after the script at run time: "Run Script: name.py".
    {TEditStep::RunScript, TEditArea::Game, "Run Script", false},
    {TEditStep::GenerateMaze, TEditArea::Cells, "Generate Maze", false},
    {TEditStep::GenerateAllLevels, TEditArea::Mazes, "Generate All Levels", false},
    {TEditStep::ToolCells, TEditArea::Cells, "Draw", false},
};

namespace detail {
consteval bool EditStepsInOrder() {
  for (std::size_t i = 0; i < std::size(kEditSteps); ++i) {
    if (static_cast<std::size_t>(kEditSteps[i].Step) != i) return false;
  }
  return true;
}
}  // namespace detail

static_assert(std::size(kEditSteps) == static_cast<std::size_t>(TEditStep::Count),
              "every TEditStep needs its row in kEditSteps");
static_assert(detail::EditStepsInOrder(), "kEditSteps lists the steps in enumeration order");

constexpr const TEditStepInfo& StepInfo(TEditStep step) {
  return kEditSteps[static_cast<std::size_t>(step)];
}

}  // namespace korvix
