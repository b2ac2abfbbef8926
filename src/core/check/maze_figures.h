#pragma once

namespace korvix {

// What a maze is made of, for comparing mazes with each other and with the arcade's:
// its pellets, how its corridors branch and how long they run. The walk figures
// count the cells the player can reach from the start (all walkable cells when the
// start is not on one), as the dead-end check does.
struct TMazeFigures {
  int Pellets = 0;
  int PowerPellets = 0;
  // False when walls and paths are unknown (incomplete tile classes): the figures
  // below are then 0 and mean nothing.
  bool Walked = false;
  int Junctions3 = 0;  // cells with three ways on
  int Junctions4 = 0;  // cells with four ways on
  int DeadEnds = 0;    // cells with one way on
  // The most walkable cells in one straight line along a row or a column.
  int LongestCorridor = 0;

  friend bool operator==(const TMazeFigures&, const TMazeFigures&) = default;
};

}  // namespace korvix
