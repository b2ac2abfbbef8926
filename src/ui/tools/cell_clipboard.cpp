#include "tools/cell_clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <array>

#include "model/level_renderer.h"
#include "model/maze_text.h"
#include "model/rom_data.h"

namespace korvix {
namespace {

constexpr int kCellPixels = 8;  // a cell of the maze bitmap

}  // namespace

QImage TCellClipboard::Picture(const TROMData& ROM, const TCellBlock& Block) {
  if (Block.IsEmpty()) return {};
  // The block laid out from the maze's top-left corner, drawn as the maze draws.
  std::array<uint8_t, kLevelCells> cells{};
  for (int y = 0; y < Block.Height(); ++y) {
    for (int x = 0; x < Block.Width(); ++x) cells[y * kLevelColumns + x] = Block.At(x, y);
  }
  TBitmap32 maze(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
  TLevelRenderer::DrawTiles(ROM.TileBitmapImage(), cells, maze);
  const QImage whole(reinterpret_cast<const uchar*>(maze.Bits()), maze.Width(), maze.Height(),
                     maze.BytesPerLine(), QImage::Format_RGB32);
  return whole.copy(0, 0, Block.Width() * kCellPixels, Block.Height() * kCellPixels);
}

void TCellClipboard::Put(const TCellBlock& Block, const QImage& Picture, const QString& mazeText) {
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(Block.ToText()));
  if (!mazeText.isEmpty()) data->setData(QLatin1String(kMazeTextType), mazeText.toUtf8());
  if (!Picture.isNull()) {
    data->setImageData(Picture);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Picture.save(&buffer, "PNG");
    data->setData(QStringLiteral("image/png"), png);
  }
  QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<QString> TCellClipboard::MazeText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return std::nullopt;
  if (data->hasFormat(QLatin1String(kMazeTextType))) {
    return QString::fromUtf8(data->data(QLatin1String(kMazeTextType)));
  }
  if (!data->hasText()) return std::nullopt;
  const QString text = data->text();
  // Text with no cell drawn in it at all is not taken for a maze.
  static const QRegularExpression kDrawn(QStringLiteral("[#.o\\-<>()]"));
  if (!text.contains(kDrawn) || !TMazeText::IsMazeText(text.toStdString())) return std::nullopt;
  return text;
}

std::optional<TCellBlock> TCellClipboard::Take(QString& Why) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) {
    Why = QStringLiteral("The clipboard holds no maze cells.");
    return std::nullopt;
  }
  std::string error;
  std::optional<TCellBlock> block = TCellBlock::FromText(data->text().toStdString(), error);
  if (!block) {
    Why = QStringLiteral("The clipboard text is not maze cells: %1.")
              .arg(QString::fromStdString(error));
  }
  return block;
}

}  // namespace korvix
