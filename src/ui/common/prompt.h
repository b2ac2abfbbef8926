#pragma once

#include <QString>

class QWidget;

namespace korvix {

enum class TPromptAnswer { Ok, Yes, No, Cancel };

// Every message and confirmation box of the program goes through the current prompt.
// The program uses message boxes; tests install a scripted answerer with SetPrompt.
// All boxes carry the application title ("Korvix v0.1") as caption.
class TPrompt {
 public:
  virtual ~TPrompt() = default;
  virtual void Information(QWidget* parent, const QString& text) = 0;
  virtual void Error(QWidget* parent, const QString& text) = 0;
  // Yes/No, or Yes/No/Cancel when withCancel is set.
  virtual TPromptAnswer Confirm(QWidget* parent, const QString& text, bool withCancel) = 0;

  // A message box without an icon; one OK button.
  virtual void Plain(QWidget* parent, const QString& text) { Information(parent, text); }
  // A confirmation that warns of what Yes will do (a warning icon instead of a question mark).
  virtual TPromptAnswer ConfirmWarning(QWidget* parent, const QString& text, bool withCancel) {
    return Confirm(parent, text, withCancel);
  }
  // A question with OK and Cancel (OK the default): Ok or Cancel.
  virtual TPromptAnswer ConfirmOkCancel(QWidget* parent, const QString& text) {
    return Confirm(parent, text, true) == TPromptAnswer::Yes ? TPromptAnswer::Ok
                                                             : TPromptAnswer::Cancel;
  }
  // A warning confirmation whose Yes goes ahead in spite of a fault ("... save
  // anyway?"): No is the default button, so Enter never goes ahead by itself.
  virtual TPromptAnswer ConfirmAnyway(QWidget* parent, const QString& text) {
    return ConfirmWarning(parent, text, false);
  }
};

// The application title shown as the caption of every message box.
QString ApplicationTitle();

// The prompt in use; a message-box prompt unless a test has installed another.
TPrompt& Prompt();

// Installs `prompt` (not owned) and returns the previous one; nullptr restores the
// message-box prompt.
TPrompt* SetPrompt(TPrompt* prompt);

}  // namespace korvix
