#include "large_game.h"

#include "model/level_packer.h"

namespace korvix::bench {

namespace {

// The pointer table's bank (bank 0) from the first maze on, and space elsewhere in
// the image that could hold every maze but that no pointer of the table can reach.
constexpr int32_t kMazeBankEnd = 0x400F;
constexpr int32_t kFarSpace = 0x8010;
constexpr int32_t kFarSpaceSize = 0x28000;  // 160 KB, across ten banks

void PutByte(std::vector<uint8_t>& image, int64_t at, uint8_t value) {
  image.at(static_cast<size_t>(at)) = value;
}

}  // namespace

fixtures::TCells TLargeGame::WorstCaseMaze(int seed) {
  fixtures::TCells cells;
  for (int i = 0; i < kLevelCells; ++i) cells[i] = static_cast<uint8_t>((i + seed) & 0x3F);
  return cells;
}

int TLargeGame::DistinctMazes() {
  return static_cast<int>(Fixture().Mazes.size());
}

fixtures::TGameFixture TLargeGame::Fixture() {
  fixtures::TGameFixture f;
  f.PRGCount = kPRGBanks;
  f.CHRCount = kCHRBanks;
  const int distinct = (kMazeBankEnd - f.MazeData + 1) / kLevelCells;
  for (int n = 0; n < distinct; ++n) f.Mazes.push_back(WorstCaseMaze(n));
  f.FreeSpace = {{f.MazeData, kMazeBankEnd}, {kFarSpace, kFarSpace + kFarSpaceSize - 1}};
  return f;
}

std::vector<uint8_t> TLargeGame::Image() {
  const fixtures::TGameFixture f = Fixture();
  std::vector<uint8_t> image = f.Image();
  const int distinct = static_cast<int>(f.Mazes.size());
  // The levels past the distinct mazes point at the copy they share, and each gets
  // its own entry in the per-level palette table.
  for (int n = distinct; n < kLevels; ++n) {
    fixtures::PutPointer(image, f.LevelPointers + 2LL * n, f.MazeOffset(n % distinct));
    for (int k = 0; k < 4; ++k) {
      PutByte(image, f.ASMHackInstallOffset + f.ASMHackPalLoc + 4LL * n + k,
              static_cast<uint8_t>(0x10 + 4 * (n % distinct) + k));
    }
  }
  return image;
}

std::string TLargeGame::DataFileText() {
  fixtures::TDataFileKeys keys = Fixture().Keys();
  fixtures::SetKey(keys, "General", "NumberOfLevels", std::to_string(kLevels));
  return fixtures::ToText(keys);
}

fixtures::TGameFixture TLargeGame::SmallFixture(int levels) {
  fixtures::TGameFixture f;
  for (int n = 0; n < levels; ++n) f.Mazes.push_back(WorstCaseMaze(n));
  return f;
}

}  // namespace korvix::bench
