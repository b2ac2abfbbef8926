#include "rom/png_writer.h"

#include <png.h>

#include <csetjmp>

#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix {
namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// Fills `out` with the bitmap as an 8-bit RGB PNG, row by row from `rows` (3 bytes a
// pixel, already converted). False when libpng fails; it reports that by jumping back
// here, so this frame holds nothing that needs destroying.
bool WritePng(std::vector<uint8_t>& out, const std::vector<uint8_t>& rows, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    png_write_row(png, rows.data() + stride * static_cast<size_t>(y));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<uint8_t> TPngWriter::Encode(const TBitmap32& bitmap) {
  // Colours from the NES table carry no alpha; the picture is opaque, as on screen.
  std::vector<uint8_t> rows;
  rows.reserve(static_cast<size_t>(bitmap.Width()) * bitmap.Height() * 3);
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TColor32 pixel = bitmap.Pixel(x, y);
      rows.push_back(static_cast<uint8_t>(pixel >> 16));
      rows.push_back(static_cast<uint8_t>(pixel >> 8));
      rows.push_back(static_cast<uint8_t>(pixel));
    }
  }
  std::vector<uint8_t> png;
  if (!WritePng(png, rows, bitmap.Width(), bitmap.Height())) png.clear();
  return png;
}

void TPngWriter::Save(const TBitmap32& bitmap, const std::string& path) {
  const std::vector<uint8_t> png = Encode(bitmap);
  if (png.empty()) throw EFileError("Cannot write \"" + path + "\": PNG encoding failed.");
  WriteFileAtomic(path, png);
}

}  // namespace korvix
