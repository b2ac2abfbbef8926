#include "dialogs/starting_lives.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <algorithm>

#include "common/prompt.h"
#include "model/rom_data.h"

namespace korvix {
namespace {

constexpr int kMinLives = 1;
constexpr int kMaxLives = 9;

}  // namespace

TfrmStartingLives::TfrmStartingLives(TROMData& rom, QWidget* parent) : QDialog(parent), rom_(rom) {
  setWindowTitle(QStringLiteral("Values Editor"));
  setFixedSize(288, 108);

  auto* livesLabel = new QLabel(QStringLiteral("Starting Lives:"), this);
  livesLabel->move(8, 8);
  txtStartingLives_ = new QSpinBox(this);
  txtStartingLives_->setObjectName(QStringLiteral("txtStartingLives"));
  txtStartingLives_->setGeometry(88, 8, 50, 22);
  txtStartingLives_->setRange(kMinLives, kMaxLives);

  auto* scoreLabel = new QLabel(QStringLiteral("Starting Score:"), this);
  scoreLabel->move(8, 40);
  // A score byte above 9 shows as its hexadecimal digits, so a box can hold two of
  // them; typing is held to one decimal digit by the key filter.
  auto* validator =
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,2}")), this);
  for (int k = 0; k < kScoreDigits; ++k) {
    auto* box = new QLineEdit(QStringLiteral("0"), this);
    box->setObjectName(QStringLiteral("txtScoreDigit%1").arg(k + 1));
    box->setGeometry(88 + 32 * k, 40, 30, 21);
    box->setMaxLength(2);
    box->setValidator(validator);
    box->installEventFilter(this);
    txtScoreDigits_[k] = box;
  }

  cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setGeometry(128, 72, 75, 25);
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &TfrmStartingLives::cmdOKClick);

  cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel_->setGeometry(208, 72, 75, 25);
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

  FormShow();
  txtStartingLives_->setFocus();
}

void TfrmStartingLives::FormShow() {
  const int lives = rom_.Properties->ByName("StartingLives").GetValue();
  txtStartingLives_->setValue(std::clamp(lives, kMinLives, kMaxLives));
  for (int k = 0; k < kScoreDigits; ++k) {
    txtScoreDigits_[k]->setText(QString::number(rom_.ScoreDigit(k), 16).toUpper());
  }
}

bool TfrmStartingLives::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Only the digits and Backspace reach a digit box; keys that type nothing
    // (arrows, Tab, Enter, Escape) keep their usual meaning.
    if (box && !text.isEmpty() && text.at(0).isPrint()) {
      const QChar c = text.at(0);
      const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
      const bool room = box->text().size() - box->selectedText().size() < 1;
      if (!digit || !room) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmStartingLives::cmdOKClick() {
  // Every box is checked before the first byte is written, so an emptied box
  // leaves the ROM exactly as it was.
  std::array<int, kScoreDigits> digits{};
  for (int k = 0; k < kScoreDigits; ++k) {
    bool ok = false;
    digits[k] = txtScoreDigits_[k]->text().toInt(&ok, 16);
    if (!ok) {
      Prompt().Error(this, QStringLiteral("Please enter a digit in every box of the score."));
      txtScoreDigits_[k]->setFocus();
      return;
    }
  }
  rom_.Properties->ByName("StartingLives").SetValue(txtStartingLives_->value());
  for (int k = 0; k < kScoreDigits; ++k) rom_.SetScoreDigit(k, digits[k]);
  accept();
}

}  // namespace korvix
