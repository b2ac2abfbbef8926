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
  void MousePressed(const TToolEvent& Event) override;
  void MouseMoved(const TToolEvent& Event) override;
  void MouseReleased(const TToolEvent& Event) override;
  // Escape drops the shape; Shift pressed or let go changes it (and its preview).
  bool KeyPressed(int Key, Qt::KeyboardModifiers Modifiers) override;
  bool KeyReleased(int Key, Qt::KeyboardModifiers Modifiers) override;
  TToolPreview Preview() const override;

  bool Drawing() const { return button_ != Qt::NoButton; }

 protected:
  TShapeTool(const QString& Name, TEditStep Step, TToolContext& Context, QObject* Parent);
  // The shape's cells from From to To; Modifiers are those of the latest event.
  virtual std::vector<TCellPos> Shape(TCellPos From, TCellPos To,
                                      Qt::KeyboardModifiers Modifiers) const = 0;

 private:
  std::vector<TCellWrite> Writes() const;
  void Drop();
  // The shape drawn with Modifiers from now on.
  void Follow(Qt::KeyboardModifiers Modifiers);

  TEditStep step_;
  Qt::MouseButton button_ = Qt::NoButton;
  uint8_t tile_ = 0;
  TCellPos from_;
  TCellPos to_;
  Qt::KeyboardModifiers modifiers_;
};

}  // namespace korvix
