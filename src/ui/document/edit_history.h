#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "document/edit_step.h"

class QUndoStack;

namespace korvix {

class TUndoTarget;

// The undo history of the open ROM.
//
// Every change of the model runs through Run with its kind of step: the history
// notes what that kind can change (kEditSteps: the shown level's cells, the start
// position, the image's bytes or the tile cache), runs it, and pushes one step
// holding only what changed, and tells the target that the game changed. An edit
// that changed nothing is no step and tells nothing. Paint strokes
// and marker drags last until EndStroke (the mouse release); until then their
// pushes merge into one step.
class TEditHistory : public QObject {
  Q_OBJECT
 public:
  TEditHistory(TUndoTarget& target, QObject* parent);
  ~TEditHistory() override;

  // Runs change as an edit of kind step and records it. Returns what change returns.
  // A caption names the step instead of its kind's caption.
  bool Run(TEditStep step, const std::function<bool()>& change, const QString& caption = {});
  // Forgets every step: the history belongs to one opened ROM.
  void Clear();
  // The next paint or marker move starts a step of its own.
  void EndStroke();

  QUndoStack* Stack() const { return stack_; }

 private:
  TUndoTarget& target_;
  QUndoStack* stack_ = nullptr;
  int stroke_ = 0;
  // An edit run inside another (a dialog's OK that calls an edit) belongs to the
  // outer step.
  int depth_ = 0;
};

}  // namespace korvix
