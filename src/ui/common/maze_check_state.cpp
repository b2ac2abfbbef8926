#include "common/maze_check_state.h"

#include <exception>

#include "check/finding_text.h"
#include "common/prompt.h"
#include "model/rom_data.h"

namespace korvix {

TMazeCheckState::TMazeCheckState(QObject* parent) : QObject(parent), checker_(TTileClasses()) {}

void TMazeCheckState::SetGame(const TROMData* rom) {
  rom_ = rom;
  classesProblem_.clear();
  TTileClasses classes;
  if (rom_) {
    try {
      classes = TMazeChecker::ClassesOf(*rom_);
    } catch (const std::exception& error) {
      classesProblem_ = QString::fromStdString(error.what());
    }
  }
  checker_ = TMazeChecker(classes);
  Recheck();
}

void TMazeCheckState::Recheck() {
  report_ = rom_ ? checker_.Check(*rom_) : TMazeReport();
  emit Checked();
}

QString TMazeCheckState::LevelSummary(int level) const {
  const int errors = report_.Count(TSeverity::Error, level);
  const int warnings = report_.Count(TSeverity::Warning, level);
  if (errors == 0 && warnings == 0) return QStringLiteral("Maze: OK");
  return QStringLiteral("Maze: %1 %2, %3 %4")
      .arg(errors)
      .arg(errors == 1 ? QStringLiteral("error") : QStringLiteral("errors"))
      .arg(warnings)
      .arg(warnings == 1 ? QStringLiteral("warning") : QStringLiteral("warnings"));
}

bool TMazeCheckState::MaySave(QWidget* parent, bool ask) const {
  const TMazeFinding* first = report_.FirstError();
  if (!ask || !first) return true;
  const int levels = report_.LevelsWithErrors();
  const QString question = levels == 1
                               ? QStringLiteral("1 level has errors: save anyway?")
                               : QStringLiteral("%1 levels have errors: save anyway?").arg(levels);
  const QString text =
      question + QStringLiteral("\n\n") + QString::fromStdString(TFindingText::Line(*first));
  return Prompt().ConfirmWarning(parent, text, false) == TPromptAnswer::Yes;
}

}  // namespace korvix
