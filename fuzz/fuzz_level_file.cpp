// Level files (.pac): the header and cells as parsed from bytes, and the game's
// operations that take a file name (import into a level, header, preview drawing).
#include <memory>

#include "fixtures/rom_fixture.h"
#include "fuzz_input.h"
#include "model/level_file.h"
#include "model/rom_data.h"
#include "model/windows_1252.h"
#include "rom/errors.h"

using namespace korvix;
using korvix::fuzz::Check;

namespace {

// The game is opened once, on first use, and kept for the inputs that follow. Edits therefore
// carry over: level 1 still holds the cells of the last accepted import.
TROMData& Game() {
  static const std::unique_ptr<TROMData> game = [] {
    fixtures::TGameFixture fixture;
    // Two mazes are needed: level 0 stays selected while the imports go to level 1.
    fixture.Mazes = {fixtures::PatternMaze(1), fixtures::UniformMaze(3)};
    auto opened = fixtures::OpenGame(fixture);
    opened->SelectLevel(0);
    return opened;
  }();
  return *game;
}

// Checks one parse result. A refused file must leave all four header texts empty, and nothing more
// is asked of it. An accepted one must survive Compose followed by Parse; parsed values are
// compared, not the file's bytes.
void CheckParsed(const TLevelFile& file) {
  const TLevelHeaderInfo& header = file.Header();
  if (!file.Accepted()) {
    Check(header.Name.empty() && header.Description.empty() && header.Author.empty() &&
              header.Homepage.empty(),
          "a refused level file gives no texts");
    return;
  }
  for (const std::string* text :
       {&header.Name, &header.Description, &header.Author, &header.Homepage}) {
    // The UTF-8 text converts back to the Windows-1252 bytes of the file.
    Check(TWindows1252::FromUtf8(*text).size() <= TLevelFile::kMaxTextLength,
          "a text fits its length byte");
  }
  for (uint8_t cell : file.Cells()) Check(cell < 64, "a cell holds a tile number");
  // What was read writes back and reads again the same.
  const TLevelFile again = TLevelFile::Parse(TLevelFile::Compose(header, file.Cells()));
  Check(again.Accepted(), "a composed level file is accepted");
  Check(again.Header().Name == header.Name && again.Header().Description == header.Description &&
            again.Header().Author == header.Author && again.Header().Homepage == header.Homepage,
        "the texts survive composing");
  Check(again.Cells() == file.Cells(), "the cells survive composing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TLevelFile parsed = TLevelFile::Parse({data, size});
  Check(parsed.Result() >= 0 && parsed.Result() <= 2, "the result is 0, 1 or 2");
  CheckParsed(parsed);

  TROMData& game = Game();
  const std::string path =
      fuzz::WriteScratchFile("level.pac", std::span<const uint8_t>(data, size));
  // From here the same bytes go through the operations that take a file name, with the in-memory
  // parse as the expected answer.
  const TLevelHeaderInfo header = game.ReadLevelHeader(path);
  Check(header.Name == parsed.Header().Name, "the header read from the file is the parsed one");
  TBitmap32 preview;
  preview.SetSize(176, 216);
  // No pixels are compared afterwards; the call exercises drawing with accepted and refused files
  // alike.
  game.DrawLevelFile(preview, path);

  // Taken anew for each input, because an earlier accepted file may already have replaced level 1.
  const auto before = game.Level(1).Tiles;
  const int result = game.ImportLevel(path, 1);
  Check(result == parsed.Result(), "the import gives the parse result");
  if (result == TLevelFile::kAccepted) {
    Check(game.Level(1).Tiles == parsed.Cells(), "an accepted file's cells are imported");
  } else {
    Check(game.Level(1).Tiles == before, "a refused file changes no level");
  }
  // Level -1 names no level, so only the result code is compared.
  Check(game.ImportLevel(path, -1) == parsed.Result(), "a check without a level gives the result");
  return 0;
}
