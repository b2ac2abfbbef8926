// Draws the application icon from one list of shapes, as a scalable SVG and as PNGs
// of any size, so the two forms never drift apart.
// Usage: icon_tool svg <out.svg>
//        icon_tool png <size> <out.png>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The icon is drawn on a 128 x 128 grid.
constexpr double kGrid = 128.0;

enum class TShapeKind { FilledRoundRect, StrokedRoundRect, Circle, Pie };

struct TShape {
  TShapeKind Kind;
  double X, Y, W, H;  // bounds; for a circle or pie X, Y is the centre and W the radius
  double Radius;      // corner radius of a rectangle, or the start angle of a pie (degrees)
  double Span;        // the pie's angle (degrees, counter-clockwise); a stroke's width
  const char* Colour;
};

// A dark board, a maze of rounded walls with pellets, and a yellow chomper.
std::vector<TShape> Shapes() {
  constexpr const char* board = "#141c4c";
  constexpr const char* wall = "#f06292";
  constexpr const char* pellet = "#ffd9b3";
  constexpr const char* chomper = "#ffd600";
  std::vector<TShape> shapes = {
      {TShapeKind::FilledRoundRect, 4, 4, 120, 120, 24, 0, board},
      {TShapeKind::StrokedRoundRect, 14, 14, 100, 100, 14, 6, wall},
      {TShapeKind::StrokedRoundRect, 32, 32, 22, 16, 5, 6, wall},
      {TShapeKind::StrokedRoundRect, 74, 32, 22, 16, 5, 6, wall},
      {TShapeKind::StrokedRoundRect, 32, 82, 64, 14, 5, 6, wall},
  };
  for (const double x : {22.0, 64.0, 84.0, 102.0}) {
    shapes.push_back({TShapeKind::Circle, x, 64, 3.5, 0, 0, 0, pellet});
  }
  shapes.push_back({TShapeKind::Circle, 64, 24, 3.5, 0, 0, 0, pellet});
  shapes.push_back({TShapeKind::Circle, 102, 104, 6, 0, 0, 0, pellet});
  // The chomper faces right, its mouth a 70 degree wedge.
  shapes.push_back({TShapeKind::Pie, 44, 64, 15, 0, 35, 290, chomper});
  return shapes;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string Svg() {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" "
      "viewBox=\"0 0 128 128\">\n";
  for (const TShape& s : Shapes()) {
    switch (s.Kind) {
      case TShapeKind::FilledRoundRect:
        svg += "  <rect x=\"" + Number(s.X) + "\" y=\"" + Number(s.Y) + "\" width=\"" +
               Number(s.W) + "\" height=\"" + Number(s.H) + "\" rx=\"" + Number(s.Radius) +
               "\" fill=\"" + s.Colour + "\"/>\n";
        break;
      case TShapeKind::StrokedRoundRect:
        svg += "  <rect x=\"" + Number(s.X) + "\" y=\"" + Number(s.Y) + "\" width=\"" +
               Number(s.W) + "\" height=\"" + Number(s.H) + "\" rx=\"" + Number(s.Radius) +
               "\" fill=\"none\" stroke=\"" + s.Colour + "\" stroke-width=\"" + Number(s.Span) +
               "\"/>\n";
        break;
      case TShapeKind::Circle:
        svg += "  <circle cx=\"" + Number(s.X) + "\" cy=\"" + Number(s.Y) + "\" r=\"" +
               Number(s.W) + "\" fill=\"" + s.Colour + "\"/>\n";
        break;
      case TShapeKind::Pie: {
        // Angles count counter-clockwise from three o'clock; SVG's y axis points down.
        constexpr double kPi = 3.14159265358979323846;
        const double from = s.Radius * kPi / 180.0;
        const double to = (s.Radius + s.Span) * kPi / 180.0;
        const double x1 = s.X + s.W * std::cos(from), y1 = s.Y - s.W * std::sin(from);
        const double x2 = s.X + s.W * std::cos(to), y2 = s.Y - s.W * std::sin(to);
        const int large = s.Span > 180 ? 1 : 0;
        svg += "  <path d=\"M" + Number(s.X) + " " + Number(s.Y) + " L" + Number(x1) + " " +
               Number(y1) + " A" + Number(s.W) + " " + Number(s.W) + " 0 " + std::to_string(large) +
               " 0 " + Number(x2) + " " + Number(y2) + " Z\" fill=\"" + s.Colour + "\"/>\n";
        break;
      }
    }
  }
  return svg + "</svg>\n";
}

QImage Png(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / kGrid, size / kGrid);
  for (const TShape& s : Shapes()) {
    const QColor colour(QString::fromLatin1(s.Colour));
    switch (s.Kind) {
      case TShapeKind::FilledRoundRect:
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(s.X, s.Y, s.W, s.H), s.Radius, s.Radius);
        break;
      case TShapeKind::StrokedRoundRect:
        painter.setPen(QPen(colour, s.Span));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(s.X, s.Y, s.W, s.H), s.Radius, s.Radius);
        break;
      case TShapeKind::Circle:
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(s.X, s.Y), s.W, s.W);
        break;
      case TShapeKind::Pie:
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPie(QRectF(s.X - s.W, s.Y - s.W, 2 * s.W, 2 * s.W),
                        static_cast<int>(s.Radius * 16), static_cast<int>(s.Span * 16));
        break;
    }
  }
  painter.end();
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "svg" && argc == 3) {
    std::ofstream out(argv[2], std::ios::binary);
    out << Svg();
    if (!out.flush()) {
      std::fprintf(stderr, "icon_tool: cannot write \"%s\"\n", argv[2]);
      return 1;
    }
    return 0;
  }
  if (mode == "png" && argc == 4) {
    const int size = std::atoi(argv[2]);
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "icon_tool: size %s is not between 8 and 1024\n", argv[2]);
      return 1;
    }
    if (!Png(size).save(QString::fromLocal8Bit(argv[3]), "PNG")) {
      std::fprintf(stderr, "icon_tool: cannot write \"%s\"\n", argv[3]);
      return 1;
    }
    return 0;
  }
  std::fprintf(stderr, "usage: icon_tool svg <out.svg> | icon_tool png <size> <out.png>\n");
  return 2;
}
