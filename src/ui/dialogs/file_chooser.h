#pragma once

#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QWidget;

namespace korvix {

// What a dialog's "..." button asks of the file chooser.
struct TFileChooser {
  QString Title = {};
  QStringList Filters = {};    // "iNES Image (*.nes)", ...
  QString DefaultSuffix = {};  // "ips", without the dot; empty for none
  bool Save = false;           // a save chooser: the file need not exist
};

// The filter that lists every file. Its pattern is "*": the chooser reads a pattern
// literally, and "*.*" would hide every name without a dot.
inline QString AllFilesFilter() {
  return QStringLiteral("All Files (*)");
}

// The folder a chooser starts in: the folder of the path in the box when the box
// isn't empty and that folder exists, else the program folder.
QString ChooserStartFolder(const QString& boxText);

// Shows the chooser modally, starting in ChooserStartFolder(box's text). When the
// user confirms a name (for an open chooser, of an existing file), puts it into
// the box with the caret at its end and returns true; otherwise the box keeps its
// text.
bool ChooseFileInto(QWidget* parent, const TFileChooser& chooser, QLineEdit* box);

// A path box named Name holding Text, wide enough for a path, and the "..." button
// beside it (named Name, never the default button, as narrow as its text allows).
QLineEdit* MakePathBox(QWidget* parent, const char* name, const QString& text);
QPushButton* MakeBrowseButton(QWidget* parent, const char* name);

}  // namespace korvix
