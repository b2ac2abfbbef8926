#include "dialogs/keyboard_layout.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvix {

QStringList TfrmKeyboardLayout::Lines() {
  return {
      QStringLiteral("Ctrl + Alt + P - Preferences"),
      QStringLiteral("Ctrl + Alt + S - Save as IPS patch"),
      QStringLiteral("Ctrl + B - Backup Manager"),
      QStringLiteral("Ctrl + F1 - Keyboard Layout"),
      QStringLiteral("Ctrl + J - Go to level"),
      QStringLiteral("Ctrl + O - Open ROM"),
      QStringLiteral("Ctrl + R - Properties"),
      QStringLiteral("Ctrl + S - Save the current ROM"),
      QStringLiteral("Ctrl + W - Close ROM"),
      QStringLiteral("Ctrl + X - Exit the program"),
      QStringLiteral("F2 - Map Editing Mode"),
      QStringLiteral("F3 - Object Editing Mode"),
      QStringLiteral("F12 - Launch associated emulator"),
      QStringLiteral("Page Up - Go to the next level"),
      QStringLiteral("Page Down - Go to the previous level"),
  };
}

TfrmKeyboardLayout::TfrmKeyboardLayout(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Keyboard Layout"));

  txtLayout_ = new QPlainTextEdit(this);
  txtLayout_->setObjectName(QStringLiteral("txtLayout"));
  txtLayout_->setReadOnly(true);
  txtLayout_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  txtLayout_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtLayout_->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtLayout_->setPlainText(Lines().join(QLatin1Char('\n')));
  txtLayout_->setMinimumSize(340, 240);

  cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(txtLayout_);
  layout->addLayout(buttons);
  cmdOK_->setFocus();
}

}  // namespace korvix
