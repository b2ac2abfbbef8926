#pragma once

namespace korvix {

class TROMData;

// What an undo step needs of the window it belongs to. A step changes the opened
// game through RomData() and then lets the window show the result; it never
// reaches into views or commands itself.
class TUndoTarget {
 public:
  virtual ~TUndoTarget() = default;

  // The game the history belongs to. Steps run only while it is open: the history
  // is cleared whenever a ROM is opened or closed.
  virtual TROMData& RomData() = 0;
  // Makes level Index the shown one, when another is shown, so that the user sees
  // the step's cells change.
  virtual void SelectLevelShown(int Index) = 0;
  // Sets the changed flag and shows it in the title. Undo and redo are edits like
  // any other: they never clear the flag.
  virtual void MarkChanged() = 0;
  // Redraws the maze, the tile sheet and the status texts from the model.
  virtual void RefreshView() = 0;
};

}  // namespace korvix
