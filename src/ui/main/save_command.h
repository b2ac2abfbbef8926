#pragma once

#include <QObject>
#include <optional>

#include "rom/save_result.h"

class QWidget;

namespace korvix {

class TEditorConfig;
class TMazeCheckState;
class TRomDocument;

// Saving the open game from the editor, by every route that writes it: Save ROM, the
// save that the unsaved-changes question offers, and the save before the emulator
// starts. Each packs the mazes once: the maze checks before the question about mazes
// with errors take the packing space of the very write-out that is then saved.
class TSaveCommand : public QObject {
  Q_OBJECT
 public:
  // Prompts are shown over parent, which also owns the command.
  TSaveCommand(TEditorConfig& config, TRomDocument& document, TMazeCheckState& checks,
               QWidget* parent);

  // Save ROM: the question about mazes with errors (while the preference asks), the
  // backup of the file on disk (while the preference asks), the save, then "Changes
  // saved." or why it failed. Nothing while no game is open.
  void Run();
  // The save that the unsaved-changes question offers: the same question about
  // errors, no backup, and the failure said. False when the answer was No or the save
  // failed, so that the caller keeps the game open with its changes.
  bool SaveForQuestion();
  // The path every route shares: the maze checks on the write-out, the question
  // about errors, with backup the backup the preference asks for, then that write-out
  // saved. Nothing when the question was answered No; else what the save gave, which
  // the caller reports.
  std::optional<TSaveResult> SaveIfAccepted(bool backup);

 private:
  TEditorConfig& config_;
  TRomDocument& document_;
  TMazeCheckState& checks_;
  QWidget* parent_;
};

}  // namespace korvix
