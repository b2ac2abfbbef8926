// Opening a game: the ROM bytes and the data-file text, then everything the editor
// does with a freshly opened game: every level selected and drawn, palettes and start
// position written back, the palette routine installed, and the mazes packed again.
//
// Input: the data-file text, the part separator, then the ROM bytes.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz_input.h"
#include "model/level_file.h"
#include "model/palette_hack.h"
#include "model/rom_data.h"
#include "model/start_marker.h"
#include "rom/errors.h"

using namespace korvix;
using korvix::fuzz::Check;

namespace {

struct TRange {
  int64_t From;
  int64_t To;  // exclusive
  bool Overlaps(const TRange& other) const { return From < other.To && other.From < To; }
};

// Whole images are compared with memcmp: a byte loop would feed the fuzzer's
// comparison hooks 40 KB at a time.
bool SameBytes(const std::vector<uint8_t>& a, std::span<const uint8_t> b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// Packing rewrites the pointer table and fills the free space; it only gives back the
// same mazes when neither the free space nor the wiped old mazes cover the bytes a
// reopening reads first (the pointer table and both palette pointers). A data file
// that declares those as free is broken in a way no check could tell from a good one.
bool RoundTripExpected(const TROMData& game) {
  const int64_t table = game.Layout().LevelPointers;
  const std::vector<TRange> kept = {
      {table, table + 2LL * game.LevelCount()},
      {game.Layout().PalettePointer, game.Layout().PalettePointer + 2},
      {game.Layout().TitlePalettePointer, game.Layout().TitlePalettePointer + 2}};
  std::vector<TRange> written;
  for (int n = 0; n < game.FreeSpaceCount(); ++n) {
    written.push_back({game.FreeSpaceRange(n).Offset, game.FreeSpaceRange(n).EndOffset + 1LL});
  }
  for (int i = 0; i < game.LevelCount(); ++i) {
    const int64_t at = game.LevelOffset(i);
    written.push_back({at, at + game.Level(i).PackedSize});
  }
  for (const TRange& k : kept) {
    for (const TRange& w : written) {
      if (k.Overlaps(w)) return false;
    }
  }
  return true;
}

void ExerciseLevels(TROMData& game, const TIconList& icons) {
  TBitmap32 maze;
  maze.SetSize(176, 216);
  TBitmap32 sheet;
  sheet.SetSize(32, 128);
  for (int i = 0; i < game.LevelCount(); ++i) {
    game.SelectLevel(i);
    game.DrawLevel(maze, true, icons);
    game.DrawTileSheet(sheet);
    Check(game.GetTile(21, 26) < 64, "a decoded cell holds a tile number");
    // Exporting the maze at its own offset reads the stream the opening decoded.
    const std::vector<uint8_t> cells = TLevelFile::UnpackAt(game.NESImage(), game.LevelOffset(i));
    Check(std::equal(game.SelectedLevel()->Tiles.begin(), game.SelectedLevel()->Tiles.end(),
                     cells.begin()),
          "the offset export unpacks the cells the opening decoded");
    game.WriteLevelPalette();
  }
  game.WriteTitlePalette();
  game.WriteStartPosition();
  for (int d = 0; d < 6; ++d) game.SetScoreDigit(d, game.ScoreDigit(d));
}

void InstallRoutine(TROMData& game) {
  const std::vector<uint8_t> routine(300, 0xEA);
  const std::vector<uint8_t> before(game.NESImage().Bytes().begin(), game.NESImage().Bytes().end());
  try {
    TPaletteHack::Install(game.NESImage(), routine, "palhack.bin",
                          game.Layout().ASMHackInstallOffset, game.DataFileValues().ASMHackCodeSize,
                          game.DataFileValues().ASMHackJSR);
  } catch (const EKorvixError&) {
    Check(SameBytes(before, game.NESImage().Bytes()),
          "a refused palette routine leaves the image unchanged");
  }
}

// The bytes packing may rewrite: the old mazes, the free space and the pointer table.
std::vector<bool> PackingMayWrite(const TROMData& game) {
  std::vector<bool> own(static_cast<size_t>(game.NESImage().Size()), false);
  const auto mark = [&](int64_t from, int64_t to) {
    for (int64_t i = std::max<int64_t>(from, 0); i < to && i < game.NESImage().Size(); ++i)
      own[i] = true;
  };
  const int64_t table = game.Layout().LevelPointers;
  mark(table, table + 2LL * game.LevelCount());
  for (int i = 0; i < game.LevelCount(); ++i) {
    const int64_t at = game.LevelOffset(i);
    mark(at, at + game.Level(i).PackedSize);
  }
  for (int n = 0; n < game.FreeSpaceCount(); ++n) {
    mark(game.FreeSpaceRange(n).Offset, game.FreeSpaceRange(n).EndOffset + 1LL);
  }
  return own;
}

void PackAndReopen(TROMData& game, const std::string& dataFile) {
  const std::vector<uint8_t> before(game.NESImage().Bytes().begin(), game.NESImage().Bytes().end());
  const std::vector<bool> mayWrite = PackingMayWrite(game);
  std::vector<int32_t> sizes;
  for (int i = 0; i < game.LevelCount(); ++i) sizes.push_back(game.Level(i).PackedSize);
  const bool expectRoundTrip = RoundTripExpected(game);
  const TPackingSpace space = game.PackingSpace();

  const TSaveResult result = game.PackLevels();
  const bool packed = result.Ok();
  // The dry run judges by the packer's own rules, so it agrees with the packing.
  Check(space.Fits == packed, "the packing space foretells whether packing fits");
  if (packed) {
    Check(space.Missing == 0 && space.FailedLevel == -1 && space.Needed <= space.Usable,
          "a fitting packing misses nothing");
  } else {
    Check(space.Missing >= 1 && space.FailedLevel == result.Level() &&
              space.FailedSize == result.PackedSize() && space.Missing == result.Missing(),
          "a failing packing names its level, size and shortfall alike");
  }
  if (!packed) {
    Check(SameBytes(before, game.NESImage().Bytes()),
          "a failed packing leaves the image as it was");
    for (int i = 0; i < game.LevelCount(); ++i) {
      Check(game.Level(i).PackedSize == sizes[i], "a failed packing keeps every PackedSize");
    }
    return;
  }
  const std::vector<uint8_t> after(game.NESImage().Bytes().begin(), game.NESImage().Bytes().end());
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i] != before[i])
      Check(mayWrite[i], "packing writes only mazes, free space and pointers");
  }
  if (!expectRoundTrip) return;
  const TROMData again(after, dataFile);
  Check(again.LevelCount() == game.LevelCount(), "the reopened game has every level");
  for (int i = 0; i < game.LevelCount(); ++i) {
    Check(again.Level(i).Tiles == game.Level(i).Tiles,
          "packed mazes decode to the cells they were packed from");
    Check(again.Level(i).PackedSize == game.Level(i).PackedSize,
          "PackedSize describes the packed bytes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitParts({data, size}, 2);
  const std::string dataFile = fuzz::AsText(parts[0]);
  static const TIconList icons = TStartMarker::MakeIconList();

  std::unique_ptr<TROMData> game;
  try {
    game = std::make_unique<TROMData>(fuzz::AsBytes(parts[1]), dataFile);
  } catch (const EKorvixError&) {
    return 0;  // refused with a message: the expected answer to a broken pair
  }
  // Once a game has opened, nothing the editor does with it may fail on a range.
  game->MapperMatchesDataFile();
  game->LoadDefaultPalette();
  ExerciseLevels(*game, icons);
  PackAndReopen(*game, dataFile);
  InstallRoutine(*game);
  game->RestoreHeader();
  return 0;
}
