/*
 * Collects the mazes of a whole game for the wall tiler to learn from, and puts the figures of a
 * finished tiler into one line of text.
 */
#include "check/game_tiler.h"

#include <vector>

#include "check/maze_checker.h"
#include "model/rom_data.h"

namespace korvix {

std::optional<TWallTiler> TGameTiler::Learn(const TROMData& rom, const TTileClasses& classes) {
  if (!classes.Complete()) return std::nullopt;
  std::vector<TWallTiler::TCells> mazes;
  mazes.reserve(static_cast<size_t>(rom.LevelCount()));
  // Each level adds its maze, so one that two levels have in common is passed on twice.
  for (int i = 0; i < rom.LevelCount(); ++i) mazes.push_back(rom.Level(i).Tiles);
  return TWallTiler::Learn(mazes, classes.Table());
}

std::optional<TWallTiler> TGameTiler::Learn(const TROMData& rom) {
  return Learn(rom, TMazeChecker::ClassesOf(rom));
}

std::string TGameTiler::Summary(const TTilerFigures& figures) {
  std::string text = std::to_string(figures.Rules) + (figures.Rules == 1 ? " rule" : " rules") +
                     " from " + std::to_string(figures.Examples) + " wall and tunnel cells; " +
                     std::to_string(figures.Widened5) +
                     (figures.Widened5 == 1 ? " context" : " contexts") + " widened to 5 x 5, " +
                     std::to_string(figures.Widened7) + " to 7 x 7";
  // The last part appears only when something still disagrees; a count of 0 leaves the text ending
  // after the 7 x 7 figure.
  if (figures.Disagreeing > 0) {
    text += "; " + std::to_string(figures.Disagreeing) + " still disagreeing";
  }
  return text;
}

}  // namespace korvix
