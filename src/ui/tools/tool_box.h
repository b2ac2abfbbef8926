#pragma once

#include <QObject>
#include <QPoint>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "tools/edit_tool.h"
#include "tools/tool_description.h"

namespace korvix {

class TBrushTool;
class TSelectTool;
class TStartMarkerTool;

// The editing tools of the maze view and what they share: the tiles at hand, the
// edit mode, and which tool is active. The window hands it the maze view's mouse
// events; it turns them into tool events (the cell under the pointer) for the
// active tool, and ends the document's stroke at each release.
class TToolBox : public QObject {
  Q_OBJECT
 public:
  // The two modes of the Edit menu: the brush paints (map editing), the start
  // marker tool drags the marker (object editing).
  enum class TMode : uint8_t { MapEditing = 0, ObjectEditing = 1 };
  // The drawing tools of map editing, one active at a time; the brush at first. The
  // editor's own five by name, in the order of DrawingTools(); a tool added there
  // counts on from Select.
  enum class TDrawingTool : uint8_t { Brush, Line, Rectangle, Fill, Select };

  // One drawing tool as every tool box makes it: what the tool says of itself
  // (Describe()) and how to make one.
  struct TDrawingToolEntry {
    TToolDescription Description;
    std::function<TEditTool*(TToolContext& context, QObject* parent)> Make;
  };
  template <class TTool>
  static TDrawingToolEntry DrawingToolEntry() {
    return {TTool::Describe(), [](TToolContext& context, QObject* parent) -> TEditTool* {
              return new TTool(context, parent);
            }};
  }
  // The drawing tools, in the order of their commands in the menu and the toolbar.
  static const std::vector<TDrawingToolEntry>& DrawingTools();
  // Adds a drawing tool class (with a static Describe() and a constructor taking the
  // context and the parent) to every tool box made afterwards.
  template <class TTool>
  static void AddDrawingTool() {
    AddDrawingTool(DrawingToolEntry<TTool>());
  }
  static void AddDrawingTool(TDrawingToolEntry entry);

  // startShown tells whether the start marker is shown.
  TToolBox(TRomDocument& document, const TEditorConfig& config, const TMirrorConfiguration& mirror,
           std::function<bool()> startShown, QObject* parent);
  ~TToolBox() override;

  TTilesAtHand& Tiles() { return tiles_; }
  const TTilesAtHand& Tiles() const { return tiles_; }

  TMode Mode() const { return mode_; }
  void SetMode(TMode mode);
  TEditTool& ActiveTool() const { return *active_; }
  TBrushTool& Brush() const { return *brush_; }
  TStartMarkerTool& StartMarker() const { return *startMarker_; }
  TSelectTool& Select() const { return *select_; }

  // The drawing tool map editing uses; choosing one switches to map editing.
  TDrawingTool DrawingTool() const { return static_cast<TDrawingTool>(drawing_); }
  void SetDrawingTool(TDrawingTool tool) { SetDrawingTool(static_cast<int>(tool)); }
  TEditTool& Tool(TDrawingTool tool) const { return *drawingTools_.at(static_cast<size_t>(tool)); }
  // The same by position in DrawingTools().
  int DrawingToolIndex() const { return drawing_; }
  void SetDrawingTool(int index);
  const std::vector<TEditTool*>& DrawingToolList() const { return drawingTools_; }

  // The selection and the clipboard. Each returns a short message for the status
  // when it did nothing (nothing selected, no cells on the clipboard), "" otherwise.
  // Select All and Paste switch to the Select tool; a paste floats under the pointer.
  QString Copy();
  QString Cut();
  QString Paste();
  QString DeleteSelection();
  void SelectAll();

  // How many view pixels one maze-bitmap pixel covers (the window's zoom, 2 unless
  // set): the cell and pixel under a mouse point follow it.
  int Zoom() const { return zoom_; }
  void SetZoom(int zoom);
  // The cell (column, row) under a point of the maze view, or nothing off the maze.
  std::optional<QPoint> CellAt(QPoint point) const;

  // The maze view's mouse, in its own pixels; nothing happens while no ROM is open.
  void MousePressed(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void MouseMoved(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
  void MouseReleased(QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

  // A key that reached the window; true when the active tool used it. Nothing
  // happens while no ROM is open.
  bool KeyPressed(int key, Qt::KeyboardModifiers modifiers);
  bool KeyReleased(int key, Qt::KeyboardModifiers modifiers);

  // The class the tools paint (the class strip), or none to paint tiles.
  std::optional<TTileClass> Class() const { return class_; }
  void SetClass(std::optional<TTileClass> cls);

  // A press on the tile sheet (back to painting tiles): Shift with the left button, or the middle
  // button, takes the tile as the middle tile; the left button as the left tile. The
  // sheet shows it at once (TilesAtHandChanged).
  void PickFromSheet(int tile, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

 signals:
  // The tiles at hand changed; shown: the tile sheet redraws now.
  void TilesAtHandChanged(bool shown);
  void PreviewChanged();
  void DrawingToolChanged();

 private:
  void Activate(TEditTool& tool);
  TToolEvent Event(QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers) const;

  TRomDocument& document_;
  TTilesAtHand tiles_;
  std::optional<TTileClass> class_;
  TToolContext context_;
  TMode mode_ = TMode::MapEditing;
  int zoom_ = 2;
  // One per entry of DrawingTools(), in its order.
  std::vector<TEditTool*> drawingTools_;
  TBrushTool* brush_ = nullptr;
  TStartMarkerTool* startMarker_ = nullptr;
  TSelectTool* select_ = nullptr;
  TEditTool* active_ = nullptr;
  int drawing_ = 0;
  // The cell under the pointer at its latest move: where a paste starts to float.
  TCellPos pointer_;
};

}  // namespace korvix
