#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace korvix {

class TROMData;

// Where each packed maze lies and how long it is, with an export of that table
// to levelinfo.txt in the program folder.
class TfrmLevelInfo : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmLevelInfo(const TROMData& rom, QWidget* parent = nullptr);

  // What the wall tiler learned and the guesses it makes in the shown maze, or why the
  // game has none: a line under the table.
  void SetWallTiler(const QString& text);
  QLabel* lblWallTiler() const { return lblWallTiler_; }

  // "Stage: 1,3F0,417,28" for each level, in level order.
  QStringList OutputLines() const;

  QTreeWidget* lvwLevelInfo() const { return lvwLevelInfo_; }
  QPushButton* cmdCopyToClip() const { return cmdCopyToClip_; }
  QPushButton* cmdOK() const { return cmdOK_; }

 private:
  struct TRow {
    int Stage;
    QString Start, End, Size;
  };
  QList<TRow> Rows() const;
  void FormShow();
  void cmdCopyToClipClick();

  const TROMData& rom_;
  QTreeWidget* lvwLevelInfo_ = nullptr;
  QLabel* lblWallTiler_ = nullptr;
  QPushButton* cmdCopyToClip_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
};

}  // namespace korvix
