#include "dialogs/keyboard_layout.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/command_keys.h"

namespace korvix {

QStringList TfrmKeyboardLayout::Lines(const QList<QAction*>& commands) {
  // Every key of a command, as the command has it now; then the keys that are no
  // command of their own: what the tools do with Escape, the wheel, and the levels.
  QStringList lines = TCommandKeys::Lines(commands);
  lines << QStringLiteral("Escape - Drop a paste, a shape or the selection")
        << QStringLiteral("Ctrl + Wheel - Zoom around the pointer")
        << QStringLiteral("Page Up - Go to the next level")
        << QStringLiteral("Page Down - Go to the previous level");
  return lines;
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

// The lines in as many columns as the screen's height needs, read down the first
// column and on in the next; the font has a fixed pitch, so spaces line them up.
QStringList TfrmKeyboardLayout::Rows(const QStringList& lines) const {
  const QFontMetrics metrics(txtLayout_->font());
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  // The screen's height less the window's frame, title and button row.
  constexpr int kAround = 160;
  const int room = (screen ? screen->availableGeometry().height() : 768) - kAround;
  const int perColumn = std::max(8, room / std::max(1, metrics.lineSpacing()));
  const int count = static_cast<int>(lines.size());
  const int columns = std::max(1, (count + perColumn - 1) / perColumn);
  const int rows = (count + columns - 1) / columns;
  QStringList shown;
  for (int r = 0; r < rows; ++r) {
    QString row;
    for (int c = 0; c < columns; ++c) {
      const int index = c * rows + r;
      if (index >= count) break;
      qsizetype width = 0;
      for (int i = c * rows; i < std::min(count, (c + 1) * rows); ++i) {
        width = std::max(width, lines[i].size());
      }
      const bool last = c == columns - 1 || index + rows >= count;
      row += last ? lines[index] : lines[index].leftJustified(width + kColumnGap);
    }
    shown << row;
  }
  return shown;
}

TfrmKeyboardLayout::TfrmKeyboardLayout(const QList<QAction*>& commands, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Keyboard Layout"));

  txtLayout_ = new QPlainTextEdit(this);
  txtLayout_->setObjectName(QStringLiteral("txtLayout"));
  txtLayout_->setReadOnly(true);
  txtLayout_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  txtLayout_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtLayout_->setLineWrapMode(QPlainTextEdit::NoWrap);
  const QStringList rows = Rows(Lines(commands));
  txtLayout_->setPlainText(rows.join(QLatin1Char('\n')));
  txtLayout_->setMinimumSize(TextAreaSize(rows));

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
