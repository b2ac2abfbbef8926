#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace korvix {

class TMirrorConfiguration;

// Lists the 64 entries of the tile mirror table and changes one at a time. Apply
// writes straight into the shared table; OK and Cancel only close the dialog.
class TfrmMirrorEditor : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmMirrorEditor(TMirrorConfiguration& mirror, QWidget* parent = nullptr);

  QListWidget* lstMirrorSettings() const { return lstMirrorSettings_; }
  QLineEdit* txtTileID() const { return txtTileID_; }
  QLineEdit* txtMirrorTileID() const { return txtMirrorTileID_; }
  QPushButton* btnApply() const { return btnApply_; }
  QPushButton* btnOK() const { return btnOK_; }
  QPushButton* btnCancel() const { return btnCancel_; }

 private:
  void LayOut(QLabel* tileCaption, QLabel* mirrorCaption);
  void FillMirrorList();
  void lstMirrorSettingsClick();
  void btnApplyClick();
  // The box's text read as hexadecimal; reports the conversion error otherwise.
  std::optional<int> HexValue(const QLineEdit* box);

  TMirrorConfiguration& mirror_;
  QListWidget* lstMirrorSettings_ = nullptr;
  QLineEdit* txtTileID_ = nullptr;
  QLineEdit* txtMirrorTileID_ = nullptr;
  QPushButton* btnApply_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};

}  // namespace korvix
