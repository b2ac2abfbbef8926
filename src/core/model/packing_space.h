#pragma once

#include <cstdint>

namespace korvix {

// How much room the mazes need against what saving could give them, judged by the
// very rules packing follows: old mazes wiped first, equal mazes (checksum and cells
// equal) sharing one copy, each copy placed first fit inside the 16 KB bank of its
// pointer, only on bytes that read 0xFF.
struct TPackingSpace {
  // Whether packing would place every maze.
  bool Fits = false;
  // Packed bytes of all distinct mazes.
  int64_t Needed = 0;
  // Bytes reading 0xFF, after the wipe, in the free-space ranges as far as they lie
  // in the bank of a level pointer; a byte that two ranges share counts once.
  int64_t Usable = 0;
  // 0 when everything fits; otherwise at least how many more free bytes saving would
  // need, never below 1: the larger of Needed - Usable and, for the first maze that
  // finds no room, its packed size minus the longest run of free bytes left for it
  // once the mazes before it are placed.
  int64_t Missing = 0;
  // The first maze (from 0) that finds no room and its packed size; -1 and 0 when
  // everything fits.
  int FailedLevel = -1;
  int FailedSize = 0;
};

}  // namespace korvix
