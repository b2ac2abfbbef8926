/*
 * Supplies the cells of a rectangle to TShapeTool, which runs the drag, the preview and the write.
 */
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

TRectangleTool::TRectangleTool(TToolContext& context, QObject* parent)
    : TShapeTool(Describe().Caption, TEditStep::Rectangle, context, parent) {}

std::vector<TCellPos> TRectangleTool::Shape(TCellPos from, TCellPos to,
                                            Qt::KeyboardModifiers modifiers) const {
  // The base class passes the latest modifiers, so pressing Shift in mid-drag turns the previewed
  // outline into the filled form, and letting go turns it back.
  return TCellShapes::Rectangle(from, to, modifiers.testFlag(Qt::ShiftModifier));
}

}  // namespace korvix
