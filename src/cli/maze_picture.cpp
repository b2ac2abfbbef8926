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

TBitmap32 ComposeMazePicture(const TROMData& rom, int scale, bool grid, bool showStart,
                             TColor32 gridColour) {
  TBitmap32 maze(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
  rom.DrawLevel(maze, showStart, TStartMarker::MakeIconList());
  TBitmap32 picture(maze.Width() * scale, maze.Height() * scale);
  picture.StretchDraw(picture.BoundsRect(), maze);
  if (grid) {
    const int cell = TLevelRenderer::kTileSize * scale;
    for (int i = 1; i < kLevelColumns; ++i) {
      picture.VertLine(i * cell, 0, picture.Height() - 1, gridColour);
    }
    for (int i = 1; i < kLevelRows; ++i) {
      picture.HorzLine(0, i * cell, picture.Width() - 1, gridColour);
    }
  }
  return picture;
}

void SavePng(const TBitmap32& bitmap, const std::string& path) {
  // The bitmap's pixels are QImage's 32-bit layout, so the image wraps them as they are.
  // Colours from the NES table carry no alpha; the picture is opaque, as on screen.
  const QImage image(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                     bitmap.BytesPerLine(), QImage::Format_RGB32);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG"))
    throw EFileError("Cannot write \"" + path + "\": PNG encoding failed.");
  WriteFileAtomic(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(png.constData()),
                                                 static_cast<size_t>(png.size())));
}

}  // namespace korvix::cli
