/*
 * Shows a fixed list of keyboard shortcuts in a read-only box that is large enough to need no
 * scrolling. The constructor takes the text from Lines, joins it with line breaks and passes the
 * same list to TextAreaSize, which measures it in the box's font. The font therefore has to be set
 * before the size is computed.
 */
#include "dialogs/keyboard_layout.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace korvix {

// Each entry is one line of the box, and TextAreaSize counts entries, so an entry must not contain
// a line break. Nothing links this text to the real shortcuts: a changed shortcut has to be
// changed here by hand.
QStringList TfrmKeyboardLayout::Lines() {
  return {
      QStringLiteral("Ctrl + Alt + P - Preferences"),
      QStringLiteral("Ctrl + Alt + S - Save as IPS patch"),
      QStringLiteral("Ctrl + B - Backup Manager"),
      QStringLiteral("Ctrl + F1 - Keyboard Layout"),
      QStringLiteral("Ctrl + J - Go to level"),
      QStringLiteral("Ctrl + K - Check Mazes"),
      QStringLiteral("Ctrl + O - Open ROM"),
      QStringLiteral("Ctrl + R - Properties"),
      QStringLiteral("Ctrl + S - Save the current ROM"),
      QStringLiteral("Ctrl + W - Close ROM"),
      QStringLiteral("Ctrl + X - Exit the program"),
      QStringLiteral("F2 - Map Editing Mode"),
      QStringLiteral("F3 - Object Editing Mode"),
      QStringLiteral("F9 - Play Test"),
      QStringLiteral("F12 - Launch associated emulator"),
      QStringLiteral("B - Brush tool"),
      QStringLiteral("L - Line tool"),
      QStringLiteral("R - Rectangle tool (filled with Shift)"),
      QStringLiteral("F - Fill tool"),
      QStringLiteral("S - Select tool"),
      QStringLiteral("Ctrl + A - Select the whole maze"),
      QStringLiteral("Ctrl + C - Copy the selected cells"),
      QStringLiteral("Shift + Del - Cut the selected cells"),
      QStringLiteral("Ctrl + V - Paste cells (a click places them)"),
      QStringLiteral("Del - Delete the selected cells"),
      QStringLiteral("Escape - Drop a paste, a shape or the selection"),
      QStringLiteral("Ctrl + + - Zoom In"),
      QStringLiteral("Ctrl + - - Zoom Out"),
      QStringLiteral("Ctrl + 0 - Actual Size"),
      QStringLiteral("Ctrl + Wheel - Zoom around the pointer"),
      QStringLiteral("Ctrl + L - Level Overview"),
      QStringLiteral("Page Up - Go to the next level"),
      QStringLiteral("Page Down - Go to the previous level"),
  };
}

// Room for every line at once in the box's font, so nothing needs scrolling: the
// document margin on all sides, the frame, and the scroll bar that is always shown.
QSize TfrmKeyboardLayout::TextAreaSize(const QStringList& lines) const {
  const QFontMetrics metrics(txtLayout_->font());
  int widest = 0;
  // The widest line is measured in pixels, so the entry with the most characters need not be the
  // one that decides.
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  // The document margin is a fraction-capable number and is rounded up before doubling. A margin
  // of 4 and a frame of 1 give 2 * 4 + 2 * 1 = 10.
  const int margins = 2 * static_cast<int>(std::ceil(txtLayout_->document()->documentMargin())) +
                      2 * txtLayout_->frameWidth();
  // The size hint is used because the bar has not been laid out yet when the constructor asks.
  const int scrollBar = txtLayout_->verticalScrollBar()->sizeHint().width();
  // The box scrolls by whole lines and counts a line as shown only when its full
  // height and spacing fit, so half a line more keeps the last one from scrolling.
  return {std::max(340, widest + margins + scrollBar + metrics.averageCharWidth()),
          metrics.lineSpacing() * static_cast<int>(lines.size()) + metrics.height() / 2 + margins};
}

TfrmKeyboardLayout::TfrmKeyboardLayout(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Keyboard Layout"));

  txtLayout_ = new QPlainTextEdit(this);
  txtLayout_->setObjectName(QStringLiteral("txtLayout"));
  txtLayout_->setReadOnly(true);
  txtLayout_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  txtLayout_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Wrapping would add lines that the height computed from the entry count does not include.
  txtLayout_->setLineWrapMode(QPlainTextEdit::NoWrap);
  const QStringList lines = Lines();
  txtLayout_->setPlainText(lines.join(QLatin1Char('\n')));
  // A minimum, not a fixed size, so the user can still enlarge the dialog. For 33 lines with a
  // spacing and font height of 16 and margins of 10, the height is 33 * 16 + 8 + 10 = 546.
  txtLayout_->setMinimumSize(TextAreaSize(lines));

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
  // Otherwise the text box, created first, would take the focus when the dialog opens.
  cmdOK_->setFocus();
}

}  // namespace korvix
