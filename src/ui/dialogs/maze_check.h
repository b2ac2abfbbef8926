#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvix {

class TMazeCheckState;
class TMazeReport;
enum class TFindingKind;

// The Check Mazes panel: a window beside the editor (not modal) that lists what the
// maze checks found in every level, grouped by level with the count of errors and
// warnings of each, and the checks that could not run. It follows the check state,
// so the list changes as the mazes are edited. Choosing a finding (a click, or Enter
// on it) announces its level and cells; the list rebuilt after a change keeps the
// choice and tells its cells again without asking for its level to be shown, and when
// an edit makes the chosen finding go away, the choice is dropped.
class TfrmMazeCheck : public QDialog {
  Q_OBJECT
 public:
  // Roles of the finding items' data.
  static constexpr int kLevelRole = Qt::UserRole;
  static constexpr int kCellsRole = Qt::UserRole + 1;
  static constexpr int kKindRole = Qt::UserRole + 2;

  explicit TfrmMazeCheck(const TMazeCheckState& state, QWidget* parent = nullptr);

  QLabel* lblSummary() const { return lblSummary_; }
  QLabel* lblClasses() const { return lblClasses_; }
  QTreeWidget* lvwFindings() const { return lvwFindings_; }

  // The summary line of a report: "2 errors in 1 level, 1 warning and 4 notes.",
  // "No errors; 2 warnings.", with the count of checks that could not run.
  static QString SummaryText(const TMazeReport& report);

 signals:
  // The user chose a finding (or a level's line, with no cells): its level is to be
  // shown with its cells outlined.
  void FindingChosen(int level, const QList<int>& cells);
  // The list was rebuilt with the chosen finding still in it: its cells now, for the
  // outline only (whatever level is shown stays); Level -1 and no cells when the
  // choice went away.
  void ChosenFindingChanged(int level, const QList<int>& cells);

 private:
  void Rebuild();
  // Widens the panel to show its longest row whole, as far as the screen allows.
  void FitWidth();
  void Choose(QTreeWidgetItem* item);

  const TMazeCheckState& state_;
  QLabel* lblSummary_ = nullptr;
  QLabel* lblClasses_ = nullptr;
  QTreeWidget* lvwFindings_ = nullptr;
  // The chosen finding, to find it again after the list is rebuilt.
  int chosenLevel_ = -1;
  int chosenKind_ = -1;
};

}  // namespace korvix
