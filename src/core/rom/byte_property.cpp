/*
 * Reads and writes one byte of the ROM through the image at a fixed offset, as an unsigned or a
 * two's-complement value.
 */
#include "rom/byte_property.h"

#include <utility>

#include "rom/rom_image.h"

namespace korvix {

T1ByteProperty::T1ByteProperty(TROMImage& image, std::string name, int32_t offset)
    : image_(&image), name_(std::move(name)), offset_(offset) {}

int32_t T1ByteProperty::GetValue() const {
  return image_->ReadByte(offset_);
}

void T1ByteProperty::SetValue(int32_t value) {
  image_->WriteByte(offset_, static_cast<uint8_t>(value & 0xFF));
}

int32_t T1ByteProperty::GetSignedValue() const {
  return static_cast<int8_t>(image_->ReadByte(offset_));
}

void T1ByteProperty::SetSignedValue(int32_t value) {
  // SetValue is virtual, so an override sees signed writes too; -1 is stored as 255.
  SetValue(value);
}

}  // namespace korvix
