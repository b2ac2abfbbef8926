/*
 * Supplies the shape tool with the cells of a rectangle; the latest event's Shift state chooses
 * filled or outline, for preview and write alike.
 */
#include "tools/rectangle_tool.h"

namespace korvix {

TRectangleTool::TRectangleTool(TToolContext& Context, QObject* Parent)
    : TShapeTool(QStringLiteral("Rectangle"), TEditStep::Rectangle, Context, Parent) {}

std::vector<TCellPos> TRectangleTool::Shape(TCellPos From, TCellPos To,
                                            Qt::KeyboardModifiers Modifiers) const {
  return TCellShapes::Rectangle(From, To, Modifiers.testFlag(Qt::ShiftModifier));
}

}  // namespace korvix
