#include "tools/start_marker_tool.h"

#include "model/rom_data.h"

namespace korvix {

TStartMarkerTool::TStartMarkerTool(TToolContext& Context, QObject* Parent)
    : TEditTool(QStringLiteral("Start Marker"), Context, Parent) {}

void TStartMarkerTool::Deactivated() {
  grabKind_ = -1;
  grabIndex_ = -1;
}

void TStartMarkerTool::MousePressed(const TToolEvent& Event) {
  // The marker box is tested in maze-bitmap pixels, also where the marker is hidden.
  const TStartHit hit = Context().Document.ROM()->HitTestStart(Event.Pixel.x(), Event.Pixel.y());
  grabKind_ = hit.Kind;
  grabIndex_ = hit.Index;
}

void TStartMarkerTool::MouseMoved(const TToolEvent& Event) {
  if (!Event.Inside || grabIndex_ < 0 || grabKind_ != 1 || !Context().StartShown() ||
      !Event.Buttons.testFlag(Qt::LeftButton)) {
    return;
  }
  // The corner goes to the pointer; where on the marker it was grabbed plays no part.
  int x = Event.Pixel.x();
  int y = Event.Pixel.y();
  if (!Event.Modifiers.testFlag(Qt::ControlModifier)) {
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
