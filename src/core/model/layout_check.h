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
  // dataFileName only labels the messages ("data file" when empty).
  TLayoutCheck(const TiNESImage& image, std::string dataFileName);

  // ERangeError unless count bytes from offset lie inside the image. `what` names
  // the place, by its data file key or level ("StartingScore", "level 3").
  void Require(std::string_view what, int64_t offset, int64_t count) const;
  // ERangeError with what and problem, labelled like Require's messages.
  [[noreturn]] void Fail(std::string_view what, std::string_view problem) const;
  // The same without an image: label names the data file ("data file" when empty).
  [[noreturn]] static void FailFor(const std::string& label, std::string_view what,
                                   std::string_view problem);

  // "0x1A2B".
  static std::string HexOffset(int64_t offset);

 private:
  const TiNESImage& image_;
  std::string label_;
};

}  // namespace korvix
