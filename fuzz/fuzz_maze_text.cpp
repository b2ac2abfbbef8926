// The text form of a maze: any text is a maze's classes or a refusal with its place,
// a maze that reads writes back to text that reads the same, and the wall tiler tiles
// every maze that reads.
#include <array>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "model/maze_text.h"
#include "model/wall_tiler.h"

using namespace korvix;
using korvix::fuzz::Check;

namespace {

// A tiler that knows one small wall, so that most contexts of a fuzzed maze are guesses.
const TWallTiler& Tiler() {
  static const TWallTiler tiler = [] {
    std::array<TTileClass, 256> classes;
    classes.fill(TTileClass::Wall);
    classes[0] = TTileClass::Path;
    classes[3] = TTileClass::Pellet;
    classes[4] = TTileClass::PowerPellet;
    classes[7] = TTileClass::Tunnel;
    classes[9] = TTileClass::Door;
    TWallTiler::TCells cells{};
    for (int x = 3; x < 9; ++x) cells[5 * kLevelColumns + x] = 16;
    cells[5 * kLevelColumns + 3] = 13;
    cells[5 * kLevelColumns + 8] = 14;
    cells[6 * kLevelColumns + 1] = 7;
    const std::vector<TWallTiler::TCells> mazes = {cells};
    return TWallTiler::Learn(mazes, classes);
  }();
  return tiler;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TMazeClasses classes;
  try {
    classes = TMazeText::Parse(text);
  } catch (const EMazeTextError& error) {
    Check(error.Line() >= 1 && error.Line() <= TMazeText::kLines + 1, "the line is in range");
    Check(error.Column() >= 1 && error.Column() <= TMazeText::kLineLength + 1,
          "the column is in range");
    return 0;
  }
  const std::string written = TMazeText::Format(classes);
  Check(written.size() == TMazeText::kLines * (TMazeText::kLineLength + 1), "27 lines of 22");
  Check(TMazeText::IsMazeText(written), "written text reads as a maze's text");
  Check(TMazeText::Parse(written) == classes, "written text reads back the same");
  const TWallTiler::TTiling tiling = Tiler().Tile(classes);
  for (uint8_t tile : tiling.Tiles) Check(tile < 64, "every tile is a tile number");
  Check(Tiler().ClassesOf(tiling.Tiles) == classes, "the tiles have the classes");
  return 0;
}
