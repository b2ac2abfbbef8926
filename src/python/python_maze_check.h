#pragma once

#include <pybind11/pybind11.h>

#include <memory>
#include <string>
#include <vector>

#include "check/custom_maze_check.h"
#include "session/program_folders.h"

namespace korvix {

class TScriptGame;

// A maze check written in Python: a function called with each level of a copy of the
// game (a korvix.Level) that returns its findings, each a korvix.Finding, a text, or a
// (text, cells) pair. Runs with the interpreter's lock taken, from any thread.
class TPythonMazeCheck : public TCustomMazeCheck {
 public:
  // What the module gives a check: the Python object of a level of a game, and the
  // finding that an item of a check's result stands for (TypeError otherwise).
  using TLevelMaker = pybind11::object (*)(std::shared_ptr<TScriptGame> game, int index);
  using TFindingReader = TMazeFinding (*)(pybind11::handle item, int level);

  TPythonMazeCheck(std::string name, pybind11::function function, TProgramFolders folders,
                   TLevelMaker makeLevel, TFindingReader readFinding);
  ~TPythonMazeCheck() override;
  TPythonMazeCheck(const TPythonMazeCheck&) = delete;
  TPythonMazeCheck& operator=(const TPythonMazeCheck&) = delete;

  std::string Name() const override { return name_; }
  std::vector<TMazeFinding> Run(const TROMData& rom) const override;

 private:
  std::string name_;
  pybind11::function function_;
  TProgramFolders folders_;
  TLevelMaker makeLevel_;
  TFindingReader readFinding_;
};

}  // namespace korvix
