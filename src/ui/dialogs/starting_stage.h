#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace korvix {

class TROMData;

// The stage (1..32) a game starts in; written into the ROM image only on OK.
class TfrmStartingStage : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmStartingStage(TROMData& rom, QWidget* parent = nullptr);

  QSpinBox* txtStartingStage() const { return txtStartingStage_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }

 private:
  void LayOut(QLabel* caption);
  void cmdOKClick();

  TROMData& rom_;
  QSpinBox* txtStartingStage_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace korvix
