/*
 * Turns mouse points of the maze view into maze cells and passes them, with the keys, to the one
 * active tool. The mode and the drawing index decide which tool that is, and each switch goes
 * through Activate, which tells the old tool before the new one. Tools are made once per box from
 * a registry shared by the whole process, and all get the same context. The clipboard commands
 * work through the Select tool, and paste starts at the cell that the latest press or move left in
 * pointer_.
 */
#include "tools/tool_box.h"

#include <algorithm>

#include "model/level.h"
#include "model/level_packer.h"
#include "model/maze_geometry.h"
#include "model/maze_text.h"
#include "model/rom_data.h"
#include "model/wall_tiler.h"
#include "tools/brush_tool.h"
#include "tools/cell_clipboard.h"
#include "tools/fill_tool.h"
#include "tools/line_tool.h"
#include "tools/rectangle_tool.h"
#include "tools/select_tool.h"
#include "tools/start_marker_tool.h"

namespace korvix {
namespace {

constexpr int kCellPixels = 8;  // a maze cell in maze-bitmap pixels

// Rounds towards minus infinity, so that a point left of or above the view lies
// outside it rather than in its first cell.
int FloorDiv(int value, int divisor) {
  // Plain division truncates towards zero, so -1 / 8 would give 0. Here -1 gives -((1 + 7) / 8) =
  // -1, -8 also gives -1 and -9 gives -2. The divisor must be positive.
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// The first five entries must keep the order of TDrawingTool, because Tool() and SetDrawingTool()
// use the enum value as an index.
std::vector<TToolBox::TDrawingToolEntry>& Registry() {
  // A new drawing tool is its class and one line here.
  static std::vector<TToolBox::TDrawingToolEntry> tools = {
      TToolBox::DrawingToolEntry<TBrushTool>(),     TToolBox::DrawingToolEntry<TLineTool>(),
      TToolBox::DrawingToolEntry<TRectangleTool>(), TToolBox::DrawingToolEntry<TFillTool>(),
      TToolBox::DrawingToolEntry<TSelectTool>(),
  };
  return tools;
}

}  // namespace

// This is the live list: a later AddDrawingTool can move its entries, so keep no reference to one
// across that call.
const std::vector<TToolBox::TDrawingToolEntry>& TToolBox::DrawingTools() {
  return Registry();
}

void TToolBox::AddDrawingTool(TDrawingToolEntry entry) {
  Registry().push_back(std::move(entry));
}

// The context is built from tiles_ and class_, so both must stay declared before context_ in the
// class.
TToolBox::TToolBox(TRomDocument& Document, const TEditorConfig& Config,
                   const TMirrorConfiguration& Mirror, std::function<bool()> StartShown,
                   QObject* Parent)
    : QObject(Parent),
      document_(Document),
      context_{Document, Config, Mirror, tiles_, std::move(StartShown), class_} {
  setObjectName(QStringLiteral("ToolBox"));
  // The tools get this box as their parent; the pointers kept here do not own them.
  for (const TDrawingToolEntry& entry : DrawingTools()) {
    drawingTools_.push_back(entry.Make(context_, this));
  }
  // The cast gives null if another class stands at that place in the registry, and the clipboard
  // commands use select_ without a check.
  brush_ = qobject_cast<TBrushTool*>(&Tool(TDrawingTool::Brush));
  select_ = qobject_cast<TSelectTool*>(&Tool(TDrawingTool::Select));
  startMarker_ = new TStartMarkerTool(context_, this);
  // A copy, so that the marker tool gets the same connections without becoming a drawing tool with
  // an index of its own.
  std::vector<TEditTool*> every = drawingTools_;
  every.push_back(startMarker_);
  for (TEditTool* tool : every) {
    connect(tool, &TEditTool::TilesAtHandChanged, this, &TToolBox::TilesAtHandChanged);
    connect(tool, &TEditTool::PreviewChanged, this, &TToolBox::PreviewChanged);
  }
  // Set directly, since Activate would call Deactivated on a null active_. The front tool matches
  // the initial drawing_ of 0.
  active_ = drawingTools_.front();
  // Whatever a tool held belongs to the game that goes.
  connect(&document_, &TRomDocument::Closed, this, [this] { active_->Deactivated(); });
}

TToolBox::~TToolBox() = default;

void TToolBox::Activate(TEditTool& Tool) {
  // Choosing the active tool again must not make it drop what it holds.
  if (active_ == &Tool) return;
  active_->Deactivated();
  active_ = &Tool;
  active_->Activated();
  emit PreviewChanged();
}

void TToolBox::SetZoom(int Zoom) {
  // Event divides by the zoom, so zero and negative values become 1.
  zoom_ = std::max(1, Zoom);
}

std::optional<QPoint> TToolBox::CellAt(QPoint Point) const {
  const TToolEvent event = Event(Point, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // Event clamps the cell, so without this test a point left of the maze would count as column 0.
  if (!event.Inside) return std::nullopt;
  return QPoint(event.Column, event.Row);
}

// drawing_ is left alone, so going back to map editing brings back the drawing tool used before.
void TToolBox::SetMode(TMode Mode) {
  mode_ = Mode;
  Activate(Mode == TMode::ObjectEditing ? static_cast<TEditTool&>(*startMarker_)
                                        : *drawingTools_[static_cast<size_t>(drawing_)]);
}

void TToolBox::SetDrawingTool(int index) {
  if (index < 0 || index >= static_cast<int>(drawingTools_.size())) return;
  const bool changed = index != drawing_;
  // Stored before SetMode, which reads it to pick the tool.
  drawing_ = index;
  if (mode_ != TMode::MapEditing) {
    SetMode(TMode::MapEditing);
  } else {
    Activate(*drawingTools_[static_cast<size_t>(index)]);
  }
  if (changed) emit DrawingToolChanged();
}

void TToolBox::SetClass(std::optional<TTileClass> cls) {
  if (class_ == cls) return;
  class_ = cls;
  emit TilesAtHandChanged(true);
}

QString TToolBox::Copy() {
  if (!document_.IsOpen()) return {};
  if (active_ != select_ || select_->Selection().isEmpty()) {
    return QStringLiteral("Select cells to copy first.");
  }
  const TCellBlock block = select_->SelectedCells();
  // The whole maze goes also as walls and paths, when the game has a tiler.
  QString mazeText;
  const TWallTiler* tiler = document_.Tiler();
  const TLevel* level = document_.ROM()->SelectedLevel();
  // The text is made from the level's own tiles, not from the block, so only a block of full maze
  // size gets one.
  if (tiler && level && block.Width() == kLevelColumns && block.Height() == kLevelRows) {
    mazeText = QString::fromStdString(tiler->Text(level->Tiles));
  }
  TCellClipboard::Put(block, TCellClipboard::Picture(*document_.ROM(), block), mazeText);
  return {};
}

QString TToolBox::Cut() {
  if (!document_.IsOpen()) return {};
  if (active_ != select_ || select_->Selection().isEmpty()) {
    return QStringLiteral("Select cells to cut first.");
  }
  // Copying comes first, or the clipboard would get the blanked cells. Its message can be dropped
  // because the same conditions were checked above.
  Copy();
  select_->BlankSelection(TEditStep::Cut);
  return {};
}

QString TToolBox::DeleteSelection() {
  if (!document_.IsOpen()) return {};
  if (active_ != select_ || select_->Selection().isEmpty()) {
    return QStringLiteral("Select cells to delete first.");
  }
  select_->BlankSelection(TEditStep::DeleteSelection);
  return {};
}

QString TToolBox::Paste() {
  if (!document_.IsOpen()) return {};
  // A maze as walls and paths replaces the shown maze, its walls tiled as the game's.
  if (const std::optional<QString> text = TCellClipboard::MazeText()) {
    if (!document_.Tiler()) return document_.NoTilerReason();
    try {
      // Parsing comes before writing, so text that is not a maze leaves the document unchanged.
      const TMazeClasses classes = TMazeText::Parse(text->toStdString());
      document_.WriteMaze(TEditStep::Paste, classes);
    } catch (const EMazeTextError& error) {
      return QStringLiteral("The clipboard text is not a maze: %1.")
          .arg(QString::fromStdString(error.what()));
    }
    return {};
  }
  QString why;
  const std::optional<TCellBlock> block = TCellClipboard::Take(why);
  if (!block) return why;
  // The switch comes before the paste starts, so that the Select tool is already active when it
  // takes the block.
  SetDrawingTool(TDrawingTool::Select);
  select_->StartPaste(*block, pointer_);
  return {};
}

void TToolBox::SelectAll() {
  if (!document_.IsOpen()) return;
  SetDrawingTool(TDrawingTool::Select);
  select_->SelectAll();
}

// At zoom 2 the point (37, 5) is pixel (18, 2), column 2 and row 0, inside. The point (-1, 5)
// gives column -1, which is clamped to 0 with Inside false, so a tool still gets a valid cell when
// a drag leaves the maze.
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
  // The pressed button is also passed as the whole set of held buttons; others held at that moment
  // do not show.
  const TToolEvent event = Event(Point, Button, Button, Modifiers);
  pointer_ = {event.Column, event.Row};
  active_->MousePressed(event);
}

void TToolBox::MouseMoved(QPoint Point, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers) {
  if (!document_.IsOpen()) return;
  const TToolEvent event = Event(Point, Qt::NoButton, Buttons, Modifiers);
  pointer_ = {event.Column, event.Row};
  active_->MouseMoved(event);
}

void TToolBox::MouseReleased(QPoint Point, Qt::MouseButton Button,
                             Qt::KeyboardModifiers Modifiers) {
  // A stroke or a marker drag lasts from the press until the release.
  document_.EndStroke();
  if (!document_.IsOpen()) return;
  // The stroke has already ended here, so an edit a tool makes on release comes after it.
  active_->MouseReleased(Event(Point, Button, Qt::NoButton, Modifiers));
}

bool TToolBox::KeyPressed(int Key, Qt::KeyboardModifiers Modifiers) {
  return document_.IsOpen() && active_->KeyPressed(Key, Modifiers);
}

bool TToolBox::KeyReleased(int Key, Qt::KeyboardModifiers Modifiers) {
  return document_.IsOpen() && active_->KeyReleased(Key, Modifiers);
}

void TToolBox::PickFromSheet(int Tile, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers) {
  // Keeps the casts to uint8_t below exact.
  if (Tile < 0 || Tile > 63) return;
  // A tile chosen on the sheet goes back to painting tiles.
  SetClass(std::nullopt);
  const bool shift = Modifiers.testFlag(Qt::ShiftModifier);
  if ((Button == Qt::LeftButton && shift) || Button == Qt::MiddleButton) {
    tiles_.Middle = static_cast<uint8_t>(Tile);
  } else if (Button == Qt::LeftButton) {
    tiles_.Left = static_cast<uint8_t>(Tile);
  }
  // Sent for the other buttons too, though they change neither tile.
  emit TilesAtHandChanged(true);
}

}  // namespace korvix
