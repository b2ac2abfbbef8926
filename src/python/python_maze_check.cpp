#include "python/python_maze_check.h"

#include <stdexcept>

#include "python/python_lock.h"
#include "python/script_game.h"

namespace py = pybind11;

namespace korvix {

TPythonMazeCheck::TPythonMazeCheck(std::string name, py::function function, TProgramFolders folders,
                                   TLevelMaker makeLevel, TFindingReader readFinding)
    : name_(std::move(name)),
      function_(std::move(function)),
      folders_(std::move(folders)),
      makeLevel_(makeLevel),
      readFinding_(readFinding) {}

TPythonMazeCheck::~TPythonMazeCheck() {
  // The function is Python's: it is let go with the lock held, and not at all once
  // the interpreter has ended.
  if (!Py_IsInitialized()) {
    function_.release();
    return;
  }
  const TPythonLock lock;
  function_ = py::function();
}

std::vector<TMazeFinding> TPythonMazeCheck::Run(const TROMData& rom) const {
  if (!Py_IsInitialized()) throw std::runtime_error("Python is not running");
  const TPythonLock lock;
  try {
    // The check sees a copy: what it keeps or changes never reaches the game checked.
    auto game = std::make_shared<TScriptGame>(TProgramEnvironment(folders_), rom.Copy());
    std::vector<TMazeFinding> findings;
    for (int level = 0; level < game->LevelCount(); ++level) {
      const py::object result = function_(makeLevel_(game, level));
      if (result.is_none()) continue;
      for (const py::handle item : result) findings.push_back(readFinding_(item, level));
    }
    return findings;
  } catch (py::error_already_set& error) {
    throw std::runtime_error(error.what());
  }
}

}  // namespace korvix
