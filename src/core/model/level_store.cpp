#include "model/level_store.h"

#include <algorithm>
#include <span>

#include "model/free_space_list.h"
#include "model/layout_check.h"
#include "model/level_list.h"
#include "model/level_packer.h"
#include "rom/ines_image.h"

namespace korvix {

namespace {

int64_t PointerAt(int64_t levelPointers, int index) {
  return levelPointers + 2LL * index;
}

// Index of the first earlier level with the same cells, or the level itself.
std::vector<int> FindOwners(const TLevelList& levels) {
  const int count = levels.Count();
  std::vector<uint32_t> checksums(count);
  for (int i = 0; i < count; ++i) checksums[i] = levels.Items(i)->Checksum();
  std::vector<int> owners(count);
  for (int i = 0; i < count; ++i) {
    owners[i] = i;
    for (int j = 0; j < i; ++j) {
      // The checksum finds candidates quickly; comparing the cells makes sure that two
      // different mazes never share one copy because their checksums happen to agree.
      if (checksums[j] == checksums[i] && levels.Items(j)->Tiles == levels.Items(i)->Tiles) {
        owners[i] = j;
        break;
      }
    }
  }
  return owners;
}

// Bytes [From, To) that a maze placed in this pass occupies.
struct TPlaced {
  int64_t From;
  int64_t To;
};

// The first place for Size bytes of 0xFF in the free space, restricted to Bank
// (the start of the 16 KB bank the maze's pointer reads in); -1 when none. A packed
// maze may itself hold 0xFF bytes (four cells of tile 63), so the mazes placed
// before are skipped explicitly rather than judged by their bytes.
int64_t FindPlace(const TiNESImage& work, const TFreeSpaceList& freeSpaces, int64_t bank, int size,
                  const std::vector<TPlaced>& placed) {
  const int64_t bankEnd = bank + TiNESImage::kPRGBankSize - 1;
  for (int r = 0; r < freeSpaces.Count(); ++r) {
    int64_t start = std::max<int64_t>(freeSpaces.Items(r)->Offset, bank);
    const int64_t end =
        std::min({static_cast<int64_t>(freeSpaces.Items(r)->EndOffset), bankEnd, work.Size() - 1});
    while (start < end) {
      const int64_t place = work.FindFreeRun(size, start, end);
      if (place < 0) break;
      const auto clash = std::find_if(placed.begin(), placed.end(), [&](const TPlaced& p) {
        return p.From < place + size && place < p.To;
      });
      if (clash == placed.end()) return place;
      start = clash->To;
    }
  }
  return -1;
}

}  // namespace

void TLevelStore::Decode(const TiNESImage& Image, int64_t LevelPointers, TLevelList& Levels,
                         const std::string& Label) {
  const TLayoutCheck check(Image, Label);
  const std::span<const uint8_t> bytes = Image.Bytes();
  for (int i = 0; i < Levels.Count(); ++i) {
    TLevel& level = *Levels.Items(i);
    const std::string what = "level " + std::to_string(i + 1) + " (pointer at " +
                             TLayoutCheck::HexOffset(PointerAt(LevelPointers, level.Index)) + ")";
    const int64_t start = Image.ReadPointer(PointerAt(LevelPointers, level.Index), 0, kPointerBase);
    if (!Image.Contains(start, 1)) {
      check.Fail(what, "the maze data at offset " + TLayoutCheck::HexOffset(start) +
                           " lies outside the ROM image of " + std::to_string(Image.Size()) +
                           " bytes");
    }
    const size_t used = DecodeLevelStream(bytes.subspan(static_cast<size_t>(start)),
                                          std::span<uint8_t, kLevelCells>(level.Tiles));
    if (used == 0) {
      check.Fail(what, "the packed maze from offset " + TLayoutCheck::HexOffset(start) +
                           " runs past the end of the ROM image of " +
                           std::to_string(Image.Size()) + " bytes");
    }
    level.PackedSize = static_cast<int32_t>(used);
  }
}

TLevelStore::TPackResult TLevelStore::Pack(const TiNESImage& Image, int64_t LevelPointers,
                                           const TLevelList& Levels,
                                           const TFreeSpaceList& FreeSpaces) {
  TiNESImage work = Image;
  const int count = Levels.Count();
  TPackResult result;
  result.PackedSizes.resize(count);

  // Wipe the old mazes; what lies in a free-space range becomes available again. The
  // pointers are read from the untouched image: a maze whose bytes cover a later
  // pointer would otherwise send that later wipe to a place no maze occupies.
  for (int i = 0; i < count; ++i) {
    const TLevel& level = *Levels.Items(i);
    const int64_t old = Image.ReadPointer(PointerAt(LevelPointers, level.Index), 0, kPointerBase);
    const std::vector<uint8_t> wipe(static_cast<size_t>(std::max(level.PackedSize, 0)), 0xFF);
    work.WriteBytes(old, wipe);
  }

  const std::vector<int> owners = FindOwners(Levels);
  std::vector<TPlaced> placed;
  for (int i = 0; i < count; ++i) {
    if (owners[i] != i) continue;
    const std::vector<uint8_t> packed = PackLevelCells(Levels.Items(i)->Tiles);
    const int size = static_cast<int>(packed.size());
    result.PackedSizes[i] = size;
    const int64_t pointer = PointerAt(LevelPointers, i);
    const int64_t place = FindPlace(work, FreeSpaces, TiNESImage::BankStart(pointer), size, placed);
    if (place < 0) {
      result.FailedLevel = i;
      result.FailedSize = size;
      return result;
    }
    work.WritePointer(place, pointer, kPointerBase);
    work.WriteBytes(place, packed);
    placed.push_back({place, place + size});
  }

  for (int i = 0; i < count; ++i) {
    const int owner = owners[i];
    if (owner == i) continue;
    const int64_t from = PointerAt(LevelPointers, owner);
    const int64_t to = PointerAt(LevelPointers, i);
    work.WriteByte(to, work.ReadByte(from));
    work.WriteByte(to + 1, work.ReadByte(from + 1));
    result.PackedSizes[i] = result.PackedSizes[owner];
  }

  result.Fits = true;
  result.Bytes = work.ReleaseBytes();
  return result;
}

int64_t TLevelStore::LevelOffset(const TiNESImage& Image, int64_t LevelPointers, int Index) {
  return Image.ReadPointer(PointerAt(LevelPointers, Index), 0, kPointerBase);
}

}  // namespace korvix
