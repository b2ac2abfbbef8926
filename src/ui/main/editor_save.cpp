// Saving with its backup, and the emulator item.
#include <QAction>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QTimer>

#include "common/exe_folder.h"
#include "common/korvix_application.h"
#include "common/maze_check_state.h"
#include "common/prompt.h"
#include "common/save_failure_message.h"
#include "config/editor_config.h"
#include "document/rom_document.h"
#include "main/dialog_launchers.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/emulator_launcher.h"
#include "main/toolbar_icons.h"
#include "model/rom_data.h"
#include "play/play_test_launcher.h"

namespace korvix {

// The message of today's save failure, and on a second line its cause: the
// operating system's reason, or the level that found no room.
void TfrmEditorMain::ShowSaveFailure(const TSaveResult& Result) {
  Prompt().Error(this, SaveFailureMessage(Result));
}

// Stopping the timer first cancels a pending timeout, so it cannot fire after the check made here
// has already brought the results up to date.
void TfrmEditorMain::CheckMazesNow() {
  checkTimer_->stop();
  checks_->Recheck();
}

// Rechecks before asking, so the answer rests on the mazes as they are now and not on an earlier
// result. On false, SaveROM and LaunchEmulator return before they write anything.
bool TfrmEditorMain::MazeErrorsAccepted(const QString& Going) {
  CheckMazesNow();
  return checks_->MaySave(this, config_->MazeErrorSaveWarning(), Going);
}

void TfrmEditorMain::SaveROM() {
  if (!ROM()) return;
  if (!MazeErrorsAccepted()) return;
  // The backup waits until the maze errors are accepted, so a refused save makes none. It comes
  // before the write, and if it throws, Save is not reached.
  if (config_->Backup()) MakeBackup();
  if (const TSaveResult saved = document_->Save(); saved) {
    Prompt().Information(this, QStringLiteral("Changes saved."));
  } else {
    ShowSaveFailure(saved);
  }
}

void TfrmEditorMain::MakeBackup() {
  document_->MakeBackup(BackupsFolder());
}

void TfrmEditorMain::UpdateEmulatorItem() {
  QAction* item = commands_->mnuLaunchAssociatedEmulator;
  const QString emulator = QString::fromStdString(config_->EmulatorPath());
  // An empty path, a missing file or a folder all count as no emulator.
  const bool exists = !emulator.isEmpty() && QFileInfo(emulator).isFile();
  if (exists) {
    item->setText(QStringLiteral("Launch ") + QFileInfo(emulator).fileName());
    item->setEnabled(true);
  } else {
    item->setText(QStringLiteral("No emulator associated"));
    item->setEnabled(false);
  }
  if (exists && QFileInfo::exists(EmulatorIconPath())) {
    item->setIcon(QFileIconProvider().icon(QFileInfo(emulator)));
  } else {
    item->setIcon(TToolbarIcons::Icon(QStringLiteral("emulator")));
  }
  // Comes last because it overrides the branch above: without an open ROM the item is greyed out,
  // yet an existing emulator "emu.exe" still shows as "Launch emu.exe".
  if (!ROM()) item->setEnabled(false);
}

bool TfrmEditorMain::StartSaveWarningAccepted() {
  // With the warning turned off in the preferences, this counts as a yes without asking.
  if (!config_->EmuDisplaySaveWarning()) return true;
  return Prompt().ConfirmWarning(
             this,
             QStringLiteral("Warning: This will save all currently made changes to "
                            "the ROM. Do you wish to proceed?\n\nPlease note, this "
                            "warning can be disabled in the Preferences dialog."),
             false) == TPromptAnswer::Yes;
}

void TfrmEditorMain::PlayTest() {
  if (!ROM()) return;
  // The launcher is made at the first play test and then kept. Connecting inside this branch keeps
  // it to one connection; outside it, a second play test would open the preferences twice for one
  // request.
  if (!playTest_) {
    playTest_ = new TPlayTestLauncher(
        *config_, [this] { return ROM(); }, this);
    connect(playTest_, &TPlayTestLauncher::PreferencesRequested, this,
            [this] { TKorvixApplication::RunReporting([&] { dialogs_->ShowPreferences(); }); });
  }
  // The copy to play packs the mazes; the checks take what it found.
  playTest_->PlayTest([this](const TPackingSpace& Space) {
    checkTimer_->stop();
    // Uses the packing result handed in, where CheckMazesNow would work it out again.
    checks_->RecheckWith(Space);
    return checks_->MaySave(this, config_->MazeErrorSaveWarning(), QStringLiteral("play anyway?"));
  });
}

void TfrmEditorMain::LaunchEmulator() {
  if (!ROM()) return;
  const QString emulator = QString::fromStdString(config_->EmulatorPath());
  // Tested again at launch, since the file may have gone after the menu item was last updated. It
  // precedes the questions and the save, so a missing emulator leaves the ROM file untouched.
  if (emulator.isEmpty() || !QFileInfo(emulator).isFile()) {
    Prompt().Information(
        this, QStringLiteral("There is no emulator associated, or the emulator cannot be found."));
    return;
  }
  if (!StartSaveWarningAccepted()) return;
  if (!MazeErrorsAccepted()) return;
  // A launch that saved leaves the title without its mark of unsaved changes (the
  // document's signal).
  const TSaveResult saved = document_->Save();
  // The emulator would run the file as it was before: it is not started.
  if (!saved) {
    Prompt().Error(this, QStringLiteral("The ROM could not be saved, so the emulator was not "
                                        "started.\n") +
                             QString::fromStdString(saved.Cause()));
    return;
  }
  TEmulatorLauncher::Start(emulator, QString::fromStdString(ROM()->FileName()),
                           config_->EmuFileSettings());
}

}  // namespace korvix
