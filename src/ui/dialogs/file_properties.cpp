#include "dialogs/file_properties.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/prompt.h"
#include "model/rom_data.h"

namespace korvix {
namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, int top) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(8, top, 383, 17);
  return label;
}

}  // namespace

TfrmFileProperties::TfrmFileProperties(TROMData& rom, QWidget* parent)
    : QDialog(parent), rom_(rom) {
  setWindowTitle(QStringLiteral("Properties"));
  setFixedSize(399, 168);

  (new QLabel(QStringLiteral("Filename:"), this))->move(8, 8);
  txtFilename_ = new QLineEdit(this);
  txtFilename_->setObjectName(QStringLiteral("txtFilename"));
  txtFilename_->setGeometry(64, 8, 329, 21);
  txtFilename_->setReadOnly(true);

  lblMemoryMapper_ = MakeLabel(this, "lblMemoryMapper", 40);
  lblPRGCount_ = MakeLabel(this, "lblPRGCount", 64);
  lblCHRCount_ = MakeLabel(this, "lblCHRCount", 88);
  lblFileSize_ = MakeLabel(this, "lblFileSize", 112);

  cmdRestoreHeaderToDefault_ =
      new QPushButton(QStringLiteral("Restore iNES Header To Default"), this);
  cmdRestoreHeaderToDefault_->setObjectName(QStringLiteral("cmdRestoreHeaderToDefault"));
  cmdRestoreHeaderToDefault_->setGeometry(8, 136, 169, 25);
  cmdRestoreHeaderToDefault_->setAutoDefault(false);
  connect(cmdRestoreHeaderToDefault_, &QPushButton::clicked, this,
          &TfrmFileProperties::cmdRestoreHeaderToDefaultClick);

  cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setGeometry(320, 136, 75, 25);
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

  FillProperties();
}

void TfrmFileProperties::FillProperties() {
  txtFilename_->setText(QString::fromStdString(rom_.FileName()));
  txtFilename_->setCursorPosition(0);
  lblCHRCount_->setText(QStringLiteral("CHR Count: %1").arg(rom_.CHRCount()));
  lblPRGCount_->setText(QStringLiteral("PRG Count: %1").arg(rom_.PRGCount()));
  QString mapper = QStringLiteral("Memory Mapper: %1 (%2)")
                       .arg(rom_.MapperNumber())
                       .arg(QString::fromStdString(rom_.MapperName()));
  if (rom_.HasDiskDudeTag()) mapper += QStringLiteral(" (Diskdude Tag Present)");
  lblMemoryMapper_->setText(mapper);
  lblFileSize_->setText(QStringLiteral("File Size: %1 bytes").arg(rom_.FileSize()));
}

void TfrmFileProperties::cmdRestoreHeaderToDefaultClick() {
  try {
    rom_.RestoreHeader();
  } catch (const std::exception& e) {
    Prompt().Error(this, QString::fromStdString(e.what()));
    return;
  }
  FillProperties();
  Prompt().Information(this, QStringLiteral("Header restored."));
}

}  // namespace korvix
