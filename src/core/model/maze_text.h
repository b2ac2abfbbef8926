#pragma once

#include <bitset>
#include <string>
#include <string_view>

#include "model/maze_classes.h"
#include "rom/errors.h"

namespace korvix {

// Text that is not a maze's text form, with the place of the first problem.
class EMazeTextError : public EKorvixError {
 public:
  EMazeTextError(int line, int column, const std::string& problem);
  // Counted from 1; the column counts characters.
  int Line() const { return line_; }
  int Column() const { return column_; }

 private:
  int line_;
  int column_;
};

// The text form of a maze: 27 lines of 22 characters, one per cell, as the demo's
// maze art draws them:
//   #  wall        .  pellet      o  power pellet      (space)  path
//   -  door        <  >  walls beside a tunnel         (  )  tunnel gates
// The walls < and > are walls like #; the tiler picks every wall's tile from the
// cells around it.
class TMazeText {
 public:
  static constexpr int kLines = kLevelRows;
  static constexpr int kLineLength = kLevelColumns;

  // One line per row, each ended by a newline. A wall marked in TunnelWalls is written
  // < in the left half of the maze and > in the right half; tunnel cells are ( and ).
  static std::string Format(const TMazeClasses& classes,
                            const std::bitset<kLevelCells>& tunnelWalls = {});
  // The classes the text gives. Windows line ends, a byte-order mark and empty lines
  // after the last row are accepted; a wrong character, a line of another length or
  // another number of lines raise EMazeTextError.
  static TMazeClasses Parse(std::string_view text);
  // Whether Text is meant as a text form rather than as rows of hexadecimal tile
  // numbers: the text form has no hexadecimal digit in it.
  static bool IsMazeText(std::string_view text);
};

}  // namespace korvix
