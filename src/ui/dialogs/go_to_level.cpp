/*
 * Builds a fixed-size dialog that lists the levels from 1 to levelCount and keeps the picked one
 * as a zero-based index. OK and a double click both run cmdOKClick, which stores the selected row
 * and then accepts. Cancel only rejects, so the stored index stays the one passed in.
 */
#include "dialogs/go_to_level.h"

#include <QListWidget>
#include <QPushButton>

namespace korvix {

TfrmGoToLevel::TfrmGoToLevel(int levelCount, int currentLevelIndex, QWidget* parent)
    : QDialog(parent), chosenLevel_(currentLevelIndex) {
  setWindowTitle(QStringLiteral("Go To Level...."));
  setFixedSize(264, 215);

  lstLevels_ = new QListWidget(this);
  lstLevels_->setObjectName(QStringLiteral("lstLevels"));
  lstLevels_->setGeometry(8, 8, 249, 169);
  lstLevels_->setUpdatesEnabled(false);
  for (int i = 1; i <= levelCount; ++i) lstLevels_->addItem(QString::number(i));
  lstLevels_->setUpdatesEnabled(true);
  // An index outside the list, such as -1, or any index when levelCount is 0, preselects nothing.
  if (currentLevelIndex >= 0 && currentLevelIndex < levelCount) {
    lstLevels_->setCurrentRow(currentLevelIndex);
  }
  // A double click picks the level as OK does.
  connect(lstLevels_, &QListWidget::itemDoubleClicked, this, &TfrmGoToLevel::cmdOKClick);

  cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setGeometry(104, 184, 75, 25);
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &TfrmGoToLevel::cmdOKClick);

  cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel_->setGeometry(184, 184, 75, 25);
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

  lstLevels_->setFocus();
}

// Row and level index agree: the line reading 5 is row 4, so 4 is stored.
void TfrmGoToLevel::cmdOKClick() {
  // With nothing selected the level stays as it is.
  if (lstLevels_->currentRow() >= 0) chosenLevel_ = lstLevels_->currentRow();
  accept();
}

}  // namespace korvix
