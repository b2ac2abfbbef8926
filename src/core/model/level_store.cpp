#include "model/level_store.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <span>
#include <utility>

#include "model/free_space_list.h"
#include "model/layout_check.h"
#include "model/level_list.h"
#include "model/level_packer.h"
#include "rom/ines_image.h"

namespace korvix {

namespace {

// Every packing run since the program started (TLevelStore::PackRuns).
std::atomic<uint64_t> packRunCount{0};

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

// The part of a free-space range that a maze whose pointer reads in Bank can use,
// both ends included; empty (Last <= First) when nothing of it can hold a run.
struct TClipped {
  int64_t First;
  int64_t Last;
};

TClipped Clip(const TiNESImage& work, const TFreeSpace& range, int64_t bank) {
  const int64_t bankEnd = bank + TiNESImage::kPRGBankSize - 1;
  return {std::max<int64_t>(range.Offset, bank),
          std::min({static_cast<int64_t>(range.EndOffset), bankEnd, work.Size() - 1})};
}

// The first place for Size bytes of 0xFF in the free space, restricted to Bank
// (the start of the 16 KB bank the maze's pointer reads in); -1 when none. A packed
// maze may itself hold 0xFF bytes (four cells of tile 63), so the mazes placed
// before are skipped explicitly rather than judged by their bytes.
int64_t FindPlace(const TiNESImage& work, const TFreeSpaceList& freeSpaces, int64_t bank, int size,
                  const std::vector<TPlaced>& placed) {
  for (int r = 0; r < freeSpaces.Count(); ++r) {
    const TClipped range = Clip(work, *freeSpaces.Items(r), bank);
    int64_t start = range.First;
    while (start < range.Last) {
      const int64_t place = work.FindFreeRun(size, start, range.Last);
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

// The longest run of 0xFF bytes not taken by a placed maze that FindPlace could
// find inside one range of Bank.
int64_t LongestRun(const TiNESImage& work, const TFreeSpaceList& freeSpaces, int64_t bank,
                   const std::vector<TPlaced>& placed) {
  int64_t longest = 0;
  for (int r = 0; r < freeSpaces.Count(); ++r) {
    const TClipped range = Clip(work, *freeSpaces.Items(r), bank);
    if (range.Last <= range.First) continue;
    std::vector<char> free(static_cast<size_t>(range.Last - range.First + 1));
    for (int64_t at = range.First; at <= range.Last; ++at) {
      free[at - range.First] = work.ReadByte(at) == 0xFF;
    }
    for (const TPlaced& p : placed) {
      for (int64_t at = std::max(p.From, range.First); at < std::min(p.To, range.Last + 1); ++at) {
        free[at - range.First] = 0;
      }
    }
    int64_t run = 0;
    for (const char isFree : free) {
      run = isFree ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

// Bytes reading 0xFF in the free space as far as it lies in one of Banks, each
// byte counted once however many ranges hold it.
int64_t UsableBytes(const TiNESImage& work, const TFreeSpaceList& freeSpaces,
                    const std::set<int64_t>& banks) {
  int64_t usable = 0;
  for (const int64_t bank : banks) {
    std::vector<char> counted(static_cast<size_t>(TiNESImage::kPRGBankSize));
    for (int r = 0; r < freeSpaces.Count(); ++r) {
      const TClipped range = Clip(work, *freeSpaces.Items(r), bank);
      if (range.Last <= range.First) continue;  // FindFreeRun finds nothing there
      for (int64_t at = range.First; at <= range.Last; ++at) {
        if (counted[at - bank] || work.ReadByte(at) != 0xFF) continue;
        counted[at - bank] = 1;
        ++usable;
      }
    }
  }
  return usable;
}

// A copy of the image with every old maze wiped to 0xFF; what lies in a free-space
// range becomes available again. The pointers are read from the untouched image: a
// maze whose bytes cover a later pointer would otherwise send that later wipe to a
// place no maze occupies.
TiNESImage Wiped(const TiNESImage& image, int64_t levelPointers, const TLevelList& levels) {
  TiNESImage work = image;
  for (int i = 0; i < levels.Count(); ++i) {
    const TLevel& level = *levels.Items(i);
    const int64_t old =
        image.ReadPointer(PointerAt(levelPointers, level.Index), 0, TLevelStore::kPointerBase);
    const std::vector<uint8_t> wipe(static_cast<size_t>(std::max(level.PackedSize, 0)), 0xFF);
    work.WriteBytes(old, wipe);
  }
  return work;
}

// Where placing the distinct mazes in index order got to.
struct TPlacing {
  std::vector<int32_t> PackedSizes;  // of the mazes handled so far
  int FailedLevel = -1;
  int FailedSize = 0;
  int64_t LongestRun = 0;  // the longest run left for the failed maze
};

// Packs every level that owns its copy and places it first fit into Work, pointer
// and bytes, stopping at the first that finds no room.
TPlacing PlaceOwners(TiNESImage& work, int64_t levelPointers, const TLevelList& levels,
                     const TFreeSpaceList& freeSpaces, const std::vector<int>& owners) {
  TPlacing result;
  result.PackedSizes.resize(levels.Count());
  std::vector<TPlaced> placed;
  for (int i = 0; i < levels.Count(); ++i) {
    if (owners[i] != i) continue;
    const std::vector<uint8_t> packed = PackLevelCells(levels.Items(i)->Tiles);
    const int size = static_cast<int>(packed.size());
    result.PackedSizes[i] = size;
    const int64_t pointer = PointerAt(levelPointers, i);
    const int64_t bank = TiNESImage::BankStart(pointer);
    const int64_t place = FindPlace(work, freeSpaces, bank, size, placed);
    if (place < 0) {
      result.FailedLevel = i;
      result.FailedSize = size;
      result.LongestRun = LongestRun(work, freeSpaces, bank, placed);
      return result;
    }
    work.WritePointer(place, pointer, TLevelStore::kPointerBase);
    work.WriteBytes(place, packed);
    placed.push_back({place, place + size});
  }
  return result;
}

}  // namespace

void TLevelStore::Decode(const TiNESImage& image, int64_t levelPointers, TLevelList& levels,
                         const std::string& label) {
  const TLayoutCheck check(image, label);
  const std::span<const uint8_t> bytes = image.Bytes();
  for (int i = 0; i < levels.Count(); ++i) {
    TLevel& level = *levels.Items(i);
    const std::string what = "level " + std::to_string(i + 1) + " (pointer at " +
                             TLayoutCheck::HexOffset(PointerAt(levelPointers, level.Index)) + ")";
    const int64_t start = image.ReadPointer(PointerAt(levelPointers, level.Index), 0, kPointerBase);
    if (!image.Contains(start, 1)) {
      check.Fail(what, "the maze data at offset " + TLayoutCheck::HexOffset(start) +
                           " lies outside the ROM image of " + std::to_string(image.Size()) +
                           " bytes");
    }
    const size_t used = DecodeLevelStream(bytes.subspan(static_cast<size_t>(start)),
                                          std::span<uint8_t, kLevelCells>(level.Tiles));
    if (used == 0) {
      check.Fail(what, "the packed maze from offset " + TLayoutCheck::HexOffset(start) +
                           " runs past the end of the ROM image of " +
                           std::to_string(image.Size()) + " bytes");
    }
    level.PackedSize = static_cast<int32_t>(used);
  }
}

TLevelStore::TPackResult TLevelStore::Pack(const TiNESImage& image, int64_t levelPointers,
                                           const TLevelList& levels,
                                           const TFreeSpaceList& freeSpaces) {
  packRunCount.fetch_add(1, std::memory_order_relaxed);
  TiNESImage work = Wiped(image, levelPointers, levels);
  const std::vector<int> owners = FindOwners(levels);
  TPackResult result;
  TPackingSpace& space = result.Space;
  std::set<int64_t> banks = {TiNESImage::BankStart(levelPointers)};
  for (int i = 0; i < levels.Count(); ++i) {
    if (owners[i] != i) continue;
    space.Needed += static_cast<int64_t>(PackLevelCells(levels.Items(i)->Tiles).size());
    banks.insert(TiNESImage::BankStart(PointerAt(levelPointers, i)));
  }
  space.Usable = UsableBytes(work, freeSpaces, banks);

  TPlacing placing = PlaceOwners(work, levelPointers, levels, freeSpaces, owners);
  result.PackedSizes = std::move(placing.PackedSizes);
  if (placing.FailedLevel >= 0) {
    result.FailedLevel = space.FailedLevel = placing.FailedLevel;
    result.FailedSize = space.FailedSize = placing.FailedSize;
    space.Missing = std::max(space.Needed - space.Usable, placing.FailedSize - placing.LongestRun);
    return result;
  }
  space.Fits = true;

  for (int i = 0; i < levels.Count(); ++i) {
    const int owner = owners[i];
    if (owner == i) continue;
    const int64_t from = PointerAt(levelPointers, owner);
    const int64_t to = PointerAt(levelPointers, i);
    work.WriteByte(to, work.ReadByte(from));
    work.WriteByte(to + 1, work.ReadByte(from + 1));
    result.PackedSizes[i] = result.PackedSizes[owner];
  }

  result.Fits = true;
  result.Bytes = work.ReleaseBytes();
  return result;
}

TPackingSpace TLevelStore::Space(const TiNESImage& image, int64_t levelPointers,
                                 const TLevelList& levels, const TFreeSpaceList& freeSpaces) {
  return Pack(image, levelPointers, levels, freeSpaces).Space;
}

uint64_t TLevelStore::PackRuns() {
  return packRunCount.load(std::memory_order_relaxed);
}

int64_t TLevelStore::LevelOffset(const TiNESImage& image, int64_t levelPointers, int index) {
  return image.ReadPointer(PointerAt(levelPointers, index), 0, kPointerBase);
}

}  // namespace korvix
