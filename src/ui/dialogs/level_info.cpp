/*
 * Lists where each level's packed maze lies in the ROM, together with the counts the maze checker
 * makes, and can write the offsets to a text file. Rows() works out the offsets for both the table
 * and the file, so the two agree. The constructor builds the controls and then fills the table
 * once through FormShow; the text below the table comes from outside through SetWallTiler.
 */
#include "dialogs/level_info.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "check/maze_checker.h"
#include "common/exe_folder.h"
#include "common/prompt.h"
#include "model/rom_data.h"
#include "rom/atomic_write.h"

namespace korvix {
namespace {

// Pads to two digits and cuts nothing off: 10 gives "0A" and 4660 gives "1234".
QString Hex(int value) {
  return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

TfrmLevelInfo::TfrmLevelInfo(const TROMData& rom, QWidget* parent) : QDialog(parent), rom_(rom) {
  setWindowTitle(QStringLiteral("Level Information"));
  // The rows below are placed by hand to fit this height: the table ends at 337, the label runs
  // from 341 to 379, and the buttons from 384 to 409. Moving one means moving the others.
  setFixedSize(881, 415);

  lvwLevelInfo_ = new QTreeWidget(this);
  lvwLevelInfo_->setObjectName(QStringLiteral("lvwLevelInfo"));
  lvwLevelInfo_->setGeometry(8, 8, 865, 329);
  lvwLevelInfo_->setRootIsDecorated(false);
  lvwLevelInfo_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvwLevelInfo_->setAllColumnsShowFocus(true);
  lvwLevelInfo_->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
  // The packed place of each maze, then its figures (what the maze checks count).
  lvwLevelInfo_->setHeaderLabels({QStringLiteral("Stage Number"), QStringLiteral("Start Offset"),
                                  QStringLiteral("End Offset"), QStringLiteral("Compressed Size"),
                                  QStringLiteral("Pellets"), QStringLiteral("Power Pellets"),
                                  QStringLiteral("3-Way"), QStringLiteral("4-Way"),
                                  QStringLiteral("Dead Ends"), QStringLiteral("Longest Corridor")});
  // The first nine columns take 4 * 100 + 4 * 62 + 90 = 738 of the table's 865 pixels; the last
  // one has no width set and stretches over the rest.
  for (int c = 0; c < 4; ++c) lvwLevelInfo_->setColumnWidth(c, 100);
  for (int c = 4; c < 9; ++c) lvwLevelInfo_->setColumnWidth(c, c == 5 ? 90 : 62);

  lblWallTiler_ = new QLabel(this);
  lblWallTiler_->setObjectName(QStringLiteral("lblWallTiler"));
  lblWallTiler_->setGeometry(8, 341, 865, 38);
  lblWallTiler_->setWordWrap(true);
  lblWallTiler_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  cmdCopyToClip_ = new QPushButton(QStringLiteral("Output"), this);
  cmdCopyToClip_->setObjectName(QStringLiteral("cmdCopyToClip"));
  cmdCopyToClip_->setGeometry(8, 384, 137, 25);
  cmdCopyToClip_->setAutoDefault(false);
  connect(cmdCopyToClip_, &QPushButton::clicked, this, &TfrmLevelInfo::cmdCopyToClipClick);

  cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setGeometry(800, 384, 75, 25);
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

  // Must come after the table is created. FormShow appends without clearing, so a second call
  // would list the levels twice.
  FormShow();
}

void TfrmLevelInfo::SetWallTiler(const QString& text) {
  lblWallTiler_->setText(text);
}

QList<TfrmLevelInfo::TRow> TfrmLevelInfo::Rows() const {
  QList<TRow> rows;
  for (int i = 0; i < rom_.LevelCount(); ++i) {
    const int start = rom_.LevelOffset(i);
    const int size = rom_.Level(i).PackedSize;
    // The end is the last byte of the maze, not the one after it: a start of 1000 and a size of
    // 20, both hex, end at 101F. Stages count from 1, levels from 0.
    rows.append({i + 1, Hex(start), Hex(start + size - 1), Hex(size)});
  }
  return rows;
}

void TfrmLevelInfo::FormShow() {
  // The figures need the tile classes; a game whose table cannot be read shows none.
  std::vector<TMazeFigures> figures;
  // A failed check costs the figures alone; the offsets are still listed, with dashes in the other
  // columns.
  try {
    figures = TMazeChecker(TMazeChecker::ClassesOf(rom_)).Check(rom_).Figures;
  } catch (const std::exception&) {
    figures.clear();
  }
  const QList<TRow> rows = Rows();
  for (int i = 0; i < rows.size(); ++i) {
    const TRow& row = rows[i];
    QStringList texts = {QString::number(row.Stage), row.Start, row.End, row.Size};
    const TMazeFigures* f = i < static_cast<int>(figures.size()) ? &figures[i] : nullptr;
    // These four figures count only when the checker marks the maze as walked; otherwise they show
    // a dash, while the pellet counts appear regardless.
    auto walked = [&](int value) {
      return f && f->Walked ? QString::number(value) : QStringLiteral("-");
    };
    // The arguments are evaluated before walked() can test f, so each one needs its own guard
    // against null.
    texts << (f ? QString::number(f->Pellets) : QStringLiteral("-"))
          << (f ? QString::number(f->PowerPellets) : QStringLiteral("-"))
          << walked(f ? f->Junctions3 : 0) << walked(f ? f->Junctions4 : 0)
          << walked(f ? f->DeadEnds : 0) << walked(f ? f->LongestCorridor : 0);
    lvwLevelInfo_->addTopLevelItem(new QTreeWidgetItem(texts));
  }
}

QStringList TfrmLevelInfo::OutputLines() const {
  QStringList lines;
  for (const TRow& row : Rows()) {
    // The stage is decimal and the rest hex, as in "Stage: 1,1000,101F,20".
    lines.append(
        QStringLiteral("Stage: %1,%2,%3,%4").arg(row.Stage).arg(row.Start, row.End, row.Size));
  }
  return lines;
}

// Writes a file and leaves the clipboard alone. The folder is prepared before the write, and an
// exception from either step ends in an error prompt; success shows nothing.
void TfrmLevelInfo::cmdCopyToClipClick() {
  QString text;
  for (const QString& line : OutputLines()) text += line + QStringLiteral("\r\n");
  try {
    const TProgramFolders folders = ProgramFolders();
    folders.Prepare(folders.DataFolder());
    WriteFileAtomic(folders.LevelInfoPath(), text.toStdString());
  } catch (const std::exception& e) {
    Prompt().Error(this, QString::fromStdString(e.what()));
  }
}

}  // namespace korvix
