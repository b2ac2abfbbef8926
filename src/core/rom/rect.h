#pragma once

namespace korvix {

// An axis-aligned rectangle of pixels. Left and Top are inside, Right and Bottom are
// the first column and row past it, so Width = Right - Left.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool Contains(int x, int y) const {
    return x >= Left && x < Right && y >= Top && y < Bottom;
  }
  // The part that lies in both rectangles; empty (possibly with Right < Left) when they miss.
  constexpr TRect Intersect(const TRect& other) const {
    return TRect{Left > other.Left ? Left : other.Left, Top > other.Top ? Top : other.Top,
                 Right < other.Right ? Right : other.Right,
                 Bottom < other.Bottom ? Bottom : other.Bottom};
  }
  constexpr TRect Offset(int dx, int dy) const {
    return TRect{Left + dx, Top + dy, Right + dx, Bottom + dy};
  }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// The rectangle of size width x height whose top-left corner is (x, y).
constexpr TRect MakeRect(int x, int y, int width, int height) {
  return TRect{x, y, x + width, y + height};
}

}  // namespace korvix
