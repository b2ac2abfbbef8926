#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "model/maze_geometry.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace korvix {

class TBitmapView;
class TROMData;

// Edits the level palette (of the current level) and the title-screen palette
// against the 64 NES colours. Changes live in the model's palette copies until OK
// writes both into the image; Cancel, Escape and the close box read both back.
// Every change of the level palette is announced with LevelPaletteChanged so the
// owner can re-render the maze at once.
class TfrmPaletteEditor : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kSubPalettes = ::korvix::kSubPalettes;

  explicit TfrmPaletteEditor(TROMData& rom, QWidget* parent = nullptr);

  uint8_t SelectedColour() const { return selectedColour_; }
  int SelectedX() const { return selectedX_; }
  int SelectedY() const { return selectedY_; }
  // The distance from one row of the colour grid to the next: 18 pixels, or the
  // height of the row captions when the font makes them taller.
  int RowPitch() const { return rowPitch_; }

  TBitmapView* imgNESColours() const { return imgNESColours_; }
  QLabel* lblCurrentPalette() const { return lblCurrentPalette_; }
  QTabWidget* pgcPalettes() const { return pgcPalettes_; }
  // The strip of sub-palette `tag` on the level page or the title page.
  TBitmapView* LevelStrip(int tag) const { return levelStrips_.at(tag); }
  TBitmapView* TitleStrip(int tag) const { return titleStrips_.at(tag); }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }

  // Escape and the close box act as Cancel.
  void reject() override;

 signals:
  void LevelPaletteChanged();

 private:
  using TStrips = std::array<TBitmapView*, kSubPalettes>;

  void LayOut(int captionsRight);
  QWidget* MakePage(TStrips& strips, const char* bgName, const char* sprName);
  void DrawColourGrid();
  void DrawStrips(const TStrips& strips, bool level);
  void imgNESColoursMouseMove(QPoint position);
  void imgNESColoursMouseUp(QPoint position);
  void StripMouseUp(const TBitmapView* strip, QPoint position, bool level);
  void cmdOKClick();
  void cmdCancelClick();

  TROMData& rom_;
  uint8_t selectedColour_ = 0;
  int selectedX_ = 0;
  int selectedY_ = 0;
  int rowPitch_ = 18;

  TBitmapView* imgNESColours_ = nullptr;
  QLabel* lblCurrentPalette_ = nullptr;
  QTabWidget* pgcPalettes_ = nullptr;
  TStrips levelStrips_{};
  TStrips titleStrips_{};
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace korvix
