/*
 * Edits a private copy of one tile's pixels and hands it back to the ROM model when OK is clicked.
 * Mouse presses and drags on the enlarged tile go through PaintAt, which changes the copy and
 * redraws it. Releases on the palette strip either choose the value a button paints with or step
 * to the next sub-palette. Both views take their colours through SubPalette, whose value lives in
 * the shared configuration, so a step must redraw both.
 */
#include "dialogs/tile_editor.h"

#include <QPushButton>

#include "common/bitmap_view.h"
#include "config/editor_config.h"

namespace korvix {
namespace {

constexpr int kSquare = 25;
constexpr int kValues = 4;  // pixel values and background sub-palettes alike
constexpr TColor32 kOpaqueRed = 0xFFFF0000;
constexpr TColor32 kOpaqueCyan = 0xFF00FFFF;

}  // namespace

Tfrm16x16TileEditor::Tfrm16x16TileEditor(TROMData& rom, TEditorConfig& config, int tileIndex,
                                         QWidget* parent)
    : QDialog(parent), rom_(rom), config_(config), tileIndex_(tileIndex) {
  setWindowTitle(QStringLiteral("8x8 Tile Editor"));
  setFixedSize(280, 205);

  imgTile_ = new TBitmapView(TBitmapView::TScaling::Stretch, this);
  imgTile_->setObjectName(QStringLiteral("imgTile"));
  imgTile_->setGeometry(8, 8, kViewSize, kViewSize);
  imgTile_->setCursor(Qt::CrossCursor);
  // One bitmap pixel stands for one tile pixel; stretching to the 160 pixel view makes each a 20
  // by 20 block.
  imgTile_->Bitmap().SetSize(8, 8);
  connect(imgTile_, &TBitmapView::MousePressed, this,
          [this](QPoint p, Qt::MouseButton b) { imgTileMouseDown(p, b); });
  connect(imgTile_, &TBitmapView::MouseMoved, this,
          [this](QPoint p, Qt::MouseButtons b) { imgTileMouseMove(p, b); });

  imgAvailPal_ = new TBitmapView(TBitmapView::TScaling::Stretch, this);
  imgAvailPal_->setObjectName(QStringLiteral("imgAvailPal"));
  imgAvailPal_->setGeometry(176, 8, 100, 50);
  // The strip is stretched only in height, 25 to 50, so a mouse x in the view is also an x in the
  // bitmap.
  imgAvailPal_->Bitmap().SetSize(100, 25);
  connect(imgAvailPal_, &TBitmapView::MouseReleased, this,
          &Tfrm16x16TileEditor::imgAvailPalMouseUp);

  cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setGeometry(120, 176, 75, 25);
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &Tfrm16x16TileEditor::cmdOKClick);
  cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel_->setGeometry(200, 176, 75, 25);
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

  // The copy must be filled before the first draw, which reads it.
  rom_.GetTilePixels(tileIndex_, editPixels_);
  DrawEditedTile();
  DrawPaletteStrip();
}

int Tfrm16x16TileEditor::SubPalette() const {
  const int stored = config_.LastPalTSA();
  return stored < kValues ? stored : 0;
}

void Tfrm16x16TileEditor::DrawEditedTile() {
  TBitmap32& tile = imgTile_->Bitmap();
  const int sub = SubPalette();
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The mask keeps the value within the four entries of a sub-palette.
      const int value = editPixels_[y * 8 + x] & 3;
      tile.SetPixel(x, y, rom_.Colour(rom_.LevelPaletteEntry(sub, value)));
    }
  }
  imgTile_->update();
}

void Tfrm16x16TileEditor::DrawPaletteStrip() {
  TBitmap32& strip = imgAvailPal_->Bitmap();
  const int sub = SubPalette();
  for (int k = 0; k < kValues; ++k) {
    strip.FillRect(TRect{kSquare * k, 0, kSquare * k + kSquare, kSquare},
                   rom_.Colour(rom_.LevelPaletteEntry(sub, k)));
  }
  // Red marks the left button's colour and cyan the right's. Cyan is drawn last, so it covers red
  // when both buttons share a square, as they do when the dialog opens.
  strip.FrameRect(TRect{kSquare * leftColour_, 0, kSquare * leftColour_ + kSquare, kSquare},
                  kOpaqueRed);
  strip.FrameRect(TRect{kSquare * rightColour_, 0, kSquare * rightColour_ + kSquare, kSquare},
                  kOpaqueCyan);
  imgAvailPal_->update();
}

void Tfrm16x16TileEditor::PaintAt(QPoint p, int value) {
  // A drag can report positions outside the view while the button is held; without this test they
  // would index outside the 64 pixels. Position (45, 61) gives column 2, row 3, and so element 26.
  if (p.x() < 0 || p.y() < 0 || p.x() >= kViewSize || p.y() >= kViewSize) return;
  editPixels_[(p.y() / kScale) * 8 + p.x() / kScale] = static_cast<uint8_t>(value);
  DrawEditedTile();
}

void Tfrm16x16TileEditor::imgTileMouseDown(QPoint position, Qt::MouseButton button) {
  if (button == Qt::LeftButton) PaintAt(position, leftColour_);
  if (button == Qt::RightButton) PaintAt(position, rightColour_);
}

void Tfrm16x16TileEditor::imgTileMouseMove(QPoint position, Qt::MouseButtons buttons) {
  // With both buttons held during a drag, the left one wins.
  if (buttons & Qt::LeftButton) {
    PaintAt(position, leftColour_);
  } else if (buttons & Qt::RightButton) {
    PaintAt(position, rightColour_);
  }
}

void Tfrm16x16TileEditor::imgAvailPalMouseUp(QPoint position, Qt::MouseButton button,
                                             Qt::KeyboardModifiers modifiers) {
  // A button let go outside the strip picks nothing.
  if (!imgAvailPal_->rect().contains(position)) return;
  const bool step =
      button == Qt::MiddleButton || (button == Qt::LeftButton && (modifiers & Qt::ShiftModifier));
  if (step) {
    // Stepping wraps from 3 to 0. It goes into the configuration at once, so Cancel does not take
    // it back.
    config_.SetLastPalTSA(static_cast<uint8_t>((SubPalette() + 1) % kValues));
    DrawPaletteStrip();
    DrawEditedTile();
    return;
  }
  // The bounds check above keeps x in 0..99, so the square is 0..3; x = 60 gives 2.
  const int square = position.x() / kSquare;
  if (button == Qt::LeftButton) leftColour_ = square;
  if (button == Qt::RightButton) rightColour_ = square;
  DrawPaletteStrip();
}

void Tfrm16x16TileEditor::cmdOKClick() {
  rom_.SetTilePixels(tileIndex_, editPixels_);
  accept();
}

}  // namespace korvix
