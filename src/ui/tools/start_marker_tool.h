#pragma once

#include <cstdint>

#include "tools/edit_tool.h"

namespace korvix {

// Dragging the start marker (object editing mode). A press with any button on the
// marker's 17 x 17 box grabs it; moves with the left button held put the marker's
// corner under the pointer, snapped to 8 pixels across and 2 down unless Ctrl is
// held; the release lets go. A hidden marker cannot be dragged. One drag is one
// undo step.
class TStartMarkerTool final : public TEditTool {
  Q_OBJECT
 public:
  TStartMarkerTool(TToolContext& context, QObject* parent);

  void Deactivated() override;
  void MousePressed(const TToolEvent& event) override;
  void MouseMoved(const TToolEvent& event) override;
  void MouseReleased(const TToolEvent& event) override;

  // (1, 0) while the marker is held, (-1, -1) otherwise.
  int32_t GrabKind() const { return grabKind_; }
  int32_t GrabIndex() const { return grabIndex_; }

 private:
  int32_t grabKind_ = -1;
  int32_t grabIndex_ = -1;
};

}  // namespace korvix
