/*
 * Supplies the shape tool with the cells of a line; modifiers do not change it.
 */
#include "tools/line_tool.h"

namespace korvix {

TLineTool::TLineTool(TToolContext& Context, QObject* Parent)
    : TShapeTool(QStringLiteral("Line"), TEditStep::Line, Context, Parent) {}

std::vector<TCellPos> TLineTool::Shape(TCellPos From, TCellPos To, Qt::KeyboardModifiers) const {
  return TCellShapes::Line(From, To);
}

}  // namespace korvix
