#pragma once

#include <cstdint>
#include <vector>

#include "document/edit_step.h"
#include "tools/edit_tool.h"

namespace korvix {

// A tool that draws a shape from the cell where a button went down to the cell where
// it comes up (a line, a rectangle): while the button is held the shape shows as a
// preview that follows the pointer; the release writes it as one undo step. The left
// button draws with the left tile, the middle button with the middle tile; the right
// button picks. Escape, another tool or a closed ROM drops a shape being drawn.
class TShapeTool : public TEditTool {
  Q_OBJECT
 public:
  void Deactivated() override;
  void MousePressed(const TToolEvent& event) override;
  void MouseMoved(const TToolEvent& event) override;
  void MouseReleased(const TToolEvent& event) override;
  // Escape drops the shape; Shift pressed or let go changes it (and its preview).
  bool KeyPressed(int key, Qt::KeyboardModifiers modifiers) override;
  bool KeyReleased(int key, Qt::KeyboardModifiers modifiers) override;
  TToolPreview Preview() const override;

  bool Drawing() const { return button_ != Qt::NoButton; }

 protected:
  TShapeTool(const QString& name, TEditStep step, TToolContext& context, QObject* parent);
  // The shape's cells from `from` to `to`; modifiers are those of the latest event.
  virtual std::vector<TCellPos> Shape(TCellPos from, TCellPos to,
                                      Qt::KeyboardModifiers modifiers) const = 0;

 private:
  std::vector<TCellWrite> Writes() const;
  void Drop();
  // The shape drawn with modifiers from now on.
  void Follow(Qt::KeyboardModifiers modifiers);

  TEditStep step_;
  Qt::MouseButton button_ = Qt::NoButton;
  uint8_t tile_ = 0;
  TCellPos from_;
  TCellPos to_;
  Qt::KeyboardModifiers modifiers_;
};

}  // namespace korvix
