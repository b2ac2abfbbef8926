/*
 * Checks the start position, its hit box and the starting values of a one-level game. The position
 * is read into a cache on opening and reaches the image through WriteStartPosition, while score
 * digits and lives go to the image directly. WithStart sets the two stored bytes, at 0x40 for X
 * and 0x41 for the row.
 */
#include <gtest/gtest.h>

#include "fixtures/rom_fixture.h"
#include "model/rom_data.h"
#include "rom/errors.h"

namespace korvix {
namespace {

using fixtures::OpenGame;
using fixtures::TGameFixture;
using fixtures::UniformMaze;

TGameFixture WithStart(uint8_t x, uint8_t yByte) {
  TGameFixture f;
  f.Mazes = {UniformMaze(3)};
  f.StartX = x;
  f.StartYByte = yByte;
  return f;
}

TEST(StartPositionTest, TheStoredRowIsSixteenBelowTheMazeRow) {
  struct Case {
    uint8_t stored;
    int startY;
  };
  for (const Case c : {Case{0x74, 100}, Case{5, -11}, Case{0, -16}, Case{255, 239}}) {
    auto game = OpenGame(WithStart(0x68, c.stored));
    EXPECT_EQ(game->StartPosition().X, 0x68);
    EXPECT_EQ(game->StartPosition().Y, c.startY) << int(c.stored);
    // Spoils the stored byte behind the cache's back, so the check below passes only if
    // WriteStartPosition really writes. The row is the byte minus 16: 0x74 is 116 and gives 100,
    // and a byte below 16 gives a negative row.
    game->NESImage().WriteByte(0x41, 0x99);
    game->WriteStartPosition();
    EXPECT_EQ(game->NESImage().ReadByte(0x41), c.stored);
  }
}

TEST(StartPositionTest, WritingAnUnmovedPositionLeavesTheGameUnchanged) {
  auto game = OpenGame(WithStart(0x68, 0x74));
  game->WriteStartPosition();
  EXPECT_FALSE(game->Changed());
  game->SetStartPosition({0x69, game->StartPosition().Y});
  game->WriteStartPosition();
  EXPECT_TRUE(game->Changed());
  EXPECT_EQ(game->NESImage().ReadByte(0x40), 0x69);
  game->ReadStartPosition();
  EXPECT_EQ(game->StartPosition().X, 0x69);
  EXPECT_EQ(game->StartPosition().Y, 100);
}

TEST(StartPositionTest, TheHitBoxIsSeventeenPixelsFromTheCorner) {
  auto game = OpenGame(WithStart(0x68, 0x74));  // corner (104, 100)
  struct Case {
    int x, y;
    bool hit;
  };
  // The box covers x 104..120 and y 100..116, both ends included, so 120 hits and 121 misses.
  for (const Case c :
       {Case{104, 100, true}, Case{120, 116, true}, Case{112, 108, true}, Case{121, 100, false},
        Case{103, 100, false}, Case{104, 99, false}, Case{104, 117, false}}) {
    const TStartHit hit = game->HitTestStart(c.x, c.y);
    EXPECT_EQ(hit.Kind, c.hit ? 1 : -1) << c.x << "," << c.y;
    EXPECT_EQ(hit.Index, c.hit ? 0 : -1) << c.x << "," << c.y;
  }
}

TEST(StartPositionTest, ScoreDigitsAreSixBytesFromTheLeft) {
  auto game = OpenGame(WithStart(0x68, 0x74));
  // The digit is already 0, and storing an equal value must not mark the game.
  game->SetScoreDigit(0, 0);
  EXPECT_FALSE(game->Changed());
  game->SetScoreDigit(0, 7);
  EXPECT_TRUE(game->Changed());
  EXPECT_EQ(game->ScoreDigit(0), 7);
  EXPECT_EQ(game->NESImage().ReadByte(0x30), 7);
  game->SetScoreDigit(5, 0x105);  // low 8 bits
  EXPECT_EQ(game->NESImage().ReadByte(0x35), 5);
  EXPECT_EQ(game->ScoreDigit(5), 5);
  EXPECT_THROW(game->ScoreDigit(6), ERangeError);
  EXPECT_THROW(game->SetScoreDigit(-1, 1), ERangeError);
  EXPECT_EQ(game->NESImage().ReadByte(0x36), 0);
}

TEST(StartPositionTest, StageAndLivesAreReadThroughTheirProperties) {
  auto game = OpenGame(WithStart(0x68, 0x74));
  EXPECT_EQ(game->StartStage(), 1);
  game->SetStartingLives(5);
  EXPECT_EQ(game->NESImage().ReadByte(0x21), 5);
}

}  // namespace
}  // namespace korvix
