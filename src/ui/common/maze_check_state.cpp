/*
 * Holds the latest maze check report of the open game and signals when it is replaced. SetGame
 * rebuilds the checker from the ROM's tile classes and runs Recheck; Recheck and RecheckWith fill
 * the report and emit Checked, while ScheduleRecheck only starts the timer that leads to Recheck.
 * LevelSummary and MaySave read the stored report and run no check.
 */
#include "common/maze_check_state.h"

#include <exception>

#include "check/finding_text.h"
#include "common/prompt.h"
#include "model/rom_data.h"

namespace korvix {

TMazeCheckState::TMazeCheckState(QObject* parent) : QObject(parent), checker_(TTileClasses()) {
  delay_.setSingleShot(true);
  delay_.setInterval(kRecheckDelayMs);
  connect(&delay_, &QTimer::timeout, this, &TMazeCheckState::Recheck);
}

void TMazeCheckState::SetGame(const TROMData* rom) {
  rom_ = rom;
  classesProblem_.clear();
  // These defaults remain when ClassesOf throws, so the checker is still replaced and no classes
  // of the previous game linger.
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

void TMazeCheckState::ScheduleRecheck() {
  // Starting a running timer begins its interval anew, so a change 100 ms after the last one puts
  // the run off by another full 150 ms.
  if (rom_) delay_.start();
}

void TMazeCheckState::Recheck() {
  delay_.stop();
  // Without a game an empty report is still announced, so that listeners drop the old findings.
  report_ = rom_ ? checker_.Check(*rom_) : TMazeReport();
  emit Checked();
}

void TMazeCheckState::RecheckWith(const TPackingSpace& space) {
  delay_.stop();
  report_ = rom_ ? checker_.Check(TMazeChecker::InputOf(*rom_, space)) : TMazeReport();
  emit Checked();
}

QString TMazeCheckState::LevelSummary(int level) const {
  const int errors = report_.Count(TSeverity::Error, level);
  const int warnings = report_.Count(TSeverity::Warning, level);
  return QStringLiteral("%1 %2, %3 %4")
      .arg(errors)
      .arg(errors == 1 ? QStringLiteral("error") : QStringLiteral("errors"))
      .arg(warnings)
      .arg(warnings == 1 ? QStringLiteral("warning") : QStringLiteral("warnings"));
}

bool TMazeCheckState::MaySave(QWidget* parent, bool ask, const QString& going) const {
  if (!ask) return true;
  // Mazes that do not fit stop the save itself, which then says how many bytes are
  // missing; asking first would only put a question before that message.
  const TMazeFinding* first = nullptr;
  int levels = 0;
  int lastLevel = -1;
  for (const TMazeFinding& f : report_.Findings) {
    if (f.Severity != TSeverity::Error || f.Kind == TFindingKind::NoRoom) continue;
    if (!first) first = &f;
    // Counts changes of level, which relies on a level's errors standing together in Findings:
    // errors at levels 2, 2, 5 count as 2 levels.
    if (f.Level != lastLevel) ++levels;
    lastLevel = f.Level;
  }
  if (!first) return true;
  const QString question = levels == 1
                               ? QStringLiteral("1 level has errors: ") + going
                               : QStringLiteral("%1 levels have errors: %2").arg(levels).arg(going);
  const QString text =
      question + QStringLiteral("\n\n") + QString::fromStdString(TFindingText::Line(*first));
  return Prompt().ConfirmAnyway(parent, text) == TPromptAnswer::Yes;
}

}  // namespace korvix
