/*
 * Shared pieces for dialogs with a path box and a "..." button. The box's text picks the starting
 * folder, and a confirmed choice is written back to it, so the next click starts where the last
 * one ended.
 */
#include "dialogs/file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "common/exe_folder.h"
#include "dialogs/fitted_layout.h"

namespace korvix {

QString ChooserStartFolder(const QString& boxText) {
  if (!boxText.isEmpty()) {
    // Only the folder has to exist: a patch name not yet written still opens its own folder.
    const QString folder = QFileInfo(boxText).absolutePath();
    if (QFileInfo(folder).isDir()) return folder;
  }
  return DefaultFileFolder();
}

bool ChooseFileInto(QWidget* parent, const TFileChooser& chooser, QLineEdit* box) {
  QFileDialog dialog(parent, chooser.Title, ChooserStartFolder(box->text()));
  dialog.setObjectName(QStringLiteral("FileChooser"));
  dialog.setNameFilters(chooser.Filters);
  if (chooser.Save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (!chooser.DefaultSuffix.isEmpty()) dialog.setDefaultSuffix(chooser.DefaultSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  // Qt returns paths with forward slashes; on Windows "C:/roms/a.nes" is shown as "C:\roms\a.nes".
  const QString path = QDir::toNativeSeparators(dialog.selectedFiles().first());
  // Checked again after the dialog closes, so an open chooser never puts a missing file or a
  // folder into the box.
  if (!chooser.Save && !QFileInfo(path).isFile()) return false;
  box->setText(path);
  box->setCursorPosition(path.size());
  return true;
}

QLineEdit* MakePathBox(QWidget* parent, const char* name, const QString& text) {
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(QLatin1String(name));
  box->setMinimumWidth(300);
  return box;
}

QPushButton* MakeBrowseButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(QStringLiteral("..."), parent);
  button->setObjectName(QLatin1String(name));
  // Otherwise the button would take over Enter from the dialog's default button while focused.
  button->setAutoDefault(false);
  button->setFixedWidth(TFittedLayout::ButtonWidth(button, 32));
  return button;
}

}  // namespace korvix
