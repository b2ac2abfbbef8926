/*
 * Converts a maze between cell classes and lines of text. Format walks the grid row by row and
 * picks each character from the cell's class, and for tunnels and marked walls also from the half
 * of the maze it lies in. Parse first splits the text into lines, then checks and stores one
 * character per cell. It reads '<', '>' and '#' all as walls, so a round trip keeps the classes
 * but loses the tunnel-wall marks.
 */
#include "model/maze_text.h"

#include <vector>

namespace korvix {
namespace {

// Columns 0 to 10 form the left half, 11 to 21 the right.
constexpr int kHalf = kLevelColumns / 2;

bool ClassOfCharacter(char c, TTileClass& cls) {
  switch (c) {
    case '#':
    case '<':
    case '>':
      cls = TTileClass::Wall;
      return true;
    case '.':
      cls = TTileClass::Pellet;
      return true;
    case 'o':
      cls = TTileClass::PowerPellet;
      return true;
    case ' ':
      cls = TTileClass::Path;
      return true;
    case '-':
      cls = TTileClass::Door;
      return true;
    case '(':
    case ')':
      cls = TTileClass::Tunnel;
      return true;
    default:
      return false;
  }
}

// The character that starts at byte Index of a UTF-8 line, for the message.
std::string CharacterAt(std::string_view line, size_t index) {
  // UTF-8 continuation bytes have the form 10xxxxxx; taking them along keeps a multi-byte
  // character whole in the message.
  size_t end = index + 1;
  while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
  const std::string_view character = line.substr(index, end - index);
  if (character == "\t") return "a tab";
  return "'" + std::string(character) + "'";
}

}  // namespace

EMazeTextError::EMazeTextError(int line, int column, const std::string& problem)
    : EKorvixError("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                   problem),
      line_(line),
      column_(column) {}

std::string TMazeText::Format(const TMazeClasses& classes,
                              const std::bitset<kLevelCells>& tunnelWalls) {
  std::string text;
  // 27 lines of 22 characters plus a newline make 621 bytes.
  text.reserve(kLines * (kLineLength + 1));
  for (int row = 0; row < kLevelRows; ++row) {
    for (int column = 0; column < kLevelColumns; ++column) {
      const bool left = column < kHalf;
      char c = '#';
      switch (classes.At(column, row)) {
        case TTileClass::Wall:
          c = tunnelWalls[row * kLevelColumns + column] ? (left ? '<' : '>') : '#';
          break;
        case TTileClass::Path:
          c = ' ';
          break;
        case TTileClass::Pellet:
          c = '.';
          break;
        case TTileClass::PowerPellet:
          c = 'o';
          break;
        case TTileClass::Door:
          c = '-';
          break;
        case TTileClass::Tunnel:
          c = left ? '(' : ')';
          break;
      }
      text += c;
    }
    text += '\n';
  }
  return text;
}

TMazeClasses TMazeText::Parse(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // Text that ends in a newline leaves the loop through its condition instead, so no extra empty
    // line is added.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();

  TMazeClasses classes;
  const int count = static_cast<int>(lines.size());
  for (int row = 0; row < count && row < kLines; ++row) {
    const std::string_view line = lines[row];
    int column = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;  // inside a character
      ++column;
      // Must come before Set, which does not check its column.
      if (column > kLineLength) {
        throw EMazeTextError(
            row + 1, column,
            "the line is longer than " + std::to_string(kLineLength) + " characters");
      }
      TTileClass cls;
      if (!ClassOfCharacter(line[i], cls)) {
        throw EMazeTextError(
            row + 1, column,
            CharacterAt(line, i) + " is not a maze character (# . o - < > ( ) or a space)");
      }
      classes.Set(column - 1, row, cls);
    }
    // Names the first missing position: a line of 20 characters is reported at column 21.
    if (column < kLineLength) {
      throw EMazeTextError(row + 1, column + 1,
                           "the line has " + std::to_string(column) +
                               " characters; a maze line has " + std::to_string(kLineLength));
    }
  }
  if (count < kLines) {
    throw EMazeTextError(count + 1, 1,
                         "the maze ends after " + std::to_string(count) + " lines; it has " +
                             std::to_string(kLines));
  }
  if (count > kLines) {
    throw EMazeTextError(kLines + 1, 1,
                         "the maze has more than " + std::to_string(kLines) + " lines");
  }
  return classes;
}

bool TMazeText::IsMazeText(std::string_view text) {
  // None of the maze characters is a hexadecimal digit, so a single digit decides against the text
  // form; empty text counts as a maze text.
  for (char c : text) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) return false;
  }
  return true;
}

}  // namespace korvix
