#include "play/play_test_launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "common/exe_folder.h"
#include "common/maze_check_state.h"
#include "common/play_key_map.h"
#include "common/prompt.h"
#include "common/save_failure_message.h"
#include "config/editor_config.h"
#include "config/play_defaults.h"
#include "console/console_defaults.h"
#include "console/play_copy.h"
#include "model/rom_data.h"
#include "play/play_test.h"
#include "rom/atomic_write.h"

namespace korvix {

TPlayTestLauncher::TPlayTestLauncher(TEditorConfig& Config, std::function<const TROMData*()> Game,
                                     QWidget* Parent)
    : QObject(Parent), config_(Config), game_(std::move(Game)), parent_(Parent) {}

TPlayTestLauncher::~TPlayTestLauncher() {
  Close();
}

QString TPlayTestLauncher::NoCoreMessage(const QString& CoreFileName) {
  // The command stands on a line of its own that never wraps, so that the box's word
  // wrap cannot break the package name at its hyphen; the box widens to it instead.
  return QStringLiteral(
             "<p>No emulator core was found at %1.</p><p>Install the Debian package that "
             "has it:</p><p style=\"white-space:pre\">sudo apt-get install %2</p><p>or "
             "choose another libretro NES core in the Preferences.</p>")
      .arg(CoreFileName.toHtmlEscaped(), QLatin1String(kNESCorePackage));
}

QString TPlayTestLauncher::HelperFileName() const {
  // The helper is installed beside the editor, never looked up on the PATH.
  return QDir(QCoreApplication::applicationDirPath())
      .filePath(QLatin1String(kConsoleHelperFileName));
}

bool TPlayTestLauncher::CoreReady() const {
  const QString core = QString::fromStdString(PlayCoreFile(config_.PlayCore()));
  if (!core.isEmpty() && QFileInfo(core).isFile()) return true;
  Prompt().Error(parent_, NoCoreMessage(core));
  return false;
}

TPlayCopy TPlayTestLauncher::MakeCopy(const TROMData& Game, int Level) {
  // The palette routine is read once: every reload after an edit packs a copy.
  if (routine_.empty()) {
    routine_ = ReadWholeFile(ResourcePath(QStringLiteral("palhack.bin")).toStdString());
  }
  return TPlayCopy::Make(Game, Level, routine_);
}

bool TPlayTestLauncher::PlayTest() {
  const TROMData* game = game_();
  if (!game) return false;
  // Without a core no answer about the mazes could lead to play.
  if (!CoreReady()) return false;
  const QString core = QString::fromStdString(PlayCoreFile(config_.PlayCore()));
  const int level = std::max(0, game->SelectedLevelIndex());
  TPlayCopy copy;
  try {
    copy = MakeCopy(*game, level);
  } catch (const std::exception& e) {
    Prompt().Error(parent_, QString::fromStdString(e.what()));
    return false;
  }
  // The copy packed the mazes; the checks take what it found.
  if (checks_) {
    checks_->RecheckWith(copy.Space);
    if (!checks_->MaySave(parent_, config_.MazeErrorSaveWarning(),
                          QStringLiteral("play anyway?"))) {
      return false;
    }
  }
  if (!copy.Fits) {
    Prompt().Error(parent_, SaveFailureMessage(copy.Result));
    return false;
  }
  if (!window_) {
    TfrmPlayTest::TSettings settings;
    settings.CoreFileName = core;
    settings.HelperFileName = HelperFileName();
    settings.Keys = TPlayKeyMap::FromText(QString::fromStdString(config_.PlayKeys()));
    // A window of its own, closed with the editor.
    window_ = new TfrmPlayTest(settings, parent_);
    window_->setWindowFlag(Qt::Window);
    connect(window_, &TfrmPlayTest::reloadRequested, this, &TPlayTestLauncher::Reload);
    connect(window_, &TfrmPlayTest::preferencesRequested, this, &TPlayTestLauncher::ChooseCore);
  }
  window_->SetKeys(TPlayKeyMap::FromText(QString::fromStdString(config_.PlayKeys())));
  window_->show();
  window_->raise();
  window_->activateWindow();
  return window_->Play(
      {std::move(copy.ROM), TPlayCopy::Colours(*game), level, TPlayCopy::LevelAddress(*game)});
}

TfrmPlayTest* TPlayTestLauncher::Window() const {
  return window_.data();
}

void TPlayTestLauncher::GameChanged() {
  if (window_) window_->GameChanged();
}

void TPlayTestLauncher::Reload() {
  const TROMData* game = game_();
  if (!window_ || !game) return;
  const int level = std::max(0, game->SelectedLevelIndex());
  try {
    TPlayCopy copy = MakeCopy(*game, level);
    if (!copy.Fits) {
      // Said in the window: a box on every edit would stop the user's work.
      window_->ShowNotice(SaveFailureMessage(copy.Result));
      return;
    }
    window_->Play(
        {std::move(copy.ROM), TPlayCopy::Colours(*game), level, TPlayCopy::LevelAddress(*game)});
  } catch (const std::exception& e) {
    window_->ShowNotice(QString::fromStdString(e.what()));
  }
}

void TPlayTestLauncher::ChooseCore() {
  // The editor shows its preferences; the core they name then plays the game.
  emit PreferencesRequested();
  if (!window_) return;
  const QString core = QString::fromStdString(config_.PlayCore());
  window_->SetCoreFileName(core);
  if (QFileInfo(core).isFile()) Reload();
}

void TPlayTestLauncher::Close() {
  if (window_) window_->close();
}

}  // namespace korvix
