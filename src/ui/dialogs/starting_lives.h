#pragma once

#include <QDialog>
#include <array>

#include "model/maze_geometry.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace korvix {

class TROMData;

// The values editor: the number of lives and the six score digits a game starts
// with. The bytes are read when the dialog is built and written only on OK.
class TfrmStartingLives : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kScoreDigits = ::korvix::kScoreDigits;

  explicit TfrmStartingLives(TROMData& rom, QWidget* parent = nullptr);

  QSpinBox* txtStartingLives() const { return txtStartingLives_; }
  // Box 1 (the leftmost) is index 0.
  QLineEdit* txtScoreDigit(int index) const { return txtScoreDigits_.at(index); }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LayOut(QLabel* livesCaption, QLabel* scoreCaption);
  void FormShow();
  void cmdOKClick();

  TROMData& rom_;
  QSpinBox* txtStartingLives_ = nullptr;
  std::array<QLineEdit*, kScoreDigits> txtScoreDigits_{};
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace korvix
