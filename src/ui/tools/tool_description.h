#pragma once

#include <QKeySequence>
#include <QString>

namespace korvix {

// What a drawing tool says of itself, so that its command, its place in the menu and
// the toolbar, its key, its icon, its line in the Keyboard Layout and its undo steps
// all come from the tool (each tool class gives one from its static Describe()).
struct TToolDescription {
  // The command's object name ("actLineTool").
  QString ActionName;
  // The command's caption, which is also the tool's name ("Line").
  QString Caption;
  // The tooltip and status tip.
  QString Hint;
  // The key that chooses the tool ("L").
  QKeySequence Key;
  // The toolbar picture, by its name in TToolbarIcons ("line").
  QString Icon;
  // The words of the Keyboard Layout ("Line tool").
  QString KeyboardText;
  // What "Undo" says of the tool's edits ("Line").
  QString UndoCaption;
};

}  // namespace korvix
