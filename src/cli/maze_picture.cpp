/*
 * Draws the selected level and its start marker at the maze's own size, enlarges the result and
 * lays grid lines over it. A second, independent step turns a finished bitmap into PNG bytes and
 * hands them to the file writer.
 */
#include "cli/maze_picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "model/level_renderer.h"
#include "model/rom_data.h"
#include "model/start_marker.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix::cli {

TBitmap32 ComposeMazePicture(const TROMData& rom, const TMazePictureStyle& style) {
  TBitmap32 maze(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
  TIconList icons = TStartMarker::MakeIconList();
  TStartMarker::ApplyDrawMode(icons, style.IconTrans, style.IconOpaque);
  rom.DrawLevel(maze, style.ShowStart, icons);
  TBitmap32 picture(maze.Width() * style.Scale, maze.Height() * style.Scale);
  picture.StretchDraw(picture.BoundsRect(), maze);
  if (style.Grid) {
    // Drawn after the enlargement, the lines stay one pixel wide at every scale. Counting from 1
    // leaves out the outer edge: 16-pixel cells get lines at 16, 32 and so on.
    const int cell = TLevelRenderer::kTileSize * style.Scale;
    for (int i = 1; i < kLevelColumns; ++i) {
      picture.VertLine(i * cell, 0, picture.Height() - 1, style.GridColour);
    }
    for (int i = 1; i < kLevelRows; ++i) {
      picture.HorzLine(0, i * cell, picture.Width() - 1, style.GridColour);
    }
  }
  return picture;
}

// A QImage built on an outside buffer does not copy it, so the bitmap must stay alive and
// unchanged until encoding ends.
void SavePng(const TBitmap32& bitmap, const std::string& path) {
  // The bitmap's pixels are QImage's 32-bit layout, so the image wraps them as they are.
  // Colours from the NES table carry no alpha; the picture is opaque, as on screen.
  const QImage image(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                     bitmap.BytesPerLine(), QImage::Format_RGB32);
  // Encoding in memory first means that a failed encoding throws before the path is touched.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG"))
    throw EFileError("Cannot write \"" + path + "\": PNG encoding failed.");
  WriteFileAtomic(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(png.constData()),
                                                 static_cast<size_t>(png.size())));
}

}  // namespace korvix::cli
