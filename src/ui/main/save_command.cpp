#include "main/save_command.h"

#include <QWidget>
#include <utility>

#include "common/exe_folder.h"
#include "common/maze_check_state.h"
#include "common/prompt.h"
#include "common/save_failure_message.h"
#include "config/editor_config.h"
#include "document/rom_document.h"

namespace korvix {

TSaveCommand::TSaveCommand(TEditorConfig& config, TRomDocument& document, TMazeCheckState& checks,
                           QWidget* parent)
    : QObject(parent), config_(config), document_(document), checks_(checks), parent_(parent) {
  setObjectName(QStringLiteral("SaveCommand"));
}

std::optional<TSaveResult> TSaveCommand::SaveIfAccepted(bool backup) {
  if (!document_.IsOpen()) return std::nullopt;
  // One packing run: the checks answer the question on it, and the save writes it.
  TRomDocument::TPreparedSave prepared = document_.PrepareSave();
  checks_.RecheckWith(prepared.Written.Space);
  if (!checks_.MaySave(parent_, config_.MazeErrorSaveWarning())) return std::nullopt;
  // A backup that cannot be made stops the save through the error it throws.
  if (backup && config_.Backup()) document_.MakeBackup(BackupsFolder());
  return document_.Save(std::move(prepared));
}

void TSaveCommand::Run() {
  const std::optional<TSaveResult> saved = SaveIfAccepted(true);
  if (!saved) return;
  if (*saved) {
    Prompt().Information(parent_, QStringLiteral("Changes saved."));
  } else {
    Prompt().Error(parent_, SaveFailureMessage(*saved));
  }
}

bool TSaveCommand::SaveForQuestion() {
  // No to the question about errors keeps the game open with its changes, as a
  // failed save does, rather than dropping them.
  const std::optional<TSaveResult> saved = SaveIfAccepted(false);
  if (!saved) return false;
  if (*saved) return true;
  Prompt().Error(parent_, SaveFailureMessage(*saved));
  return false;
}

}  // namespace korvix
