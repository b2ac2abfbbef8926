// The drawing tools' geometry and the selection's text form, without a window.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>

#include "model/cell_block.h"
#include "model/cell_shapes.h"

using namespace korvix;

namespace {

using TCells = std::vector<std::pair<int, int>>;

// The order of the cells is kept, so comparing the result checks the order in which a tool returns
// them as well as which cells they are.
TCells Pairs(const std::vector<TCellPos>& cells) {
  TCells out;
  for (const TCellPos c : cells) out.emplace_back(c.Column, c.Row);
  return out;
}

struct TLineCase {
  const char* Name;
  TCellPos From, To;
  TCells Expected;
};

TEST(CellShapes, LineCases) {
  // Expected lists the cells in drawing order. In the shallow case the row rises by a half per
  // column: column 1 lies at 0.5 and column 3 at 1.5, and these ties go to rows 1 and 2. The
  // backwards case needs the same choice, or undrawing a line from its other end would miss cells.
  const TLineCase cases[] = {
      {"one cell", {3, 4}, {3, 4}, {{3, 4}}},
      {"across", {1, 2}, {4, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
      {"up", {5, 3}, {5, 0}, {{5, 3}, {5, 2}, {5, 1}, {5, 0}}},
      {"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"shallow", {0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      // The same cells whichever way the line goes.
      {"backwards", {4, 2}, {0, 0}, {{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}},
      {"steep", {2, 0}, {0, 5}, {{2, 0}, {2, 1}, {1, 2}, {1, 3}, {0, 4}, {0, 5}}},
      // Beyond the edges the line is clipped, yet keeps its slope inside.
      {"clipped", {20, 5}, {24, 5}, {{20, 5}, {21, 5}}},
      {"from outside", {-2, 0}, {1, 0}, {{0, 0}, {1, 0}}},
  };
  for (const TLineCase& c : cases) {
    EXPECT_EQ(Pairs(TCellShapes::Line(c.From, c.To)), c.Expected) << c.Name;
  }
}

TEST(CellShapes, LineHasNoGapsAcrossTheMaze) {
  // Every step of a long line moves at most one cell in each direction.
  for (const auto& [from, to] :
       {std::pair{TCellPos{0, 0}, TCellPos{21, 26}}, std::pair{TCellPos{21, 0}, TCellPos{0, 7}},
        std::pair{TCellPos{3, 26}, TCellPos{4, 0}}}) {
    const auto line = TCellShapes::Line(from, to);
    ASSERT_FALSE(line.empty());
    // All the end points lie inside the maze, so neither end may be clipped away.
    EXPECT_EQ(line.front(), from);
    EXPECT_EQ(line.back(), to);
    for (size_t i = 1; i < line.size(); ++i) {
      EXPECT_LE(std::abs(line[i].Column - line[i - 1].Column), 1);
      EXPECT_LE(std::abs(line[i].Row - line[i - 1].Row), 1);
    }
  }
}

TEST(CellShapes, RectangleCases) {
  EXPECT_EQ(Pairs(TCellShapes::Rectangle({1, 1}, {3, 3}, false)),
            (TCells{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}}));
  // The corners may come in either order. Filled, 3 x 3 gives 9 cells; the outline above has 8,
  // without (2, 2), listed row by row from the left.
  EXPECT_EQ(TCellShapes::Rectangle({3, 3}, {1, 1}, true).size(), 9u);
  EXPECT_EQ(Pairs(TCellShapes::Rectangle({2, 5}, {2, 5}, false)), (TCells{{2, 5}}));
  // An outline past the right edge loses its right side; the rest stays.
  EXPECT_EQ(Pairs(TCellShapes::Rectangle({20, 0}, {23, 1}, false)),
            (TCells{{20, 0}, {21, 0}, {20, 1}, {21, 1}}));
  // Clipping leaves exactly the 22 x 27 = 594 cells of the maze, while a rectangle wholly beyond
  // the right edge leaves none.
  EXPECT_EQ(TCellShapes::Rectangle({-5, -5}, {30, 30}, true).size(), size_t(kLevelCells));
  EXPECT_TRUE(TCellShapes::Rectangle({25, 0}, {30, 3}, true).empty());
}

TEST(CellShapes, FillReachesTheFourConnectedRegionOnly) {
  std::array<uint8_t, kLevelCells> cells{};
  cells.fill(1);
  // A wall of 2s around (1..2, 1..2); the diagonal (3, 3) does not connect.
  for (int i = 0; i < 4; ++i) {
    cells[0 * kLevelColumns + i] = 2;
    cells[3 * kLevelColumns + i] = 2;
    cells[i * kLevelColumns + 0] = 2;
    cells[i * kLevelColumns + 3] = 2;
  }
  cells[1 * kLevelColumns + 1] = 0x41;  // high bits play no part
  EXPECT_EQ(Pairs(TCellShapes::Fill(cells, {1, 1})), (TCells{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
  // From outside, the fill reaches everything but the ring and its inside: 594 - 12 - 4 = 578
  // cells.
  EXPECT_EQ(TCellShapes::Fill(cells, {10, 10}).size(), size_t(kLevelCells - 12 - 4));
  EXPECT_TRUE(TCellShapes::Fill(cells, {22, 0}).empty());
  std::array<uint8_t, kLevelCells> uniform{};
  const auto all = TCellShapes::Fill(uniform, {0, 0});
  EXPECT_EQ(all.size(), size_t(kLevelCells));
  const TCells pairs = Pairs(all);
  const std::set<std::pair<int, int>> distinct(pairs.begin(), pairs.end());
  // The size alone could hide a cell listed twice and another left out; the set rules that out.
  EXPECT_EQ(distinct.size(), size_t(kLevelCells));
}

TEST(CellBlock, CopyClipsAndTextRoundTrips) {
  std::array<uint8_t, kLevelCells> cells{};
  // Values stay within 00 to 3F, the range that the text form accepts, so every block copied here
  // can be read back.
  for (int i = 0; i < kLevelCells; ++i) cells[i] = static_cast<uint8_t>(i % 64);
  // The arguments are column, row, width and height. Of the 4 x 4 asked for, only columns 20 and
  // 21 and rows 25 and 26 exist, so At(1, 1) is cell 593, and 593 % 64 = 17.
  const TCellBlock block = TCellBlock::Copy(cells, 20, 25, 4, 4);
  ASSERT_EQ(block.Width(), 2);
  ASSERT_EQ(block.Height(), 2);
  EXPECT_EQ(block.At(0, 0), (25 * kLevelColumns + 20) % 64);
  EXPECT_EQ(block.At(1, 1), (26 * kLevelColumns + 21) % 64);
  EXPECT_TRUE(TCellBlock::Copy(cells, 22, 0, 3, 3).IsEmpty());

  const TCellBlock three = TCellBlock::Copy(cells, 0, 0, 3, 2);
  // Cells are two hexadecimal digits: the second row starts at cell 22, written 16.
  EXPECT_EQ(three.ToText(), "00 01 02\n16 17 18\n");
  std::string error;
  const auto back = TCellBlock::FromText(three.ToText(), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, three);
  const TCellBlock whole = TCellBlock::Copy(cells, 0, 0, kLevelColumns, kLevelRows);
  const auto wholeBack = TCellBlock::FromText(whole.ToText(), error);
  ASSERT_TRUE(wholeBack) << error;
  EXPECT_EQ(*wholeBack, whole);
}

TEST(CellBlock, TextFormsAcceptedAndRefused) {
  std::string error;
  // Blank lines before and after the cells, tabs, outer spaces, CR LF endings and lower-case
  // digits are all accepted. A blank line between rows is refused below.
  const auto loose = TCellBlock::FromText("\r\n  0a\t3F \r\n 10 00\r\n\r\n", error);
  ASSERT_TRUE(loose) << error;
  EXPECT_EQ(loose->Width(), 2);
  EXPECT_EQ(loose->Height(), 2);
  EXPECT_EQ(loose->At(0, 0), 0x0A);
  EXPECT_EQ(loose->At(1, 0), 0x3F);

  const struct {
    const char* Text;
    const char* Why;  // a word the reason holds
  } refused[] = {
      {"", "no cells"},
      {"  \n\n", "no cells"},
      {"01 02\n03\n", "line 2 has 1 cell where the line before has 2"},
      {"01\n02\n03 04\n", "line 3 has 2 cells where the lines before have 1"},
      {"01 02 03\n04 05\n", "line 2 has 2 cells where the line before has 3"},
      {"01 4F\n", "above 3F"},
      {"01 2\n", "two-digit"},
      {"hello world\n", "two-digit"},
      {"010203\n", "two-digit"},
      {"01\n\n02\n", "blank line"},
      {"00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n",
       "larger than a maze"},
  };
  for (const auto& r : refused) {
    // Without this, the reason left by the row before could satisfy the search for this one.
    error.clear();
    EXPECT_FALSE(TCellBlock::FromText(r.Text, error)) << r.Text;
    EXPECT_NE(error.find(r.Why), std::string::npos) << r.Text << " -> " << error;
  }
}

}  // namespace
