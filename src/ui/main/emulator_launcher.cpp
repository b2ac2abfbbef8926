/*
 * Turns the configured emulator path into a menu item's state and, on command, into a running
 * process. UpdateItem and Launch both ask Emulator() afresh, so a file removed after the item was
 * last updated is still noticed at launch. Launch runs a chain in which each step can end it: open
 * document, emulator present, warning accepted, ROM saved, process started. Start reports failure
 * as text, and an empty string means success.
 */
#include "main/emulator_launcher.h"

#include <QAction>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>

#include "common/exe_folder.h"
#include "common/prompt.h"
#include "config/editor_config.h"
#include "document/rom_document.h"
#include "main/save_command.h"
#include "main/toolbar_icons.h"
#include "model/rom_data.h"

#ifdef _WIN32
#include "platform/windows_command_line.h"
#include "platform/windows_launcher.h"
#endif

namespace korvix {

TEmulatorLauncher::TEmulatorLauncher(TEditorConfig& config, TRomDocument& document,
                                     TSaveCommand& save, QAction* item, QWidget* parent)
    : QObject(parent),
      config_(config),
      document_(document),
      save_(save),
      item_(item),
      parent_(parent) {
  setObjectName(QStringLiteral("EmulatorLauncher"));
}

QString TEmulatorLauncher::Emulator() const {
  const QString emulator = QString::fromStdString(config_.EmulatorPath());
  // A folder or a missing file counts the same as no path, so callers need only test for an empty
  // string.
  return !emulator.isEmpty() && QFileInfo(emulator).isFile() ? emulator : QString();
}

void TEmulatorLauncher::UpdateItem() {
  const QString emulator = Emulator();
  const bool exists = !emulator.isEmpty();
  if (exists) {
    item_->setText(QStringLiteral("Launch ") + QFileInfo(emulator).fileName());
    item_->setEnabled(true);
  } else {
    item_->setText(QStringLiteral("No emulator associated"));
    item_->setEnabled(false);
  }
  // The file at EmulatorIconPath() only decides which icon is taken; the icon itself is the one
  // the system gives the emulator's file.
  if (exists && QFileInfo::exists(EmulatorIconPath())) {
    item_->setIcon(QFileIconProvider().icon(QFileInfo(emulator)));
  } else {
    item_->setIcon(TToolbarIcons::Icon(QStringLiteral("emulator")));
  }
  // This comes last because the branches above enable the item by the emulator alone. With no ROM
  // open, the item still names the emulator but stays disabled.
  if (!document_.IsOpen()) item_->setEnabled(false);
}

bool TEmulatorLauncher::SaveWarningAccepted() const {
  if (!config_.EmuDisplaySaveWarning()) return true;
  // Any answer other than Yes counts as a refusal, and Launch then ends before anything is saved.
  return Prompt().ConfirmWarning(
             parent_,
             QStringLiteral("Warning: This will save all currently made changes to "
                            "the ROM. Do you wish to proceed?\n\nPlease note, this "
                            "warning can be disabled in the Preferences dialog."),
             false) == TPromptAnswer::Yes;
}

void TEmulatorLauncher::Launch() {
  if (!document_.IsOpen()) return;
  const QString emulator = Emulator();
  if (emulator.isEmpty()) {
    Prompt().Information(
        parent_,
        QStringLiteral("There is no emulator associated, or the emulator cannot be found."));
    return;
  }
  if (!SaveWarningAccepted()) return;
  // Two levels of result: an empty optional means the user declined and has nothing more to be
  // told, while a held result that tests false is a failed save. The false argument asks for no
  // backup.
  const std::optional<TSaveResult> saved = save_.SaveIfAccepted(false);
  if (!saved) return;
  // The emulator would run the file as it was before: it is not started.
  if (!*saved) {
    Prompt().Error(parent_, QStringLiteral("The ROM could not be saved, so the emulator was not "
                                           "started.\n") +
                                QString::fromStdString(saved->Cause()));
    return;
  }
  // The ROM is saved by now; an emulator that does not start is said, not passed over.
  const QString why = Start(emulator, QString::fromStdString(document_.ROM()->FileName()),
                            config_.EmuFileSettings());
  if (!why.isEmpty()) {
    Prompt().Error(parent_, QStringLiteral("The emulator \"%1\" could not be started: %2")
                                .arg(QDir::toNativeSeparators(emulator), why));
  }
}

std::optional<QStringList> TEmulatorLauncher::Arguments(const QString& romPath, int setting) {
  // Setting 3, for example, gives nullopt, which Start turns into the noForm text instead of
  // starting the program.
  if (setting < 0 || setting > 2) return std::nullopt;
  return QStringList{romPath};
}

QString TEmulatorLauncher::Start(const QString& program, const QString& romPath, int setting) {
  const QString noForm =
      QStringLiteral("the preference for how the ROM's path is given (%1) names no form")
          .arg(setting);
#ifdef _WIN32
  // A Windows program parses its own command line, so there the three settings shape
  // the one string it receives.
  const std::string rom = QDir::toNativeSeparators(romPath).toStdString();
  const std::string emulator = QDir::toNativeSeparators(program).toStdString();
  // Only setting 1 swaps the ROM's path for its short form beforehand; the setting is passed along
  // as well, and no command line comes back when it names no form.
  const std::optional<std::string> commandLine = TWindowsCommandLine::Emulator(
      emulator, rom, setting, setting == 1 ? TWindowsLauncher::ShortPath(rom) : rom);
  if (!commandLine) return noForm;
  return QString::fromStdString(TWindowsLauncher::Start(emulator, *commandLine));
#else
  const std::optional<QStringList> arguments = Arguments(romPath, setting);
  if (!arguments) return noForm;
  QProcess process;
  process.setProgram(program);
  process.setArguments(*arguments);
  if (process.startDetached()) return {};
  const QString why = process.errorString();
  // An empty reason would read as success in Launch, so a failure without a system message gets a
  // text of its own.
  return why.isEmpty() ? QStringLiteral("the system did not start it") : why;
#endif
}

}  // namespace korvix
