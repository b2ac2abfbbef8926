// Opening a ROM: the four routes (dialog, recent items, drop, command line), the
// data file choice by signature, the recent-file menu.
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

#include "common/balloon_hint.h"
#include "common/exe_folder.h"
#include "common/prompt.h"
#include "config/editor_config.h"
#include "dialogs/open_dialog.h"
#include "dialogs/path_shortener.h"
#include "document/rom_document.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/emulator_launcher.h"
#include "main/save_command.h"
#include "model/rom_data.h"
#include "platform/process_info.h"
#include "session/recovery_file.h"
#include "session/rom_opener.h"

namespace korvix {
namespace {

constexpr int kRecentCaptionWidth = 400;
// Named in the notice shown when the palette routine has just been installed.
constexpr char kPaletteHackHomepage[] = "https://korvix.example.org/palette-hack/";

bool FileExists(const QString& path) {
  return !path.isEmpty() && QFileInfo(path).isFile();
}

// The absolute, clean form of a path as the working folder gives it now, so that
// the ROM saved and the recent entry are the file the user chose, whatever folder
// the program is in later.
QString WholePath(const QString& path) {
  return path.isEmpty() ? path : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

void TfrmEditorMain::OpenROMCommand() {
  TfrmOpenDialog dialog(this, config_->AutoCheck(), QString::fromStdString(config_->DataFile()));
  const QString recent = QString::fromStdString(config_->RecentFile(0));
  dialog.InitialDirectory = recent.isEmpty() ? QString() : QFileInfo(recent).absolutePath();
  dialog.exec();
  if (FileExists(dialog.ROMFileName())) {
    OpenROM(dialog.ROMFileName(), dialog.DataFileName(), dialog.AutoSelect());
  }
}

void TfrmEditorMain::OpenRecent(int slot) {
  OpenROM(QString::fromStdString(config_->RecentFile(slot)),
          QString::fromStdString(config_->DataFilePath()), config_->AutoCheck());
}

void TfrmEditorMain::OpenDropped(const QString& fileName) {
  if (fileName.isEmpty()) return;
  OpenROM(fileName, QString::fromStdString(config_->DataFilePath()), config_->AutoCheck());
}

QString TfrmEditorMain::MissingDataFileMessage(const QString& romFileName,
                                               const QString& dataFileName, bool autoCheck) const {
  const QString rom = QFileInfo(romFileName).fileName();
  const bool none = QFileInfo(dataFileName).isDir();
  if (!autoCheck) {
    if (none) {
      return QStringLiteral(
                 "No data file was chosen to open \"%1\" with. Choose one under \"Open With "
                 "Data File\" in the Open ROM dialog, or tick \"Attempt to select correct data "
                 "file for ROM?\".")
          .arg(rom);
    }
    return QStringLiteral(
               "The data file \"%1\" does not exist, so \"%2\" cannot be opened. Choose "
               "another data file in the Open ROM dialog, or set the default data file in the "
               "Preferences.")
        .arg(dataFileName, rom);
  }
  // The signature check found nothing, so the data file handed in was the fallback:
  // the default one from the preferences, or the one picked in the open dialog.
  const bool isDefault = QDir::cleanPath(dataFileName) ==
                         QDir::cleanPath(QString::fromStdString(config_->DataFilePath()));
  const QString kind = isDefault ? QStringLiteral("default ") : QStringLiteral("chosen ");
  const QString fallback = none ? (isDefault ? QStringLiteral("no default data file is set")
                                             : QStringLiteral("no data file was chosen"))
                                : QStringLiteral("the %1data file \"%2\" does not exist")
                                      .arg(kind, QFileInfo(dataFileName).fileName());
  return QStringLiteral(
             "No data file listed in data.dat recognises the signature of \"%1\", and %2, so "
             "it cannot be opened. Choose a data file under \"Open With Data File\" in the "
             "Open ROM dialog, or set the default data file in the Preferences.")
      .arg(rom, fallback);
}

bool TfrmEditorMain::MayDropROM() {
  if (!ROM() || !ROM()->Changed()) return true;
  switch (Prompt().Confirm(this, QStringLiteral("This ROM has some changes. Do you wish to save?"),
                           true)) {
    case TPromptAnswer::Yes:
      return save_->SaveForQuestion();
    case TPromptAnswer::No:
      return true;
    default:
      return false;
  }
}

void TfrmEditorMain::OpenROM(const QString& romPath, const QString& dataPath, bool autoCheck) {
  // Every route (dialog, recent item, drop, command line) comes through here.
  const QString romFileName = WholePath(romPath);
  const QString dataFileName = WholePath(dataPath);
  // Nothing changes until the ROM and its data file are known to exist; the data
  // file may come from the signature check.
  if (!FileExists(romFileName)) return;
  const TRomOpener opener(ProgramFolders());
  const QString data = QString::fromStdString(
      opener.ChooseDataFile(romFileName.toStdString(), dataFileName.toStdString(), autoCheck));
  if (!FileExists(data)) {
    Prompt().Error(this, MissingDataFileMessage(romFileName, data, autoCheck));
    return;
  }
  // Unsaved changes of the open ROM are not dropped without asking.
  if (!MayDropROM()) return;

  // From here on the ROM that was open is gone whatever happens: it is closed, the
  // new one goes to the top of the recent list and its model is made.
  FreeROM();
  config_->AddRecentFile(romFileName.toStdString());
  UpdateRecentMenu();
  try {
    document_->Open(romFileName.toStdString(), data.toStdString());
  } catch (...) {
    FreeROM();
    throw;
  }
  TROMData* rom = ROM();

  // A mapper that differs from the data file's is refused, asked about or ignored.
  switch (TRomOpener::CheckMapper(*rom, config_->MapperWarnings())) {
    case TRomOpener::TMapperCheck::Refuse:
      Prompt().Information(this, QStringLiteral("This is not a <insertgame> ROM."));
      FreeROM();
      return;
    case TRomOpener::TMapperCheck::Ask:
      if (Prompt().Confirm(this,
                           QStringLiteral("The memory mapper of this ROM does not match the "
                                          "specifications of valid Ms Pacman ROMs. Do you wish "
                                          "to continue?"),
                           false) != TPromptAnswer::Yes) {
        FreeROM();
        return;
      }
      break;
    case TRomOpener::TMapperCheck::Matches:
    case TRomOpener::TMapperCheck::Ignore:
      break;
  }

  try {
    // The colours (the palette file of the preferences, else the built-in ones),
    // the palette routine (with a notice when it has just been written), level 1.
    if (!opener.Prepare(*rom, config_->PaletteFilePath())) ShowPaletteNotice();
  } catch (...) {
    // A half-prepared game is never shown.
    FreeROM();
    throw;
  }
  // The ROM-open look in map editing mode.
  EnableROMControls(true);
  SetMapEditingMode();
  ApplyIconTransparency();
  emulator_->UpdateItem();
  RefreshView();
  UpdateCaption();
  // A file cut short (inside its CHR data, say) opens, but not without a word.
  if (const std::string warning = rom->NESImage().ShortFileWarning(); !warning.empty()) {
    Prompt().Information(this, QString::fromStdString(warning));
  }
}

void TfrmEditorMain::OfferRecovery() {
  const auto Forget = [](const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  };
  const TProgramFolders folders = ProgramFolders();
  for (const std::string& path : TRecoveryFile::ListIn(folders.StateFolder())) {
    std::optional<TRecoveryFile> file;
    try {
      file = TRecoveryFile::ReadFrom(path);
    } catch (const std::exception& error) {
      Prompt().Error(this, QString::fromUtf8(error.what()));
      Forget(path);
      continue;
    }
    // Another editor that is still running keeps this file up to date.
    if (file->OwnerPid != TProcessInfo::CurrentId() &&
        TRecoveryFile::OwnerRunning(file->OwnerPid)) {
      continue;
    }
    const QString rom = QString::fromStdString(file->RomPath);
    const QString when = QDateTime::fromSecsSinceEpoch(file->SavedAt)
                             .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    bool unchanged = false;
    try {
      unchanged = TRecoveryFile::TFingerprint::Of(file->RomPath) == file->Fingerprint;
    } catch (const std::exception&) {
      unchanged = false;  // gone or unreadable: nothing to put the edits onto
    }
    if (!unchanged) {
      Prompt().Information(
          this, QStringLiteral("Korvix closed without saving your changes to %1 at %2, but the "
                               "file has changed on disk since then (or is gone). The changes "
                               "are not restored over it.")
                    .arg(rom, when));
      Forget(path);
      continue;
    }
    if (Prompt().Confirm(this,
                         QStringLiteral("Korvix closed without saving your changes to %1 at %2. "
                                        "Restore them?")
                             .arg(rom, when),
                         false) != TPromptAnswer::Yes) {
      Forget(path);
      continue;
    }
    OpenROM(rom, QString::fromStdString(file->DataFilePath), false);
    if (!ROM()) return;  // the open failed and said why; the file stays for another try
    document_->RestoreRecovered(*file);
    restoredRom_ = rom;
    return;
  }
}

void TfrmEditorMain::ShowPaletteNotice() {
  const QString text = QStringLiteral(
                           "Vennoth's extended palette hack has been applied to the ROM.\r\n"
                           "Please save the ROM so you never get this message again.\r\n\r\n"
                           "Vennoth's Homepage: ") +
                       QString::fromLatin1(kPaletteHackHomepage);
  balloon_->ShowAt(label1_, QStringLiteral("Palette Hack"), text, kBalloonMilliseconds);
}

QString TfrmEditorMain::DetectDataFile(const QString& romFileName) {
  return QString::fromStdString(
      TRomOpener(ProgramFolders()).DetectDataFile(romFileName.toStdString()));
}

void TfrmEditorMain::UpdateRecentMenu() {
  TEditorCommands& c = *commands_;
  c.mnuRecent->menuAction()->setVisible(config_->RecentFileCount() != 0);
  const QFontMetrics metrics(c.mnuRecent->font());
  for (int i = 0; i < TEditorCommands::kRecentItems; ++i) {
    const QString path = QString::fromStdString(config_->RecentFile(i));
    c.mnuRecentItem[i]->setVisible(!path.isEmpty());
    // A '&' in a path is shown, not taken as a menu accelerator.
    c.mnuRecentItem[i]->setText(ShortenPath(path, metrics, kRecentCaptionWidth)
                                    .replace(QLatin1Char('&'), QStringLiteral("&&")));
  }
}

}  // namespace korvix
