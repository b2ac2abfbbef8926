// The protocol's messages and the joypad's button names.
#include <gtest/gtest.h>

#include "console/console_error.h"
#include "console/console_message.h"
#include "console/joypad.h"

namespace korvix {
namespace {

TEST(ConsoleMessage, FieldsComeBackInOrder) {
  TConsoleMessage m(TConsoleCommand::Open);
  const std::vector<uint8_t> bytes = {1, 2, 3};
  // 1 << 40 does not fit in 32 bits and 60.1 has no exact binary form, so a field narrowed on the
  // way would compare unequal.
  m.PutString("core.so").PutU32(7).PutBytes(bytes).PutU8(9).PutU64(1ull << 40).PutDouble(60.1);
  // Rebuilt from command and payload alone, so the reads cannot lean on any state of the writer.
  TConsoleMessage r(m.Command(), m.Payload());
  EXPECT_EQ(r.GetString(), "core.so");
  EXPECT_EQ(r.GetU32(), 7u);
  EXPECT_EQ(r.GetBytes(), bytes);
  EXPECT_EQ(r.GetU8(), 9);
  EXPECT_EQ(r.GetU64(), 1ull << 40);
  EXPECT_EQ(r.GetDouble(), 60.1);
  EXPECT_TRUE(r.AtEnd());
}

TEST(ConsoleMessage, ALengthBeyondThePayloadIsRefused) {
  // A length field that claims more than the message holds, and a message cut short.
  TConsoleMessage claims(TConsoleCommand::Bytes);
  // The length says 1000, but only one byte follows it.
  claims.PutU32(1000).PutU8(1);
  EXPECT_THROW(claims.GetBytes(), EConsoleError);
  // Three bytes are one short of a 32-bit value.
  TConsoleMessage shortOne(TConsoleCommand::Frame, {1, 2, 3});
  EXPECT_THROW(shortOne.GetU32(), EConsoleError);
  TConsoleMessage huge(TConsoleCommand::Bytes);
  // The largest length: added to the 4 bytes already read in 32-bit arithmetic it would wrap to 3
  // and seem to fit.
  huge.PutU32(0xFFFFFFFFu);
  EXPECT_THROW(huge.GetString(), EConsoleError);
}

TEST(Joypad, ButtonsByNameInAnyCase) {
  const std::pair<const char*, TJoypad::TButton> names[] = {
      {"A", TJoypad::A},         {"b", TJoypad::B},         {"Select", TJoypad::Select},
      {"START", TJoypad::Start}, {"up", TJoypad::Up},       {"Down", TJoypad::Down},
      {"left", TJoypad::Left},   {"RIGHT", TJoypad::Right},
  };
  for (const auto& [name, button] : names) EXPECT_EQ(TJoypad::ButtonByName(name), button) << name;
  // "Starts" and "st" show that a name must match as a whole, neither longer nor cut short.
  for (const char* bad : {"", "C", "Starts", "st"}) EXPECT_FALSE(TJoypad::ButtonByName(bad)) << bad;
  TJoypad pad;
  pad.Set(TJoypad::Start, true);
  pad.Set(TJoypad::Left, true);
  pad.Set(TJoypad::Start, false);
  // Releasing Start clears its own bit only, so Left remains as the whole value.
  EXPECT_EQ(pad.Bits(), TJoypad::Left);
}

}  // namespace
}  // namespace korvix
