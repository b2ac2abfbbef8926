/*
 * Turns an offset and a byte count into either a silent return or an ERangeError, with each
 * failure going through FailFor so that the messages share one form.
 */
#include "model/layout_check.h"

#include <cstdio>

#include "rom/errors.h"
#include "rom/ines_image.h"

namespace korvix {

// Only a reference to the image is kept, so the image must outlive this object.
TLayoutCheck::TLayoutCheck(const TiNESImage& image, std::string dataFileName)
    : image_(image), label_(dataFileName.empty() ? "data file" : std::move(dataFileName)) {}

std::string TLayoutCheck::HexOffset(int64_t offset) {
  char buffer[32];
  if (offset < 0) {
    std::snprintf(buffer, sizeof buffer, "-0x%llX", static_cast<unsigned long long>(-offset));
  } else {
    std::snprintf(buffer, sizeof buffer, "0x%llX", static_cast<unsigned long long>(offset));
  }
  return buffer;
}

void TLayoutCheck::Require(std::string_view what, int64_t offset, int64_t count) const {
  // A negative count fails here before Contains is asked.
  if (count >= 0 && image_.Contains(offset, count)) return;
  Fail(what, std::to_string(count) + (count == 1 ? " byte" : " bytes") + " at offset " +
                 HexOffset(offset) + " lie outside the ROM image of " +
                 std::to_string(image_.Size()) + " bytes");
}

void TLayoutCheck::Fail(std::string_view what, std::string_view problem) const {
  FailFor(label_, what, problem);
}

// An empty label is replaced here too, because this static function can be called without a
// constructed object.
void TLayoutCheck::FailFor(const std::string& label, std::string_view what,
                           std::string_view problem) {
  throw ERangeError((label.empty() ? std::string("data file") : label) + ": " + std::string(what) +
                    ": " + std::string(problem) + ".");
}

}  // namespace korvix
