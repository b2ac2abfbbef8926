#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvix {

class TBitmapView;
class TROMData;

// Shows a level file's texts and a preview of its maze, and replaces the current
// maze with it on Import.
class TfrmImportLevels : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmImportLevels(TROMData& rom, QWidget* parent = nullptr);

  QLineEdit* txtFilename() const { return txtFilename_; }
  QPushButton* cmdBrowse() const { return cmdBrowse_; }
  TBitmapView* imgPreview() const { return imgPreview_; }
  QLabel* lblName() const { return values_[0]; }
  QLabel* lblDescription() const { return values_[1]; }
  QLabel* lblAuthor() const { return values_[2]; }
  QLabel* lblHomepage() const { return values_[3]; }
  // Whether the four captions and their values are shown.
  bool TextsShown() const;
  QPushButton* cmdImport() const { return cmdImport_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }

 private:
  void cmdBrowseClick();
  void ShowFile(const QString& path);
  void cmdImportClick();

  TROMData& rom_;
  QLineEdit* txtFilename_ = nullptr;
  QPushButton* cmdBrowse_ = nullptr;
  TBitmapView* imgPreview_ = nullptr;
  QLabel* captions_[4] = {};
  QLabel* values_[4] = {};
  QPushButton* cmdImport_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace korvix
