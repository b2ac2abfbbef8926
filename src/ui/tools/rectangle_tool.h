#pragma once

#include "tools/tool_description.h"

#include "tools/shape_tool.h"

namespace korvix {

// Press, drag, release: the outline of the rectangle between the two cells in the
// tile at hand, or the whole rectangle when Shift is held at the release.
class TRectangleTool final : public TShapeTool {
  Q_OBJECT
 public:
  TRectangleTool(TToolContext& context, QObject* parent);
  // The command, key, icon and undo caption of the tool.
  static TToolDescription Describe();

 protected:
  std::vector<TCellPos> Shape(TCellPos from, TCellPos to,
                              Qt::KeyboardModifiers modifiers) const override;
};

}  // namespace korvix
