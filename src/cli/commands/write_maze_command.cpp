// write-maze: a maze from a file (its text form, or rows of hexadecimal tile numbers)
// written into one level, and the ROM saved.
#include <string>

#include "check/game_tiler.h"
#include "cli/cli_commands.h"
#include "cli/command_context.h"
#include "model/cell_block.h"
#include "model/maze_text.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix::cli {
namespace {

// A maze file is a few hundred bytes; anything far larger is not one.
constexpr std::uintmax_t kMaxMazeFileBytes = 1 << 20;

int Run(const TCommandContext& context) {
  const int number = context.LevelArgument(1);
  const std::string& path = context.Argument(2);
  const std::vector<uint8_t> bytes = ReadWholeFile(path, kMaxMazeFileBytes);
  const std::string text(bytes.begin(), bytes.end());
  // The file is read whole before the ROM is opened: a bad file changes nothing.
  const bool isText = TMazeText::IsMazeText(text);
  // Exactly one of these is set by the time the ROM is opened: classes for the text form, block
  // for hexadecimal rows. The choice between retiling and plain copying below rests on that.
  std::optional<TMazeClasses> classes;
  std::optional<TCellBlock> block;
  if (isText) {
    try {
      classes = TMazeText::Parse(text);
    } catch (const EMazeTextError& error) {
      throw EConvertError(path + ": " + error.what());
    }
  } else {
    std::string problem;
    block = TCellBlock::FromText(text, problem);
    if (!block) throw EConvertError(path + ": " + problem);
    // Needed by the copying loop below, which reads all 22 x 27 cells of the block without further
    // checks.
    if (block->Width() != kLevelColumns || block->Height() != kLevelRows) {
      throw EConvertError(path + ": the rows give " + std::to_string(block->Width()) + " x " +
                          std::to_string(block->Height()) +
                          " cells; a maze is 22 columns by 27 rows");
    }
  }

  TRomSession session = context.OpenRom();
  const int index = session.LevelIndex(number);
  TLevel& level = session.Rom().Level(index);
  TWallTiler::TCells cells{};
  int guesses = 0;
  if (classes) {
    // The text form names kinds of cells, not tile numbers, so the tiler is learned from the ROM
    // being written and picks the tiles; Guesses is what it reports for the message at the end.
    const std::optional<TWallTiler> tiler = TGameTiler::Learn(session.Rom());
    if (!tiler) throw EKorvixError(session.RomPath() + ": " + TGameTiler::kMissingClasses);
    const TWallTiler::TTiling tiling = tiler->Tile(*classes);
    cells = tiling.Tiles;
    guesses = tiling.Guesses;
  } else {
    for (int row = 0; row < kLevelRows; ++row) {
      for (int column = 0; column < kLevelColumns; ++column) {
        // Cells are stored row by row: column 3 of row 2 lands at 2 * 22 + 3 = 47.
        cells[row * kLevelColumns + column] = block->At(column, row);
      }
    }
  }
  int changed = 0;
  // Each differing cell adds 1. This has to come before the assignment, after which the two would
  // be equal.
  for (int pos = 0; pos < kLevelCells; ++pos) changed += cells[pos] != level.Tiles[pos];
  level.Tiles = cells;
  // Marked and saved even when no cell differs, so the message may say 0 cells changed after a
  // save.
  session.Rom().SetChanged(true);
  session.SaveTo(context.SaveTarget());
  context.Out() << "Level " << number << ": " << changed << (changed == 1 ? " cell" : " cells")
                << " changed";
  if (isText) context.Out() << ", " << guesses << (guesses == 1 ? " tile" : " tiles") << " guessed";
  context.Out() << "\n";
  return kExitSuccess;
}

}  // namespace

TCliCommand WriteMazeCommand() {
  return {{"write-maze",
           {"ROM", "LEVEL", "FILE"},
           {},
           {kOutputOption, kDataOption},
           "write a maze file (the text form, retiled, or rows of hexadecimal tiles) into a "
           "level and save the ROM"},
          Run};
}

}  // namespace korvix::cli
