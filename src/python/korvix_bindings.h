#pragma once

#include <pybind11/pybind11.h>

#include <memory>

#include "check/maze_finding.h"
#include "session/program_folders.h"

namespace korvix {

class TScriptGame;

// The Python module `korvix` over the core, defined once for the extension module
// (python3's import) and for the interpreter embedded in korvix-script and the editor.
// Folders are where korvix.open finds data files, preferences and backups.
void DefineKorvixModule(pybind11::module_& Module, const TProgramFolders& Folders);

// Python objects over a game: a korvix.Game, and a korvix.Level of it.
pybind11::object MakeGameObject(std::shared_ptr<TScriptGame> Game);
pybind11::object MakeLevelObject(std::shared_ptr<TScriptGame> Game, int Index);
// One finding of a Python maze check for level Level: a korvix.Finding, a text (a
// warning about the level as a whole) or a (text, cells) pair. TypeError otherwise.
TMazeFinding FindingFromPython(pybind11::handle Item, int Level);

}  // namespace korvix
