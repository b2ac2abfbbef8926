#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "document/rom_document.h"
#include "model/cell_shapes.h"
#include "model/tile_class.h"

namespace korvix {

class TEditorConfig;
class TMirrorConfiguration;

// The two tiles at hand: Left for the left button, Middle for the middle button and
// for the left button with Shift. Both start at 0 and keep their values across
// levels, ROMs and tools.
struct TTilesAtHand {
  uint8_t Left = 0;
  uint8_t Middle = 0;
};

// What every tool works with: the document it edits, the tiles at hand, and the
// settings that govern its writes (mirror painting, the start marker shown).
struct TToolContext {
  TRomDocument& Document;
  const TEditorConfig& Config;
  const TMirrorConfiguration& Mirror;
  TTilesAtHand& Tiles;
  // Whether the start marker is shown (View > Start Position): a hidden marker
  // cannot be dragged.
  std::function<bool()> StartShown;
  // The class chosen on the class strip: while there is one (and the game has a wall
  // tiler), the tools paint it instead of a tile, and the tiler picks the tiles.
  std::optional<TTileClass>& Class;
};

// One mouse event on the maze view, with the cell under it.
struct TToolEvent {
  QPoint Point;    // in maze view pixels (the zoom's number per maze-bitmap pixel)
  QPoint Pixel;    // the maze-bitmap pixel under Point (not clamped)
  int Column = 0;  // the cell under Point, clamped to the maze
  int Row = 0;
  bool Inside = false;                    // Point lies on the maze view
  Qt::MouseButton Button = Qt::NoButton;  // the button pressed or released
  Qt::MouseButtons Buttons;               // the buttons held
  Qt::KeyboardModifiers Modifiers;
};

// What a tool shows over the maze while it works and has not written yet: cells with
// the tiles they would get (a line, a rectangle, a paste that floats), and a frame
// around a block of cells (a selection), in cells. Empty for tools that write at once.
struct TToolPreview {
  std::vector<TCellWrite> Cells;
  QRect Frame;
  bool IsEmpty() const { return Cells.empty() && Frame.isEmpty(); }
};

// One way of editing the maze with the mouse. The tool box hands the active tool the
// mouse events of the maze view; the tool edits through the document, so that each
// change is one undo step, and says through its signals when the tiles at hand or its
// preview changed. A new tool is one class derived from this one.
class TEditTool : public QObject {
  Q_OBJECT
 public:
  TEditTool(const QString& name, TToolContext& context, QObject* parent);

  // The tool's name, as its undo steps and its command call it.
  const QString& Name() const { return name_; }

  // The tool becomes the active one, or stops being it (a tool that holds a
  // preview drops it here).
  virtual void Activated() {}
  virtual void Deactivated() {}

  virtual void MousePressed(const TToolEvent& event) = 0;
  virtual void MouseMoved(const TToolEvent& event) = 0;
  virtual void MouseReleased(const TToolEvent& event) = 0;
  // A key while the maze has the tool (Escape, Delete); true when the tool used it.
  virtual bool KeyPressed(int key, Qt::KeyboardModifiers modifiers);
  // A key let go while the tool is active; true when the tool used it.
  virtual bool KeyReleased(int key, Qt::KeyboardModifiers modifiers);

  virtual TToolPreview Preview() const { return {}; }

 signals:
  // A tile was picked into the tiles at hand; shown says whether the tile sheet
  // shows the new frames at once (a click) or at its next redraw (a drag).
  void TilesAtHandChanged(bool shown);
  void PreviewChanged();

 protected:
  TToolContext& Context() const { return context_; }
  static TCellPos CellOf(const TToolEvent& event) { return {event.Column, event.Row}; }
  // The tile the button paints: the left tile for the left button, the middle tile
  // for the middle button; nullopt for any other button.
  std::optional<uint8_t> TileFor(Qt::MouseButton button) const;
  // The right button picks the tile under the pointer into the left tile (the middle
  // tile with Shift) in every tool; true when `event` was such a pick.
  bool PickWithRight(const TToolEvent& event);
  // writes as they go to the document: with mirror painting on, each write also
  // writes its partner cell (the data file's mirror column) with the partner tile of
  // the mirror table, as the brush paints; the partners come first, so that the
  // written cells themselves win where the two meet.
  std::vector<TCellWrite> Mirrored(std::span<const TCellWrite> writes) const;
  // cells each given tile, mirrored; while a class is at hand, the cells (and their
  // mirror partners) take the class instead, and they and the walls around them get
  // their tiles from the tiler.
  std::vector<TCellWrite> Painted(std::span<const TCellPos> cells, uint8_t tile) const;
  // Whether the tools paint the class at hand rather than tiles.
  bool PaintsClass() const;
  // The undo step of a paint: Paint for tiles, Paint Walls for a class.
  TEditStep PaintStep() const { return PaintsClass() ? TEditStep::PaintWalls : TEditStep::Paint; }
  // Picks the class of cell (column, row) into the class at hand (a class of the
  // strip; a tunnel cell picks nothing).
  void PickClass(int column, int row);

 private:
  QString name_;
  TToolContext& context_;
};

}  // namespace korvix
