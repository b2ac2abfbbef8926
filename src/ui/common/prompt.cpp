/*
 * Shows the program's messages and questions as Qt message boxes, behind a replaceable prompt.
 * Callers reach the prompt through Prompt(), which picks the installed one or falls back to the
 * message-box one. The Yes/No questions share one helper that builds the box and turns the button
 * pressed into an answer.
 */
#include "common/prompt.h"

#include <QMessageBox>

namespace korvix {
namespace {

class TMessageBoxPrompt final : public TPrompt {
 public:
  void Information(QWidget* parent, const QString& text) override {
    QMessageBox::information(parent, ApplicationTitle(), text, QMessageBox::Ok);
  }
  void Error(QWidget* parent, const QString& text) override {
    QMessageBox::critical(parent, ApplicationTitle(), text, QMessageBox::Ok);
  }
  TPromptAnswer Confirm(QWidget* parent, const QString& text, bool withCancel) override {
    return Ask(QMessageBox::Question, parent, text, withCancel);
  }
  // The static QMessageBox functions each bring an icon, so this box is built by hand.
  void Plain(QWidget* parent, const QString& text) override {
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok, parent);
    box.exec();
  }
  TPromptAnswer ConfirmWarning(QWidget* parent, const QString& text, bool withCancel) override {
    return Ask(QMessageBox::Warning, parent, text, withCancel);
  }
  TPromptAnswer ConfirmAnyway(QWidget* parent, const QString& text) override {
    return Ask(QMessageBox::Warning, parent, text, false, QMessageBox::No);
  }
  TPromptAnswer ConfirmOkCancel(QWidget* parent, const QString& text) override {
    QMessageBox box(QMessageBox::Question, ApplicationTitle(), text,
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? TPromptAnswer::Ok : TPromptAnswer::Cancel;
  }

 private:
  static TPromptAnswer Ask(QMessageBox::Icon icon, QWidget* parent, const QString& text,
                           bool withCancel,
                           QMessageBox::StandardButton defaultButton = QMessageBox::Yes) {
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel) buttons |= QMessageBox::Cancel;
    QMessageBox box(icon, ApplicationTitle(), text, buttons, parent);
    box.setDefaultButton(defaultButton);
    switch (box.exec()) {
      case QMessageBox::Yes:
        return TPromptAnswer::Yes;
      case QMessageBox::No:
        return TPromptAnswer::No;
      // Reached by Cancel or by any result other than Yes and No. A caller that offered no Cancel
      // gets No here, so it need not handle an answer it did not ask for.
      default:
        return withCancel ? TPromptAnswer::Cancel : TPromptAnswer::No;
    }
  }
};

TMessageBoxPrompt& MessageBoxPrompt() {
  static TMessageBoxPrompt prompt;
  return prompt;
}

// Not owned; null stands for the message-box prompt.
TPrompt* current = nullptr;

}  // namespace

QString ApplicationTitle() {
  return QStringLiteral("Korvix v0.1");
}

TPrompt& Prompt() {
  return current ? *current : MessageBoxPrompt();
}

// An installed prompt must stay alive until it is replaced. The returned pointer may be null, and
// passing it back restores the earlier state either way.
TPrompt* SetPrompt(TPrompt* prompt) {
  TPrompt* previous = current;
  current = prompt;
  return previous;
}

}  // namespace korvix
