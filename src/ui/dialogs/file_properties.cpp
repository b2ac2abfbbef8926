/*
 * Shows facts read from the ROM in a fixed-size dialog placed by hand. FillProperties sets the
 * texts and then calls LayOut, since the sizes depend on them. Restoring the header changes the
 * ROM and runs the same path again, so the facts and the window size follow the new header.
 */
#include "dialogs/file_properties.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "common/prompt.h"
#include "dialogs/fitted_layout.h"
#include "model/rom_data.h"

namespace korvix {
namespace {

QLabel* MakeLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  return label;
}

}  // namespace

TfrmFileProperties::TfrmFileProperties(TROMData& rom, QWidget* parent)
    : QDialog(parent), rom_(rom) {
  setWindowTitle(QStringLiteral("Properties"));

  filenameCaption_ = new QLabel(QStringLiteral("Filename:"), this);
  txtFilename_ = new QLineEdit(this);
  txtFilename_->setObjectName(QStringLiteral("txtFilename"));
  txtFilename_->setReadOnly(true);

  lblMemoryMapper_ = MakeLabel(this, "lblMemoryMapper");
  lblPRGCount_ = MakeLabel(this, "lblPRGCount");
  lblCHRCount_ = MakeLabel(this, "lblCHRCount");
  lblFileSize_ = MakeLabel(this, "lblFileSize");

  cmdRestoreHeaderToDefault_ =
      new QPushButton(QStringLiteral("Restore iNES Header To Default"), this);
  cmdRestoreHeaderToDefault_->setObjectName(QStringLiteral("cmdRestoreHeaderToDefault"));
  // Leaves Enter to OK, so the header is not rewritten by a stray key press while this button has
  // the focus.
  cmdRestoreHeaderToDefault_->setAutoDefault(false);
  connect(cmdRestoreHeaderToDefault_, &QPushButton::clicked, this,
          &TfrmFileProperties::cmdRestoreHeaderToDefaultClick);

  cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

  FillProperties();
}

void TfrmFileProperties::FillProperties() {
  txtFilename_->setText(QString::fromStdString(rom_.FileName()));
  // Shows a long path from its beginning rather than its end.
  txtFilename_->setCursorPosition(0);
  lblCHRCount_->setText(QStringLiteral("CHR Count: %1").arg(rom_.CHRCount()));
  lblPRGCount_->setText(QStringLiteral("PRG Count: %1").arg(rom_.PRGCount()));
  QString mapper = QStringLiteral("Memory Mapper: %1 (%2)")
                       .arg(rom_.MapperNumber())
                       .arg(QString::fromStdString(rom_.MapperName()));
  if (rom_.HasDiskDudeTag()) mapper += QStringLiteral(" (Diskdude Tag Present)");
  lblMemoryMapper_->setText(mapper);
  lblFileSize_->setText(QStringLiteral("File Size: %1 bytes").arg(rom_.FileSize()));
  // Must come last, because LayOut measures the label texts set above.
  LayOut();
}

// 399 x 168 with the file box at x 64, grown where the font or a fact's text
// needs more room.
void TfrmFileProperties::LayOut() {
  using F = TFittedLayout;
  // The box starts at 64 unless the caption, placed at 8, needs more room.
  const int boxLeft = F::AfterCaption(filenameCaption_, 8, 64);
  const int boxHeight = F::BoxHeight(txtFilename_, 21);
  const int restoreWidth = F::ButtonWidth(cmdRestoreHeaderToDefault_, 169);
  const int okWidth = F::ButtonWidth(cmdOK_, 75);
  QLabel* facts[] = {lblMemoryMapper_, lblPRGCount_, lblCHRCount_, lblFileSize_};
  // The widest of three needs: the base width, the file box with its margins, and the two buttons
  // side by side. At the designed sizes the box gives 64 + 329 + 6 = 399 and the buttons 8 + 169 +
  // 8 + 75 + 4 = 264. A caption that pushes the box to 80 widens the dialog to 415.
  int width = std::max({399, boxLeft + 329 + 6, 8 + restoreWidth + 8 + okWidth + 4});
  // A long fact, such as a mapper name with the tag note, widens the dialog instead of being cut.
  for (QLabel* fact : facts) width = std::max(width, 8 + fact->sizeHint().width() + 8);

  F::PlaceCaption(filenameCaption_, 8, 8, boxHeight);
  txtFilename_->setGeometry(boxLeft, 8, width - 6 - boxLeft, boxHeight);
  // The facts keep their 24-pixel rows below the file box, or the rows their text needs.
  int top = std::max(40, 8 + boxHeight + 11);
  for (QLabel* fact : facts) {
    const int height = std::max(17, fact->sizeHint().height());
    fact->setGeometry(8, top, width - 16, height);
    top += std::max(24, height + 4);
  }
  const int buttonHeight =
      std::max(F::ButtonHeight(cmdRestoreHeaderToDefault_, 25), F::ButtonHeight(cmdOK_, 25));
  cmdRestoreHeaderToDefault_->setGeometry(8, top, restoreWidth, buttonHeight);
  cmdOK_->setGeometry(width - 4 - okWidth, top, okWidth, buttonHeight);
  // At the designed sizes four rows of 24 end at 136, and 136 + 25 + 7 = 168. Fixing the size
  // suits the absolute positions, which would not follow a resize by the user.
  setFixedSize(width, std::max(168, top + buttonHeight + 7));
}

void TfrmFileProperties::cmdRestoreHeaderToDefaultClick() {
  try {
    rom_.RestoreHeader();
  } catch (const std::exception& e) {
    Prompt().Error(this, QString::fromStdString(e.what()));
    return;
  }
  // The facts are refreshed before the message appears, so the dialog behind it already shows the
  // restored header. A failed restore returns earlier and leaves them as they were.
  FillProperties();
  Prompt().Information(this, QStringLiteral("Header restored."));
}

}  // namespace korvix
