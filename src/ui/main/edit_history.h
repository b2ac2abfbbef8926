#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QUndoStack;

namespace korvix {

class TfrmEditorMain;
class TUndoTarget;

// The undo history of the open ROM and its two commands, "Undo" and "Redo".
//
// The window runs every named edit through Run: the history notes what that kind
// of edit can change (the shown level's cells, the start position, the image's
// bytes or the tile cache), runs it, and pushes one step holding only what changed.
// An edit that changed nothing is no step. Paint strokes and marker drags end with
// the mouse release on the maze view; until then their pushes merge into one step.
class TEditHistory : public QObject {
  Q_OBJECT
 public:
  // Puts "Undo" and "Redo" at the top of the window's Edit menu and on its toolbar
  // after the ROM buttons. Create it once the window's commands and views exist.
  explicit TEditHistory(TfrmEditorMain& Window);
  ~TEditHistory() override;

  // Runs Change as the edit of that Name (the names the window's edit operations
  // use) and records it; a name that is no undoable edit just runs. Returns what
  // Change returns.
  bool Run(const char* Name, const std::function<bool()>& Change);
  // Forgets every step: the history belongs to one opened ROM.
  void Clear();
  // The next paint or marker move starts a step of its own.
  void EndStroke();

  QUndoStack* Stack() const { return stack_; }
  QAction* actUndo() const { return actUndo_; }
  QAction* actRedo() const { return actRedo_; }

 private:
  QAction* MakeCommand(const char* objectName, const QString& verb, bool redo,
                       const QList<QKeySequence>& shortcuts);
  void InstallCommands();

  TfrmEditorMain& window_;
  std::unique_ptr<TUndoTarget> target_;
  QUndoStack* stack_ = nullptr;
  QAction* actUndo_ = nullptr;
  QAction* actRedo_ = nullptr;
  int stroke_ = 0;
  // An edit run inside another (a dialog's OK that calls a named edit) belongs to
  // the outer step.
  int depth_ = 0;
};

}  // namespace korvix
