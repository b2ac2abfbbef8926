#pragma once

#include <QDialog>

class QTableView;

namespace korvix {

class TROMImage;

// A hexadecimal view of every byte of the ROM image, 32 to a row. The grid asks a
// model for the cells it shows, so opening it costs the same for any size of ROM.
class TfrmDebugROMViewer : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kBytesPerRow = 32;
  static constexpr int kColumnCount = 35;  // offset, separator, 32 bytes, separator

  explicit TfrmDebugROMViewer(const TROMImage& image, QWidget* parent = nullptr);

  QTableView* DrawGrid() const { return drawGrid_; }

 private:
  void CurrentCellChanged();

  QTableView* drawGrid_ = nullptr;
};

}  // namespace korvix
