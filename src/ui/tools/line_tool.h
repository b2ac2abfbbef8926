#pragma once

#include "tools/tool_description.h"

#include "tools/shape_tool.h"

namespace korvix {

// Press, drag, release: a straight line of cells (Bresenham) in the tile at hand.
class TLineTool final : public TShapeTool {
  Q_OBJECT
 public:
  TLineTool(TToolContext& context, QObject* parent);
  // The command, key, icon and undo caption of the tool.
  static TToolDescription Describe();

 protected:
  std::vector<TCellPos> Shape(TCellPos from, TCellPos to,
                              Qt::KeyboardModifiers modifiers) const override;
};

}  // namespace korvix
