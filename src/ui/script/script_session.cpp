/*
 * Runs one Python script at a time on a worker thread and brings its result back to the open
 * document. RunScriptFile copies the game, sets the running state and starts the thread; the
 * worker posts each piece of output, and last of all its outcome, to this object's thread as
 * queued calls. End then joins the worker, applies or drops the changes and clears the state. The
 * dock, the document and the flags are touched only on this object's thread, so they need no lock.
 */
#include "script/script_session.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <exception>

#include "check/maze_check_registry.h"
#include "common/prompt.h"
#include "config/editor_config.h"
#include "document/rom_document.h"
#include "model/rom_data.h"
#include "python/script_game.h"
#include "python/script_host.h"
#include "script/script_output_dock.h"
#include "session/program_environment.h"

namespace korvix {
namespace {

// The interpreter lives as long as the process: Python cannot be started a second
// time in one process once it has ended, and a window may be opened again.
TScriptHost& ProcessHost() {
  // Allocated on first use and never deleted, so no static destructor takes the interpreter down
  // at exit.
  static TScriptHost* host = new TScriptHost(false);
  return *host;
}

constexpr const char* kNoSave =
    "A script run in the editor does not save: what it changes becomes one undo step "
    "when it ends. Save with Save ROM.";

}  // namespace

TScriptSession::TScriptSession(QMainWindow* window, TRomDocument& document, TEditorConfig& config,
                               TProgramFolders folders, QAction* runAction, QMenu* recentMenu)
    : QObject(window),
      window_(window),
      document_(document),
      config_(config),
      folders_(std::move(folders)),
      runAction_(runAction),
      recentMenu_(recentMenu) {
  setObjectName(QStringLiteral("ScriptSession"));
  dock_ = new TScriptOutputDock(window);
  dock_->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea |
                         Qt::LeftDockWidgetArea);
  window->addDockWidget(Qt::BottomDockWidgetArea, dock_);
  dock_->hide();
  connect(dock_, &TScriptOutputDock::CancelRequested, this, &TScriptSession::Cancel);
  connect(runAction_, &QAction::triggered, this, &TScriptSession::RunScriptCommand);
  // Opening a game counts as well as closing one: the running script's copy came from the game
  // before it, so End must not apply it to the new one.
  auto replaced = [this] {
    if (running_) gameReplaced_ = true;
    UpdateActions();
  };
  connect(&document_, &TRomDocument::Opened, this, replaced);
  connect(&document_, &TRomDocument::Closed, this, replaced);
  FillRecentMenu();
  UpdateActions();
}

// The worker uses this object, so it has to be cancelled and joined before any member goes. Calls
// it has queued but that were not yet delivered are dropped with the QObject, so End does not run
// for such a script.
TScriptSession::~TScriptSession() {
  if (worker_.joinable()) {
    ProcessHost().Cancel();
    worker_.join();
  }
  game_.reset();
  // The scripts' checks belong to this window's session.
  TMazeCheckRegistry::Clear();
}

QString TScriptSession::StepCaption(const QString& file) {
  return QStringLiteral("Run Script: ") + QFileInfo(file).fileName();
}

void TScriptSession::RunScriptCommand() {
  if (!document_.IsOpen() || running_) return;
  // The dialog starts in the folder of the first recent script: /a/b.py gives /a. An empty list
  // gives an empty string, which leaves the folder to Qt.
  const QString start =
      config_.RecentScripts().empty()
          ? QString()
          : QFileInfo(QString::fromStdString(config_.RecentScripts().front())).absolutePath();
  const QString file =
      QFileDialog::getOpenFileName(window_, QStringLiteral("Run Script"), start,
                                   QStringLiteral("Python Scripts (*.py);;All Files (*)"));
  if (!file.isEmpty()) RunScriptFile(file);
}

void TScriptSession::RunScriptFile(const QString& file) {
  if (!document_.IsOpen() || running_) return;
  const QString name = QFileInfo(file).fileName();
  try {
    // The copy is made here, before the thread starts, so the worker never reads the open game
    // while the editor uses it. A failure returns before the dock, the recent list or running_ has
    // changed.
    game_ = std::make_shared<TScriptGame>(TProgramEnvironment(folders_), document_.ROM()->Copy());
  } catch (const std::exception& error) {
    Prompt().Error(window_, QStringLiteral("The script %1 could not start: %2")
                                .arg(name, QString::fromStdString(error.what())));
    return;
  }
  game_->RefuseSaving(kNoSave);
  config_.AddRecentScript(file.toStdString());
  FillRecentMenu();
  dock_->show();
  dock_->raise();
  dock_->Begin(name);
  running_ = true;
  gameReplaced_ = false;
  UpdateActions();
  TScriptHost& host = ProcessHost();
  const std::string path = file.toStdString();
  // The worker holds its own reference and never reads the member game_, which belongs to this
  // object's thread.
  std::shared_ptr<TScriptGame> game = game_;
  // Assigning to a std::thread that is still joinable would terminate the program. running_
  // prevents it: it stays true until End has joined the previous worker.
  worker_ = std::thread([this, &host, path, game, file] {
    // Called on the worker thread. The text is captured by value because it is shown later, and
    // the queued call makes the dock change on its own thread. Calls queued to one object arrive
    // in order, so End comes after all the output.
    const auto output = [this](const std::string& text, bool isError) {
      const QString piece = QString::fromStdString(text);
      QMetaObject::invokeMethod(
          this, [this, piece, isError] { dock_->Append(piece, isError); }, Qt::QueuedConnection);
    };
    const TScriptHost::TOutcome outcome = host.Run(path, {}, game, output);
    const TEnd how = outcome.Kind == TScriptHost::TOutcome::TKind::Finished    ? TEnd::Finished
                     : outcome.Kind == TScriptHost::TOutcome::TKind::Cancelled ? TEnd::Cancelled
                                                                               : TEnd::Failed;
    QMetaObject::invokeMethod(
        this, [this, how, file] { End(how, file); }, Qt::QueuedConnection);
  });
}

// Only asks the host to stop. running_ stays true, and a new run stays refused, until the worker
// returns and End is called.
void TScriptSession::Cancel() {
  if (running_) ProcessHost().Cancel();
}

void TScriptSession::End(TEnd how, const QString& file) {
  // The worker queued this call as its last act, so the join hardly waits; after it, game_ is read
  // with no other thread using it.
  if (worker_.joinable()) worker_.join();
  running_ = false;
  const QString name = QFileInfo(file).fileName();
  QString status;
  switch (how) {
    case TEnd::Failed:
      status = QStringLiteral("%1 failed: the game is unchanged.").arg(name);
      break;
    case TEnd::Cancelled:
      status = QStringLiteral("%1 was cancelled: the game is unchanged.").arg(name);
      break;
    case TEnd::Finished:
      // The cases go from the broadest to the narrowest: first whether the game is still the one
      // the script started on, then whether there is anything to apply, and only then ApplyGame,
      // whose false also drops the changes.
      if (gameReplaced_ || !document_.IsOpen()) {
        status = QStringLiteral(
                     "%1 finished, but the game it ran on was closed: its changes "
                     "were dropped.")
                     .arg(name);
      } else if (!game_->Modified()) {
        status = QStringLiteral("%1 finished without changing the game.").arg(name);
      } else if (document_.ApplyGame(game_->Rom().Snapshot(), StepCaption(file))) {
        status = QStringLiteral("%1 finished; its changes are one undo step.").arg(name);
      } else {
        status = QStringLiteral(
                     "%1 finished, but its game no longer matches the open one: "
                     "its changes were dropped.")
                     .arg(name);
      }
      break;
  }
  // The state is cleared before Finished is emitted, so a slot connected to it may start the next
  // script at once.
  game_.reset();
  dock_->End(status);
  UpdateActions();
  emit Finished();
}

void TScriptSession::UpdateActions() {
  runAction_->setEnabled(document_.IsOpen() && !running_);
  recentMenu_->setEnabled(document_.IsOpen() && !running_ && !config_.RecentScripts().empty());
}

void TScriptSession::FillRecentMenu() {
  recentMenu_->clear();
  int number = 1;
  for (const std::string& script : config_.RecentScripts()) {
    const QString path = QString::fromStdString(script);
    // For the second script, walls.py, the text is "&2 walls.py", so the key 2 picks it in the
    // menu. The tips carry the full path, which tells apart scripts with the same file name.
    QAction* item = recentMenu_->addAction(
        QStringLiteral("&%1 %2").arg(number).arg(QFileInfo(path).fileName()));
    item->setObjectName(QStringLiteral("mnuRecentScript%1").arg(number));
    item->setToolTip(path);
    item->setStatusTip(path);
    connect(item, &QAction::triggered, this, [this, path] { RunScriptFile(path); });
    ++number;
  }
  UpdateActions();
}

}  // namespace korvix
