#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

#include "check/maze_checker.h"
#include "check/maze_report.h"

class QWidget;

namespace korvix {

class TROMData;

// The maze checks of the open game as the editor keeps them: the tile classes read
// once when a game is opened, and the report of the last run. The window runs the
// checks again after every change of the game; the check panel, the status bar and
// the save question all read this one report.
class TMazeCheckState : public QObject {
  Q_OBJECT
 public:
  explicit TMazeCheckState(QObject* parent = nullptr);

  // The game to check (not owned), or null when none is open; runs the checks.
  // Tile classes that cannot be read (a table outside the ROM, a Tiles entry that is
  // no tile number) leave only the pellet known and say why in ClassesProblem.
  void SetGame(const TROMData* rom);
  const TROMData* Game() const { return rom_; }
  // Runs every check on the game as it is now and announces the new report.
  void Recheck();
  // The same with the packing space known already (a play copy or a save just packed
  // the mazes), so that they are not packed again.
  void RecheckWith(const TPackingSpace& space);
  // Runs the checks once the current burst of changes has rested for
  // kRecheckDelayMs: a paint stroke is many changes, each of which would pack every
  // maze again. SetGame, Recheck and RecheckWith run them at once and drop the
  // pending run.
  void ScheduleRecheck();
  static constexpr int kRecheckDelayMs = 150;

  const TMazeReport& Report() const { return report_; }
  const TTileClasses& Classes() const { return checker_.Classes(); }
  const QString& ClassesProblem() const { return classesProblem_; }

  // "1 error, 2 warnings" for level Level (from 0).
  QString LevelSummary(int level) const;

  // When some level has an error: "N levels have errors: save anyway?" with the first
  // error named, asked through the prompt; true when there is none or the user said
  // Yes. Ask false (the preference turned off) always gives true. Mazes that do not
  // fit are left to the save, which fails and says so.
  // Play Test asks the same, ending in Going instead ("play anyway?").
  bool MaySave(QWidget* parent, bool ask,
               const QString& going = QStringLiteral("save anyway?")) const;

 signals:
  void Checked();

 private:
  const TROMData* rom_ = nullptr;
  TMazeChecker checker_;
  TMazeReport report_;
  QString classesProblem_;
  QTimer delay_;
};

}  // namespace korvix
