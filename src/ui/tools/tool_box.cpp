#include "tools/tool_box.h"

#include <algorithm>

#include "model/level_packer.h"
#include "tools/brush_tool.h"
#include "tools/start_marker_tool.h"

namespace korvix {
namespace {

constexpr int kCell = 16;  // a maze cell in maze view pixels
constexpr int kViewWidth = kLevelColumns * kCell;
constexpr int kViewHeight = kLevelRows * kCell;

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
  event.Column = std::clamp(Point.x() / kCell, 0, kLevelColumns - 1);
  event.Row = std::clamp(Point.y() / kCell, 0, kLevelRows - 1);
  event.Inside =
      Point.x() >= 0 && Point.x() < kViewWidth && Point.y() >= 0 && Point.y() < kViewHeight;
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

bool TToolBox::KeyPressed(int Key, Qt::KeyboardModifiers Modifiers) {
  return document_.IsOpen() && active_->KeyPressed(Key, Modifiers);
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
