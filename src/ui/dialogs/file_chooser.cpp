#include "dialogs/file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include "common/exe_folder.h"

namespace korvix {

QString ChooserStartFolder(const QString& boxText) {
  if (!boxText.isEmpty()) {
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
  const QString path = QDir::toNativeSeparators(dialog.selectedFiles().first());
  if (!chooser.Save && !QFileInfo(path).isFile()) return false;
  box->setText(path);
  box->setCursorPosition(path.size());
  return true;
}

}  // namespace korvix
