#include "palette_files.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "rom/default_colours.h"

namespace korvix::cartridge {

std::vector<uint8_t> DefaultPaletteFile() {
  std::vector<uint8_t> out;
  for (uint32_t c : kDefaultNesColours) {
    out.push_back(static_cast<uint8_t>(c >> 16));
    out.push_back(static_cast<uint8_t>(c >> 8));
    out.push_back(static_cast<uint8_t>(c));
  }
  return out;
}

std::vector<uint8_t> CompositePaletteFile() {
  // Signal levels of the PPU in volts, low and high half of each wave, for the
  // four luminance rows; black and white bound the picture.
  constexpr std::array<double, 4> kLow = {0.350, 0.518, 0.962, 1.550};
  constexpr std::array<double, 4> kHigh = {1.094, 1.506, 1.962, 1.962};
  constexpr double kBlack = 0.518;
  constexpr double kWhite = 1.962;
  constexpr double kPi = 3.14159265358979323846;
  std::vector<uint8_t> out;
  for (int index = 0; index < 64; ++index) {
    const int hue = index & 0x0F;
    const int level = index >> 4;
    double low = kLow[level];
    double high = kHigh[level];
    if (hue == 0) low = high;            // greys: no wave
    if (hue == 13) high = low;           // the darkest greys
    if (hue >= 14) low = high = kBlack;  // the two black columns
    double y = 0, i = 0, q = 0;
    for (int phase = 0; phase < 12; ++phase) {
      // The wave of hue h is high during six of the twelve phases; the phase
      // of the high half runs against the carrier, so that 1 is blue and 6 red.
      const bool on = ((phase + hue) % 12) < 6;
      const double v = ((on ? high : low) - kBlack) / (kWhite - kBlack);
      const double angle = kPi * (phase + 3) / 6.0;
      y += v;
      i += v * std::cos(angle);
      q += v * std::sin(angle);
    }
    y /= 12;
    i /= 12;
    q /= 12;
    const double rgb[3] = {y + 0.956 * i + 0.621 * q, y - 0.272 * i - 0.647 * q,
                           y - 1.106 * i + 1.703 * q};
    for (double c : rgb) {
      const double gamma = std::pow(std::clamp(c, 0.0, 1.0), 1.0 / 1.1);  // mild display gamma
      out.push_back(static_cast<uint8_t>(std::lround(gamma * 255.0)));
    }
  }
  return out;
}

}  // namespace korvix::cartridge
