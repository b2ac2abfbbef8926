#pragma once

#include "tools/tool_description.h"

#include "tools/edit_tool.h"

namespace korvix {

// A click replaces the 4-connected region of equal tiles under the pointer with the
// tile at hand (the left tile for the left button, the middle tile for the middle
// button), as one undo step; the right button picks.
class TFillTool final : public TEditTool {
  Q_OBJECT
 public:
  TFillTool(TToolContext& context, QObject* parent);
  // The command, key, icon and undo caption of the tool.
  static TToolDescription Describe();

  void MousePressed(const TToolEvent& event) override;
  void MouseMoved(const TToolEvent&) override {}
  void MouseReleased(const TToolEvent&) override {}
};

}  // namespace korvix
