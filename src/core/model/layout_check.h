#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvix {

class TiNESImage;

// Checks places that a data file or the ROM's pointers name against the image, so
// that opening a game refuses a bad layout with a message instead of reading or
// writing outside the image later.
class TLayoutCheck {
 public:
  // DataFileName only labels the messages ("data file" when empty).
  TLayoutCheck(const TiNESImage& Image, std::string DataFileName);

  // ERangeError unless Count bytes from Offset lie inside the image. What names
  // the place, by its data file key or level ("StartingScore", "level 3").
  void Require(std::string_view What, int64_t Offset, int64_t Count) const;
  // ERangeError with What and Problem, labelled like Require's messages.
  [[noreturn]] void Fail(std::string_view What, std::string_view Problem) const;
  // The same without an image: Label names the data file ("data file" when empty).
  [[noreturn]] static void FailFor(const std::string& Label, std::string_view What,
                                   std::string_view Problem);

  // "0x1A2B".
  static std::string HexOffset(int64_t Offset);

 private:
  const TiNESImage& image_;
  std::string label_;
};

}  // namespace korvix
