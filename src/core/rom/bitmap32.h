#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rom/rect.h"

namespace korvix {

// One pixel: alpha in bits 24..31, red 16..23, green 8..15, blue 0..7 (the layout of
// QImage::Format_ARGB32 on every platform Qt runs on). The NES colour table leaves
// the alpha byte 0, so a view that shows maze pictures should wrap them as
// Format_RGB32, which ignores it.
using TColor32 = uint32_t;

// How a bitmap is put onto another by DrawTo: copied, or blended with its
// per-pixel alpha times MasterAlpha.
enum class TDrawMode { Opaque, Blend };

// A 32-bit bitmap in one contiguous, row-major buffer with no padding between rows.
// Every drawing operation clips to the bitmaps involved: what falls outside is
// skipped, never written.
class TBitmap32 {
 public:
  TBitmap32() = default;
  TBitmap32(int width, int height);

  // Resizes to width x height (negative counts as 0); every pixel becomes 0.
  void SetSize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  TRect BoundsRect() const { return TRect{0, 0, width_, height_}; }

  // The pixel buffer, Height rows of Width pixels. A QImage can wrap it without a
  // copy: QImage(reinterpret_cast<uchar*>(Bits()), Width(), Height(), BytesPerLine(),
  // QImage::Format_ARGB32). The pointer stays valid until the next SetSize.
  TColor32* Bits() { return pixels_.data(); }
  const TColor32* Bits() const { return pixels_.data(); }
  int BytesPerLine() const { return width_ * static_cast<int>(sizeof(TColor32)); }
  TColor32* ScanLine(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const TColor32* ScanLine(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }

  // Reading outside the bitmap gives 0; writing outside does nothing.
  TColor32 Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor32 colour);

  void Clear(TColor32 colour = 0);
  void FillRect(const TRect& rect, TColor32 colour);

  // Block copy of srcRect of src with its top-left corner at (dstX, dstY); pixels
  // are replaced, alpha included.
  void Draw(int dstX, int dstY, const TBitmap32& src, const TRect& srcRect);
  void Draw(int dstX, int dstY, const TBitmap32& src);

  // Lines include both end points and overwrite their pixels.
  void HorzLine(int x1, int y, int x2, TColor32 colour);
  void VertLine(int x, int y1, int y2, TColor32 colour);
  void Line(int x1, int y1, int x2, int y2, TColor32 colour);
  // The one-pixel outline on the border of rect: columns Left and Right - 1, rows
  // Top and Bottom - 1.
  void FrameRect(const TRect& rect, TColor32 colour);

  // Nearest-neighbour scaling of srcRect of src (all of src) onto dstRect of this
  // bitmap; pixels are replaced. Destination pixel (x, y) takes source pixel
  // (srcLeft + (x - dstLeft) * srcWidth / dstWidth, likewise for y).
  void StretchDraw(const TRect& dstRect, const TBitmap32& src, const TRect& srcRect);
  void StretchDraw(const TRect& dstRect, const TBitmap32& src);

  // "Source over" blending of srcRect of src at (dstX, dstY): each source pixel
  // counts with weight a = its alpha x opacity / 255. Colour channels become
  // (src x a + dst x (255 - a)) / 255, alpha becomes a + dstAlpha x (255 - a) / 255.
  // Opacity 255 with an opaque source is a plain copy; opacity 0 changes nothing.
  void DrawBlended(int dstX, int dstY, const TBitmap32& src, const TRect& srcRect, uint8_t opacity);
  void DrawBlended(int dstX, int dstY, const TBitmap32& src, uint8_t opacity);

  // The bitmap's own way of being drawn onto another (the marker icons switch
  // between opaque and blended). Defaults: Opaque, MasterAlpha 255.
  TDrawMode DrawMode() const { return drawMode_; }
  void SetDrawMode(TDrawMode mode) { drawMode_ = mode; }
  uint8_t MasterAlpha() const { return masterAlpha_; }
  void SetMasterAlpha(uint8_t alpha) { masterAlpha_ = alpha; }
  // Draws all of this bitmap onto dst at (dstX, dstY) in its own draw mode.
  void DrawTo(TBitmap32& dst, int dstX, int dstY) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<TColor32> pixels_;
  TDrawMode drawMode_ = TDrawMode::Opaque;
  uint8_t masterAlpha_ = 255;
};

}  // namespace korvix
