/*
 * Checks the drawing path from tile data to pixels. Tiles are rendered through a four-colour
 * sub-palette into a strip of 8 x 8 slots, and mazes and the tile sheet are then copied from that
 * strip, with the start marker laid over the maze on request. A palette change therefore shows
 * only after the strip has been rendered again. The first fixture drives the renderer with a
 * made-up tile cache, and the second goes through an opened game, where the strip does not exist
 * until a level is selected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "fixtures/rom_fixture.h"
#include "model/level.h"
#include "model/level_renderer.h"
#include "model/rom_data.h"
#include "model/start_marker.h"
#include "rom/errors.h"
#include "rom/ines_image.h"

namespace korvix {
namespace {

// Fills targets before drawing, so a pixel that still holds this value was not touched.
constexpr TColor32 kBackground = 0x00123456;

// A tile cache whose tile t is a solid block of pixel value t % 4.
std::vector<uint8_t> SolidTileCache() {
  // 256 tiles of 16 bytes. Bytes 0-7 hold the low bit of each pixel row and bytes 8-15 the high
  // bit: tile 6 has value 2, so its first eight bytes are 0x00 and its last eight 0xFF.
  std::vector<uint8_t> cache(4096, 0);
  for (int t = 0; t < 256; ++t) {
    const int v = t % 4;
    for (int r = 0; r < 8; ++r) {
      cache[16 * t + r] = (v & 1) ? 0xFF : 0x00;
      cache[16 * t + 8 + r] = (v & 2) ? 0xFF : 0x00;
    }
  }
  return cache;
}

class RendererTest : public ::testing::Test {
 protected:
  // The 16 zero bytes only give the image something to hold; these tests use it for its colours.
  // cache_ and subPalette_ have their initial values before this body runs, so RenderTiles can
  // read them here.
  RendererTest() : image_(std::vector<uint8_t>(16, 0), "") {
    image_.LoadDefaultColours();
    // 2040 pixels make 255 slots, numbered 0 to 254, so a cell value of 255 has no slot.
    strip_.SetSize(2040, 8);
    strip_.Clear(0xDEADBEEF);  // anything RenderTiles must overwrite
    TLevelRenderer::RenderTiles(image_, cache_, subPalette_, &strip_);
    // 22 columns by 27 rows of 8-pixel cells, which is 594 cells.
    maze_.SetSize(176, 216);
    maze_.Clear(kBackground);
  }

  // The colour of pixel value v through the sub-palette.
  TColor32 ValueColour(int v) const { return image_.Colour(subPalette_[v]); }

  TiNESImage image_;
  std::vector<uint8_t> cache_ = SolidTileCache();
  std::array<uint8_t, 4> subPalette_{0x0F, 0x16, 0x2A, 0x30};
  TBitmap32 strip_;
  TBitmap32 maze_;
};

TEST(StartMarkerTest, PictureHasTheGivenRowsAndColours) {
  const TBitmap32 marker = TStartMarker::Picture();
  ASSERT_EQ(marker.Width(), 16);
  ASSERT_EQ(marker.Height(), 16);
  // Colours are packed as alpha, red, green, blue from the top byte down, and the shifts bind
  // tighter than the ors.
  EXPECT_EQ(TStartMarker::kFrame, 0xFF000000u | 104u << 16 | 72u << 8 | 252u);
  EXPECT_EQ(TStartMarker::kDark, 0xFF000000u | 8u);
  EXPECT_EQ(TStartMarker::kRed, 0xFF000000u | 252u << 16 | 56u << 8);
  EXPECT_EQ(TStartMarker::kYellow, 0xFF000000u | 252u << 16 | 160u << 8 | 72u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(marker.Pixel(i, 0), TStartMarker::kFrame);
    EXPECT_EQ(marker.Pixel(i, 15), TStartMarker::kFrame);
    EXPECT_EQ(marker.Pixel(0, i), TStartMarker::kFrame);
    EXPECT_EQ(marker.Pixel(15, i), TStartMarker::kFrame);
  }
  // Row 3 is FRRKRKYYYKYYYYKF.
  const TColor32 F = TStartMarker::kFrame, K = TStartMarker::kDark, R = TStartMarker::kRed,
                 Y = TStartMarker::kYellow;
  const TColor32 row3[16] = {F, R, R, K, R, K, Y, Y, Y, K, Y, Y, Y, Y, K, F};
  for (int x = 0; x < 16; ++x) EXPECT_EQ(marker.Pixel(x, 3), row3[x]) << "x " << x;
  EXPECT_EQ(marker.Pixel(13, 11), R);  // row 11: FKKKYYYYYYYYYRRF
  EXPECT_EQ(marker.Pixel(4, 11), Y);
  EXPECT_EQ(marker.Pixel(3, 11), K);
  EXPECT_EQ(marker.DrawMode(), TDrawMode::Opaque);
}

TEST(StartMarkerTest, IconListHoldsTheMarkerThirdAndDrawModesFollowTheSettings) {
  TIconList icons = TStartMarker::MakeIconList();
  ASSERT_EQ(icons.size(), 3u);
  EXPECT_EQ(icons[0].Width(), 21);
  EXPECT_EQ(icons[0].Height(), 24);
  EXPECT_EQ(icons[1].Width(), 12);
  EXPECT_EQ(icons[1].Height(), 13);
  EXPECT_EQ(icons[kStartMarkerIcon].Pixel(0, 0), TStartMarker::kFrame);

  // Blending applies to the whole list, not only to the marker.
  TStartMarker::ApplyDrawMode(icons, true, 200);
  for (const TBitmap32& icon : icons) {
    EXPECT_EQ(icon.DrawMode(), TDrawMode::Blend);
    EXPECT_EQ(icon.MasterAlpha(), 200);
  }
  TStartMarker::ApplyDrawMode(icons, false, 17);
  EXPECT_EQ(icons[kStartMarkerIcon].DrawMode(), TDrawMode::Opaque);
}

TEST_F(RendererTest, StripHoldsTheMazeTilesAndBlackUnusedSlots) {
  // Tiles 0 to 3 cover the four pixel values, and 62 and 63 are the last two that get rendered.
  for (int t : {0, 1, 2, 3, 62, 63}) {
    for (int x = 8 * t; x < 8 * t + 8; ++x) {
      for (int y = 0; y < 8; ++y) ASSERT_EQ(strip_.Pixel(x, y), ValueColour(t % 4)) << t;
    }
  }
  // Slots 64 to 254 have no maze tile and must be painted too, or the constructor's fill would
  // show through.
  for (int x = 8 * 64; x < 2040; ++x) {
    for (int y = 0; y < 8; ++y) ASSERT_EQ(strip_.Pixel(x, y), TLevelRenderer::kUnusedSlot) << x;
  }
}

TEST_F(RendererTest, RenderTileRangeAndMissingStrip) {
  // 64 and -1 are the nearest values outside the accepted range 0 to 63.
  EXPECT_THROW(TLevelRenderer::RenderTile(image_, cache_, subPalette_, &strip_, 64), ERangeError);
  EXPECT_THROW(TLevelRenderer::RenderTile(image_, cache_, subPalette_, &strip_, -1), ERangeError);
  // Without a strip nothing is drawn and nothing fails.
  TLevelRenderer::RenderTile(image_, cache_, subPalette_, nullptr, 5);
  TLevelRenderer::RenderTiles(image_, cache_, subPalette_, nullptr);

  // A single tile re-renders only its own block.
  subPalette_[1] = 0x21;
  // Tiles 5 and 1 both use pixel value 1, so both depend on the changed entry. Only tile 5, at x
  // 40, may take the new colour.
  TLevelRenderer::RenderTile(image_, cache_, subPalette_, &strip_, 5);
  EXPECT_EQ(strip_.Pixel(40, 0), image_.Colour(0x21));
  EXPECT_EQ(strip_.Pixel(8, 0), image_.Colour(0x16));  // tile 1 keeps the old colour
}

TEST_F(RendererTest, DrawLevelShowsTheMarkerOnlyWhenAsked) {
  TLevel level;  // all cells 0
  TIconList icons = TStartMarker::MakeIconList();

  // Drawing first without the marker gives a plain maze and shows that the whole background gets
  // covered.
  TLevelRenderer::DrawLevel(&strip_, &level, 40, 100, false, icons, maze_);
  for (int y = 0; y < 216; ++y) {
    for (int x = 0; x < 176; ++x) ASSERT_EQ(maze_.Pixel(x, y), ValueColour(0));
  }

  TLevelRenderer::DrawLevel(&strip_, &level, 40, 100, true, icons, maze_);
  const TBitmap32& marker = icons[kStartMarkerIcon];
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) ASSERT_EQ(maze_.Pixel(40 + x, 100 + y), marker.Pixel(x, y));
  }
  // The marker spans x 40-55 and y 100-115, so these two pixels lie just left of it and just past
  // its lower right corner.
  EXPECT_EQ(maze_.Pixel(39, 100), ValueColour(0));
  EXPECT_EQ(maze_.Pixel(56, 116), ValueColour(0));
}

TEST_F(RendererTest, MarkerIsClippedAtTheMazeEdges) {
  TLevel level;
  TIconList icons = TStartMarker::MakeIconList();
  // StartY -11 (a stored byte of 5) and StartX 170: only part of the marker is inside.
  TLevelRenderer::DrawLevel(&strip_, &level, 170, -11, true, icons, maze_);
  // With Y at -11, marker rows 11 to 15 land on maze rows 0 to 4. With X at 170, only marker
  // columns 0 to 5 fit before the edge at 176.
  EXPECT_EQ(maze_.Pixel(170, 0), icons[kStartMarkerIcon].Pixel(0, 11));
  EXPECT_EQ(maze_.Pixel(175, 4), icons[kStartMarkerIcon].Pixel(5, 15));
  EXPECT_EQ(maze_.Pixel(170, 5), ValueColour(0));
  // A marker entirely outside draws nothing and fails nothing.
  TLevelRenderer::DrawLevel(&strip_, &level, 255, 239, true, icons, maze_);
  // An icon list without a marker draws the maze alone.
  TLevelRenderer::DrawLevel(&strip_, &level, 0, 0, true, TIconList(2), maze_);
  // The marker would have put its frame colour here. A list of two icons has no entry at the
  // marker's index, so the tile shows instead.
  EXPECT_EQ(maze_.Pixel(0, 0), ValueColour(0));
}

TEST_F(RendererTest, BlendedMarkerAtOpacityZeroAndFull) {
  TLevel level;
  level.Fill(2);
  TIconList icons = TStartMarker::MakeIconList();
  const TBitmap32& marker = icons[kStartMarkerIcon];

  // The blend mode must be set before each draw, because DrawLevel takes mode and opacity from the
  // icon. At 0 the maze shows unchanged, and at 255 the marker replaces it exactly.
  TStartMarker::ApplyDrawMode(icons, true, 0);
  TLevelRenderer::DrawLevel(&strip_, &level, 16, 16, true, icons, maze_);
  for (int y = 16; y < 32; ++y) {
    for (int x = 16; x < 32; ++x) ASSERT_EQ(maze_.Pixel(x, y), ValueColour(2));
  }

  TStartMarker::ApplyDrawMode(icons, true, 255);
  TLevelRenderer::DrawLevel(&strip_, &level, 16, 16, true, icons, maze_);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) ASSERT_EQ(maze_.Pixel(16 + x, 16 + y), marker.Pixel(x, y));
  }

  // Half way, every channel lies between the maze's and the marker's.
  TStartMarker::ApplyDrawMode(icons, true, 128);
  TLevelRenderer::DrawLevel(&strip_, &level, 16, 16, true, icons, maze_);
  const TColor32 mixed = maze_.Pixel(16, 16);
  for (int shift : {0, 8, 16}) {
    // Where the two sources differ in a channel, the mix must lie strictly between them; where
    // they agree, it must equal both. The alpha byte is not compared.
    const int a = (ValueColour(2) >> shift) & 0xFF, b = (TStartMarker::kFrame >> shift) & 0xFF;
    const int c = (mixed >> shift) & 0xFF;
    EXPECT_GE(c, std::min(a, b) + (a == b ? 0 : 1)) << shift;
    EXPECT_LE(c, std::max(a, b) - (a == b ? 0 : 1)) << shift;
  }
}

TEST_F(RendererTest, DrawTilesCopiesEachCellsBlockAndHighCellsShowBlack) {
  // Cells run row by row, so cell (column, row) is at row * 22 + column. Index 593 is column 21 of
  // row 26, which ends at pixel (175, 215).
  std::array<uint8_t, 594> cells{};
  cells[0] = 1;
  cells[21] = 2;            // last column of row 0
  cells[22 * 26 + 21] = 3;  // bottom-right cell
  cells[23] = 70;           // unused slot
  cells[24] = 255;          // past the strip's last slot
  TLevelRenderer::DrawTiles(&strip_, cells, maze_);
  EXPECT_EQ(maze_.Pixel(0, 0), ValueColour(1));
  EXPECT_EQ(maze_.Pixel(7, 7), ValueColour(1));
  EXPECT_EQ(maze_.Pixel(8, 0), ValueColour(0));
  EXPECT_EQ(maze_.Pixel(168, 0), ValueColour(2));
  EXPECT_EQ(maze_.Pixel(175, 215), ValueColour(3));
  // Index 23 is column 1 of row 1, so its block starts at (8, 8). Index 24 is the block to its
  // right, whose last pixel is (23, 15).
  EXPECT_EQ(maze_.Pixel(8, 8), TLevelRenderer::kUnusedSlot);
  EXPECT_EQ(maze_.Pixel(23, 15), TLevelRenderer::kUnusedSlot);

  // A smaller target is clipped; no strip draws nothing.
  TBitmap32 small(10, 10);
  small.Clear(kBackground);
  TLevelRenderer::DrawTiles(nullptr, cells, small);
  EXPECT_EQ(small.Pixel(0, 0), kBackground);
  // Ten pixels show cell 0 in full and a two-pixel edge of its neighbours: (1, 9) belongs to cell
  // 22 and (9, 9) to cell 23, which holds the unused value 70.
  TLevelRenderer::DrawTiles(&strip_, cells, small);
  EXPECT_EQ(small.Pixel(0, 0), ValueColour(1));
  EXPECT_EQ(small.Pixel(1, 9), ValueColour(0));
  EXPECT_EQ(small.Pixel(9, 9), TLevelRenderer::kUnusedSlot);
}

TEST_F(RendererTest, TileSheetRectangles) {
  struct Case {
    int tile;
    TRect rect;
  };
  // The sheet is four tiles wide, so tile 5 sits in column 1 of row 1, and tile 63 in column 3 of
  // row 15. The cast below turns 256 + 5 into 5.
  for (const Case& c : {Case{0, {0, 0, 8, 8}}, Case{5, {8, 8, 16, 16}},
                        Case{63, {24, 120, 32, 128}}, Case{256 + 5, {8, 8, 16, 16}}}) {
    EXPECT_EQ(TLevelRenderer::TileSheetRect(static_cast<uint8_t>(c.tile)), c.rect) << c.tile;
  }
}

TEST_F(RendererTest, SheetTileAndMazeCellShowTheSameBlock) {
  // Give every tile a distinct look: tile t gets sub-palette colours by t % 4 and a
  // marker pixel in its own row so that neighbours differ.
  for (int t = 0; t < 64; ++t) cache_[16 * t + (t % 8)] ^= 0x80 >> (t / 8);
  // The strip still holds the constructor's solid blocks, so it has to be rendered again. Each
  // flipped bit toggles the low bit of one pixel, at column t / 8 and row t % 8: for tile 10 that
  // is column 1, row 2, where value 2 becomes 3. No two tiles share a position.
  TLevelRenderer::RenderTiles(image_, cache_, subPalette_, &strip_);
  TBitmap32 sheet(32, 128);
  sheet.Clear(kBackground);
  TLevelRenderer::DrawTileSheet(&strip_, sheet);
  for (int t = 0; t < 64; ++t) {
    // One cell at a time is set to t, so the maze's top left block can be compared with that
    // tile's place on the sheet.
    std::array<uint8_t, 594> cells{};
    cells[0] = static_cast<uint8_t>(t);
    TLevelRenderer::DrawTiles(&strip_, cells, maze_);
    const TRect r = TLevelRenderer::TileSheetRect(static_cast<uint8_t>(t));
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        ASSERT_EQ(sheet.Pixel(r.Left + x, r.Top + y), maze_.Pixel(x, y)) << "tile " << t;
      }
    }
  }

  TBitmap32 untouched(32, 128);
  untouched.Clear(kBackground);
  TLevelRenderer::DrawTileSheet(nullptr, untouched);
  EXPECT_EQ(untouched.Pixel(31, 127), kBackground);
}

// The same drawing through the opened game, whose tiles come from its CHR data.
class GameRenderTest : public ::testing::Test {
 protected:
  GameRenderTest() {
    game_.Mazes = {fixtures::UniformMaze(0), fixtures::PatternMaze(4)};
    rom_ = std::make_unique<TROMData>(game_.Image(), game_.DataFileText());
    rom_->LoadDefaultPalette();
  }
  // Every pixel of a 176 x 216 maze bitmap drawn from the current state.
  std::vector<TColor32> Maze(bool showStart) {
    // The result is a row-by-row copy, so pixel (x, y) is element y * 176 + x and two drawings can
    // be compared with ==.
    TBitmap32 bitmap(176, 216);
    rom_->DrawLevel(bitmap, showStart, icons_);
    return {bitmap.Bits(), bitmap.Bits() + 176 * 216};
  }

  fixtures::TGameFixture game_;
  std::unique_ptr<TROMData> rom_;
  TIconList icons_ = TStartMarker::MakeIconList();
};

TEST_F(GameRenderTest, NothingIsDrawnBeforeALevelIsSelected) {
  ASSERT_EQ(rom_->TileBitmapImage(), nullptr);
  TBitmap32 sheet(32, 128);
  sheet.Clear(kBackground);
  // Without a selected level these calls must neither fail nor create the strip, and the sheet
  // must stay untouched.
  rom_->RenderTile(0);
  rom_->RefreshTiles();
  rom_->DrawTileSheet(sheet);
  EXPECT_EQ(rom_->TileBitmapImage(), nullptr);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 32; ++x) ASSERT_EQ(sheet.Pixel(x, y), kBackground);
  }
}

TEST_F(GameRenderTest, MarkerOnlyWithShowStart) {
  rom_->SelectLevel(0);
  ASSERT_EQ(rom_->TileBitmapImage()->Width(), 2040);
  EXPECT_EQ(rom_->TileBitmapImage()->Pixel(2039, 7), TLevelRenderer::kUnusedSlot);
  // The pixel checks below are written for this start position, so a different one stops the test
  // here.
  ASSERT_EQ(rom_->StartPosition().X, 0x68);
  ASSERT_EQ(rom_->StartPosition().Y, 100);

  const std::vector<TColor32> plain = Maze(false);
  // All cells 0: every block is tile 0's block.
  for (int y = 0; y < 216; ++y) {
    for (int x = 0; x < 176; ++x) {
      ASSERT_EQ(plain[y * 176 + x], rom_->TileBitmapImage()->Pixel(x % 8, y % 8)) << x << "," << y;
    }
  }
  const std::vector<TColor32> marked = Maze(true);
  const TBitmap32& marker = icons_[kStartMarkerIcon];
  for (int y = 0; y < 216; ++y) {
    for (int x = 0; x < 176; ++x) {
      // Testing every pixel both ways shows that the marker covers its own 16 x 16 square and
      // changes nothing outside it.
      const bool inMarker = x >= 0x68 && x < 0x68 + 16 && y >= 100 && y < 116;
      ASSERT_EQ(marked[y * 176 + x],
                inMarker ? marker.Pixel(x - 0x68, y - 100) : plain[y * 176 + x]);
    }
  }
  // The marker follows StartX / StartY as the window moves it.
  rom_->SetStartPosition({0, 0});
  // Element 0 is the maze's top left pixel, now under the corner of the marker's frame.
  EXPECT_EQ(Maze(true)[0], TStartMarker::kFrame);
}

TEST_F(GameRenderTest, OnlySubPaletteZeroColoursTheTiles) {
  rom_->SelectLevel(1);
  const std::vector<TColor32> before = Maze(false);
  for (int pal = 1; pal < 8; ++pal) {
    for (int idx = 0; idx < 4; ++idx) rom_->SetLevelPaletteEntry(pal, idx, 0x30);
  }
  // The refresh matters here: without it the strip could not change, and the comparison would
  // prove nothing about sub-palettes 1 to 7.
  rom_->RefreshTiles();
  EXPECT_EQ(Maze(false), before);

  TBitmap32 sheetBefore(32, 128);
  rom_->DrawTileSheet(sheetBefore);
  // Entries 0 to 3 become colours 0x21 to 0x24, the only four accepted on the new sheet below.
  for (int idx = 0; idx < 4; ++idx) rom_->SetLevelPaletteEntry(0, idx, 0x21 + idx);
  EXPECT_EQ(Maze(false), before);  // drawing never renders tiles
  rom_->RefreshTiles();
  TBitmap32 sheetAfter(32, 128);
  rom_->DrawTileSheet(sheetAfter);
  // Every tile of the strip now uses the new colours.
  for (int t = 0; t < 64; ++t) {
    const TRect r = TROMData::TileSheetRect(static_cast<uint8_t>(t));
    for (int y = r.Top; y < r.Bottom; ++y) {
      for (int x = r.Left; x < r.Right; ++x) {
        const TColor32 now = sheetAfter.Pixel(x, y);
        // A pixel must take one of the new colours and also differ from its old one, so a tile
        // left out of the refresh would be caught.
        ASSERT_TRUE(now == rom_->Colour(0x21) || now == rom_->Colour(0x22) ||
                    now == rom_->Colour(0x23) || now == rom_->Colour(0x24))
            << "tile " << t;
        ASSERT_NE(now, sheetBefore.Pixel(x, y)) << "tile " << t;
      }
    }
  }
  // The same maze call returned the old picture before the refresh, so the difference comes from
  // the newly rendered strip.
  EXPECT_NE(Maze(false), before);
}

}  // namespace
}  // namespace korvix
