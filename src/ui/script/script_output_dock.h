#pragma once

#include <QDockWidget>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace korvix {

// The Script Output dock: what the running script prints (its errors in red), a line
// saying how the last run went, and Cancel while a script runs.
class TScriptOutputDock : public QDockWidget {
  Q_OBJECT
 public:
  explicit TScriptOutputDock(QWidget* parent);

  // A run of name begins: the output is cleared and Cancel offered.
  void Begin(const QString& name);
  void Append(const QString& text, bool isError);
  // The run ended; status says how, and Cancel goes.
  void End(const QString& status);

  QString Output() const;
  QString Status() const;
  QPushButton* CancelButton() const { return btnCancel_; }

 signals:
  void CancelRequested();

 private:
  QPlainTextEdit* txtOutput_ = nullptr;
  QLabel* lblStatus_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};

}  // namespace korvix
