#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace korvix {

// Lists the levels 1..count and hands back the one the user picks.
class TfrmGoToLevel : public QDialog {
  Q_OBJECT

 public:
  TfrmGoToLevel(int levelCount, int currentLevelIndex, QWidget* parent = nullptr);

  // The level index chosen with OK; the current level until then.
  int ChosenLevel() const { return chosenLevel_; }

  QListWidget* lstLevels() const { return lstLevels_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }

 private:
  void cmdOKClick();

  int chosenLevel_;
  QListWidget* lstLevels_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace korvix
