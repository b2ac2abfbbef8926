#pragma once

#include <QWidget>

namespace korvix {

class TLevelOverview;

// The level overview (imgLevelOverview): the small picture of every level in rows as
// wide as the view allows, each with its number under it, and "= n" after the number
// of a level that shares its maze with level n; the shown level is framed. A press on
// a picture chooses its level.
class TLevelOverviewView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPadding = 6;
  static constexpr int kLabelHeight = 14;

  explicit TLevelOverviewView(QWidget* parent);

  // The pictures to show (kept by the caller), and the level framed (-1 for none).
  void SetOverview(const TLevelOverview* overview, int current);
  int Current() const { return current_; }
  // The text under level Index's picture: its number, and "= n" when it shares its maze.
  QString Label(int index) const;
  // The level whose picture or label lies under Point, or -1.
  int LevelAt(QPoint point) const;
  // Where level Index's picture lies in the view.
  QRect PictureRect(int index) const;

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 signals:
  void LevelChosen(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int Columns(int width) const;
  int Count() const;

  const TLevelOverview* overview_ = nullptr;
  int current_ = -1;
};

}  // namespace korvix
