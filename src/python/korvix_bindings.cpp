/*
 * Exposes the editor's core to Python through pybind11. DefineKorvixModule stores the program
 * folders and then registers the exceptions, classes and functions. Small helpers turn Python
 * arguments into paths, byte vectors and cell indices; TScriptGame and the core functions do the
 * work, and results go back as Python values. Level objects hold no maze, just a shared pointer to
 * their game and an index, so edits made through different Level objects of one game meet in the
 * same memory. Checks registered by scripts live in TMazeCheckRegistry, outside any game, and hold
 * Python functions until they are cleared at interpreter exit.
 */
#include "python/korvix_bindings.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check/finding_text.h"
#include "check/maze_check_registry.h"
#include "generate/maze_generator_options.h"
#include "model/level_packer.h"
#include "model/level_renderer.h"
#include "model/maze_text.h"
#include "patch/bps_reader.h"
#include "patch/bps_writer.h"
#include "patch/ips_reader.h"
#include "patch/ips_writer.h"
#include "patch/patch_file.h"
#include "patch/patch_size_limit.h"
#include "python/python_maze_check.h"
#include "python/script_game.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace korvix {
namespace {

// The folders korvix.open works with, set when the module is defined.
TProgramFolders& ModuleFolders() {
  // A function-local static handed out by reference: DefineKorvixModule assigns to it, and the
  // bindings read it when they are called. The current folder stands in until that assignment.
  static TProgramFolders folders = TProgramFolders::PortableIn(".");
  return folders;
}

// What a korvix.Level refers to: a level of a game, kept alive by it.
struct TLevelRef {
  // Sharing ownership lets a script drop its Game and go on using a Level taken from it. Index
  // counts from 0 and is not checked when the struct is made, so code that reaches into the model
  // with it passes it through CheckedLevel first.
  std::shared_ptr<TScriptGame> Game;
  int Index = 0;
};

// korvix.Game.levels: the levels as a sequence.
struct TLevelsRef {
  // Holds no levels of its own: length, items and iteration ask the game at the time of the call.
  std::shared_ptr<TScriptGame> Game;
};

// The length is passed explicitly, so zero bytes within the data do not end it. The bytes are
// copied into the Python object, which is why callers may pass a temporary vector.
py::bytes Bytes(const std::vector<uint8_t>& data) {
  return py::bytes(reinterpret_cast<const char*>(data.data()), data.size());
}

// A path given as str, bytes or os.PathLike ("" for None).
std::string PathText(const py::object& value) {
  // The empty text stands for "not given" further on: an omitted data file is then chosen by the
  // program, an omitted palette file comes from the preferences or the built-in colours, and an
  // omitted save path means the ROM's own file.
  if (value.is_none()) return {};
  // os.fsdecode brings str, bytes and PathLike values to one str form. Another type makes it raise
  // TypeError, which passes through pybind11 back to the script unchanged.
  return py::module_::import("os").attr("fsdecode")(value).cast<std::string>();
}

// The bytes of a bytes-like object, or of the file a path names.
std::vector<uint8_t> BytesOf(const py::handle& value, const char* what) {
  // Bytes are tested before paths and taken as content, although PathText itself would accept
  // bytes as a path. So b"PATCH" is five bytes of data, while the str "PATCH" names a file to
  // read.
  if (py::isinstance<py::bytes>(value)) {
    const std::string text = value.cast<std::string>();
    return {text.begin(), text.end()};
  }
  if (py::isinstance<py::bytearray>(value) || py::isinstance<py::memoryview>(value)) {
    // PyBytes_FromObject returns a new reference, hence the steal; a borrow here would leak one
    // object per call. On failure it returns null with the Python error already set, and
    // error_already_set carries that error out.
    const auto bytes = py::reinterpret_steal<py::bytes>(PyBytes_FromObject(value.ptr()));
    if (!bytes) throw py::error_already_set();
    const std::string text = bytes.cast<std::string>();
    return {text.begin(), text.end()};
  }
  // Objects that offer __fspath__, such as pathlib.Path, are read like a str path. The handle owns
  // no reference, so it is borrowed into an object for PathText. The size limit passed to the read
  // is the same for patches and for the files they apply to.
  if (py::isinstance<py::str>(value) || py::hasattr(value, "__fspath__")) {
    return ReadWholeFile(PathText(py::reinterpret_borrow<py::object>(value)), kMaxPatchedFileSize);
  }
  throw py::type_error(std::string(what) + " must be bytes or a file path, not " +
                       py::str(value.get_type().attr("__name__")).cast<std::string>());
}

// A game's bytes for a patch: a korvix.Game gives what its save would write.
std::vector<uint8_t> GameOrBytes(const py::handle& value, const char* what) {
  // The Game test must come first, since BytesOf knows nothing of games and would refuse one with
  // TypeError. Packing happens at this point, so a game whose mazes do not fit raises its error
  // here, before a patch is begun.
  if (py::isinstance<TScriptGame>(value)) return value.cast<TScriptGame&>().PackedBytes();
  return BytesOf(value, what);
}

// Reads a severity back by comparing with what SeverityName gives, so the spellings are kept in
// one place. The match is exact and "Warning" with a capital is refused. A severity added to the
// enum must join the list in the loop to be accepted from scripts.
TSeverity SeverityFromName(const std::string& name) {
  for (TSeverity severity : {TSeverity::Error, TSeverity::Warning, TSeverity::Note}) {
    if (name == SeverityName(severity)) return severity;
  }
  throw ERangeError("The severity \"" + name + "\" is none of error, warning and note.");
}

// Turns a (column, row) pair into the row-major index the findings store. With 22 columns the cell
// (4, 12) becomes 12 * 22 + 4 = 268; CellPairs does the reverse. Both parts are checked before the
// sum, because a column of 22 would otherwise pass for column 0 of the next row.
int CellOf(const py::handle& cell) {
  std::pair<int, int> pair;
  try {
    // A failed cast would reach Python as RuntimeError; catching it gives the TypeError a script
    // writer expects. A two-item list of whole numbers converts as well as a tuple does.
    pair = cell.cast<std::pair<int, int>>();
  } catch (const py::cast_error&) {
    throw py::type_error("a cell is a (column, row) pair of numbers");
  }
  if (pair.first < 0 || pair.first >= kLevelColumns || pair.second < 0 ||
      pair.second >= kLevelRows) {
    throw ERangeError("The cell (" + std::to_string(pair.first) + ", " +
                      std::to_string(pair.second) + ") is outside the 22 x 27 maze.");
  }
  return pair.second * kLevelColumns + pair.first;
}

// None gives an empty list, which in a finding means the level as a whole. One bad cell throws and
// the rest are not looked at, so no partial list comes out.
std::vector<int> CellsOf(const py::handle& cells) {
  std::vector<int> list;
  if (cells.is_none()) return list;
  for (const py::handle cell : cells) list.push_back(CellOf(cell));
  // std::unique drops equal neighbours and nothing else, so the sort has to come first. The cells
  // (1, 0), (0, 0), (1, 0) become 1, 0, 1, then 0, 1, 1, and end as 0, 1.
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  return list;
}

// Undoes CellOf: 268 % 22 = 4 is the column and 268 / 22 = 12 the row. The order of the list is
// kept.
py::list CellPairs(const std::vector<int>& cells) {
  py::list pairs;
  for (int cell : cells) pairs.append(py::make_tuple(cell % kLevelColumns, cell / kLevelColumns));
  return pairs;
}

// Prints the stored index from 0, unlike the "line" property, whose text counts levels from 1. A
// finding not yet tied to a level therefore shows -1.
std::string FindingRepr(const TMazeFinding& f) {
  return "<korvix.Finding level index " + std::to_string(f.Level) + ", " +
         SeverityName(f.Severity) + " " + FindingKindName(f.Kind) + ": " + f.Text + ">";
}

std::string GameRepr(const TScriptGame& game) {
  return "<korvix.Game \"" + game.RomPath() + "\" with \"" + game.DataFilePath() +
         "\": " + std::to_string(game.LevelCount()) + " levels" +
         (game.Modified() ? ", modified" : "") + ">";
}

// Shared by register_check and the maze_check decorator, so both refuse an empty name in the same
// way. MakeLevelObject and FindingFromPython are handed over as function pointers because
// TLevelRef is private to this source file: the check class can make Level objects and read
// results without knowing that type.
void RegisterCheck(const std::string& name, const py::function& function) {
  if (name.empty()) throw ERangeError("A maze check needs a name.");
  TMazeCheckRegistry::Add(std::make_shared<TPythonMazeCheck>(name, function, ModuleFolders(),
                                                             &MakeLevelObject, &FindingFromPython));
}

// The exception objects are static because the translator at the end runs long after this function
// has returned, and a lambda without captures can still name statics. korvixError is made first:
// its pointer is the base class of the others, which is what lets a script catch them together
// with "except KorvixError".
void DefineExceptions(py::module_& m) {
  static py::exception<EKorvixError> korvixError(m, "KorvixError", PyExc_RuntimeError);
  korvixError.doc() =
      "Every error of the core: the text names the file (or value) and the problem.";
  static py::exception<EFileError> fileError(m, "FileError", korvixError.ptr());
  fileError.doc() = "A file that cannot be opened, read, created or written.";
  static py::exception<EConvertError> convertError(m, "ConvertError", korvixError.ptr());
  convertError.doc() = "A data file value that does not convert to a number.";
  static py::exception<ERangeError> rangeError(m, "RangeError", korvixError.ptr());
  rangeError.doc() =
      "A value outside what the game or the format allows: a level, cell, tile, colour, "
      "offset or size.";
  static py::exception<EIPSFormatError> ipsError(m, "IpsFormatError", korvixError.ptr());
  ipsError.doc() = "A patch that is not a well-formed IPS patch.";
  static py::exception<EBPSFormatError> bpsError(m, "BpsFormatError", korvixError.ptr());
  bpsError.doc() = "A patch that is not a well-formed BPS patch, or does not apply.";
  static py::exception<EMazeTextError> mazeTextError(m, "MazeTextError", korvixError.ptr());
  mazeTextError.doc() = "A text that is not a maze's text form; the text names line and column.";
  static py::exception<EBPSWrongSourceError> wrongSource(m, "WrongSourceError", korvixError.ptr());
  wrongSource.doc() = "A BPS patch made for another file (apply_patch(force=True) applies it).";
  // The more particular errors are tried first: pybind11 asks the translators last in.
  py::register_exception_translator([](std::exception_ptr error) {
    // Rethrowing is the way to learn the type behind an exception_ptr. C++ takes the first clause
    // that matches, so a new error type derived from one listed here needs its clause above that
    // of its base. What no clause matches leaves the lambda, and pybind11 offers it to the
    // translators registered earlier.
    try {
      if (error) std::rethrow_exception(error);
    } catch (const EBPSWrongSourceError& e) {
      PyErr_SetString(wrongSource.ptr(), e.what());
    } catch (const EMazeTextError& e) {
      PyErr_SetString(mazeTextError.ptr(), e.what());
    } catch (const EBPSFormatError& e) {
      PyErr_SetString(bpsError.ptr(), e.what());
    } catch (const EIPSFormatError& e) {
      PyErr_SetString(ipsError.ptr(), e.what());
    } catch (const ERangeError& e) {
      PyErr_SetString(rangeError.ptr(), e.what());
    } catch (const EConvertError& e) {
      PyErr_SetString(convertError.ptr(), e.what());
    } catch (const EFileError& e) {
      PyErr_SetString(fileError.ptr(), e.what());
    } catch (const EKorvixError& e) {
      PyErr_SetString(korvixError.ptr(), e.what());
    }
  });
}

void DefineFinding(py::module_& m) {
  py::class_<TMazeFinding>(m, "Finding",
                           "One thing a maze check found: its level (an index from 0), the "
                           "check (kind), how much it matters (severity), a sentence for the "
                           "user (text) and the cells it is about.")
      .def(py::init([](const std::string& text, const py::object& cells,
                       const std::string& severity, int level) {
             // A level of -1 means "not given"; FindingFromPython later puts in the level under
             // check. Since CellsOf sorts and removes repeats, the "cells" property may read back
             // in another order than the script passed. An unknown severity or a cell outside the
             // maze throws here, so no half-made Finding reaches the script.
             TMazeFinding f;
             f.Kind = TFindingKind::Custom;
             f.Text = text;
             f.Severity = SeverityFromName(severity);
             f.Cells = CellsOf(cells);
             f.Level = level;
             return f;
           }),
           "text"_a, "cells"_a = py::tuple(), "severity"_a = "warning", "level"_a = -1,
           "A finding for a maze check of a script: cells are (column, row) pairs, severity "
           "is \"error\", \"warning\" or \"note\"; a check's level fills in the level.")
      .def_readonly("level", &TMazeFinding::Level, "The level's index, counted from 0.")
      .def_property_readonly(
          "kind", [](const TMazeFinding& f) { return FindingKindName(f.Kind); },
          "The check that found it: \"unreachable-pellets\", \"dead-end\", ... or \"custom\" "
          "for the checks of scripts.")
      .def_property_readonly(
          "severity", [](const TMazeFinding& f) { return SeverityName(f.Severity); },
          "\"error\", \"warning\" or \"note\".")
      .def_readonly("text", &TMazeFinding::Text, "The sentence, without the cells.")
      .def_property_readonly(
          "cells", [](const TMazeFinding& f) { return CellPairs(f.Cells); },
          "The cells it is about as (column, row) pairs; empty for the level as a whole.")
      .def_property_readonly(
          "line", [](const TMazeFinding& f) { return TFindingText::Line(f); },
          "The finding as korvix-cli check prints it: \"level 3: error: ... (col 4 row 12)\".")
      .def("__repr__", &FindingRepr);

  py::class_<TMazeReport>(m, "CheckReport",
                          "What the maze checks found in a game: the findings (by level, "
                          "errors first) and the checks that could not run.")
      .def_property_readonly(
          "findings", [](const TMazeReport& r) { return r.Findings; }, "Every finding.")
      .def_property_readonly(
          "not_run",
          [](const TMazeReport& r) {
            // Kinds are turned into the same names that Finding.kind gives, so a script can
            // compare the two.
            py::list list;
            for (const TSkippedCheck& s : r.NotRun) {
              list.append(py::make_tuple(FindingKindName(s.Kind), s.Reason));
            }
            return list;
          },
          "The checks that did not run, as (check, reason) pairs: not passed, not failed.")
      .def_property_readonly(
          "errors", [](const TMazeReport& r) { return r.Count(TSeverity::Error); },
          "The number of errors.")
      .def_property_readonly(
          "warnings", [](const TMazeReport& r) { return r.Count(TSeverity::Warning); },
          "The number of warnings.")
      .def(
          "for_level",
          [](const TMazeReport& r, int level) {
            std::vector<TMazeFinding> list;
            // ForLevel hands out pointers; copying what they point to gives Python findings of its
            // own that do not depend on the report staying alive.
            for (const TMazeFinding* f : r.ForLevel(level)) list.push_back(*f);
            return list;
          },
          "index"_a, "The findings of one level (an index from 0).")
      .def("__len__", [](const TMazeReport& r) { return r.Findings.size(); })
      .def(
          "__iter__", [](const TMazeReport& r) { return py::iter(py::cast(r.Findings)); },
          "The findings in order.")
      .def("__repr__", [](const TMazeReport& r) {
        return "<korvix.CheckReport " + std::to_string(r.Count(TSeverity::Error)) + " errors, " +
               std::to_string(r.Count(TSeverity::Warning)) + " warnings, " +
               std::to_string(r.Count(TSeverity::Note)) + " notes, " +
               std::to_string(r.NotRun.size()) + " checks not run>";
      });
}

// The generator's options: the game's defaults, then what the call names.
TMazeGeneratorOptions GeneratorOptions(const TScriptGame& game, uint64_t seed, int tunnels,
                                       int minPellets, int maxPellets, bool powerPellets,
                                       bool noDeadEnds, int longestCorridor, bool mirror) {
  // Starting from the game's defaults matters for the fields that have no parameter here. The ones
  // that do are overwritten below without exception, so an argument left out in Python takes the
  // default written in the binding, not the game's own value. Level.generate and Game.generate_all
  // both come through here, and their Python defaults have to be kept alike.
  TMazeGeneratorOptions options = game.GeneratorDefaults();
  if (tunnels < 0 || tunnels > TMazeGeneratorOptions::kMaxTunnels) {
    throw ERangeError("Tunnels " + std::to_string(tunnels) + " is outside 0 to " +
                      std::to_string(TMazeGeneratorOptions::kMaxTunnels) + ".");
  }
  // Equal limits are allowed and ask for an exact count. The first two tests together also rule
  // out a negative maximum. With 594 cells, 0 to 594 passes, while 300 to 200 and 0 to 595 are
  // refused.
  if (minPellets < 0 || maxPellets < minPellets || maxPellets > kLevelCells) {
    throw ERangeError("The pellets " + std::to_string(minPellets) + " to " +
                      std::to_string(maxPellets) + " are no range of pellet counts.");
  }
  // Zero passes, because it stands for no limit on corridor length.
  if (longestCorridor < 0) throw ERangeError("The longest corridor cannot be negative.");
  options.Seed = seed;
  options.Tunnels = tunnels;
  options.MinPellets = minPellets;
  options.MaxPellets = maxPellets;
  options.PowerPellets = powerPellets;
  options.NoDeadEnds = noDeadEnds;
  options.LongestCorridor = longestCorridor;
  options.Mirror = mirror;
  return options;
}

void DefineLevel(py::module_& m) {
  // No constructor is bound, so a script cannot make a Level by itself. It gets one from a game's
  // levels, from Game.level, or as the argument of a check function.
  py::class_<TLevelRef>(m, "Level",
                        "One maze of a game: 27 rows of 22 cells, each a tile number 0 to 63. "
                        "It belongs to its game: changes go into the game, which keeps them "
                        "until it is saved.")
      .def_property_readonly(
          "index", [](const TLevelRef& l) { return l.Index; }, "The level's index, from 0.")
      .def_property_readonly(
          "number", [](const TLevelRef& l) { return l.Index + 1; },
          "The level's number as the editor and korvix-cli count it, from 1.")
      .def_property_readonly(
          "game", [](const TLevelRef& l) { return MakeGameObject(l.Game); },
          "The game the level belongs to.")
      .def_property(
          "cells", [](const TLevelRef& l) { return l.Game->Cells(l.Index); },
          [](TLevelRef& l, const std::vector<std::vector<int>>& rows) {
            // pybind11 has converted the whole nested list before this runs, so an entry that is
            // not a number raises TypeError with the maze untouched. The getter returns a copy:
            // level.cells[0][0] = 3 alters that copy and nothing else, and a change must be
            // assigned back as a whole or made with set().
            l.Game->SetCells(l.Index, rows);
          },
          "The cells as a list of 27 rows, each a list of 22 tiles (a copy). Setting it "
          "takes 27 sequences of 22 tiles 0 to 63, checked before any cell changes.")
      .def_property(
          "text", [](const TLevelRef& l) { return l.Game->Text(l.Index); },
          [](TLevelRef& l, const std::string& text) { l.Game->SetText(l.Index, text); },
          "The maze in its text form, 27 lines of 22 characters (# wall, . pellet, o power "
          "pellet, space path, - door, < > walls beside a tunnel, ( ) tunnel gates). "
          "Setting it picks every wall's tile from the walls around it, as the game's own "
          "mazes do (korvix-cli write-maze); MazeTextError names the line and column of a "
          "text that is no maze.")
      .def(
          "set_text",
          [](TLevelRef& l, const std::string& text) { return l.Game->SetText(l.Index, text); },
          "text"_a,
          "Sets the maze from its text form (as the text property) and returns how many "
          "walls took a tile no maze of the game shows in their place (guesses).")
      .def(
          "generate",
          [](TLevelRef& l, uint64_t seed, int tunnels, int minPellets, int maxPellets,
             bool powerPellets, bool noDeadEnds, int longestCorridor, bool mirror) {
            // The options are built, and their ranges checked, before Generate is entered. A bad
            // value therefore raises RangeError and leaves the present maze in place.
            return l.Game->Generate(
                l.Index, GeneratorOptions(*l.Game, seed, tunnels, minPellets, maxPellets,
                                          powerPellets, noDeadEnds, longestCorridor, mirror));
          },
          "seed"_a = 1, "tunnels"_a = 1,
          "min_pellets"_a = TMazeGeneratorOptions::kDefaultMinPellets,
          "max_pellets"_a = TMazeGeneratorOptions::kDefaultMaxPellets, "power_pellets"_a = true,
          "no_dead_ends"_a = true, "longest_corridor"_a = 0, "mirror"_a = true,
          "Replaces the maze with a new one from the maze generator: seeded (the same seed, "
          "the same maze), tunnels 0 to 2, a pellet count between min_pellets and "
          "max_pellets, four power pellets, no dead ends, no straight corridor longer than "
          "longest_corridor (0: any), the left half mirrored. The walls get the game's own "
          "tiles; a maze is taken only when the checks find no error and the mazes still "
          "fit. Returns the attempts of the seed it took; KorvixError with the reason when "
          "none held.")
      .def(
          "get",
          [](const TLevelRef& l, int column, int row) {
            // The order is column, then row, the reverse of the nesting in "cells": get(4, 12)
            // reads the tile at cells[12][4].
            return l.Game->Tile(l.Index, column, row);
          },
          "column"_a, "row"_a, "The tile at (column 0 to 21, row 0 to 26).")
      .def(
          "set",
          [](TLevelRef& l, int column, int row, int tile) {
            l.Game->SetTile(l.Index, column, row, tile);
          },
          "column"_a, "row"_a, "tile"_a, "Sets the tile (0 to 63) at (column, row).")
      .def(
          "fill", [](TLevelRef& l, int tile) { l.Game->Fill(l.Index, tile); }, "tile"_a,
          "Sets every cell to the tile (0 to 63).")
      .def_property_readonly(
          "pellet_count",
          [](const TLevelRef& l) {
            // This goes past TScriptGame's own accessors straight to the model, so the index is
            // passed through CheckedLevel on the way. The checksum property and the repr do the
            // same.
            return l.Game->Rom().Level(l.Game->CheckedLevel(l.Index)).PelletCount();
          },
          "The number of cells holding a pellet (tile 3).")
      .def_property_readonly(
          "checksum",
          [](const TLevelRef& l) {
            return l.Game->Rom().Level(l.Game->CheckedLevel(l.Index)).Checksum();
          },
          "The CRC-32 of the 594 cells: equal mazes have equal checksums.")
      .def_property(
          "palette", [](const TLevelRef& l) { return l.Game->LevelPalette(l.Index); },
          [](TLevelRef& l, const std::vector<int>& colours) {
            l.Game->SetLevelPalette(l.Index, colours);
          },
          "The level's own colours: sub-palette 0, four NES colour indices 0 to 63.")
      .def(
          "render_png",
          [](TLevelRef& l, int scale, bool grid, bool showStart) {
            return Bytes(l.Game->RenderPng(l.Index, scale, grid, showStart));
          },
          "scale"_a = 1, "grid"_a = false, "show_start"_a = true,
          "The maze as the editor draws it, as the bytes of a PNG file: 176 x 216 pixels "
          "times scale (1 to 16), with grid lines and the start marker as asked.")
      .def(
          "check",
          [](const TLevelRef& l) {
            // The result is dropped on purpose: the call stands first so that a bad index is
            // refused before the work of running the checks begins.
            l.Game->CheckedLevel(l.Index);
            std::vector<TMazeFinding> list;
            // The report needs a name of its own. ForLevel returns pointers to findings, and
            // calling it on a temporary in the loop header would destroy the report before the
            // first pass. The checks run over the whole game even though one level is wanted, so a
            // script that goes through the levels does better with one Game.check() and for_level.
            const TMazeReport report = l.Game->Check();
            for (const TMazeFinding* f : report.ForLevel(l.Index)) list.push_back(*f);
            return list;
          },
          "The findings of the maze checks (the scripts' checks included) for this level.")
      .def("__eq__", [](const TLevelRef& a,
                        const TLevelRef& b) { return a.Game == b.Game && a.Index == b.Index; })
      .def("__hash__",
           [](const TLevelRef& l) {
             // Combines the same two values that __eq__ compares, so equal levels get equal
             // hashes. This is needed because indexing game.levels makes a new Level object each
             // time. Identity counts, not content: two levels with the same tiles differ, and so
             // do levels of two games opened from one ROM.
             return std::hash<const void*>()(l.Game.get()) ^ std::hash<int>()(l.Index);
           })
      .def("__repr__", [](const TLevelRef& l) {
        // The level is fetched before the text is built, so a bad index raises here too. The
        // number shown is Index + 1, in step with the "number" property.
        const TLevel& level = l.Game->Rom().Level(l.Game->CheckedLevel(l.Index));
        return "<korvix.Level " + std::to_string(l.Index + 1) + " of \"" + l.Game->RomPath() +
               "\": " + std::to_string(level.PelletCount()) + " pellets>";
      });

  py::class_<TLevelsRef>(m, "Levels", "The levels of a game, a sequence indexed from 0.")
      .def("__len__", [](const TLevelsRef& l) { return l.Game->LevelCount(); })
      .def(
          "__getitem__",
          [](const TLevelsRef& l, int index) {
            // Negative indices are shifted once, as Python sequences do. With 4 levels, -1 becomes
            // 3 and is valid, while -5 becomes -1 and is refused. The error has to be IndexError
            // and not RangeError, since Python's sequence protocol relies on it to tell where the
            // sequence ends.
            const int count = l.Game->LevelCount();
            if (index < 0) index += count;
            if (index < 0 || index >= count) throw py::index_error("level index out of range");
            return TLevelRef{l.Game, index};
          },
          "index"_a, "The level at index (from 0; negative counts from the end).")
      .def(
          "__iter__",
          [](const TLevelsRef& l) {
            py::list list;
            // The list is filled before iteration starts, and the iterator keeps it alive. Its
            // entries share the game, so the loop goes on working even if the script lets go of
            // the Game meanwhile.
            for (int i = 0; i < l.Game->LevelCount(); ++i) list.append(TLevelRef{l.Game, i});
            return py::iter(list);
          },
          "Every level in order.")
      .def("__repr__", [](const TLevelsRef& l) {
        return "<korvix.Levels " + std::to_string(l.Game->LevelCount()) + " levels>";
      });
}

void DefineGame(py::module_& m) {
  // The shared_ptr holder is what allows TLevelRef and TLevelsRef to own the game jointly with the
  // Python object. With pybind11's default unique_ptr holder, the lambdas below that take a
  // shared_ptr could not be given one.
  py::class_<TScriptGame, std::shared_ptr<TScriptGame>>(
      m, "Game",
      "An opened game: the ROM with its data file, held in memory. Nothing is written "
      "until save().")
      .def(py::init([](const py::object& rom, const py::object& dataFile,
                       const py::object& paletteFile) {
             // Takes the same steps as korvix.open, which builds its game separately; a change to
             // how games are opened has to be made in both.
             return std::make_shared<TScriptGame>(TProgramEnvironment(ModuleFolders()),
                                                  PathText(rom), PathText(dataFile),
                                                  PathText(paletteFile));
           }),
           "rom"_a, "data_file"_a = py::none(), "palette_file"_a = py::none(),
           "Opens rom as korvix-cli does (see korvix.open).")
      .def_property_readonly("rom_path", &TScriptGame::RomPath, "The ROM file's path.")
      .def_property_readonly("data_file", &TScriptGame::DataFilePath,
                             "The path of the data file it was opened with.")
      .def_property_readonly("level_count", &TScriptGame::LevelCount, "The number of levels.")
      .def_property_readonly(
          "levels", [](const std::shared_ptr<TScriptGame>& g) { return TLevelsRef{g}; },
          "The levels, a sequence indexed from 0: game.levels[0] is level 1.")
      .def(
          "level",
          [](const std::shared_ptr<TScriptGame>& g, int number) {
            // Counts from 1 and has no negative form, unlike the levels sequence: level(1) is
            // levels[0], and level(0) raises RangeError where levels[-1] would give the last
            // level.
            if (number < 1 || number > g->LevelCount()) {
              throw ERangeError("There is no level " + std::to_string(number) + " in \"" +
                                g->RomPath() + "\"; its levels are 1 to " +
                                std::to_string(g->LevelCount()) + ".");
            }
            return TLevelRef{g, number - 1};
          },
          "number"_a, "The level with that number, counted from 1 as korvix-cli counts.")
      .def_property(
          "start", [](const TScriptGame& g) { return py::make_tuple(g.Start().X, g.Start().Y); },
          [](TScriptGame& g, const std::pair<int, int>& xy) { g.SetStart(xy.first, xy.second); },
          "The start marker's top-left corner in maze pixels as (x, y): x 0 to 175, y 0 to "
          "215.")
      .def_property("lives", &TScriptGame::Lives, &TScriptGame::SetLives,
                    "The starting lives, 1 to 9.")
      .def_property("start_stage", &TScriptGame::StartStage, &TScriptGame::SetStartStage,
                    "The starting stage, 1 to 32.")
      .def_property("score", &TScriptGame::Score, &TScriptGame::SetScore,
                    "The starting score as six decimal digits (\"001000\").")
      .def_property("shared_palettes", &TScriptGame::SharedPalettes,
                    &TScriptGame::SetSharedPalettes,
                    "Sub-palettes 1 to 7 of the levels' palette, shared by every level: 7 "
                    "lists of 4 NES colour indices 0 to 63.")
      .def_property("title_palette", &TScriptGame::TitlePalette, &TScriptGame::SetTitlePalette,
                    "The title screen's palette: 8 lists of 4 NES colour indices 0 to 63.")
      .def(
          "colour",
          [](const TScriptGame& g, int index) {
            // The index is checked here, before the colour lookup, so that the script gets a
            // RangeError naming the value.
            if (index < 0 || index > 63) {
              throw ERangeError("The NES colour " + std::to_string(index) + " is outside 0 to 63.");
            }
            const TColor32 c = g.Rom().Colour(index);
            // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; whatever lies above
            // is masked off. A value of 0xFF2038EC gives (32, 56, 236).
            return py::make_tuple((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
          },
          "index"_a, "The (red, green, blue) the editor shows for NES colour index 0 to 63.")
      .def(
          "generate_all",
          [](TScriptGame& g, uint64_t seed, int tunnels, int minPellets, int maxPellets,
             bool powerPellets, bool noDeadEnds, int longestCorridor, bool mirror) {
            // One set of options serves the whole game, with its seed as the starting point for
            // the levels. As in Level.generate, a range error is raised before a maze is replaced.
            g.GenerateAll(GeneratorOptions(g, seed, tunnels, minPellets, maxPellets, powerPellets,
                                           noDeadEnds, longestCorridor, mirror));
          },
          "seed"_a = 1, "tunnels"_a = 1,
          "min_pellets"_a = TMazeGeneratorOptions::kDefaultMinPellets,
          "max_pellets"_a = TMazeGeneratorOptions::kDefaultMaxPellets, "power_pellets"_a = true,
          "no_dead_ends"_a = true, "longest_corridor"_a = 0, "mirror"_a = true,
          "A new maze for every level, all different (level i from seed + i), with the "
          "options of Level.generate.")
      .def_property_readonly("modified", &TScriptGame::Modified,
                             "Whether anything differs from the game as opened or last saved.")
      .def("check", &TScriptGame::Check,
           "Runs every maze check (the built-in ones and those of register_check) on the "
           "game as it is in memory.")
      .def(
          "packed_bytes", [](const TScriptGame& g) { return Bytes(g.PackedBytes()); },
          "The whole file as save() would write it, every maze packed; RangeError when the "
          "mazes do not fit.")
      .def(
          "make_ips",
          [](const TScriptGame& g, const py::object& original) {
            // The original goes through BytesOf, so it may be bytes or a path but not another
            // Game. To compare two opened games, use the module's make_ips, which accepts a Game
            // on either side. The same holds for make_bps.
            return Bytes(CreateIPS(BytesOf(original, "original"), g.PackedBytes()));
          },
          "original"_a,
          "The IPS patch that turns original (bytes or a file path) into this game as "
          "save() would write it.")
      .def(
          "make_bps",
          [](const TScriptGame& g, const py::object& original, const std::string& metadata) {
            // The metadata is a std::string, for which pybind11 accepts both str, passed on as
            // UTF-8, and bytes, passed on unchanged.
            return Bytes(CreateBPS(BytesOf(original, "original"), g.PackedBytes(), metadata));
          },
          "original"_a, "metadata"_a = "",
          "The BPS patch that turns original (bytes or a file path) into this game as "
          "save() would write it, with metadata as it is.")
      .def(
          "save",
          [](TScriptGame& g, const py::object& path, bool force) -> py::object {
            // None becomes an empty path, which Save takes as the ROM's own file. An empty result
            // means no backup was made and is returned as None, so that a script can test it
            // directly. The lambda names its return type because None and a str are different C++
            // types.
            const std::string backup = g.Save(PathText(path), force);
            if (backup.empty()) return py::none();
            return py::str(backup);
          },
          "path"_a = py::none(), "force"_a = false,
          "Saves as the editor's Save ROM does: every maze packed, written in one step. "
          "Refused (KorvixError) while a level has errors, unless force is true or the "
          "preferences do not warn; RangeError when the mazes do not fit. Saving over "
          "the ROM's own file first makes the ZIP backup the preferences ask for. Returns "
          "the backup's path, or None. path defaults to the ROM's own file.")
      .def("__repr__", &GameRepr);
}

void DefineFunctions(py::module_& m) {
  m.def(
      "open",
      [](const py::object& rom, const py::object& dataFile, const py::object& paletteFile) {
        // The game is made directly as a shared_ptr, matching the holder of the Game class, so
        // Python takes a share in it without a copy.
        return std::make_shared<TScriptGame>(TProgramEnvironment(ModuleFolders()), PathText(rom),
                                             PathText(dataFile), PathText(paletteFile));
      },
      "rom"_a, "data_file"_a = py::none(), "palette_file"_a = py::none(),
      "Opens a ROM as korvix-cli does: the data file recognised by its signature (data.dat "
      "of Resources) or the preferences' default, unless data_file names one; the palette "
      "routine installed when missing; colours from palette_file or the preferences. "
      "Nothing is written until Game.save().");
  m.def(
      "make_ips",
      [](const py::object& original, const py::object& modified) {
        // Either side may be a Game, which is packed in memory for the purpose; neither has to be
        // saved first, and both stay as they are.
        return Bytes(
            CreateIPS(GameOrBytes(original, "original"), GameOrBytes(modified, "modified")));
      },
      "original"_a, "modified"_a,
      "The smallest IPS patch that turns original into modified (each bytes, a file path, "
      "or a Game as it would be saved).");
  m.def(
      "make_bps",
      [](const py::object& original, const py::object& modified, const std::string& metadata) {
        return Bytes(CreateBPS(GameOrBytes(original, "original"), GameOrBytes(modified, "modified"),
                               metadata));
      },
      "original"_a, "modified"_a, "metadata"_a = "",
      "The BPS patch that turns original into modified (each bytes, a file path, or a "
      "Game), carrying metadata as it is.");
  m.def(
      "apply_patch",
      [](const py::object& patch, const py::object& original, bool force) {
        // Both inputs are read completely before the format is looked at, so an unreadable
        // original is reported even when the patch is of no known kind. Unlike make_ips and
        // make_bps, this function takes no Game: a script passes game.packed_bytes() instead.
        const std::vector<uint8_t> patchBytes = BytesOf(patch, "patch");
        const std::vector<uint8_t> input = BytesOf(original, "original");
        switch (PatchFormatOf(patchBytes)) {
          case TPatchFormat::IPS:
            return Bytes(ApplyIPS(patchBytes, input));
          case TPatchFormat::BPS:
            // The force flag matters for BPS alone, whose patches carry a checksum of the file
            // they were made for. IPS records no such thing, so that branch has nothing to verify
            // and ignores the flag.
            return Bytes(ApplyBPS(patchBytes, input,
                                  force ? TBPSSourceCheck::Force : TBPSSourceCheck::Verify));
          case TPatchFormat::Unknown:
            break;
        }
        // Reached when the format is unknown. In Python it is an IpsFormatError, although the
        // patch may have been meant as either kind; catching KorvixError covers this and the BPS
        // errors together.
        throw EIPSFormatError("The patch is neither IPS (\"PATCH\") nor BPS (\"BPS1\").");
      },
      "patch"_a, "original"_a, "force"_a = false,
      "The bytes that the IPS or BPS patch (told apart by its first bytes) makes of "
      "original (each bytes or a file path). A BPS patch made for another file raises "
      "WrongSourceError unless force is true.");
  m.def(
      "patch_format",
      [](const py::object& patch) -> py::object {
        // Unlike apply_patch, an unknown format is an answer here and not an error, so the switch
        // falls out to None. A path that cannot be read still raises. The format is told from the
        // first bytes, so a name returned here does not mean that the patch is complete or will
        // apply.
        switch (PatchFormatOf(BytesOf(patch, "patch"))) {
          case TPatchFormat::IPS:
            return py::str("ips");
          case TPatchFormat::BPS:
            return py::str("bps");
          case TPatchFormat::Unknown:
            break;
        }
        return py::none();
      },
      "patch"_a, "\"ips\", \"bps\" or None, by the patch's first bytes.");
  m.def("register_check", &RegisterCheck, "name"_a, "function"_a,
        "Adds a maze check: function(level) is called with each Level of a copy of the game "
        "and returns its findings (Finding objects, texts, or (text, cells) pairs), or "
        "None. It runs with the built-in checks in Game.check() and, in the editor, in the "
        "Check Mazes panel. A check of the same name is replaced; an exception reports the "
        "check as not run.");
  m.def(
      "maze_check",
      [](const std::string& name) {
        // The outer call takes the name and returns the real decorator. The name is captured by
        // value because the outer argument is gone by the time the inner function runs. Returning
        // the function itself keeps the script's own name bound to it, so it can still be called
        // directly, for instance in a test.
        return py::cpp_function([name](const py::function& function) {
          RegisterCheck(name, function);
          return function;
        });
      },
      "name"_a, "A decorator that registers the function below it with register_check.");
  m.def("unregister_check", &TMazeCheckRegistry::Remove, "name"_a,
        "Removes the maze check of that name; True when there was one.");
  m.def(
      "registered_checks",
      [] {
        std::vector<std::string> names;
        // Names are copied out, so the list is a snapshot and later registrations do not show in
        // it.
        for (const auto& check : TMazeCheckRegistry::Checks()) names.push_back(check->Name());
        return names;
      },
      "The names of the registered maze checks, in the order they were added.");
  m.def(
      "resources_folder", [] { return ModuleFolders().ResourcesFolder(); },
      "The Resources folder the data files are found in.");
}

}  // namespace

py::object MakeGameObject(std::shared_ptr<TScriptGame> game) {
  // For a game that already has a living Python object, pybind11 returns that same object, so
  // level.game is the Game the script opened. The caller must hold the GIL, as for the other
  // functions here that make or read Python objects.
  return py::cast(std::move(game));
}

py::object MakeLevelObject(std::shared_ptr<TScriptGame> game, int index) {
  // Makes a new Level on each call; two for the same game and index are distinct objects that
  // compare equal. The cast works once DefineLevel has registered TLevelRef, and the index is
  // stored as given.
  return py::cast(TLevelRef{std::move(game), index});
}

// Turns one item returned by a script's check into a finding. A Finding keeps its own severity; a
// bare text or a (text, cells) pair becomes a warning for the level given. Errors from reading the
// item are thrown on to the caller.
TMazeFinding FindingFromPython(py::handle item, int level) {
  TMazeFinding finding;
  if (py::isinstance<TMazeFinding>(item)) {
    finding = item.cast<TMazeFinding>();
    // Just a missing level is filled in. A check that set an index itself, even that of another
    // level, keeps it.
    if (finding.Level < 0) finding.Level = level;
  } else if (py::isinstance<py::str>(item)) {
    // No cells are set in this form, so the finding is about the level as a whole.
    finding.Text = item.cast<std::string>();
    finding.Severity = TSeverity::Warning;
    finding.Level = level;
  } else if (py::isinstance<py::tuple>(item) && py::len(item) == 2) {
    // The size was tested above, so both entries exist. The first goes through str(), so an object
    // other than a text is accepted and printed. The pair has to be a tuple: a two-item list ends
    // in the TypeError below.
    const py::tuple pair = py::reinterpret_borrow<py::tuple>(item);
    finding.Text = py::str(pair[0]).cast<std::string>();
    finding.Cells = CellsOf(pair[1]);
    finding.Severity = TSeverity::Warning;
    finding.Level = level;
  } else {
    throw py::type_error(
        "a maze check returns korvix.Finding objects, texts or (text, cells) "
        "pairs, not " +
        py::str(item.get_type().attr("__name__")).cast<std::string>());
  }
  // Set after the branches so that it covers them all. Even a finding that a script took from a
  // built-in check and returned again is marked as custom.
  finding.Kind = TFindingKind::Custom;
  return finding;
}

void DefineKorvixModule(py::module_& module, const TProgramFolders& folders) {
  // Stored before anything is registered, so that the functions below find the right folders from
  // the first call on.
  ModuleFolders() = folders;
  module.doc() =
      "Korvix over Python: open a Ms. Pac-Man ROM with its data file, read and change its "
      "mazes, palettes, start and starting values, run the maze checks, draw mazes as PNG, "
      "make and apply IPS and BPS patches, and save as the editor saves.";
  module.attr("COLUMNS") = kLevelColumns;
  module.attr("ROWS") = kLevelRows;
  module.attr("MAZE_WIDTH") = TLevelRenderer::kMazeWidth;
  module.attr("MAZE_HEIGHT") = TLevelRenderer::kMazeHeight;
  // The order matters. pybind11 writes the type names into a method's signature text when the
  // method is defined, so Finding and CheckReport come before the Level and Game methods that
  // return them, and Levels before Game.levels. A class registered too late would appear there
  // under its C++ name.
  DefineExceptions(module);
  DefineFinding(module);
  DefineLevel(module);
  DefineGame(module);
  DefineFunctions(module);
  // The registered checks hold Python functions: they go before the interpreter ends.
  py::module_::import("atexit").attr("register")(
      py::cpp_function([] { TMazeCheckRegistry::Clear(); }));
}

}  // namespace korvix
