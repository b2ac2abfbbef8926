#include <gtest/gtest.h>

#include <vector>

#include "model/level_packer.h"

namespace korvix {
namespace {

using Cells = std::array<uint8_t, kLevelCells>;

Cells Uniform(uint8_t tile) {
  Cells cells;
  cells.fill(tile);
  return cells;
}

std::vector<uint8_t> Repeat(std::vector<uint8_t> row, int times) {
  std::vector<uint8_t> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), row.begin(), row.end());
  return out;
}

TEST(LevelStreamTest, UniformMazesPackSixBytesPerRow) {
  EXPECT_EQ(PackLevelCells(Uniform(0)), Repeat({0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x40}, 27));
  EXPECT_EQ(PackLevelCells(Uniform(3)), Repeat({0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0x43}, 27));
}

TEST(LevelStreamTest, RunsSplitAtFourAndAtTheRowEnd) {
  Cells cells = Uniform(0);
  for (int c = 0; c < 22; ++c) cells[c] = c < 5 ? 1 : 2;
  cells[22 + 21] = 9;  // end of row 1
  cells[44] = 9;       // start of row 2
  const std::vector<uint8_t> packed = PackLevelCells(cells);
  const std::vector<uint8_t> row0 = {0xC1, 0x01, 0xC2, 0xC2, 0xC2, 0xC2, 0x02};
  EXPECT_EQ(std::vector<uint8_t>(packed.begin(), packed.begin() + 7), row0);
  // Row 1: five runs of four blanks, one of one, then the 9 on its own.
  const std::vector<uint8_t> row1 = {0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x00, 0x09};
  EXPECT_EQ(std::vector<uint8_t>(packed.begin() + 7, packed.begin() + 14), row1);
  EXPECT_EQ(packed[14], 0x09);  // row 2 begins a new run of 9
}

TEST(LevelStreamTest, NeighboursThatAllDifferGiveTheWorstCase) {
  Cells cells;
  for (int i = 0; i < kLevelCells; ++i) cells[i] = static_cast<uint8_t>(i % 2 + 1);
  EXPECT_EQ(PackLevelCells(cells).size(), 594u);
}

TEST(LevelStreamTest, PackThenDecodeGivesTheCellsBack) {
  Cells cells;
  for (int i = 0; i < kLevelCells; ++i) cells[i] = static_cast<uint8_t>((i * 7 / 5) & 0x3F);
  const std::vector<uint8_t> packed = PackLevelCells(cells);
  Cells decoded{};
  EXPECT_EQ(DecodeLevelStream(packed, decoded), packed.size());
  EXPECT_EQ(decoded, cells);
}

TEST(LevelStreamTest, DecodeReadsRunsAcrossRowsAndDropsCellsPastTheEnd) {
  // 148 runs of four blanks fill 592 cells; C5 covers the last two and two more.
  std::vector<uint8_t> stream(148, 0xC0);
  stream.push_back(0x7F);  // would be cells 592, 593: two of 63
  Cells cells{};
  EXPECT_EQ(DecodeLevelStream(stream, cells), 149u);
  EXPECT_EQ(cells[592], 63);
  EXPECT_EQ(cells[593], 63);

  stream.back() = 0xC5;
  stream.push_back(0x11);  // after the end: not part of the stream
  EXPECT_EQ(DecodeLevelStream(stream, cells), 149u);
  EXPECT_EQ(cells[591], 0);
  EXPECT_EQ(cells[592], 5);
  EXPECT_EQ(cells[593], 5);

  // A run of four starting at cell 20 crosses into row 1.
  std::vector<uint8_t> crossing(5, 0xC0);        // cells 0..19
  crossing.push_back(0xC8);                      // cells 20..23
  crossing.resize(crossing.size() + 142, 0xC0);  // cells 24..591
  crossing.push_back(0x40);                      // cells 592, 593
  EXPECT_EQ(DecodeLevelStream(crossing, cells), 149u);
  EXPECT_EQ(cells[19], 0);
  EXPECT_EQ(cells[20], 8);
  EXPECT_EQ(cells[23], 8);
  EXPECT_EQ(cells[24], 0);
}

TEST(LevelStreamTest, AStreamThatEndsEarlyIsReported) {
  const std::vector<uint8_t> stream(100, 0xC0);
  Cells cells{};
  EXPECT_EQ(DecodeLevelStream(stream, cells), 0u);
}

}  // namespace
}  // namespace korvix
