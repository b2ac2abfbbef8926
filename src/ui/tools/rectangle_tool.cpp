#include "tools/rectangle_tool.h"

namespace korvix {

TToolDescription TRectangleTool::Describe() {
  return {QStringLiteral("actRectangleTool"),
          QStringLiteral("Rectangle"),
          QStringLiteral("Draws a rectangle of cells; filled with Shift."),
          QKeySequence(QStringLiteral("R")),
          QStringLiteral("rectangle"),
          QStringLiteral("Rectangle tool (filled with Shift)"),
          QStringLiteral("Rectangle")};
}

TRectangleTool::TRectangleTool(TToolContext& Context, QObject* Parent)
    : TShapeTool(Describe().Caption, TEditStep::Rectangle, Context, Parent) {}

std::vector<TCellPos> TRectangleTool::Shape(TCellPos From, TCellPos To,
                                            Qt::KeyboardModifiers Modifiers) const {
  return TCellShapes::Rectangle(From, To, Modifiers.testFlag(Qt::ShiftModifier));
}

}  // namespace korvix
