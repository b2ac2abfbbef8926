#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace korvix {

// A read-only list of the main window's keyboard shortcuts, as fixed text.
class TfrmKeyboardLayout : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmKeyboardLayout(QWidget* parent = nullptr);

  static QStringList Lines();

  QPlainTextEdit* txtLayout() const { return txtLayout_; }
  QPushButton* cmdOK() const { return cmdOK_; }

 private:
  QSize TextAreaSize(const QStringList& lines) const;

  QPlainTextEdit* txtLayout_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
};

}  // namespace korvix
