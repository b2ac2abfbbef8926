/*
 * Carries blocks of maze cells to and from the system clipboard. Put offers one block in several
 * formats at once: its text, the maze text if given, and the picture that Picture draws. Take
 * reads a block back from the plain text alone, while MazeText looks for the maze format first and
 * falls back to plain text.
 */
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

QImage TCellClipboard::Picture(const TROMData& rom, const TCellBlock& block) {
  if (block.IsEmpty()) return {};
  // The block laid out from the maze's top-left corner, drawn as the maze draws.
  std::array<uint8_t, kLevelCells> cells{};
  for (int y = 0; y < block.Height(); ++y) {
    // Cells are stored row by row across the full maze width, so each block row starts
    // kLevelColumns after the last. Cells outside the block stay 0 and are cut off below.
    for (int x = 0; x < block.Width(); ++x) cells[y * kLevelColumns + x] = block.At(x, y);
  }
  TBitmap32 maze(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
  TLevelRenderer::DrawTiles(rom.TileBitmapImage(), cells, maze);
  const QImage whole(reinterpret_cast<const uchar*>(maze.Bits()), maze.Width(), maze.Height(),
                     maze.BytesPerLine(), QImage::Format_RGB32);
  // The QImage above only wraps the pixels of the local bitmap; copy gives the result its own. A
  // block 3 cells wide and 2 high gives 24 by 16 pixels.
  return whole.copy(0, 0, block.Width() * kCellPixels, block.Height() * kCellPixels);
}

void TCellClipboard::Put(const TCellBlock& block, const QImage& picture, const QString& mazeText) {
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(block.ToText()));
  if (!mazeText.isEmpty()) data->setData(QLatin1String(kMazeTextType), mazeText.toUtf8());
  if (!picture.isNull()) {
    data->setImageData(picture);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    data->setData(QStringLiteral("image/png"), png);
  }
  // The clipboard takes ownership of data, so it is not deleted here.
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
  // The pattern is only a first sieve: "hello" passes it through its o, and IsMazeText then
  // decides.
  if (!text.contains(kDrawn) || !TMazeText::IsMazeText(text.toStdString())) return std::nullopt;
  return text;
}

// Sets why only when it returns nothing; on success why keeps what it held.
std::optional<TCellBlock> TCellClipboard::Take(QString& why) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) {
    why = QStringLiteral("The clipboard holds no maze cells.");
    return std::nullopt;
  }
  std::string error;
  std::optional<TCellBlock> block = TCellBlock::FromText(data->text().toStdString(), error);
  if (!block) {
    why = QStringLiteral("The clipboard text is not maze cells: %1.")
              .arg(QString::fromStdString(error));
  }
  return block;
}

}  // namespace korvix
