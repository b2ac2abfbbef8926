#include "model/layout_check.h"

#include <cstdio>

#include "rom/errors.h"
#include "rom/ines_image.h"

namespace korvix {

TLayoutCheck::TLayoutCheck(const TiNESImage& Image, std::string DataFileName)
    : image_(Image), label_(DataFileName.empty() ? "data file" : std::move(DataFileName)) {}

std::string TLayoutCheck::HexOffset(int64_t Offset) {
  char buffer[32];
  if (Offset < 0) {
    std::snprintf(buffer, sizeof buffer, "-0x%llX", static_cast<unsigned long long>(-Offset));
  } else {
    std::snprintf(buffer, sizeof buffer, "0x%llX", static_cast<unsigned long long>(Offset));
  }
  return buffer;
}

void TLayoutCheck::Require(std::string_view What, int64_t Offset, int64_t Count) const {
  if (Count >= 0 && image_.Contains(Offset, Count)) return;
  Fail(What, std::to_string(Count) + (Count == 1 ? " byte" : " bytes") + " at offset " +
                 HexOffset(Offset) + " lie outside the ROM image of " +
                 std::to_string(image_.Size()) + " bytes");
}

void TLayoutCheck::Fail(std::string_view What, std::string_view Problem) const {
  FailFor(label_, What, Problem);
}

void TLayoutCheck::FailFor(const std::string& Label, std::string_view What,
                           std::string_view Problem) {
  throw ERangeError((Label.empty() ? std::string("data file") : Label) + ": " + std::string(What) +
                    ": " + std::string(Problem) + ".");
}

}  // namespace korvix
