#pragma once

#include <QIcon>
#include <QString>

namespace korvix {

// The pictures of the menu items and toolbar buttons, drawn at run time so that the
// program ships no icon files of its own.
class TToolbarIcons {
 public:
  // One of: "open", "save", "close", "goto", "grid", "mirror", "mapmode", "objmode",
  // "ghosttrap", "indent", "eraseblank", "erasepellets", "emulator". Any other
  // name gives an empty icon.
  static QIcon Icon(const QString& name);
};

}  // namespace korvix
