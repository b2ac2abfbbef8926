#pragma once

#include <QDialog>
#include <QList>

class QAction;
class QPlainTextEdit;
class QPushButton;

namespace korvix {

// A read-only list of the main window's keyboard shortcuts: every key of the
// commands it is given, as they are in force, and the keys that are no command.
class TfrmKeyboardLayout : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmKeyboardLayout(const QList<QAction*>& commands, QWidget* parent = nullptr);

  static QStringList Lines(const QList<QAction*>& commands);
  // The spaces at least between two columns of lines.
  static constexpr int kColumnGap = 4;

  QPlainTextEdit* txtLayout() const { return txtLayout_; }
  QPushButton* cmdOK() const { return cmdOK_; }

 private:
  QStringList Rows(const QStringList& lines) const;
  QSize TextAreaSize(const QStringList& lines) const;

  QPlainTextEdit* txtLayout_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
};

}  // namespace korvix
