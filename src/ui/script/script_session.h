#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

#include "session/program_folders.h"

class QAction;
class QMainWindow;
class QMenu;

namespace korvix {

class TEditorConfig;
class TRomDocument;
class TScriptGame;
class TScriptOutputDock;

// Run Script in the editor: a Python script runs on a thread of its own against a copy
// of the open game, its output going to the Script Output dock, so that the window
// never waits for it. When it ends, everything it changed becomes one undo step
// ("Run Script: name.py"); a script that raises, or is cancelled, changes nothing.
// The scripts run last are offered again in Recent Scripts. Maze checks a script
// registers (korvix.register_check) join the built-in ones in the Check Mazes panel
// until the window closes.
class TScriptSession : public QObject {
  Q_OBJECT
 public:
  // runAction is Tools > Run Script..., recentMenu the list of the last scripts.
  TScriptSession(QMainWindow* window, TRomDocument& document, TEditorConfig& config,
                 TProgramFolders folders, QAction* runAction, QMenu* recentMenu);
  ~TScriptSession() override;

  // Asks for a script file and runs it.
  void RunScriptCommand();
  // Runs file against the open game; nothing while no game is open or a script runs.
  void RunScriptFile(const QString& file);
  // Stops the running script at its next Python instruction.
  void Cancel();
  bool Running() const { return running_; }

  TScriptOutputDock* Dock() const { return dock_; }
  // The undo caption of a run of file: "Run Script: name.py".
  static QString StepCaption(const QString& file);

 signals:
  // A run ended; its changes, when it finished, are on the open game.
  void Finished();

 private:
  enum class TEnd { Finished, Failed, Cancelled };
  void End(TEnd how, const QString& file);
  void UpdateActions();
  void FillRecentMenu();

  QMainWindow* window_;
  TRomDocument& document_;
  TEditorConfig& config_;
  TProgramFolders folders_;
  QAction* runAction_;
  QMenu* recentMenu_;
  TScriptOutputDock* dock_ = nullptr;
  std::thread worker_;
  bool running_ = false;
  // The open game was closed or replaced while the script ran.
  bool gameReplaced_ = false;
  std::shared_ptr<TScriptGame> game_;
};

}  // namespace korvix
