/*
 * Shows a ROM image as a read-only hex table with an offset column, a thin separator on each side
 * of the byte cells, and the offset of the current cell in the window title. A table model reads
 * the bytes from the image when the view asks for them, so nothing is copied. The image is held by
 * reference and must outlive the dialog. Moving the current cell triggers the title update.
 */
#include "dialogs/debug_rom_viewer.h"

#include <QAbstractTableModel>
#include <QFontDatabase>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "rom/rom_image.h"

namespace korvix {
namespace {

constexpr int kOffsetColumn = 0;
constexpr int kFirstByteColumn = 2;
// With 32 bytes per row the bytes fill columns 2 to 33, which puts the separators in columns 1 and
// 34.
constexpr int kLastByteColumn = kFirstByteColumn + TfrmDebugROMViewer::kBytesPerRow - 1;

bool IsSeparator(int column) {
  return column == 1 || column == kLastByteColumn + 1;
}

// The image as rows of 32 bytes. A last row that holds fewer bytes shows the
// ones there are.
class TROMByteTable : public QAbstractTableModel {
 public:
  explicit TROMByteTable(const TROMImage& image, QObject* parent)
      : QAbstractTableModel(parent), image_(image) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    // A cell has no children, so the count for a valid parent is 0, as Qt expects of a table
    // model.
    if (parent.isValid()) return 0;
    const int64_t rows =
        (image_.Size() + TfrmDebugROMViewer::kBytesPerRow - 1) / TfrmDebugROMViewer::kBytesPerRow;
    return static_cast<int>(rows);
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : TfrmDebugROMViewer::kColumnCount;
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    // Only the byte cells can become the current cell.
    if (!index.isValid() || index.column() < kFirstByteColumn || index.column() > kLastByteColumn)
      return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const int column = index.column();
    // The separators have no text; they are drawn purely by this background colour.
    if (role == Qt::BackgroundRole && IsSeparator(column)) return QColor(Qt::black);
    if (role == Qt::ForegroundRole) return QColor(Qt::black);
    if (role != Qt::DisplayRole) return {};
    // Widened to 64 bits before the multiplication, so the product is not computed in int.
    const int64_t rowStart = int64_t(index.row()) * TfrmDebugROMViewer::kBytesPerRow;
    if (column == kOffsetColumn) {
      return QStringLiteral("%1").arg(rowStart, 8, 16, QLatin1Char('0')).toUpper();
    }
    if (column < kFirstByteColumn || column > kLastByteColumn) return {};
    // Row 1, column 5 is offset 32 + 5 - 2 = 35. CurrentCellChanged() uses the same formula, so
    // the two must change together.
    const int64_t offset = rowStart + column - kFirstByteColumn;
    // In a short last row the cells past the end of the image stay blank, and ReadByte() is not
    // called for them.
    if (offset >= image_.Size()) return {};
    return QStringLiteral("%1").arg(image_.ReadByte(offset), 2, 16, QLatin1Char('0')).toUpper();
  }

 private:
  const TROMImage& image_;
};

}  // namespace

TfrmDebugROMViewer::TfrmDebugROMViewer(const TROMImage& image, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Debug ROM Viewer"));
  resize(775, 416);

  drawGrid_ = new QTableView(this);
  drawGrid_->setObjectName(QStringLiteral("DrawGrid"));
  // The grid is the parent of the model and deletes it along with itself.
  drawGrid_->setModel(new TROMByteTable(image, drawGrid_));
  drawGrid_->horizontalHeader()->hide();
  drawGrid_->verticalHeader()->hide();
  drawGrid_->setShowGrid(false);
  drawGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  drawGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // The system's fixed-width font stays as the second choice where Courier New is not installed.
  font.setFamilies({QStringLiteral("Courier New"), font.family()});
  font.setPixelSize(13);
  drawGrid_->setFont(font);
  // Fixed section sizes keep the view from measuring every row of a large ROM.
  drawGrid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The separators are one pixel wide, so the smallest permitted width has to be lowered before
  // their widths are set.
  drawGrid_->horizontalHeader()->setMinimumSectionSize(1);
  drawGrid_->horizontalHeader()->setDefaultSectionSize(20);
  drawGrid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  drawGrid_->verticalHeader()->setDefaultSectionSize(20);
  // The special widths are set after the general width of 20, which is meant for the byte columns.
  drawGrid_->setColumnWidth(kOffsetColumn, 80);
  drawGrid_->setColumnWidth(1, 1);
  drawGrid_->setColumnWidth(kLastByteColumn + 1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(drawGrid_);

  // The selection model is created by setModel(), so the connection can only be made after that
  // call. It is made before the first cell becomes current, so that the title shows an offset from
  // the start.
  connect(drawGrid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TfrmDebugROMViewer::CurrentCellChanged);
  // An empty image has no cell to select; the title then stays without an offset.
  if (drawGrid_->model()->rowCount() > 0) {
    drawGrid_->setCurrentIndex(drawGrid_->model()->index(0, kFirstByteColumn));
  }
}

void TfrmDebugROMViewer::CurrentCellChanged() {
  const QModelIndex current = drawGrid_->currentIndex();
  if (!current.isValid()) return;
  const qint64 offset = qint64(current.row()) * kBytesPerRow + current.column() - kFirstByteColumn;
  setWindowTitle(QStringLiteral("Debug ROM Viewer O:") +
                 QStringLiteral("%1").arg(offset, 8, 16, QLatin1Char('0')).toUpper());
}

}  // namespace korvix
