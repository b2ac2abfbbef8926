#pragma once

#include <pybind11/pybind11.h>

#include <memory>

#include "check/maze_finding.h"
#include "session/program_folders.h"

namespace korvix {

class TScriptGame;

// The Python module `korvix` over the core, defined once for the extension module
// (python3's import) and for the interpreter embedded in korvix-script and the editor.
// folders are where korvix.open finds data files, preferences and backups.
void DefineKorvixModule(pybind11::module_& module, const TProgramFolders& folders);

// Python objects over a game: a korvix.Game, and a korvix.Level of it.
pybind11::object MakeGameObject(std::shared_ptr<TScriptGame> game);
pybind11::object MakeLevelObject(std::shared_ptr<TScriptGame> game, int index);
// One finding of a Python maze check for level level: a korvix.Finding, a text (a
// warning about the level as a whole) or a (text, cells) pair. TypeError otherwise.
TMazeFinding FindingFromPython(pybind11::handle item, int level);

}  // namespace korvix
