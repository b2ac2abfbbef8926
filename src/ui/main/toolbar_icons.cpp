/*
 * Draws 16 by 16 pictures in code and hands them out as icons looked up by name. Icon finds the
 * name in the table that Painters builds, gives the matching function a painter on a transparent
 * pixmap and wraps the result in a QIcon. The drawing functions share a few colours and no other
 * state; each call gets a fresh painter, so a function starts from Qt's defaults and need not
 * restore what it changes. A new picture needs both a function and an entry in the table.
 */
#include "main/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <map>

namespace korvix {
namespace {

using TPainterFn = std::function<void(QPainter&)>;

const QColor kInk(40, 40, 40);
const QColor kBlue(40, 90, 200);
const QColor kYellow(250, 200, 40);
const QColor kRed(200, 40, 30);

void DrawOpen(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kYellow);
  p.drawPolygon(QPolygon({{1, 4}, {6, 4}, {7, 5}, {14, 5}, {14, 13}, {1, 13}}));
}

void DrawSave(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kBlue);
  // A one-pixel outline adds a pixel at the right and bottom, so a 13 by 13 rectangle from 1
  // covers pixels 1 to 14 and leaves a one-pixel margin all round.
  p.drawRect(1, 1, 13, 13);
  p.setBrush(Qt::white);
  p.drawRect(4, 1, 7, 5);
  p.drawRect(3, 9, 9, 5);
}

void DrawClose(QPainter& p) {
  p.setPen(QPen(kRed, 2));
  p.drawLine(3, 3, 12, 12);
  p.drawLine(12, 3, 3, 12);
}

void DrawGoTo(QPainter& p) {
  p.setPen(QPen(kInk, 2));
  p.drawLine(2, 8, 12, 8);
  p.drawLine(8, 4, 12, 8);
  p.drawLine(8, 12, 12, 8);
}

void DrawGrid(QPainter& p) {
  p.setPen(kInk);
  // The lines fall at 1, 5, 9 and 13 in both directions, which gives three by three cells.
  for (int i = 1; i <= 14; i += 4) {
    p.drawLine(i, 1, i, 14);
    p.drawLine(1, i, 14, i);
  }
}

void DrawMirror(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kBlue);
  p.drawPolygon(QPolygon({{6, 2}, {6, 13}, {1, 13}}));
  p.drawPolygon(QPolygon({{9, 2}, {9, 13}, {14, 13}}));
}

void DrawMapMode(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kYellow);
  p.drawPolygon(QPolygon({{2, 13}, {3, 10}, {11, 2}, {13, 4}, {5, 12}}));
}

void DrawObjectMode(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kYellow);
  // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock. The pie
  // starts at 35 degrees and spans 290, ending at 325, so a mouth of 70 degrees stays open to the
  // right.
  p.drawPie(QRect(1, 1, 13, 13), 35 * 16, 290 * 16);
}

void DrawGhostTrap(QPainter& p) {
  p.setPen(QPen(kBlue, 2));
  p.drawLine(2, 4, 2, 13);
  p.drawLine(2, 13, 13, 13);
  p.drawLine(13, 13, 13, 4);
  p.drawLine(2, 4, 5, 4);
  p.drawLine(10, 4, 13, 4);
  p.setPen(QPen(QColor(250, 160, 200), 2));
  p.drawLine(6, 4, 9, 4);
}

void DrawIndent(QPainter& p) {
  p.setPen(QPen(kInk, 2));
  p.drawLine(2, 2, 2, 13);
  p.drawLine(5, 8, 13, 8);
  p.drawLine(5, 8, 8, 5);
  p.drawLine(5, 8, 8, 11);
}

void DrawEraseBlank(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(Qt::black);
  p.drawRect(1, 1, 13, 13);
}

void DrawErasePellets(QPainter& p) {
  DrawEraseBlank(p);
  // Without an outline each square is exactly 2 by 2; the pen left by DrawEraseBlank would make it
  // larger. Starts at 3, 7 and 11 both ways give nine squares.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 200, 170));
  for (int y = 3; y < 14; y += 4)
    for (int x = 3; x < 14; x += 4) p.drawRect(x, y, 2, 2);
}

void DrawEmulator(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(QColor(180, 180, 180));
  p.drawRoundedRect(1, 4, 13, 8, 2, 2);
  p.setBrush(kInk);
  p.drawRect(3, 7, 3, 1);
  p.drawRect(4, 6, 1, 3);
  p.setBrush(kRed);
  p.drawEllipse(9, 6, 2, 2);
  p.drawEllipse(11, 8, 2, 2);
}

// A curved arrow pointing left (undo) or right (redo).
void DrawArrow(QPainter& p, bool redo) {
  p.setRenderHint(QPainter::Antialiasing);
  if (redo) {
    // Mirrors everything drawn afterwards: x becomes 16 - x, so the tip at 1 lands at 15. The
    // shift has to come before the flip, or the picture would fall left of the pixmap.
    p.translate(16, 0);
    p.scale(-1, 1);
  }
  QPainterPath body;
  body.moveTo(5, 6);
  body.lineTo(9, 6);
  // The arc picks up at (9, 6), the top of its circle, and the negative sweep runs clockwise to
  // (9, 14). No brush is set yet, so the path is stroked and its inside stays clear.
  body.arcTo(QRectF(5, 6, 8, 8), 90, -180);
  body.lineTo(5, 14);
  p.setPen(QPen(kBlue, 2));
  p.drawPath(body);
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawPolygon(QPolygonF({QPointF(1, 6), QPointF(6, 2), QPointF(6, 10)}));
}

void DrawUndo(QPainter& p) {
  DrawArrow(p, false);
}

void DrawRedo(QPainter& p) {
  DrawArrow(p, true);
}

void DrawBrush(QPainter& p) {
  p.setPen(QPen(kInk, 2));
  p.drawLine(13, 2, 7, 8);
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawEllipse(QRect(2, 8, 6, 6));
}

void DrawLineTool(QPainter& p) {
  p.setPen(QPen(kBlue, 2));
  p.drawLine(2, 13, 13, 2);
}

void DrawRectangleTool(QPainter& p) {
  p.setPen(QPen(kBlue, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(2, 3, 11, 9);
}

void DrawFillTool(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kYellow);
  p.drawPolygon(QPolygon({{2, 7}, {7, 2}, {12, 7}, {7, 12}}));
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawEllipse(QRect(11, 10, 4, 5));
}

// The class strip: each class as the maze art draws it.
void DrawWallClass(QPainter& p) {
  p.setPen(QPen(kBlue, 3));
  p.drawLine(3, 3, 3, 12);
  p.drawLine(3, 12, 12, 12);
  p.drawLine(8, 3, 12, 3);
}

void DrawPelletClass(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kYellow.darker(130));
  for (int x : {2, 7, 12}) p.drawRect(x, 7, 2, 2);
}

void DrawPathClass(QPainter& p) {
  p.setPen(QPen(kInk, 1, Qt::DotLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(2, 2, 11, 11);
}

void DrawPowerClass(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kYellow);
  p.drawEllipse(QRect(4, 4, 8, 8));
}

void DrawDoorClass(QPainter& p) {
  p.setPen(QPen(kBlue, 2));
  p.drawLine(1, 8, 4, 8);
  p.drawLine(11, 8, 14, 8);
  p.setPen(QPen(kRed, 2));
  p.drawLine(5, 8, 10, 8);
}

void DrawSelectTool(QPainter& p) {
  QPen pen(kInk, 1, Qt::DashLine);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(1, 2, 13, 11);
}

// A controller's play button: a green triangle.
void DrawPlay(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(QColor(60, 170, 70));
  const QPoint triangle[] = {QPoint(4, 2), QPoint(13, 8), QPoint(4, 14)};
  p.drawPolygon(triangle, 3);
}

const std::map<QString, TPainterFn>& Painters() {
  // Built on the first call and kept. Icon compares an iterator from one call with the end from
  // another, which holds only because both calls return this same map.
  static const std::map<QString, TPainterFn> painters = {
      {"open", DrawOpen},
      {"save", DrawSave},
      {"close", DrawClose},
      {"goto", DrawGoTo},
      {"grid", DrawGrid},
      {"mirror", DrawMirror},
      {"mapmode", DrawMapMode},
      {"objmode", DrawObjectMode},
      {"ghosttrap", DrawGhostTrap},
      {"indent", DrawIndent},
      {"eraseblank", DrawEraseBlank},
      {"erasepellets", DrawErasePellets},
      {"emulator", DrawEmulator},
      {"undo", DrawUndo},
      {"redo", DrawRedo},
      {"brush", DrawBrush},
      {"line", DrawLineTool},
      {"rectangle", DrawRectangleTool},
      {"fill", DrawFillTool},
      {"select", DrawSelectTool},
      {"wallclass", DrawWallClass},
      {"pelletclass", DrawPelletClass},
      {"pathclass", DrawPathClass},
      {"powerclass", DrawPowerClass},
      {"doorclass", DrawDoorClass},
      {"play", DrawPlay},
  };
  return painters;
}

}  // namespace

QIcon TToolbarIcons::Icon(const QString& name) {
  const auto found = Painters().find(name);
  if (found == Painters().end()) return QIcon();
  QPixmap pixmap(16, 16);
  // A new pixmap has undefined contents, so it is cleared before drawing; what the picture leaves
  // bare shows the button behind it.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  found->second(painter);
  // Painting has to end before the icon takes its copy of the pixmap.
  painter.end();
  return QIcon(pixmap);
}

}  // namespace korvix
