#pragma once

#include <cstdint>
#include <string>

namespace korvix {

class TROMImage;

// A named byte of the ROM at a file offset given by the data file. The property
// refers to the image without owning it; the image must outlive it.
class T1ByteProperty {
 public:
  T1ByteProperty(TROMImage& image, std::string name, int32_t offset);
  virtual ~T1ByteProperty() = default;

  T1ByteProperty(const T1ByteProperty&) = delete;
  T1ByteProperty& operator=(const T1ByteProperty&) = delete;

  TROMImage& Image() const { return *image_; }
  // The data-file key that defined the property.
  const std::string& Name() const { return name_; }
  int32_t Offset() const { return offset_; }

  // The byte at Offset, 0..255. An Offset outside the image raises ERangeError.
  virtual int32_t GetValue() const;
  // Writes the low 8 bits of value through the image's WriteByte, so the image's
  // changed flag is set only when the byte differs.
  virtual void SetValue(int32_t value);
  // The same byte read as a two's-complement value, -128..127.
  virtual int32_t GetSignedValue() const;
  // Writes value (-128..127) as its two's-complement byte; like SetValue, only the
  // low 8 bits count.
  virtual void SetSignedValue(int32_t value);

 private:
  TROMImage* image_;
  std::string name_;
  int32_t offset_;
};

}  // namespace korvix
