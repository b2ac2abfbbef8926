/*
 * Reads and writes one ROM byte through the image on each call, so no value is cached here and
 * edits made elsewhere show at once.
 */
#include "rom/byte_property.h"

#include <utility>

#include "rom/rom_image.h"

namespace korvix {

T1ByteProperty::T1ByteProperty(TROMImage& Image, std::string Name, int32_t Offset)
    : image_(&Image), name_(std::move(Name)), offset_(Offset) {}

int32_t T1ByteProperty::GetValue() const {
  return image_->ReadByte(offset_);
}

void T1ByteProperty::SetValue(int32_t Value) {
  image_->WriteByte(offset_, static_cast<uint8_t>(Value & 0xFF));
}

int32_t T1ByteProperty::GetSignedValue() const {
  // 0xFF reads as -1, 0x80 as -128.
  return static_cast<int8_t>(image_->ReadByte(offset_));
}

void T1ByteProperty::SetSignedValue(int32_t Value) {
  SetValue(Value);
}

}  // namespace korvix
