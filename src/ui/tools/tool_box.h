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
    std::function<TEditTool*(TToolContext& Context, QObject* Parent)> Make;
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

  // StartShown tells whether the start marker is shown.
  TToolBox(TRomDocument& Document, const TEditorConfig& Config, const TMirrorConfiguration& Mirror,
           std::function<bool()> StartShown, QObject* Parent);
  ~TToolBox() override;

  TTilesAtHand& Tiles() { return tiles_; }
  const TTilesAtHand& Tiles() const { return tiles_; }

  TMode Mode() const { return mode_; }
  void SetMode(TMode Mode);
  TEditTool& ActiveTool() const { return *active_; }
  TBrushTool& Brush() const { return *brush_; }
  TStartMarkerTool& StartMarker() const { return *startMarker_; }
  TSelectTool& Select() const { return *select_; }

  // The drawing tool map editing uses; choosing one switches to map editing.
  TDrawingTool DrawingTool() const { return static_cast<TDrawingTool>(drawing_); }
  void SetDrawingTool(TDrawingTool Tool) { SetDrawingTool(static_cast<int>(Tool)); }
  TEditTool& Tool(TDrawingTool Tool) const { return *drawingTools_.at(static_cast<size_t>(Tool)); }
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
  void SetZoom(int Zoom);
  // The cell (column, row) under a point of the maze view, or nothing off the maze.
  std::optional<QPoint> CellAt(QPoint Point) const;

  // The maze view's mouse, in its own pixels; nothing happens while no ROM is open.
  void MousePressed(QPoint Point, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers);
  void MouseMoved(QPoint Point, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Modifiers);
  void MouseReleased(QPoint Point, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers);

  // A key that reached the window; true when the active tool used it. Nothing
  // happens while no ROM is open.
  bool KeyPressed(int Key, Qt::KeyboardModifiers Modifiers);
  bool KeyReleased(int Key, Qt::KeyboardModifiers Modifiers);

  // The class the tools paint (the class strip), or none to paint tiles.
  std::optional<TTileClass> Class() const { return class_; }
  void SetClass(std::optional<TTileClass> cls);

  // A press on the tile sheet (back to painting tiles): Shift with the left button, or the middle
  // button, takes the tile as the middle tile; the left button as the left tile. The
  // sheet shows it at once (TilesAtHandChanged).
  void PickFromSheet(int Tile, Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers);

 signals:
  // The tiles at hand changed; Shown: the tile sheet redraws now.
  void TilesAtHandChanged(bool Shown);
  void PreviewChanged();
  void DrawingToolChanged();

 private:
  void Activate(TEditTool& Tool);
  TToolEvent Event(QPoint Point, Qt::MouseButton Button, Qt::MouseButtons Buttons,
                   Qt::KeyboardModifiers Modifiers) const;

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
