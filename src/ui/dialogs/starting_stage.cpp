#include "dialogs/starting_stage.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "model/rom_data.h"

namespace korvix {
namespace {

constexpr int kFirstStage = 1;
constexpr int kLastStage = 32;

}  // namespace

TfrmStartingStage::TfrmStartingStage(TROMData& rom, QWidget* parent) : QDialog(parent), rom_(rom) {
  setWindowTitle(QStringLiteral("Starting Stage"));
  setFixedSize(201, 75);

  auto* label = new QLabel(QStringLiteral("Starting Stage:"), this);
  label->move(8, 8);
  txtStartingStage_ = new QSpinBox(this);
  txtStartingStage_->setObjectName(QStringLiteral("txtStartingStage"));
  txtStartingStage_->setGeometry(128, 8, 65, 22);
  txtStartingStage_->setRange(kFirstStage, kLastStage);

  cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setGeometry(40, 40, 75, 25);
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &TfrmStartingStage::cmdOKClick);

  cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel_->setGeometry(120, 40, 75, 25);
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

  const int stage = rom_.Properties->ByName("StartStage").GetValue();
  txtStartingStage_->setValue(std::clamp(stage, kFirstStage, kLastStage));
  txtStartingStage_->setFocus();
}

void TfrmStartingStage::cmdOKClick() {
  rom_.Properties->ByName("StartStage").SetValue(txtStartingStage_->value());
  accept();
}

}  // namespace korvix
