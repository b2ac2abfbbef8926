#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QAction;
class QWidget;

namespace korvix {

class TEditorConfig;
class TRomDocument;
class TSaveCommand;

// The "Launch <emulator>" command: the user's emulator started on the open game's
// file, saved first. The command's item names the emulator the preferences give
// ("No emulator associated", disabled, while there is none or no game is open).
//
// The program is started directly, never through a shell, so no character of a path
// can change what runs. The preference EmuFileSettings keeps the three forms a
// Windows command line gave the path in (0 as it is, 1 its 8.3 short form, 2 in
// double quotation marks), which the emulator there parsed out of one string. Here a
// program receives a list of arguments and no string to parse, so the ROM's path is
// one whole argument under every one of the three settings, blanks, quotation marks
// and all. On Windows the three settings shape the one command line again
// (TWindowsCommandLine::Emulator).
class TEmulatorLauncher : public QObject {
  Q_OBJECT
 public:
  // Item is the command's menu item; saves go through save. Prompts are shown over
  // parent, which also owns the launcher.
  TEmulatorLauncher(TEditorConfig& config, TRomDocument& document, TSaveCommand& save,
                    QAction* item, QWidget* parent);

  // The item's text, icon and enabled state for the preferences and the open game.
  void UpdateItem();
  // The command: says so when the emulator is not there; else the warning that the
  // changes will be saved (while the preference asks), the save with its question
  // about mazes with errors, and the emulator started on the saved file. A save that
  // fails is said and starts nothing: the emulator would run the file as it was; an
  // emulator that does not start is said too.
  void Launch();

  // The emulator's arguments for romPath under `setting`: the path alone for 0, 1
  // and 2; nothing for any other setting.
  static std::optional<QStringList> Arguments(const QString& romPath, int setting);

  // Starts `program` detached with those arguments. "" when it runs; otherwise why not:
  // the setting names no form, or the system's reason the program could not be started.
  static QString Start(const QString& program, const QString& romPath, int setting);

 private:
  // The emulator the preferences name, or "" while that is no file.
  QString Emulator() const;
  bool SaveWarningAccepted() const;

  TEditorConfig& config_;
  TRomDocument& document_;
  TSaveCommand& save_;
  QAction* item_;
  QWidget* parent_;
};

}  // namespace korvix
