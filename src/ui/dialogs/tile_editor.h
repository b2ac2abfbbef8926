#pragma once

#include <QDialog>
#include <cstdint>

#include "model/rom_data.h"

class QPushButton;

namespace korvix {

class TBitmapView;
class TEditorConfig;

// Redraws one 8x8 tile pixel by pixel, enlarged 20 times, in one of the four
// background sub-palettes of the current level palette. Each mouse button paints
// its own pixel value. OK stores the pixels in the model's tile cache; writing the
// cache into the image is the owner's step.
class Tfrm16x16TileEditor : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kScale = 20;
  static constexpr int kViewSize = 8 * kScale;

  Tfrm16x16TileEditor(TROMData& rom, TEditorConfig& config, int tileIndex,
                      QWidget* parent = nullptr);

  int TileIndex() const { return tileIndex_; }
  const TTilePixels& EditPixels() const { return editPixels_; }
  int LeftColour() const { return leftColour_; }
  int RightColour() const { return rightColour_; }
  // The sub-palette the tile is drawn in: LastPalTSA, or 0 when the stored value
  // is no sub-palette number.
  int SubPalette() const;

  TBitmapView* imgTile() const { return imgTile_; }
  TBitmapView* imgAvailPal() const { return imgAvailPal_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }

 private:
  void DrawEditedTile();
  void DrawPaletteStrip();
  void PaintAt(QPoint position, int value);
  void imgTileMouseDown(QPoint position, Qt::MouseButton button);
  void imgTileMouseMove(QPoint position, Qt::MouseButtons buttons);
  void imgAvailPalMouseUp(QPoint position, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void cmdOKClick();

  TROMData& rom_;
  TEditorConfig& config_;
  int tileIndex_;
  TTilePixels editPixels_{};
  int leftColour_ = 0;
  int rightColour_ = 0;

  TBitmapView* imgTile_ = nullptr;
  TBitmapView* imgAvailPal_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace korvix
