#include "tools/tool_box.h"

#include <algorithm>

#include "model/level_packer.h"
#include "tools/brush_tool.h"
#include "tools/start_marker_tool.h"

namespace korvix {
namespace {

constexpr int kCellPixels = 8;  // a maze cell in maze-bitmap pixels

// Rounds towards minus infinity, so that a point left of or above the view lies
// outside it rather than in its first cell.
int FloorDiv(int value, int divisor) {
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

}  // namespace

TToolBox::TToolBox(TRomDocument& Document, const TEditorConfig& Config,
                   const TMirrorConfiguration& Mirror, std::function<bool()> StartShown,
                   QObject* Parent)
    : QObject(Parent),
      document_(Document),
      context_{Document, Config, Mirror, tiles_, std::move(StartShown)} {
  setObjectName(QStringLiteral("ToolBox"));
  brush_ = new TBrushTool(context_, this);
  startMarker_ = new TStartMarkerTool(context_, this);
  for (TEditTool* tool : {static_cast<TEditTool*>(brush_), static_cast<TEditTool*>(startMarker_)}) {
    connect(tool, &TEditTool::TilesAtHandChanged, this, &TToolBox::TilesAtHandChanged);
    connect(tool, &TEditTool::PreviewChanged, this, &TToolBox::PreviewChanged);
  }
  active_ = brush_;
  // Whatever a tool held belongs to the game that goes.
  connect(&document_, &TRomDocument::Closed, this, [this] { active_->Deactivated(); });
}

TToolBox::~TToolBox() = default;

void TToolBox::Activate(TEditTool& Tool) {
  if (active_ == &Tool) return;
  active_->Deactivated();
  active_ = &Tool;
  active_->Activated();
  emit PreviewChanged();
}

void TToolBox::SetZoom(int Zoom) {
  zoom_ = std::max(1, Zoom);
}

std::optional<QPoint> TToolBox::CellAt(QPoint Point) const {
  const TToolEvent event = Event(Point, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  if (!event.Inside) return std::nullopt;
  return QPoint(event.Column, event.Row);
}

void TToolBox::SetMode(TMode Mode) {
  mode_ = Mode;
  Activate(Mode == TMode::ObjectEditing ? static_cast<TEditTool&>(*startMarker_)
                                        : static_cast<TEditTool&>(*brush_));
  emit ModeChanged();
}

TToolEvent TToolBox::Event(QPoint Point, Qt::MouseButton Button, Qt::MouseButtons Buttons,
                           Qt::KeyboardModifiers Modifiers) const {
  TToolEvent event;
  event.Point = Point;
  event.Pixel = QPoint(FloorDiv(Point.x(), zoom_), FloorDiv(Point.y(), zoom_));
  const int column = FloorDiv(event.Pixel.x(), kCellPixels);
  const int row = FloorDiv(event.Pixel.y(), kCellPixels);
  event.Column = std::clamp(column, 0, kLevelColumns - 1);
  event.Row = std::clamp(row, 0, kLevelRows - 1);
  event.Inside = column == event.Column && row == event.Row;
  event.Button = Button;
  event.Buttons = Buttons;
  event.Modifiers = Modifiers;
  return event;
}

void TToolBox::MousePressed(QPoint Point, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers) {
  if (!document_.IsOpen()) return;
  active_->MousePressed(Event(Point, Button, Button, Modifiers));
}

void TToolBox::MouseMoved(QPoint Point, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers) {
  if (!document_.IsOpen()) return;
  active_->MouseMoved(Event(Point, Qt::NoButton, Buttons, Modifiers));
}

void TToolBox::MouseReleased(QPoint Point, Qt::MouseButton Button,
                             Qt::KeyboardModifiers Modifiers) {
  // A stroke or a marker drag lasts from the press until the release.
  document_.EndStroke();
  if (!document_.IsOpen()) return;
  active_->MouseReleased(Event(Point, Button, Qt::NoButton, Modifiers));
}

void TToolBox::PickFromSheet(int Tile, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers) {
  if (Tile < 0 || Tile > 63) return;
  const bool shift = Modifiers.testFlag(Qt::ShiftModifier);
  if ((Button == Qt::LeftButton && shift) || Button == Qt::MiddleButton) {
    tiles_.Middle = static_cast<uint8_t>(Tile);
  } else if (Button == Qt::LeftButton) {
    tiles_.Left = static_cast<uint8_t>(Tile);
  }
}

}  // namespace korvix
