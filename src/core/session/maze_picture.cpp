/*
 * Sets the marker icons' draw mode first, draws the level with them at its own size, and only then
 * has the result scaled and gridded, so the marker is enlarged with the maze.
 */
#include "session/maze_picture.h"

#include "model/level_renderer.h"
#include "model/rom_data.h"
#include "model/start_marker.h"
#include "session/screen_composer.h"

namespace korvix {

TBitmap32 ComposeMazePicture(const TROMData& rom, const TMazePictureStyle& style) {
  TBitmap32 maze(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
  TIconList icons = TStartMarker::MakeIconList();
  TStartMarker::ApplyDrawMode(icons, style.IconTrans, style.IconOpaque);
  rom.DrawLevel(maze, style.ShowStart, icons);
  return TScreenComposer::ComposeScreen(maze, style.Scale, style.Grid, style.GridColour);
}

}  // namespace korvix
