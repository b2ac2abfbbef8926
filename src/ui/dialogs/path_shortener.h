#pragma once

#include <QFontMetrics>
#include <QString>

namespace korvix {

// Shortens a path for a menu caption: while it is wider than maxWidth pixels in
// the given font, the leading folder names give way, one by one, to "...", so
// that the file name itself always stays whole ("/home/ann/hacks/maze.nes" may
// become "/.../hacks/maze.nes", then ".../maze.nes").
QString ShortenPath(const QString& path, const QFontMetrics& metrics, int maxWidth);

}  // namespace korvix
