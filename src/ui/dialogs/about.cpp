/*
 * Builds the about box, with a title, a description, a homepage link, the folders in use and an OK
 * button, and listens for a typed code. Key presses reach the dialog's event filter before the
 * focused control handles them; the filter passes their text on to a small buffer, and a match
 * plays a sound and emits a signal. The filter only listens, so the keys keep their normal effect
 * on the controls.
 */
#include "dialogs/about.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "common/exe_folder.h"
#include "common/prompt.h"
#include "dialogs/sound_player.h"
#include "model/homepage.h"

namespace korvix {
namespace {

// Compared with case, so the letters must be typed as capitals. The same string names the sound
// resource.
const QString kSecretCode = QStringLiteral("ZUZA");
// Must stay above the four characters of the code: the buffer is emptied on reaching this size
// before it is compared, so a limit of 4 would rule out a match.
constexpr int kBufferLimit = 6;

// The homepage label: blue, a hand cursor, underlined while the mouse is over it,
// and a click opens the address with the system's handler for web addresses.
class THomepageLabel : public QLabel {
 public:
  THomepageLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setStyleSheet(QStringLiteral("color: blue;"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(TfrmAbout::HomepageAddress());
  }

 protected:
  void enterEvent(QEnterEvent* event) override {
    SetUnderline(true);
    QLabel::enterEvent(event);
  }
  void leaveEvent(QEvent* event) override {
    SetUnderline(false);
    QLabel::leaveEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    QDesktopServices::openUrl(QUrl(TfrmAbout::HomepageAddress()));
    QLabel::mouseReleaseEvent(event);
  }

 private:
  void SetUnderline(bool on) {
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
  }
};

}  // namespace

QString TfrmAbout::HomepageAddress() {
  return QStringLiteral("https://korvix.example.org/");
}

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About ") + ApplicationTitle());

  auto* title = new QLabel(QStringLiteral("Korvix"), this);
  QFont titleFont = title->font();
  titleFont.setPointSize(titleFont.pointSize() * 2);
  titleFont.setBold(true);
  title->setFont(titleFont);

  auto* description = new QLabel(
      QStringLiteral("Korvix is a level editor for the NES game Ms Pacman, written by the Korvix "
                     "developers (korvix@example.org).\n\n"
                     "This program is not associated with Namco or any other maker of the game.\n\n"
                     "Please do not ask the author for the ROM."),
      this);
  description->setWordWrap(true);
  description->setMinimumWidth(320);

  lblHomepage_ = new THomepageLabel(QStringLiteral("Visit the Korvix homepage"), this);
  lblHomepage_->setObjectName(QStringLiteral("lblHomepage"));

  lblFolders_ = new QLabel(FoldersInUseText(), this);
  lblFolders_->setObjectName(QStringLiteral("lblFolders"));
  // Lets the user copy a path. It also lets a click move the focus to this label, which is one
  // reason why the key filter below covers all the children and not just the button.
  lblFolders_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(description);
  layout->addWidget(lblHomepage_);
  layout->addWidget(lblFolders_);
  layout->addLayout(buttons);
  // Keeps the dialog at the size its contents ask for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The box sees typed characters before its controls do.
  installEventFilter(this);
  // The loop finds only the widgets that exist at this point, so it has to come after the last
  // control is created.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  cmdOK_->setFocus();
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // A key that a control ignores travels on to the box itself; count it once, at
    // the widget that had the focus when it was typed.
    QWidget* focus = focusWidget();
    // With the focus on OK, a letter the button ignores comes here twice, first for the button and
    // then for the dialog. Only the first is counted, or the buffer would hold each letter
    // doubled.
    const bool first = watched == focus || (watched == this && (!focus || focus == this));
    if (first) KeyTyped(static_cast<QKeyEvent*>(event)->text());
  }
  return QDialog::eventFilter(watched, event);
}

// One key event can carry several characters or none, as with Shift alone, so each character is
// added and tested on its own.
void TfrmAbout::KeyTyped(const QString& text) {
  for (const QChar c : text) {
    typedKeys_.append(c);
    // A wrong start is not skipped over. X followed by ZUZA leaves XZUZA, which does not match,
    // and the next character makes six and empties the buffer; only then can the code be typed
    // afresh.
    if (typedKeys_.size() == kBufferLimit) typedKeys_.clear();
    if (typedKeys_ == kSecretCode) {
      PlaySoundResource(kSecretCode);
      emit SoundStarted(kSecretCode);
      typedKeys_.clear();
    }
  }
}

}  // namespace korvix
