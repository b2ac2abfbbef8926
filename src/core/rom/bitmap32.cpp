#include "rom/bitmap32.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace korvix {
namespace {

// Rounded x / 255 for x in 0..255 x 255.
inline uint32_t Div255(uint32_t x) {
  return (x + 128 + ((x + 128) >> 8)) >> 8;
}

inline TColor32 BlendPixel(TColor32 src, TColor32 dst, uint32_t opacity) {
  const uint32_t a = Div255((src >> 24) * opacity);
  if (a == 0) return dst;
  if (a == 255) return src | 0xFF000000u;
  const uint32_t na = 255 - a;
  const auto channel = [&](int shift) {
    return Div255(((src >> shift) & 0xFF) * a + ((dst >> shift) & 0xFF) * na) << shift;
  };
  const uint32_t alpha = a + Div255((dst >> 24) * na);
  return alpha << 24 | channel(16) | channel(8) | channel(0);
}

// Clips a block copy of srcRect at (dstX, dstY) to both bitmaps. On return srcRect
// is the part that is drawn and (dstX, dstY) where its corner lands; false when
// nothing remains.
bool ClipBlock(int& dstX, int& dstY, TRect& srcRect, const TBitmap32& src, const TBitmap32& dst) {
  TRect s = srcRect.Intersect(src.BoundsRect());
  dstX += s.Left - srcRect.Left;
  dstY += s.Top - srcRect.Top;
  // Where the source lands in the destination, cut to the destination.
  const TRect landed = MakeRect(dstX, dstY, s.Width(), s.Height());
  const TRect d = landed.Intersect(dst.BoundsRect());
  if (s.IsEmpty() || d.IsEmpty()) return false;
  s = TRect{s.Left + d.Left - dstX, s.Top + d.Top - dstY, s.Left + d.Right - dstX,
            s.Top + d.Bottom - dstY};
  dstX = d.Left;
  dstY = d.Top;
  srcRect = s;
  return true;
}

}  // namespace

TBitmap32::TBitmap32(int width, int height) {
  SetSize(width, height);
}

void TBitmap32::SetSize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
}

TColor32 TBitmap32::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return ScanLine(y)[x];
}

void TBitmap32::SetPixel(int x, int y, TColor32 colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  ScanLine(y)[x] = colour;
}

void TBitmap32::Clear(TColor32 colour) {
  std::fill(pixels_.begin(), pixels_.end(), colour);
}

void TBitmap32::FillRect(const TRect& rect, TColor32 colour) {
  const TRect r = rect.Intersect(BoundsRect());
  if (r.IsEmpty()) return;
  for (int y = r.Top; y < r.Bottom; ++y) {
    std::fill(ScanLine(y) + r.Left, ScanLine(y) + r.Right, colour);
  }
}

void TBitmap32::Draw(int dstX, int dstY, const TBitmap32& src, const TRect& srcRect) {
  TRect s = srcRect;
  if (!ClipBlock(dstX, dstY, s, src, *this)) return;
  const size_t bytes = static_cast<size_t>(s.Width()) * sizeof(TColor32);
  // memmove: the source may be this very bitmap.
  if (&src == this && dstY > s.Top) {
    for (int y = s.Height() - 1; y >= 0; --y) {
      std::memmove(ScanLine(dstY + y) + dstX, src.ScanLine(s.Top + y) + s.Left, bytes);
    }
  } else {
    for (int y = 0; y < s.Height(); ++y) {
      std::memmove(ScanLine(dstY + y) + dstX, src.ScanLine(s.Top + y) + s.Left, bytes);
    }
  }
}

void TBitmap32::Draw(int dstX, int dstY, const TBitmap32& src) {
  Draw(dstX, dstY, src, src.BoundsRect());
}

void TBitmap32::HorzLine(int x1, int y, int x2, TColor32 colour) {
  if (x1 > x2) std::swap(x1, x2);
  FillRect(TRect{x1, y, x2 + (x2 < width_ ? 1 : 0), y + 1}, colour);
}

void TBitmap32::VertLine(int x, int y1, int y2, TColor32 colour) {
  if (y1 > y2) std::swap(y1, y2);
  if (x < 0 || x >= width_) return;
  y1 = std::max(y1, 0);
  y2 = std::min(y2, height_ - 1);
  // One pixel per row: a step of one scan line, not a fill per row (the grid of the
  // maze view is 21 of these on every redraw).
  TColor32* pixel = pixels_.data() + static_cast<size_t>(y1) * width_ + x;
  for (int y = y1; y <= y2; ++y, pixel += width_) *pixel = colour;
}

void TBitmap32::Line(int x1, int y1, int x2, int y2, TColor32 colour) {
  if (y1 == y2) return HorzLine(x1, y1, x2, colour);
  if (x1 == x2) return VertLine(x1, y1, y2, colour);
  // Step along the longer axis; the other coordinate is the exact rounded value, so
  // only the steps that can land inside the bitmap need to be walked.
  const int64_t dx = int64_t{x2} - x1;
  const int64_t dy = int64_t{y2} - y1;
  const bool alongX = std::llabs(dx) >= std::llabs(dy);
  const int64_t steps = alongX ? std::llabs(dx) : std::llabs(dy);
  const int64_t major0 = alongX ? x1 : y1;
  const int64_t majorDir = (alongX ? dx : dy) < 0 ? -1 : 1;
  const int64_t majorLimit = alongX ? width_ : height_;
  // The steps whose major coordinate lies in 0..majorLimit - 1.
  int64_t first = majorDir > 0 ? -major0 : major0 - (majorLimit - 1);
  int64_t last = majorDir > 0 ? majorLimit - 1 - major0 : major0;
  first = std::max<int64_t>(first, 0);
  last = std::min<int64_t>(last, steps);
  const int64_t minorDelta = alongX ? dy : dx;
  const int64_t minor0 = alongX ? y1 : x1;
  for (int64_t i = first; i <= last; ++i) {
    const int64_t num = 2 * i * minorDelta;
    const int64_t minor =
        minor0 + (num >= 0 ? (num + steps) / (2 * steps) : -((-num + steps - 1) / (2 * steps)));
    const int64_t major = major0 + majorDir * i;
    if (alongX) {
      SetPixel(static_cast<int>(major), static_cast<int>(std::clamp<int64_t>(minor, -1, height_)),
               colour);
    } else {
      SetPixel(static_cast<int>(std::clamp<int64_t>(minor, -1, width_)), static_cast<int>(major),
               colour);
    }
  }
}

void TBitmap32::FrameRect(const TRect& rect, TColor32 colour) {
  if (rect.IsEmpty()) return;
  HorzLine(rect.Left, rect.Top, rect.Right - 1, colour);
  HorzLine(rect.Left, rect.Bottom - 1, rect.Right - 1, colour);
  VertLine(rect.Left, rect.Top, rect.Bottom - 1, colour);
  VertLine(rect.Right - 1, rect.Top, rect.Bottom - 1, colour);
}

void TBitmap32::StretchDraw(const TRect& dstRect, const TBitmap32& src, const TRect& srcRect) {
  if (dstRect.IsEmpty() || srcRect.IsEmpty()) return;
  const TRect visible = dstRect.Intersect(BoundsRect());
  if (visible.IsEmpty()) return;
  const int64_t dw = int64_t{dstRect.Right} - dstRect.Left;
  const int64_t dh = int64_t{dstRect.Bottom} - dstRect.Top;
  const int64_t sw = int64_t{srcRect.Right} - srcRect.Left;
  const int64_t sh = int64_t{srcRect.Bottom} - srcRect.Top;
  // Source column of every visible destination column, worked out once per call.
  std::vector<int> columns(static_cast<size_t>(visible.Width()));
  for (int x = visible.Left; x < visible.Right; ++x) {
    columns[static_cast<size_t>(x - visible.Left)] =
        static_cast<int>(srcRect.Left + (x - dstRect.Left) * sw / dw);
  }
  const TRect srcBounds = src.BoundsRect();
  const bool sourceInside = srcRect.Intersect(srcBounds) == srcRect;
  // The same bitmap as source would be overwritten while it is read.
  const TBitmap32 copy = &src == this ? src : TBitmap32();
  const TBitmap32& from = &src == this ? copy : src;
  // Exactly twice as wide (the maze view): every source pixel becomes two.
  const bool doubled = dw == 2 * sw;
  const int width = visible.Width();
  int previousRow = -1;
  for (int y = visible.Top; y < visible.Bottom; ++y) {
    const int sy = static_cast<int>(srcRect.Top + (y - dstRect.Top) * sh / dh);
    TColor32* out = ScanLine(y) + visible.Left;
    if (sourceInside) {
      // Enlarging repeats source rows; a row made from the same source row as the
      // one above it is a copy of that one.
      if (sy == previousRow) {
        std::memcpy(out, ScanLine(y - 1) + visible.Left,
                    static_cast<size_t>(width) * sizeof(TColor32));
        continue;
      }
      previousRow = sy;
      const TColor32* in = from.ScanLine(sy);
      if (doubled) {
        const TColor32* p = in + columns[0];
        int x = 0;
        if ((visible.Left - dstRect.Left) % 2 != 0) out[x++] = *p++;  // the second of a pair
        for (; x + 1 < width; x += 2, ++p) out[x] = out[x + 1] = *p;
        if (x < width) out[x] = *p;
      } else {
        for (int column : columns) *out++ = in[column];
      }
    } else {
      // Source pixels outside the source bitmap leave the destination as it is.
      for (int column : columns) {
        if (srcBounds.Contains(column, sy)) *out = from.ScanLine(sy)[column];
        ++out;
      }
    }
  }
}

void TBitmap32::StretchDraw(const TRect& dstRect, const TBitmap32& src) {
  StretchDraw(dstRect, src, src.BoundsRect());
}

void TBitmap32::DrawBlended(int dstX, int dstY, const TBitmap32& src, const TRect& srcRect,
                            uint8_t opacity) {
  if (opacity == 0) return;
  TRect s = srcRect;
  if (!ClipBlock(dstX, dstY, s, src, *this)) return;
  const TBitmap32 copy = &src == this ? src : TBitmap32();
  const TBitmap32& from = &src == this ? copy : src;
  for (int y = 0; y < s.Height(); ++y) {
    const TColor32* in = from.ScanLine(s.Top + y) + s.Left;
    TColor32* out = ScanLine(dstY + y) + dstX;
    for (int x = 0; x < s.Width(); ++x) out[x] = BlendPixel(in[x], out[x], opacity);
  }
}

void TBitmap32::DrawBlended(int dstX, int dstY, const TBitmap32& src, uint8_t opacity) {
  DrawBlended(dstX, dstY, src, src.BoundsRect(), opacity);
}

void TBitmap32::DrawTo(TBitmap32& dst, int dstX, int dstY) const {
  if (drawMode_ == TDrawMode::Blend) {
    dst.DrawBlended(dstX, dstY, *this, masterAlpha_);
  } else {
    dst.Draw(dstX, dstY, *this);
  }
}

}  // namespace korvix
