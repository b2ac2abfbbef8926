/*
 * Shows the starting lives and score digits of a ROM and writes them back on OK. The constructor
 * builds the controls, places them by hand and then loads the values. Key presses in the digit
 * boxes pass through eventFilter, which limits typing to one decimal digit, while loading and
 * storing both treat the text as hexadecimal so that larger bytes survive unchanged.
 */
#include "dialogs/starting_lives.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <algorithm>

#include "common/prompt.h"
#include "dialogs/fitted_layout.h"
#include "model/rom_data.h"

namespace korvix {
namespace {

// Used both for the spin box's range and for clamping the loaded value, so the two can't disagree.
constexpr int kMinLives = 1;
constexpr int kMaxLives = 9;

}  // namespace

TfrmStartingLives::TfrmStartingLives(TROMData& rom, QWidget* parent) : QDialog(parent), rom_(rom) {
  setWindowTitle(QStringLiteral("Values Editor"));

  auto* livesLabel = new QLabel(QStringLiteral("Starting Lives:"), this);
  txtStartingLives_ = new QSpinBox(this);
  txtStartingLives_->setObjectName(QStringLiteral("txtStartingLives"));
  txtStartingLives_->setRange(kMinLives, kMaxLives);

  auto* scoreLabel = new QLabel(QStringLiteral("Starting Score:"), this);
  // A score byte above 9 shows as its hexadecimal digits, so a box can hold two of
  // them; typing is held to one decimal digit by the key filter.
  auto* validator =
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,2}")), this);
  for (int k = 0; k < kScoreDigits; ++k) {
    auto* box = new QLineEdit(QStringLiteral("0"), this);
    box->setObjectName(QStringLiteral("txtScoreDigit%1").arg(k + 1));
    // Pasted text does not arrive as typed digits, so this length and the validator are what limit
    // it.
    box->setMaxLength(2);
    box->setValidator(validator);
    box->installEventFilter(this);
    txtScoreDigits_[k] = box;
  }

  cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &TfrmStartingLives::cmdOKClick);

  cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

  // Must come after all controls are made, since it measures and places them.
  LayOut(livesLabel, scoreLabel);
  FormShow();
  txtStartingLives_->setFocus();
}

// 288 x 108 with the boxes at x 88, grown where the font needs more room.
void TfrmStartingLives::LayOut(QLabel* livesCaption, QLabel* scoreCaption) {
  using F = TFittedLayout;
  // The larger result serves both rows, so the boxes share one left edge.
  const int boxes =
      std::max(F::AfterCaption(livesCaption, 8, 88), F::AfterCaption(scoreCaption, 8, 88));
  const int livesHeight = F::BoxHeight(txtStartingLives_, 22);
  F::PlaceCaption(livesCaption, 8, 8, livesHeight);
  txtStartingLives_->setGeometry(boxes, 8, 50, livesHeight);

  const int scoreTop = std::max(40, 8 + livesHeight + 10);
  const int scoreHeight = F::BoxHeight(txtScoreDigits_[0], 21);
  F::PlaceCaption(scoreCaption, 8, scoreTop, scoreHeight);
  for (int k = 0; k < kScoreDigits; ++k) {
    txtScoreDigits_[k]->setGeometry(boxes + 32 * k, scoreTop, 30, scoreHeight);
  }

  // With the boxes at 88 this is 88 + 160 + 30 + 10 = 288, exactly the base width. Likewise rows
  // 22 and 21 high put the buttons at 40 + 21 + 11 = 72.
  const int width = std::max(288, boxes + 32 * (kScoreDigits - 1) + 30 + 10);
  const int buttonTop = std::max(72, scoreTop + scoreHeight + 11);
  const int buttonHeight = std::max(F::ButtonHeight(cmdOK_, 25), F::ButtonHeight(cmdCancel_, 25));
  const int cancelWidth = F::ButtonWidth(cmdCancel_, 75);
  const int okWidth = F::ButtonWidth(cmdOK_, 75);
  cmdCancel_->setGeometry(width - 5 - cancelWidth, buttonTop, cancelWidth, buttonHeight);
  cmdOK_->setGeometry(cmdCancel_->x() - 5 - okWidth, buttonTop, okWidth, buttonHeight);
  setFixedSize(width, std::max(108, buttonTop + buttonHeight + 11));
}

void TfrmStartingLives::FormShow() {
  const int lives = rom_.StartingLives();
  // A stored count outside 1 to 9 shows as the nearest limit, 12 as 9 for example, and OK writes
  // what the box shows.
  txtStartingLives_->setValue(std::clamp(lives, kMinLives, kMaxLives));
  for (int k = 0; k < kScoreDigits; ++k) {
    // A byte of 10 shows as "A" and 255 as "FF", which still fits the two-character box.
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
      // Selected text counts as free because typing replaces it: a box holding "5" refuses a digit
      // until the 5 is selected. Returning true swallows the key.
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
    // Base 16 mirrors FormShow, so an untouched "1F" goes back as 31. Empty text makes toInt clear
    // ok.
    digits[k] = txtScoreDigits_[k]->text().toInt(&ok, 16);
    if (!ok) {
      Prompt().Error(this, QStringLiteral("Please enter a digit in every box of the score."));
      txtScoreDigits_[k]->setFocus();
      return;
    }
  }
  rom_.SetStartingLives(txtStartingLives_->value());
  for (int k = 0; k < kScoreDigits; ++k) rom_.SetScoreDigit(k, digits[k]);
  accept();
}

}  // namespace korvix
