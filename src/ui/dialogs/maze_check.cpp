/*
 * Fills a tree with the findings of a maze check, a summary above it and the source of the tile
 * classes below, and tells its owner which finding the user picks. Rebuild reads the whole report
 * from the shared check state, once from the constructor and again on each Checked signal, so that
 * state must outlive the panel. Because the rows are thrown away each time, a choice is remembered
 * as a level and a kind, not as a row. Choose sets that pair and emits FindingChosen; Rebuild
 * looks the pair up again and emits ChosenFindingChanged instead.
 */
#include "dialogs/maze_check.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "check/finding_text.h"
#include "common/maze_check_state.h"

namespace korvix {
namespace {

// Only exactly 1 takes the singular, so a count of zero reads "0 errors", as in a level's row that
// has warnings alone.
QString Count(int n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

// Note leaves the switch for the last return, so a value outside the three cases gets the
// information icon as well.
QIcon SeverityIcon(TSeverity severity) {
  QStyle* style = QApplication::style();
  switch (severity) {
    case TSeverity::Error:
      return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case TSeverity::Warning:
      return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case TSeverity::Note:
      break;
  }
  return style->standardIcon(QStyle::SP_MessageBoxInformation);
}

}  // namespace

QString TfrmMazeCheck::SummaryText(const TMazeReport& report) {
  const int errors = report.Count(TSeverity::Error);
  const int warnings = report.Count(TSeverity::Warning);
  const int notes = report.Count(TSeverity::Note);
  // Skipped checks are no findings: they never enter the list of parts and only add a sentence of
  // their own at the end.
  const int skipped = static_cast<int>(report.NotRun.size());
  // Only what there is, as a person would list it: "2 errors in 1 level, 1 warning
  // and 4 notes", "No errors; 2 warnings".
  QStringList parts;
  if (errors > 0) {
    const int levels = report.LevelsWithErrors();
    QString part = Count(errors, "error", "errors");
    // Levels count from 0 inside and from 1 on screen: errors in the single level 4 read "in level
    // 5". FirstError() is followed only here, where at least one error is known to exist.
    if (levels == 1) {
      part += QStringLiteral(" in level %1").arg(report.FirstError()->Level + 1);
    } else {
      part += QStringLiteral(" in %1 levels").arg(levels);
    }
    parts << part;
  }
  if (warnings > 0) parts << Count(warnings, "warning", "warnings");
  if (notes > 0) parts << Count(notes, "note", "notes");
  QString text;
  if (parts.isEmpty()) {
    text = QStringLiteral("No findings");
  } else {
    // The last part is taken off so that "and" stands before it and commas between the others.
    // With 2 errors in level index 4, 1 warning and 4 notes, the text becomes "2 errors in level
    // 5, 1 warning and 4 notes"; a single part is used as it is.
    const QString last = parts.takeLast();
    text =
        parts.isEmpty() ? last : parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    // Added only when there are warnings or notes to follow it; an empty report keeps its plain
    // "No findings".
    if (errors == 0) text = QStringLiteral("No errors; ") + text;
  }
  text += QLatin1Char('.');
  if (skipped > 0) {
    text += QStringLiteral(" %1 could not run (listed below).")
                .arg(skipped == 1 ? QStringLiteral("1 check")
                                  : QStringLiteral("%1 checks").arg(skipped));
  }
  return text;
}

void TfrmMazeCheck::FitWidth() {
  // The width that shows the longest row whole, beside the frame, the scroll bar and
  // the layout's margins; never wider than the screen.
  lvwFindings_->doItemsLayout();
  // The column must have its new size before sectionSize is read, or the width would be worked out
  // from the rows shown before.
  lvwFindings_->resizeColumnToContents(0);
  const int column = lvwFindings_->header()->sectionSize(0);
  const int bar = lvwFindings_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  int margins = 0;
  if (layout()) {
    const QMargins m = layout()->contentsMargins();
    margins = m.left() + m.right();
  }
  // A column of 600 with a scroll bar of 16, a frame of 1 on each side and margins of 22 needs 600
  // + 16 + 2 + 22 + 4 = 644 pixels. On a screen 640 wide this is cut to 600.
  int needed = column + bar + 2 * lvwFindings_->frameWidth() + margins + 4;
  if (const QScreen* shown = screen()) {
    needed = std::min(needed, shown->availableGeometry().width() - 40);
  }
  // The panel only grows: a width the user has set larger stays, and shorter rows after an edit
  // don't make it shrink.
  if (width() < needed) resize(needed, height());
}

TfrmMazeCheck::TfrmMazeCheck(const TMazeCheckState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
  setObjectName(QStringLiteral("frmMazeCheck"));
  setWindowTitle(QStringLiteral("Check Mazes"));
  setModal(false);
  lblSummary_ = new QLabel(this);
  lblSummary_->setObjectName(QStringLiteral("lblSummary"));
  lblSummary_->setWordWrap(true);
  lblClasses_ = new QLabel(this);
  lblClasses_->setObjectName(QStringLiteral("lblClasses"));
  lblClasses_->setWordWrap(true);
  lvwFindings_ = new QTreeWidget(this);
  lvwFindings_->setObjectName(QStringLiteral("lvwFindings"));
  lvwFindings_->setHeaderHidden(true);
  lvwFindings_->setColumnCount(1);
  // Every row shows its whole text: the column takes the width of the longest, and the
  // panel widens to it as far as the screen allows (the list scrolls beyond that).
  lvwFindings_->setTextElideMode(Qt::ElideNone);
  lvwFindings_->setUniformRowHeights(false);
  // The only column is also the last one. If it were stretched, its size would follow the view and
  // FitWidth could not read the width of the longest row from it.
  lvwFindings_->header()->setStretchLastSection(false);
  lvwFindings_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  lvwFindings_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(lvwFindings_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { Choose(item); });
  connect(lvwFindings_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { Choose(item); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblSummary_);
  layout->addWidget(lvwFindings_, 1);
  layout->addWidget(lblClasses_);
  resize(520, 420);

  // The signal reports later checks only, so the first filling has to be asked for by hand, once
  // the three widgets exist.
  connect(&state_, &TMazeCheckState::Checked, this, &TfrmMazeCheck::Rebuild);
  Rebuild();
}

void TfrmMazeCheck::Rebuild() {
  const TMazeReport& report = state_.Report();
  if (!state_.Game()) {
    lblSummary_->setText(QStringLiteral("No ROM is open."));
  } else {
    lblSummary_->setText(SummaryText(report));
  }
  QString classes = QStringLiteral("Tile classes: %1.")
                        .arg(QString::fromStdString(state_.Classes().SourceText()));
  if (!state_.ClassesProblem().isEmpty()) classes += QLatin1Char(' ') + state_.ClassesProblem();
  lblClasses_->setText(classes);

  // This deletes every row, so no item pointer may be kept from one rebuild to the next.
  lvwFindings_->clear();
  QTreeWidgetItem* chosen = nullptr;
  QTreeWidgetItem* group = nullptr;
  // -1 stands for no group yet: the first finding of level 0 or above opens one, so that group is
  // set before a row is put under it.
  int groupLevel = -1;
  for (const TMazeFinding& f : report.Findings) {
    // A new group starts whenever the level differs from that of the finding before, so the report
    // has to keep the findings of one level together.
    if (f.Level != groupLevel) {
      groupLevel = f.Level;
      group = new QTreeWidgetItem(lvwFindings_);
      group->setText(
          0, QStringLiteral("Level %1: %2, %3")
                 .arg(f.Level + 1)
                 .arg(Count(report.Count(TSeverity::Error, f.Level), "error", "errors"))
                 .arg(Count(report.Count(TSeverity::Warning, f.Level), "warning", "warnings")));
      group->setData(0, kLevelRole, f.Level);
      // Kind -1 marks a row that is no finding: choosing it shows its level, but a rebuild doesn't
      // look for it again.
      group->setData(0, kKindRole, -1);
      group->setExpanded(true);
    }
    auto* item = new QTreeWidgetItem(group);
    item->setIcon(0, SeverityIcon(f.Severity));
    item->setText(0, QString::fromLatin1(SeverityName(f.Severity)) + QStringLiteral(": ") +
                         QString::fromStdString(TFindingText::Sentence(f)));
    item->setToolTip(0, item->text(0));
    QList<int> cells(f.Cells.begin(), f.Cells.end());
    item->setData(0, kLevelRole, f.Level);
    item->setData(0, kCellsRole, QVariant::fromValue(cells));
    item->setData(0, kKindRole, static_cast<int>(f.Kind));
    // A finding is known again by level and kind, since its cells may have changed with the edit.
    // The first match in the report's order is taken.
    if (!chosen && f.Level == chosenLevel_ && static_cast<int>(f.Kind) == chosenKind_) {
      chosen = item;
    }
  }
  lvwFindings_->expandAll();
  if (!report.NotRun.empty()) {
    auto* notRun = new QTreeWidgetItem(lvwFindings_);
    notRun->setText(0, QStringLiteral("Not run"));
    // A negative level makes Choose ignore the row; the rows below it for checks skipped on all
    // levels carry one too.
    notRun->setData(0, kLevelRole, -1);
    // The checks skipped on one level (or on all) for one reason share a row; a
    // level's row shows that level.
    for (size_t i = 0; i < report.NotRun.size();) {
      const TSkippedCheck& first = report.NotRun[i];
      QString kinds = QString::fromLatin1(FindingKindName(first.Kind));
      // j runs to the first entry with another reason or level, and i continues there. Entries
      // with levels -1, -1, 2 and the same reason give two rows, the first naming two kinds. Only
      // neighbours are joined.
      size_t j = i + 1;
      for (; j < report.NotRun.size() && report.NotRun[j].Reason == first.Reason &&
             report.NotRun[j].Level == first.Level;
           ++j) {
        kinds += QStringLiteral(", ") + QString::fromLatin1(FindingKindName(report.NotRun[j].Kind));
      }
      auto* item = new QTreeWidgetItem(notRun);
      const QString where =
          first.Level < 0 ? QString() : QStringLiteral("Level %1: ").arg(first.Level + 1);
      item->setText(0, where + kinds + QStringLiteral(": ") + QString::fromStdString(first.Reason));
      item->setToolTip(0, item->text(0));
      item->setData(0, kLevelRole, first.Level);
      item->setData(0, kKindRole, -1);
      i = j;
    }
    notRun->setExpanded(true);
  }
  FitWidth();

  // Every level change runs the checks again, so finding the choice again must not
  // choose it again: that would take the editor back to the finding's level.
  if (chosen) {
    // Making a row current sends neither itemClicked nor itemActivated, so Choose doesn't run and
    // only the outline is told the new cells.
    lvwFindings_->setCurrentItem(chosen);
    emit ChosenFindingChanged(chosenLevel_, chosen->data(0, kCellsRole).value<QList<int>>());
  } else if (chosenLevel_ >= 0 && chosenKind_ >= 0) {
    // Forgetting the pair makes the loss known once; later rebuilds stay silent until something is
    // chosen again.
    chosenLevel_ = -1;
    chosenKind_ = -1;
    emit ChosenFindingChanged(-1, {});
  }
}

// Takes a row's level, kind and cells from its data roles. A group or a skipped check has no cells
// stored, which reads back as an empty list.
void TfrmMazeCheck::Choose(QTreeWidgetItem* item) {
  if (!item) return;
  const int level = item->data(0, kLevelRole).toInt();
  if (level < 0) return;
  chosenLevel_ = level;
  chosenKind_ = item->data(0, kKindRole).isValid() ? item->data(0, kKindRole).toInt() : -1;
  // The emit comes last and the pair is stored before it: showing another level runs the checks
  // again, and the rebuild that follows deletes this item and needs the pair to find the choice.
  emit FindingChosen(level, item->data(0, kCellsRole).value<QList<int>>());
}

}  // namespace korvix
