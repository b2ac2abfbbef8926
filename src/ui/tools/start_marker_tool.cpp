#include "tools/start_marker_tool.h"

#include "model/rom_data.h"

namespace korvix {

TStartMarkerTool::TStartMarkerTool(TToolContext& context, QObject* parent)
    : TEditTool(QStringLiteral("Start Marker"), context, parent) {}

void TStartMarkerTool::Deactivated() {
  grabKind_ = -1;
  grabIndex_ = -1;
}

void TStartMarkerTool::MousePressed(const TToolEvent& event) {
  // The marker box is tested in maze-bitmap pixels, also where the marker is hidden.
  const TStartHit hit = Context().Document.ROM()->HitTestStart(event.Pixel.x(), event.Pixel.y());
  grabKind_ = hit.Kind;
  grabIndex_ = hit.Index;
}

void TStartMarkerTool::MouseMoved(const TToolEvent& event) {
  if (!event.Inside || grabIndex_ < 0 || grabKind_ != 1 || !Context().StartShown() ||
      !event.Buttons.testFlag(Qt::LeftButton)) {
    return;
  }
  // The corner goes to the pointer; where on the marker it was grabbed plays no part.
  int x = event.Pixel.x();
  int y = event.Pixel.y();
  if (!event.Modifiers.testFlag(Qt::ControlModifier)) {
    x -= x % 8;
    y -= y % 2;
  }
  Context().Document.MoveStart(x, y);
}

void TStartMarkerTool::MouseReleased(const TToolEvent&) {
  grabKind_ = -1;
  grabIndex_ = -1;
}

}  // namespace korvix
