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

TLineTool::TLineTool(TToolContext& Context, QObject* Parent)
    : TShapeTool(Describe().Caption, TEditStep::Line, Context, Parent) {}

std::vector<TCellPos> TLineTool::Shape(TCellPos From, TCellPos To, Qt::KeyboardModifiers) const {
  return TCellShapes::Line(From, To);
}

}  // namespace korvix
