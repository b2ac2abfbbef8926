/*
 * Holds a rectangle of tiles in one row-major vector and converts it to and from text. The
 * constructor and Set both cut a tile to its low six bits, so ToText can write each cell as two
 * digits and FromText can read them back. Copy clips its rectangle before it allocates anything.
 * FromText gathers and checks all rows first and builds the block only at the end, so no partly
 * filled block is returned.
 */
#include "model/cell_block.h"

#include <algorithm>

namespace korvix {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// "1 cell", "3 cells".
std::string Cells(size_t count) {
  return std::to_string(count) + (count == 1 ? " cell" : " cells");
}

}  // namespace

TCellBlock::TCellBlock(int width, int height, uint8_t tile)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      tiles_(static_cast<size_t>(width_) * height_, tile & kTileMask) {}

TCellBlock TCellBlock::Copy(std::span<const uint8_t, kLevelCells> cells, int column, int row,
                            int width, int height) {
  // Each edge is clipped on its own, so a part hanging over the left or top is cut off rather than
  // shifted in: column -2 with width 5 gives left 0 and right 3, a block three cells wide.
  const int left = std::max(column, 0);
  const int top = std::max(row, 0);
  const int right = std::min(column + width, kLevelColumns);
  const int bottom = std::min(row + height, kLevelRows);
  // This also catches a zero or negative width or height, since right then does not exceed left.
  if (right <= left || bottom <= top) return {};
  TCellBlock block(right - left, bottom - top);
  for (int y = 0; y < block.height_; ++y) {
    for (int x = 0; x < block.width_; ++x) {
      block.Set(x, y, cells[(top + y) * kLevelColumns + left + x]);
    }
  }
  return block;
}

std::string TCellBlock::ToText() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(static_cast<size_t>(height_) * (width_ * 3));
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (x > 0) text += ' ';
      const uint8_t tile = At(x, y);
      text += kDigits[tile >> 4];
      text += kDigits[tile & 0xF];
    }
    text += '\n';
  }
  return text;
}

std::optional<TCellBlock> TCellBlock::FromText(std::string_view text, std::string& error) {
  std::vector<std::vector<uint8_t>> rows;
  size_t start = 0;
  int lineNumber = 0;
  // With <= a text that is empty or ends in a line end yields one last empty line; it adds no
  // cells, and start = end + 1 then passes the size and ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    ++lineNumber;
    std::vector<uint8_t> row;
    size_t i = 0;
    while (i < line.size()) {
      if (IsSpace(line[i])) {
        ++i;
        continue;
      }
      size_t tokenEnd = i;
      while (tokenEnd < line.size() && !IsSpace(line[tokenEnd])) ++tokenEnd;
      const std::string_view token = line.substr(i, tokenEnd - i);
      // A token of the wrong length takes the same -1 as a bad digit, so one error covers both and
      // token[1] is not read from a short token.
      const int high = token.size() == 2 ? HexDigit(token[0]) : -1;
      const int low = token.size() == 2 ? HexDigit(token[1]) : -1;
      if (high < 0 || low < 0) {
        error = "line " + std::to_string(lineNumber) + ": \"" + std::string(token.substr(0, 8)) +
                "\" is not a two-digit hexadecimal tile number";
        return std::nullopt;
      }
      // "3F" gives 3 * 16 + 15 = 63 and passes; "40" gives 64 and is refused here, because Set
      // would silently mask it to 0.
      const int tile = high * 16 + low;
      if (tile > kTileMask) {
        error = "line " + std::to_string(lineNumber) + ": tile " + std::string(token) +
                " is above 3F, the highest tile number";
        return std::nullopt;
      }
      row.push_back(static_cast<uint8_t>(tile));
      i = tokenEnd;
    }
    if (!row.empty()) {
      // Every row is measured against the first, which fixes the width; the copy loop at the end
      // indexes rows[y][x] relying on that.
      if (!rows.empty() && rows.front().size() != row.size()) {
        error =
            "line " + std::to_string(lineNumber) + " has " + Cells(row.size()) +
            (rows.size() == 1 ? " where the line before has " : " where the lines before have ") +
            std::to_string(rows.front().size());
        return std::nullopt;
      }
      if (!rows.empty() && rows.back().empty()) {
        error = "a blank line lies between rows of cells";
        return std::nullopt;
      }
      rows.push_back(std::move(row));
    } else if (!rows.empty()) {
      // A blank line after rows: fine at the end only (checked by the next row).
      rows.emplace_back();
    }
    start = end + 1;
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  if (rows.empty()) {
    error = "there are no cells";
    return std::nullopt;
  }
  const int width = static_cast<int>(rows.front().size());
  const int height = static_cast<int>(rows.size());
  if (width > kLevelColumns || height > kLevelRows) {
    error = std::to_string(width) + " x " + std::to_string(height) +
            " cells is larger than a maze (" + std::to_string(kLevelColumns) + " x " +
            std::to_string(kLevelRows) + ")";
    return std::nullopt;
  }
  TCellBlock block(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) block.Set(x, y, rows[y][x]);
  }
  return block;
}

}  // namespace korvix
