/*
 * Edits the table that gives each tile its mirror tile. The list shows one line per tile,
 * selecting a line copies its two numbers into the boxes, and Apply checks the boxes, writes the
 * entry and fills the list again. Numbers are shown and typed in hexadecimal. Apply writes
 * straight into the configuration passed to the constructor, which is held by reference and must
 * outlive the dialog.
 */
#include "dialogs/mirror_editor.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>

#include "common/prompt.h"
#include "dialogs/fitted_layout.h"
#include "model/mirror_configuration.h"

namespace korvix {
namespace {

constexpr int kHighestTile = TMirrorConfiguration::kTileCount - 1;

QString Hex2(int value) {
  return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QLineEdit* MakeIdBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QLatin1String(name));
  // Two digits reach FF at most, so the conversion in HexValue cannot overflow.
  box->setMaxLength(2);
  return box;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, const char* name) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  return button;
}

}  // namespace

TfrmMirrorEditor::TfrmMirrorEditor(TMirrorConfiguration& mirror, QWidget* parent)
    : QDialog(parent), mirror_(mirror) {
  setWindowTitle(QStringLiteral("Mirror Editor"));

  lstMirrorSettings_ = new QListWidget(this);
  lstMirrorSettings_->setObjectName(QStringLiteral("lstMirrorSettings"));
  connect(lstMirrorSettings_, &QListWidget::itemSelectionChanged, this,
          &TfrmMirrorEditor::lstMirrorSettingsClick);

  auto* tileCaption = new QLabel(QStringLiteral("Tile ID:"), this);
  txtTileID_ = MakeIdBox(this, "txtTileID");
  auto* mirrorCaption = new QLabel(QStringLiteral("Mirror Tile ID:"), this);
  txtMirrorTileID_ = MakeIdBox(this, "txtMirrorTileID");

  btnApply_ = MakeButton(this, QStringLiteral("&Apply"), "btnApply");
  // Pairs can be entered one after another from the keyboard, as Enter applies and leaves the
  // dialog open.
  btnApply_->setDefault(true);
  connect(btnApply_, &QPushButton::clicked, this, &TfrmMirrorEditor::btnApplyClick);
  btnOK_ = MakeButton(this, QStringLiteral("&OK"), "btnOK");
  connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
  btnCancel_ = MakeButton(this, QStringLiteral("&Cancel"), "btnCancel");
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Enter anywhere presses Apply, not whichever button last had the focus.
  btnOK_->setAutoDefault(false);
  btnCancel_->setAutoDefault(false);

  // The boxes and buttons must exist by now, since LayOut measures and places them.
  LayOut(tileCaption, mirrorCaption);
  FillMirrorList();
}

// 327 x 336 with the boxes at x 88 and 248, grown where the font needs more room;
// Apply and Cancel stay under the Mirror Tile ID box.
void TfrmMirrorEditor::LayOut(QLabel* tileCaption, QLabel* mirrorCaption) {
  using F = TFittedLayout;
  const int rowTop = 248;
  const int rowHeight = F::BoxHeight(txtTileID_, 21);
  const int tileBox = F::AfterCaption(tileCaption, 8, 88);
  // The second caption starts 5 pixels after the first box: with that box at 88, 88 + 75 + 5 =
  // 168, which is also the minimum.
  const int mirrorLeft = std::max(168, tileBox + 75 + 5);
  const int mirrorBox = F::AfterCaption(mirrorCaption, mirrorLeft, 248);
  F::PlaceCaption(tileCaption, 8, rowTop, rowHeight);
  txtTileID_->setGeometry(tileBox, rowTop, 75, rowHeight);
  F::PlaceCaption(mirrorCaption, mirrorLeft, rowTop, rowHeight);

  // All three buttons share the largest width and height that any of them needs.
  int buttonWidth = 75, buttonHeight = 25;
  for (const QPushButton* button : {btnApply_, btnOK_, btnCancel_}) {
    buttonWidth = std::max(buttonWidth, F::ButtonWidth(button, 75));
    buttonHeight = std::max(buttonHeight, F::ButtonHeight(button, 25));
  }
  const int boxWidth = std::max(75, buttonWidth);
  // With the second box at 248 and 75 wide, 248 + 75 + 4 = 327, so the minimum holds until a
  // caption or button grows.
  const int width = std::max(327, mirrorBox + boxWidth + 4);
  txtMirrorTileID_->setGeometry(mirrorBox, rowTop, boxWidth, rowHeight);
  lstMirrorSettings_->setGeometry(8, 8, width - 14, 233);

  // Each row starts below the one above it, so a taller font pushes everything down. With a box
  // height of 21 and a button height of 25, the tops are 248 + 21 + 3 = 272 and 272 + 25 + 7 =
  // 304, and the dialog is 304 + 25 + 7 = 336 high.
  const int applyTop = std::max(272, rowTop + rowHeight + 3);
  const int closeTop = std::max(304, applyTop + buttonHeight + 7);
  btnApply_->setGeometry(mirrorBox, applyTop, buttonWidth, buttonHeight);
  btnCancel_->setGeometry(mirrorBox, closeTop, buttonWidth, buttonHeight);
  btnOK_->setGeometry(mirrorBox - 5 - buttonWidth, closeTop, buttonWidth, buttonHeight);
  setFixedSize(width, std::max(336, closeTop + buttonHeight + 7));
}

void TfrmMirrorEditor::FillMirrorList() {
  lstMirrorSettings_->setUpdatesEnabled(false);
  // Blocked so that clearing and refilling do not run lstMirrorSettingsClick, which would
  // overwrite the numbers in the boxes.
  lstMirrorSettings_->blockSignals(true);
  lstMirrorSettings_->clear();
  for (int t = 0; t < TMirrorConfiguration::kTileCount; ++t) {
    // Lines are added in tile order, so the row number is the tile number; lstMirrorSettingsClick
    // relies on this.
    lstMirrorSettings_->addItem(Hex2(t) + QStringLiteral(" : ") + Hex2(mirror_.MirrorOf[t]));
  }
  lstMirrorSettings_->setCurrentRow(-1);
  lstMirrorSettings_->blockSignals(false);
  lstMirrorSettings_->setUpdatesEnabled(true);
}

void TfrmMirrorEditor::lstMirrorSettingsClick() {
  const QList<QListWidgetItem*> selected = lstMirrorSettings_->selectedItems();
  // A selection change also fires when the selection is removed, and then there is no row to read.
  if (selected.isEmpty()) return;
  const int t = lstMirrorSettings_->row(selected.first());
  txtTileID_->setText(Hex2(t));
  txtMirrorTileID_->setText(Hex2(mirror_.MirrorOf[t]));
}

// Reads a box as hexadecimal, or shows an error and returns no value. An empty box fails too, as
// the pattern wants at least one digit. The check comes before the conversion because toInt would
// also take a sign or a 0x prefix.
std::optional<int> TfrmMirrorEditor::HexValue(const QLineEdit* box) {
  static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]+$"));
  const QString text = box->text();
  if (hexDigits.match(text).hasMatch()) return text.toInt(nullptr, 16);
  Prompt().Error(this,
                 QStringLiteral("'%1' is not a valid integer value").arg(QLatin1Char('$') + text));
  return std::nullopt;
}

void TfrmMirrorEditor::btnApplyClick() {
  // The mirror box is read first and a failure stops there, so two unreadable boxes give one
  // message, about the mirror tile.
  const std::optional<int> partner = HexValue(txtMirrorTileID_);
  if (!partner) return;
  const std::optional<int> tile = HexValue(txtTileID_);
  if (!tile) return;
  // The table has 64 entries, and a maze cell holds only tile numbers 0..3F.
  if (*tile > kHighestTile) {
    Prompt().Error(this, QStringLiteral("Tile ID must be a tile number from 00 to 3F."));
    return;
  }
  if (*partner > kHighestTile) {
    Prompt().Error(this, QStringLiteral("Mirror Tile ID must be a tile number from 00 to 3F."));
    return;
  }
  // Only this direction is written: tile 05 with mirror 1A sets entry 5 to 26 and leaves entry 26
  // alone. After the range checks the value is at most 63, so the cast loses nothing.
  mirror_.MirrorOf[*tile] = static_cast<uint8_t>(*partner);
  FillMirrorList();
}

}  // namespace korvix
