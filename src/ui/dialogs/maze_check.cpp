/*
 * Lists the findings of the maze checks in a tree, one group per level, and reports the user's
 * choice through signals. The check state's Checked signal runs Rebuild, which throws the whole
 * tree away and fills it from the current report. A click or activation runs Choose, which reads
 * level, kind and cells back from the item's data roles. The choice is remembered as level and
 * kind rather than as an item, because no item survives a rebuild.
 */
#include "dialogs/maze_check.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "check/finding_text.h"
#include "common/maze_check_state.h"

namespace korvix {
namespace {

// Only 1 takes the singular, so 0 reads as "0 errors".
QString Count(int n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

QIcon SeverityIcon(TSeverity severity) {
  QStyle* style = QApplication::style();
  switch (severity) {
    case TSeverity::Error:
      return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case TSeverity::Warning:
      return style->standardIcon(QStyle::SP_MessageBoxWarning);
    // Notes leave the switch for the return below it, which also gives any other value an icon.
    case TSeverity::Note:
      break;
  }
  return style->standardIcon(QStyle::SP_MessageBoxInformation);
}

}  // namespace

TfrmMazeCheck::TfrmMazeCheck(const TMazeCheckState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
  setObjectName(QStringLiteral("frmMazeCheck"));
  setWindowTitle(QStringLiteral("Check Mazes"));
  setModal(false);
  lblSummary_ = new QLabel(this);
  lblSummary_->setObjectName(QStringLiteral("lblSummary"));
  lblClasses_ = new QLabel(this);
  lblClasses_->setObjectName(QStringLiteral("lblClasses"));
  lblClasses_->setWordWrap(true);
  lvwFindings_ = new QTreeWidget(this);
  lvwFindings_->setObjectName(QStringLiteral("lvwFindings"));
  lvwFindings_->setHeaderHidden(true);
  lvwFindings_->setColumnCount(1);
  lvwFindings_->setWordWrap(true);
  lvwFindings_->setUniformRowHeights(false);
  lvwFindings_->header()->setStretchLastSection(true);
  // Clicking and activating may both fire for one user action. That does no harm, as Choose then
  // stores the same values and sends the same signal again.
  connect(lvwFindings_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { Choose(item); });
  connect(lvwFindings_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { Choose(item); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblSummary_);
  layout->addWidget(lvwFindings_, 1);
  layout->addWidget(lblClasses_);
  resize(520, 420);

  connect(&state_, &TMazeCheckState::Checked, this, &TfrmMazeCheck::Rebuild);
  // Checked reports only later runs, so the report that already exists is shown by this direct
  // call.
  Rebuild();
}

void TfrmMazeCheck::Rebuild() {
  const TMazeReport& report = state_.Report();
  const int errors = report.Count(TSeverity::Error);
  const int warnings = report.Count(TSeverity::Warning);
  const int notes = report.Count(TSeverity::Note);
  // Tested before the counts, since with no ROM open an empty report would otherwise read as "No
  // findings."
  if (!state_.Game()) {
    lblSummary_->setText(QStringLiteral("No ROM is open."));
  } else if (errors + warnings + notes == 0) {
    lblSummary_->setText(QStringLiteral("No findings."));
  } else {
    // With 2 errors, 1 warning and no notes, all in one level, this reads "2 errors, 1 warning and
    // 0 notes in 1 level with errors".
    lblSummary_->setText(
        QStringLiteral("%1, %2 and %3 in %4")
            .arg(Count(errors, "error", "errors"))
            .arg(Count(warnings, "warning", "warnings"))
            .arg(Count(notes, "note", "notes"))
            .arg(Count(report.LevelsWithErrors(), "level with errors", "levels with errors")));
  }
  QString classes = QStringLiteral("Tile classes: %1.")
                        .arg(QString::fromStdString(state_.Classes().SourceText()));
  if (!state_.ClassesProblem().isEmpty()) classes += QLatin1Char(' ') + state_.ClassesProblem();
  lblClasses_->setText(classes);

  // This deletes every item, so item pointers taken before this point must not be used after it.
  lvwFindings_->clear();
  QTreeWidgetItem* chosen = nullptr;
  QTreeWidgetItem* group = nullptr;
  int groupLevel = -1;
  for (const TMazeFinding& f : report.Findings) {
    // A new group starts whenever the level differs from that of the finding before it. The
    // findings must therefore come sorted by level, or a level would get several groups. Starting
    // from -1 makes level 0 open its own group.
    if (f.Level != groupLevel) {
      groupLevel = f.Level;
      group = new QTreeWidgetItem(lvwFindings_);
      group->setText(
          0, QStringLiteral("Level %1: %2, %3")
                 .arg(f.Level + 1)
                 .arg(Count(report.Count(TSeverity::Error, f.Level), "error", "errors"))
                 .arg(Count(report.Count(TSeverity::Warning, f.Level), "warning", "warnings")));
      group->setData(0, kLevelRole, f.Level);
      // A level line carries no kind and no cells: choosing it sends an empty cell list, and a
      // later rebuild does not look for it.
      group->setData(0, kKindRole, -1);
      group->setExpanded(true);
    }
    auto* item = new QTreeWidgetItem(group);
    item->setIcon(0, SeverityIcon(f.Severity));
    item->setText(0, QString::fromLatin1(SeverityName(f.Severity)) + QStringLiteral(": ") +
                         QString::fromStdString(TFindingText::Sentence(f)));
    item->setToolTip(0, item->text(0));
    // Copied into the list type that the signals carry, so that Choose can read it back from the
    // item unchanged.
    QList<int> cells(f.Cells.begin(), f.Cells.end());
    item->setData(0, kLevelRole, f.Level);
    item->setData(0, kCellsRole, QVariant::fromValue(cells));
    item->setData(0, kKindRole, static_cast<int>(f.Kind));
    // The first finding with the chosen level and kind counts as the choice, even if its cells
    // differ from before.
    if (!chosen && f.Level == chosenLevel_ && static_cast<int>(f.Kind) == chosenKind_) {
      chosen = item;
    }
  }
  lvwFindings_->expandAll();
  if (!report.NotRun.empty()) {
    auto* notRun = new QTreeWidgetItem(lvwFindings_);
    notRun->setText(0, QStringLiteral("Not run"));
    // A level of -1 makes Choose ignore this line and the ones below it.
    notRun->setData(0, kLevelRole, -1);
    for (const TSkippedCheck& s : report.NotRun) {
      auto* item = new QTreeWidgetItem(notRun);
      item->setText(0, QString::fromLatin1(FindingKindName(s.Kind)) + QStringLiteral(": ") +
                           QString::fromStdString(s.Reason));
      item->setToolTip(0, item->text(0));
      item->setData(0, kLevelRole, -1);
    }
    notRun->setExpanded(true);
  }

  // Every level change runs the checks again, so finding the choice again must not
  // choose it again: that would take the editor back to the finding's level.
  if (chosen) {
    // Setting the current item raises neither itemClicked nor itemActivated, so Choose does not
    // run.
    lvwFindings_->setCurrentItem(chosen);
    emit ChosenFindingChanged(chosenLevel_, chosen->data(0, kCellsRole).value<QList<int>>());
  } else if (chosenLevel_ >= 0 && chosenKind_ >= 0) {
    // Cleared before the signal goes out, so the loss is announced once and not on every later
    // rebuild. A chosen level line has kind -1 and does not get here.
    chosenLevel_ = -1;
    chosenKind_ = -1;
    emit ChosenFindingChanged(-1, {});
  }
}

void TfrmMazeCheck::Choose(QTreeWidgetItem* item) {
  if (!item) return;
  const int level = item->data(0, kLevelRole).toInt();
  if (level < 0) return;
  chosenLevel_ = level;
  chosenKind_ = item->data(0, kKindRole).isValid() ? item->data(0, kKindRole).toInt() : -1;
  emit FindingChosen(level, item->data(0, kCellsRole).value<QList<int>>());
}

}  // namespace korvix
