#pragma once

#include <QImage>
#include <QString>
#include <optional>

#include "model/cell_block.h"

namespace korvix {

class TROMData;

// The selection on the system clipboard. Copy puts two forms there: the text form
// of the cells (TCellBlock::ToText: rows of two-digit hexadecimal tile numbers), so
// that it goes into a text editor, another level, another ROM or another running
// editor and back, and a PNG picture of the cells as the maze draws them. Paste takes
// the text form only.
class TCellClipboard {
 public:
  // The cells as the ROM's tiles draw them, 8 x 8 pixels each.
  static QImage Picture(const TROMData& rom, const TCellBlock& block);
  static void Put(const TCellBlock& block, const QImage& picture, const QString& mazeText = {});
  // The clipboard's maze text form, if it holds one: under kMazeTextType, or as its
  // text when that reads as a text form rather than as hexadecimal rows.
  static std::optional<QString> MazeText();
  static constexpr const char* kMazeTextType = "text/x-korvix-maze";
  // The cells the clipboard holds as text; nullopt with why saying what is wrong
  // (no text at all, or text that is not cells).
  static std::optional<TCellBlock> Take(QString& why);
};

}  // namespace korvix
