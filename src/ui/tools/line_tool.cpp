/*
 * Supplies the cells of a straight line to TShapeTool, which runs the drag, the preview and the
 * write.
 */
#include "tools/line_tool.h"

namespace korvix {

TToolDescription TLineTool::Describe() {
  return {QStringLiteral("actLineTool"),
          QStringLiteral("Line"),
          QStringLiteral("Draws a straight line of cells."),
          QKeySequence(QStringLiteral("L")),
          QStringLiteral("line"),
          QStringLiteral("Line tool"),
          QStringLiteral("Line")};
}

TLineTool::TLineTool(TToolContext& context, QObject* parent)
    : TShapeTool(Describe().Caption, TEditStep::Line, context, parent) {}

// The modifiers are ignored, so Shift does not alter the line.
std::vector<TCellPos> TLineTool::Shape(TCellPos from, TCellPos to, Qt::KeyboardModifiers) const {
  return TCellShapes::Line(from, to);
}

}  // namespace korvix
