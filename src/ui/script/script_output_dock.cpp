/*
 * Lays out a read-only text pane above a status label and a Cancel button, and shows one script
 * run at a time in them. Begin empties the pane and enables the button, Append adds output, and
 * End sets the last status and disables the button. The button stops nothing itself: its click
 * goes out as CancelRequested, and it stays enabled until End is called.
 */
#include "script/script_output_dock.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

namespace korvix {

TScriptOutputDock::TScriptOutputDock(QWidget* parent)
    : QDockWidget(QStringLiteral("Script Output"), parent) {
  setObjectName(QStringLiteral("dckScriptOutput"));
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  txtOutput_ = new QPlainTextEdit(body);
  txtOutput_->setObjectName(QStringLiteral("txtScriptOutput"));
  txtOutput_->setReadOnly(true);
  txtOutput_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  txtOutput_->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(txtOutput_);
  auto* row = new QHBoxLayout();
  lblStatus_ = new QLabel(body);
  lblStatus_->setObjectName(QStringLiteral("lblScriptStatus"));
  lblStatus_->setWordWrap(true);
  row->addWidget(lblStatus_, 1);
  btnCancel_ = new QPushButton(QStringLiteral("Cancel"), body);
  btnCancel_->setObjectName(QStringLiteral("btnCancelScript"));
  btnCancel_->setEnabled(false);
  row->addWidget(btnCancel_);
  layout->addLayout(row);
  setWidget(body);
  connect(btnCancel_, &QPushButton::clicked, this, &TScriptOutputDock::CancelRequested);
}

void TScriptOutputDock::Begin(const QString& name) {
  txtOutput_->clear();
  lblStatus_->setText(QStringLiteral("Running %1...").arg(name));
  btnCancel_->setEnabled(true);
}

// Inserts text exactly as given, adding no line break, so a printed line may arrive in several
// pieces. A format is passed each time, which keeps an error's red from carrying over to the
// output after it.
void TScriptOutputDock::Append(const QString& text, bool isError) {
  QTextCursor cursor(txtOutput_->document());
  cursor.movePosition(QTextCursor::End);
  QTextCharFormat format;
  if (isError) format.setForeground(Qt::red);
  cursor.insertText(text, format);
  txtOutput_->ensureCursorVisible();
}

void TScriptOutputDock::End(const QString& status) {
  lblStatus_->setText(status);
  btnCancel_->setEnabled(false);
}

QString TScriptOutputDock::Output() const {
  return txtOutput_->toPlainText();
}

QString TScriptOutputDock::Status() const {
  return lblStatus_->text();
}

}  // namespace korvix
