#pragma once

namespace korvix {

class TROMData;

// What an undo step needs of the document it belongs to. A step changes the opened
// game through RomData() and then lets the document tell its views; it never
// reaches into a window itself.
class TUndoTarget {
 public:
  virtual ~TUndoTarget() = default;

  // The game the history belongs to, or null while none is open. Steps run only
  // while it is open: the history is cleared whenever a ROM is opened or closed.
  virtual TROMData* RomData() = 0;
  // Makes level index the shown one, when another is shown, so that the user sees
  // the step's cells change.
  virtual void SelectLevelShown(int index) = 0;
  // Sets the changed flag. Undo and redo are edits like any other: they never
  // clear it.
  virtual void MarkChanged() = 0;
  // The views redraw the maze, the tile sheet and the status texts from the model.
  virtual void RefreshView() = 0;
  // The game's bytes changed: a step was made, taken back or made again. Whatever
  // follows the game as a whole (the play window) hears of it.
  virtual void TellGameChanged() = 0;
};

}  // namespace korvix
