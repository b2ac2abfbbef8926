/*
 * Declares the level export dialog, which only reads the ROM it is given. The accessors hand out
 * its controls, and Export runs the private click handler.
 */
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace korvix {

class TROMData;

// Writes the current maze with its name, description, author and homepage to a
// level file.
class TfrmExportLevels : public QDialog {
  Q_OBJECT

 public:
  // `rom` is kept by reference, so it must outlive the dialog.
  explicit TfrmExportLevels(const TROMData& rom, QWidget* parent = nullptr);

  QLineEdit* txtFilename() const { return txtFilename_; }
  QPushButton* cmdBrowse() const { return cmdBrowse_; }
  QLineEdit* txtName() const { return txtName_; }
  QLineEdit* txtDescription() const { return txtDescription_; }
  QLineEdit* txtAuthor() const { return txtAuthor_; }
  QLineEdit* txtHomepage() const { return txtHomepage_; }
  QPushButton* cmdExport() const { return cmdExport_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }

 private:
  // Checks the four texts, then exports the level that is selected at that moment.
  void cmdExportClick();

  const TROMData& rom_;
  // The controls are created in the constructor as Qt children of the dialog, which deletes them.
  QLineEdit* txtFilename_ = nullptr;
  QPushButton* cmdBrowse_ = nullptr;
  QLineEdit* txtName_ = nullptr;
  QLineEdit* txtDescription_ = nullptr;
  QLineEdit* txtAuthor_ = nullptr;
  QLineEdit* txtHomepage_ = nullptr;
  QPushButton* cmdExport_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace korvix
