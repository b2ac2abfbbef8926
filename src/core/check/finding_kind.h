#pragma once

#include "check/severity.h"

namespace korvix {

// The maze checks, one per kind of finding.
enum class TFindingKind {
  UnreachablePellets,  // error: pellets the player can never reach from the start
  StartNotOnPath,      // error: the start position is not on a walkable cell
  NoPellets,           // error: the level could never be cleared
  NoRoom,              // error: the mazes do not fit into the free space
  GhostHouse,          // warning: the ghost house is missing or differs from the stamp
  OneSidedTunnel,      // warning: a tunnel opens on one side of the maze only
  ClosedPocket,        // warning: walkable cells cut off from the maze, with no pellet
  DeadEnd,             // warning: a corridor that only leads back
  SharedMaze,          // note: the level has the same maze as an earlier level
  Custom,              // what a check added at run time found (TCustomMazeCheck); its
                       // finding carries its own severity
};

constexpr TSeverity SeverityOf(TFindingKind kind) {
  switch (kind) {
    case TFindingKind::UnreachablePellets:
    case TFindingKind::StartNotOnPath:
    case TFindingKind::NoPellets:
    case TFindingKind::NoRoom:
      return TSeverity::Error;
    case TFindingKind::GhostHouse:
    case TFindingKind::OneSidedTunnel:
    case TFindingKind::ClosedPocket:
    case TFindingKind::DeadEnd:
      return TSeverity::Warning;
    case TFindingKind::SharedMaze:
    case TFindingKind::Custom:
      break;
  }
  return TSeverity::Note;
}

// A stable name of the check for JSON and scripts ("unreachable-pellets").
constexpr const char* FindingKindName(TFindingKind kind) {
  switch (kind) {
    case TFindingKind::UnreachablePellets:
      return "unreachable-pellets";
    case TFindingKind::StartNotOnPath:
      return "start-not-on-path";
    case TFindingKind::NoPellets:
      return "no-pellets";
    case TFindingKind::NoRoom:
      return "no-room";
    case TFindingKind::GhostHouse:
      return "ghost-house";
    case TFindingKind::OneSidedTunnel:
      return "one-sided-tunnel";
    case TFindingKind::ClosedPocket:
      return "closed-pocket";
    case TFindingKind::DeadEnd:
      return "dead-end";
    case TFindingKind::Custom:
      return "custom";
    case TFindingKind::SharedMaze:
      break;
  }
  return "shared-maze";
}

}  // namespace korvix
