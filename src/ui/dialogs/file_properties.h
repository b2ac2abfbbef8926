#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvix {

class TROMData;

// The ROM's file name, iNES header facts and size, with a command that rewrites
// the header to the default the data file describes.
class TfrmFileProperties : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmFileProperties(TROMData& rom, QWidget* parent = nullptr);

  QLineEdit* txtFilename() const { return txtFilename_; }
  QLabel* lblMemoryMapper() const { return lblMemoryMapper_; }
  QLabel* lblPRGCount() const { return lblPRGCount_; }
  QLabel* lblCHRCount() const { return lblCHRCount_; }
  QLabel* lblFileSize() const { return lblFileSize_; }
  QPushButton* cmdRestoreHeaderToDefault() const { return cmdRestoreHeaderToDefault_; }
  QPushButton* cmdOK() const { return cmdOK_; }

 private:
  void LayOut();
  void FillProperties();
  void cmdRestoreHeaderToDefaultClick();

  TROMData& rom_;
  QLabel* filenameCaption_ = nullptr;
  QLineEdit* txtFilename_ = nullptr;
  QLabel* lblMemoryMapper_ = nullptr;
  QLabel* lblPRGCount_ = nullptr;
  QLabel* lblCHRCount_ = nullptr;
  QLabel* lblFileSize_ = nullptr;
  QPushButton* cmdRestoreHeaderToDefault_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
};

}  // namespace korvix
