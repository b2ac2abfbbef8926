/*
 * Lets the user change the stage stored in the ROM model through a spin box. The constructor
 * builds the widgets, has LayOut fit them to the font and then loads the model's value. The number
 * stays in the box until cmdOKClick hands it to the model. The model is held by reference, so it
 * must outlive the dialog.
 */
#include "dialogs/starting_stage.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "dialogs/fitted_layout.h"
#include "model/rom_data.h"

namespace korvix {
namespace {

constexpr int kFirstStage = 1;
constexpr int kLastStage = 32;

}  // namespace

TfrmStartingStage::TfrmStartingStage(TROMData& rom, QWidget* parent) : QDialog(parent), rom_(rom) {
  setWindowTitle(QStringLiteral("Starting Stage"));

  auto* label = new QLabel(QStringLiteral("Starting Stage:"), this);
  txtStartingStage_ = new QSpinBox(this);
  txtStartingStage_->setObjectName(QStringLiteral("txtStartingStage"));
  txtStartingStage_->setRange(kFirstStage, kLastStage);

  cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &TfrmStartingStage::cmdOKClick);

  cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
  LayOut(label);

  const int stage = rom_.StartStage();
  // A stored stage outside the range shows as the nearest limit, 0 as 1 and 40 as 32, and OK then
  // stores that limit.
  txtStartingStage_->setValue(std::clamp(stage, kFirstStage, kLastStage));
  txtStartingStage_->setFocus();
}

// 201 x 75 with the box at x 128, grown where the font needs more room.
void TfrmStartingStage::LayOut(QLabel* caption) {
  using F = TFittedLayout;
  const int boxLeft = F::AfterCaption(caption, 8, 128);
  const int rowHeight = F::BoxHeight(txtStartingStage_, 22);
  F::PlaceCaption(caption, 8, 8, rowHeight);
  txtStartingStage_->setGeometry(boxLeft, 8, 65, rowHeight);

  // With the box at 128 the sum is exactly 201; a box pushed to 150 widens the dialog to 223.
  const int width = std::max(201, boxLeft + 65 + 8);
  const int buttonTop = std::max(40, 8 + rowHeight + 10);
  const int buttonHeight = std::max(F::ButtonHeight(cmdOK_, 25), F::ButtonHeight(cmdCancel_, 25));
  const int cancelWidth = F::ButtonWidth(cmdCancel_, 75);
  const int okWidth = F::ButtonWidth(cmdOK_, 75);
  // Cancel goes first because OK is placed from its left edge: at width 201 with 75 wide buttons,
  // Cancel starts at 120 and OK at 40.
  cmdCancel_->setGeometry(width - 6 - cancelWidth, buttonTop, cancelWidth, buttonHeight);
  cmdOK_->setGeometry(cmdCancel_->x() - 5 - okWidth, buttonTop, okWidth, buttonHeight);
  setFixedSize(width, std::max(75, buttonTop + buttonHeight + 10));
}

void TfrmStartingStage::cmdOKClick() {
  rom_.SetStartStage(txtStartingStage_->value());
  accept();
}

}  // namespace korvix
