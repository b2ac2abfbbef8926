/*
 * Checks the conversion between maze text, 27 lines of 22 characters, and a grid of tile classes.
 * One sample maze feeds the tests: it is parsed, written back, re-encoded with other line ends, or
 * damaged in one line to provoke an error. The classes do not record which walls border a tunnel,
 * so Format needs those positions separately to write '<' and '>' again. Errors carry a line and
 * column counted from 1, both as numbers and in the message.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/maze_text.h"

namespace korvix {
namespace {

// A maze of every character: a wall frame, a row of each class.
std::string SampleText() {
  std::string text;
  for (int row = 0; row < kLevelRows; ++row) {
    std::string line(kLevelColumns, ' ');
    // The default row is a wall at both ends with open path between; the conditions below replace
    // whole rows, so each replacement must also be 22 characters long.
    line[0] = line[kLevelColumns - 1] = '#';
    if (row == 0 || row == kLevelRows - 1) line = std::string(kLevelColumns, '#');
    if (row == 3) line = "#....o....-....o.....#";
    if (row == 12) line = "<##.....#    #.....##>";
    if (row == 13) line = "(....................)";
    if (row == 14) line = "<##.....#    #.....##>";
    text += line + "\n";
  }
  return text;
}

TEST(MazeTextTest, ParsesEveryCharacterAndWritesItBack) {
  const TMazeClasses classes = TMazeText::Parse(SampleText());
  EXPECT_EQ(classes.At(0, 0), TTileClass::Wall);
  EXPECT_EQ(classes.At(1, 1), TTileClass::Path);
  EXPECT_EQ(classes.At(1, 3), TTileClass::Pellet);
  // At takes the column first, then the row: (5, 3) is the 'o' at index 5 of row 3.
  EXPECT_EQ(classes.At(5, 3), TTileClass::PowerPellet);
  EXPECT_EQ(classes.At(10, 3), TTileClass::Door);
  EXPECT_EQ(classes.At(0, 12), TTileClass::Wall);
  EXPECT_EQ(classes.At(21, 12), TTileClass::Wall);
  EXPECT_EQ(classes.At(0, 13), TTileClass::Tunnel);
  EXPECT_EQ(classes.At(21, 13), TTileClass::Tunnel);

  std::bitset<kLevelCells> tunnelWalls;
  // Cell numbers of the '<' and '>' in rows 12 and 14, for example 12 * 22 + 21 = 285. They must
  // match SampleText, or the round trip below writes '#' there.
  for (int pos : {12 * 22, 12 * 22 + 21, 14 * 22, 14 * 22 + 21}) tunnelWalls.set(pos);
  EXPECT_EQ(TMazeText::Format(classes, tunnelWalls), SampleText());
  // Without the marks those walls are plain walls, and read back the same.
  const std::string plain = TMazeText::Format(classes);
  // A row takes 23 characters in the text, its 22 cells and the newline, so row 12 starts at 12 *
  // 23.
  EXPECT_EQ(plain.substr(12 * 23, 23), "###.....#    #.....###\n");
  EXPECT_EQ(TMazeText::Parse(plain), classes);
}

TEST(MazeTextTest, AcceptsWindowsLineEndsAByteOrderMarkAndEmptyLinesAfter) {
  std::string windows;
  for (char c : SampleText()) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const TMazeClasses classes = TMazeText::Parse(SampleText());
  EXPECT_EQ(TMazeText::Parse(windows), classes);
  EXPECT_EQ(TMazeText::Parse("\xEF\xBB\xBF" + SampleText() + "\n\n"), classes);
  // The last line needs no newline.
  std::string unended = SampleText();
  unended.pop_back();
  EXPECT_EQ(TMazeText::Parse(unended), classes);
}

std::string WithLine(int index, const std::string& line) {
  std::string text = SampleText();
  const size_t at = static_cast<size_t>(index) * (kLevelColumns + 1);
  return text.replace(at, kLevelColumns, line);
}

TEST(MazeTextTest, RefusesBadTextWithLineAndColumn) {
  std::string first26;
  std::string with28 = SampleText() + std::string(kLevelColumns, '#') + "\n";
  for (int row = 0; row < 26; ++row) first26 += std::string(kLevelColumns, '#') + "\n";
  // For a wrong length, the expected column is where the row first goes wrong: 21 characters give
  // column 22, 23 give column 23. A missing or surplus row is reported at column 1 of that row.
  const struct {
    const char* Name;
    std::string Text;
    int Line;
    int Column;
    const char* Says;
  } kCases[] = {
      {"wrong character", WithLine(4, "#...x................#"), 5, 5,
       "'x' is not a maze character"},
      {"tab", WithLine(2, "#\t...................#"), 3, 2, "a tab is not a maze character"},
      {"hex digit", WithLine(0, "#0####################"), 1, 2, "'0' is not a maze character"},
      {"character of two bytes", WithLine(6, "#..\xC3\xA9.................#").substr(0), 7, 4,
       "'\xC3\xA9' is not"},
      {"short line", WithLine(8, "#...................#"), 9, 22, "has 21 characters"},
      {"empty line", WithLine(9, ""), 10, 1, "has 0 characters"},
      {"long line", WithLine(10, "#....................##"), 11, 23, "longer than 22"},
      {"26 lines", first26, 27, 1, "ends after 26 lines"},
      {"28 lines", with28, 28, 1, "more than 27 lines"},
      {"nothing", "", 1, 1, "ends after 0 lines"},
  };
  for (const auto& c : kCases) {
    try {
      (void)TMazeText::Parse(c.Text);
      // This records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.Name << ": accepted";
    } catch (const EMazeTextError& error) {
      EXPECT_EQ(error.Line(), c.Line) << c.Name;
      EXPECT_EQ(error.Column(), c.Column) << c.Name;
      const std::string what = error.what();
      EXPECT_NE(what.find(c.Says), std::string::npos) << c.Name << ": " << what;
      // Searching backwards from position 0 can match only at the start, so this demands that the
      // message begins with the place.
      EXPECT_EQ(
          what.rfind(
              "line " + std::to_string(c.Line) + ", column " + std::to_string(c.Column) + ": ", 0),
          0u)
          << c.Name << ": " << what;
    }
  }
}

TEST(MazeTextTest, TellsTextFromHexRows) {
  EXPECT_TRUE(TMazeText::IsMazeText(SampleText()));
  // The text need not be a complete maze to be recognised; its characters decide, and a single 'a'
  // is enough to refuse it below.
  EXPECT_TRUE(TMazeText::IsMazeText("  #  \n"));
  EXPECT_FALSE(TMazeText::IsMazeText("01 05 01\n10 3F 00\n"));
  EXPECT_FALSE(TMazeText::IsMazeText("#.#.#a"));
}

}  // namespace
}  // namespace korvix
