/*
 * Shows the 64 NES colours as a grid and two palettes as strips of four entries each. Releasing
 * the mouse on a grid cell makes it the selected colour, and releasing it on a strip entry stores
 * that colour through rom_ and redraws the strips from there. A change on the level page is also
 * signalled to the owner. Grid drawing, hit test and selection frame share rowPitch_, so the
 * constructor settles it from the captions before it places anything.
 */
#include "dialogs/palette_editor.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <array>

#include "common/bitmap_view.h"
#include "dialogs/fitted_layout.h"
#include "model/rom_data.h"

namespace korvix {
namespace {

constexpr int kCell = 18;  // a 17-pixel colour cell and a black line
constexpr int kGridColumns = 16;
constexpr int kGridRows = 4;
constexpr int kSquare = 25;  // one entry of a strip
constexpr int kEntries = 4;
constexpr TColor32 kOpaqueBlack = 0xFF000000;
constexpr TColor32 kOpaqueRed = 0xFFFF0000;

// Two upper-case digits, padded with a zero: 10 gives "0A".
QString Hex2(int value) {
  return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// The grid cell under a position, or -1 off the 16 x 4 cells that are `rowPitch`
// pixels apart from row to row.
int ColourAt(QPoint p, int rowPitch) {
  // Tested before dividing, because integer division rounds toward zero: x -5 would give column 0
  // and count as a hit.
  if (p.x() < 0 || p.y() < 0) return -1;
  // With a pitch of 18, position (40, 20) gives column 2 and row 1, which is colour 18 or $12.
  const int column = p.x() / kCell, row = p.y() / rowPitch;
  // The view is one pixel taller than its four rows, so its last line, y 72 at a pitch of 18,
  // gives row 4 and is refused here.
  if (column >= kGridColumns || row >= kGridRows) return -1;
  return column + kGridColumns * row;
}

}  // namespace

// Captions come first because they fix the row pitch, and LayOut comes after the texts and pages
// it measures. Drawing is last, when the strips have their bitmaps.
TfrmPaletteEditor::TfrmPaletteEditor(TROMData& rom, QWidget* parent) : QDialog(parent), rom_(rom) {
  setWindowTitle(QStringLiteral("Palette Editor"));

  const char* rowLabels[] = {"00 - 0F", "10 - 1F", "20 - 2F", "30 - 3F"};
  std::array<QLabel*, kGridRows> captions{};
  // The rows of the grid are 18 pixels apart, or as far apart as the captions beside
  // them are tall, so that each caption stays whole and beside its own row.
  for (int i = 0; i < kGridRows; ++i) {
    captions[i] = new QLabel(QLatin1String(rowLabels[i]), this);
    rowPitch_ = std::max(rowPitch_, captions[i]->sizeHint().height());
  }

  imgNESColours_ = new TBitmapView(TBitmapView::TScaling::Actual, this);
  imgNESColours_->setObjectName(QStringLiteral("imgNESColours"));
  imgNESColours_->setGeometry(64, 8, 286, kGridRows * rowPitch_ + 1);
  // Without tracking, Qt reports moves only while a button is held, and the colour label would not
  // follow the pointer.
  imgNESColours_->setMouseTracking(true);
  connect(imgNESColours_, &TBitmapView::MouseMoved, this,
          [this](QPoint p) { imgNESColoursMouseMove(p); });
  connect(imgNESColours_, &TBitmapView::MouseReleased, this,
          [this](QPoint p) { imgNESColoursMouseUp(p); });
  // Each caption beside its row of colour cells.
  int captionsRight = 352;
  for (int i = 0; i < kGridRows; ++i) {
    TFittedLayout::PlaceCaption(captions[i], 352, 8 + rowPitch_ * i, rowPitch_);
    // right() is the last pixel inside the rectangle, so + 1 gives the first free one.
    captionsRight = std::max(captionsRight, captions[i]->geometry().right() + 1);
  }

  lblCurrentPalette_ = new QLabel(QStringLiteral("Current Palette Colour: $00"), this);
  lblCurrentPalette_->setObjectName(QStringLiteral("lblCurrentPalette"));
  const QSize currentText = lblCurrentPalette_->sizeHint();
  // At a pitch of 18 the grid ends at y 80 and the label sits at 88. A pitch of 20 moves the end
  // to 88 and the label to 96.
  const int currentTop = std::max(88, imgNESColours_->geometry().bottom() + 8);
  lblCurrentPalette_->setGeometry(64, currentTop, std::max(280, currentText.width()),
                                  std::max(17, currentText.height()));

  pgcPalettes_ = new QTabWidget(this);
  pgcPalettes_->setObjectName(QStringLiteral("pgcPalettes"));
  // MakePage also fills the strip array, so both pages must be made before the loops below connect
  // the strips.
  pgcPalettes_->addTab(MakePage(levelStrips_, "imgLevelBGPal%1", "imgLevelSpr%1"),
                       QStringLiteral("Level Palette"));
  pgcPalettes_->addTab(MakePage(titleStrips_, "imgTitleBG%1", "imgTitleSpr%1"),
                       QStringLiteral("Title Screen Palette"));
  for (TBitmapView* strip : levelStrips_) {
    connect(strip, &TBitmapView::MouseReleased, this,
            [this, strip](QPoint p) { StripMouseUp(strip, p, true); });
  }
  for (TBitmapView* strip : titleStrips_) {
    connect(strip, &TBitmapView::MouseReleased, this,
            [this, strip](QPoint p) { StripMouseUp(strip, p, false); });
  }

  cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &TfrmPaletteEditor::cmdOKClick);
  cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  connect(cmdCancel_, &QPushButton::clicked, this, &TfrmPaletteEditor::cmdCancelClick);
  LayOut(captionsRight);

  DrawColourGrid();
  DrawStrips(levelStrips_, true);
  DrawStrips(titleStrips_, false);
}

// 472 x 256 with the palettes at y 112, grown where the font needs more room:
// a taller tab bar, wider captions or buttons.
void TfrmPaletteEditor::LayOut(int captionsRight) {
  using F = TFittedLayout;
  // A 17-pixel label at y 88 ends at 104, which gives exactly 112; a lower or taller label pushes
  // the tabs down.
  const int tabsTop = std::max(112, lblCurrentPalette_->geometry().bottom() + 8);
  int pageWidth = 0, pageHeight = 0;
  for (int i = 0; i < pgcPalettes_->count(); ++i) {
    const QRect used = pgcPalettes_->widget(i)->childrenRect();
    pageWidth = std::max(pageWidth, used.right() + 1);
    pageHeight = std::max(pageHeight, used.bottom() + 1);
  }
  // The tab bar and frame around the pages, with the room the strips leave at
  // their right and below them.
  const int frame = 2 * pgcPalettes_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  const int tabsWidth = std::max(457, pageWidth + 13 + frame);
  const int tabsHeight =
      std::max(105, pgcPalettes_->tabBar()->sizeHint().height() + pageHeight + 17 + frame);
  pgcPalettes_->setGeometry(8, tabsTop, tabsWidth, tabsHeight);

  // Tabs of the least width give 8 + 457 + 7 = 472, the normal width. Longer row captions or a
  // longer colour label can widen the dialog further.
  const int width = std::max(
      {472, 8 + tabsWidth + 7, captionsRight + 8, lblCurrentPalette_->geometry().right() + 9});
  const int buttonTop = tabsTop + tabsHeight + 7;
  const int buttonHeight = std::max(F::ButtonHeight(cmdOK_, 25), F::ButtonHeight(cmdCancel_, 25));
  const int cancelWidth = F::ButtonWidth(cmdCancel_, 75);
  const int okWidth = F::ButtonWidth(cmdOK_, 75);
  // Placed from the right edge inwards: at width 472 with 75-pixel buttons, Cancel starts at 392
  // and OK at 312.
  cmdCancel_->setGeometry(width - 5 - cancelWidth, buttonTop, cancelWidth, buttonHeight);
  cmdOK_->setGeometry(cmdCancel_->x() - 5 - okWidth, buttonTop, okWidth, buttonHeight);
  // Tabs at 112 that are 105 high put the buttons at 224, and 25-pixel buttons with a margin of 7
  // end at exactly 256.
  setFixedSize(width, std::max(256, buttonTop + buttonHeight + 7));
}

// Builds one tab page and stores its strips by tag: 0 to 3 are the BG row, 4 to 7 the Spr row. The
// page has no parent until addTab takes it over.
QWidget* TfrmPaletteEditor::MakePage(TStrips& strips, const char* bgName, const char* sprName) {
  auto* page = new QWidget;
  auto* bg = new QLabel(QStringLiteral("BG:"), page);
  auto* spr = new QLabel(QStringLiteral("Spr:"), page);
  TFittedLayout::PlaceCaption(bg, 2, 6, kSquare);
  TFittedLayout::PlaceCaption(spr, 0, 38, kSquare);
  // The strips start at x 26, or right of the wider caption.
  const int first = std::max(26, std::max(bg->geometry().right(), spr->geometry().right()) + 1 + 2);
  for (int tag = 0; tag < kSubPalettes; ++tag) {
    auto* strip = new TBitmapView(TBitmapView::TScaling::Actual, page);
    const bool sprite = tag >= 4;
    // Names count from 1 within each row: tag 6 becomes number 3 of the sprite names, and its
    // strip stands 208 pixels right of the first.
    strip->setObjectName(QString::fromLatin1(sprite ? sprName : bgName).arg(tag % 4 + 1));
    strip->setGeometry(first + 104 * (tag % 4), sprite ? 38 : 6, 100, 25);
    // StripMouseUp uses the tag as the sub-palette number, so it must equal the index in the
    // array.
    strip->Tag = tag;
    strip->Bitmap().SetSize(100, 25);
    strips[tag] = strip;
  }
  return page;
}

// Repaints the whole grid each time, which also wipes the frame around the colour selected before.
void TfrmPaletteEditor::DrawColourGrid() {
  TBitmap32& grid = imgNESColours_->Bitmap();
  const int height = kGridRows * rowPitch_ + 2;
  grid.SetSize(287, height);
  grid.Clear(kOpaqueBlack);
  for (int i = 0; i < kGridRows; ++i) {
    for (int j = 0; j < kGridColumns; ++j) {
      // The cells leave gaps in which the cleared black shows as grid lines. Cell 1 starts at x 18
      // and has its right edge at 35, one pixel before cell 2 at 36.
      grid.FillRect(TRect{kCell * j, rowPitch_ * i + 1, kCell * j + 17, rowPitch_ * (i + 1)},
                    rom_.Colour(kGridColumns * i + j));
    }
  }
  grid.VertLine(0, 0, height - 1, kOpaqueBlack);
  // The frame starts on the black line left of the cell. Column 0 has no such line, and -1 would
  // lie outside the bitmap.
  const int left = selectedX_ == 0 ? 0 : selectedX_ - 1;
  grid.FrameRect(TRect{left, selectedY_, selectedX_ + 18, selectedY_ + rowPitch_ + 1}, kOpaqueRed);
  imgNESColours_->update();
}

// Reads each entry back from rom_, so the strips show what the model holds. The flag must match
// the array passed in: true for the level strips, false for the title strips.
void TfrmPaletteEditor::DrawStrips(const TStrips& strips, bool level) {
  for (int p = 0; p < kSubPalettes; ++p) {
    TBitmap32& bitmap = strips[p]->Bitmap();
    QStringList hint;
    for (int k = 0; k < kEntries; ++k) {
      const uint8_t entry = level ? rom_.LevelPaletteEntry(p, k) : rom_.TitlePaletteEntry(p, k);
      bitmap.FillRect(TRect{kSquare * k, 0, kSquare * k + kSquare, kSquare}, rom_.Colour(entry));
      hint.append(QLatin1Char('$') + Hex2(entry));
    }
    // The tip lists the four entries in order, for example "$0F $30 $16 $01".
    strips[p]->setToolTip(hint.join(QLatin1Char(' ')));
    strips[p]->update();
  }
}

void TfrmPaletteEditor::imgNESColoursMouseMove(QPoint position) {
  const int colour = ColourAt(position, rowPitch_);
  // Off the cells the label keeps the last colour; moving the pointer never changes the selected
  // one.
  if (colour < 0) return;
  lblCurrentPalette_->setText(QStringLiteral("Current Colour: $") + Hex2(colour));
}

void TfrmPaletteEditor::imgNESColoursMouseUp(QPoint position) {
  const int colour = ColourAt(position, rowPitch_);
  if (colour < 0) return;
  selectedColour_ = static_cast<uint8_t>(colour);
  // Snaps to the cell's corner for the frame: with a pitch of 18, (40, 20) becomes (36, 18).
  selectedX_ = kCell * (position.x() / kCell);
  selectedY_ = rowPitch_ * (position.y() / rowPitch_);
  DrawColourGrid();
}

void TfrmPaletteEditor::StripMouseUp(const TBitmapView* strip, QPoint position, bool level) {
  // The widget that was pressed also gets the release when the pointer has left it, so dragging
  // off a strip changes nothing.
  if (!strip->rect().contains(position)) return;
  // Each entry is 25 pixels wide, so x 60 is entry 2. A strip of 100 pixels yields 0 to 3; the
  // test below guards a wider one.
  const int entry = position.x() / kSquare;
  if (entry >= kEntries) return;
  if (level) {
    rom_.SetLevelPaletteEntry(strip->Tag, entry, selectedColour_);
    DrawStrips(levelStrips_, true);
    // Sent after the model has the new entry, so a slot that reads the palette sees it. Title
    // changes are not announced.
    emit LevelPaletteChanged();
  } else {
    rom_.SetTitlePaletteEntry(strip->Tag, entry, selectedColour_);
    DrawStrips(titleStrips_, false);
  }
}

void TfrmPaletteEditor::cmdOKClick() {
  rom_.WriteLevelPalette();
  rom_.WriteTitlePalette();
  accept();
}

// Reading both palettes again drops the edits made since they were last read or written. The
// signal goes out even if nothing was changed.
void TfrmPaletteEditor::cmdCancelClick() {
  rom_.ReadLevelPalette();
  rom_.ReadTitlePalette();
  emit LevelPaletteChanged();
  // Like OK, Cancel ends with the OK result: the owner redraws once more with the
  // palettes as they were read back.
  accept();
}

// QDialog::reject is not called, so this way out also closes with the accepted result. There is no
// recursion, as cmdCancelClick ends in accept().
void TfrmPaletteEditor::reject() {
  cmdCancelClick();
}

}  // namespace korvix
