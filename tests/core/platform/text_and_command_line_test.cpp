#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/native_path.h"
#include "platform/utf16_text.h"
#include "platform/windows_command_line.h"

namespace korvix {
namespace {

// Splits a command line the way the C runtime of a Windows program does
// (CommandLineToArgvW's rules for the words after the program), so that the quoting
// is checked against the reading, not against a copy of itself.
std::vector<std::string> SplitLikeWindows(const std::string& line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      std::size_t backslashes = 0;
      while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
      if (i < line.size() && line[i] == '"') {
        word.append(backslashes / 2, '\\');
        if (backslashes % 2) {
          word.push_back('"');
        } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          word.push_back('"');
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        word.append(backslashes, '\\');
        if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t')))
          word.push_back(line[i++]);
      }
    }
    words.push_back(word);
  }
  return words;
}

TEST(Utf16Text, RoundTripsEveryPlaneAndReplacesBrokenInput) {
  const std::string zoe = "C:\\Users\\Zo\xC3\xAB\\My ROMs\\\xF0\x9F\x8E\xAE.nes";
  const std::u16string wide = Utf16FromUtf8(zoe);
  EXPECT_EQ(wide, u"C:\\Users\\Zo\u00EB\\My ROMs\\\U0001F3AE.nes");
  EXPECT_EQ(Utf8FromUtf16(wide), zoe);

  struct TCase {
    std::string Utf8;
    std::u16string Utf16;
  };
  const TCase broken[] = {
      {"a\xC3", u"a\uFFFD"},        // cut short
      {"\xC0\xAF", u"\uFFFD"},      // an overlong slash
      {"\xED\xA0\x80", u"\uFFFD"},  // a surrogate in UTF-8
      {"\xFF"
       "b",
       u"\uFFFD"
       "b"},                            // no lead byte at all
      {"\xF4\x90\x80\x80", u"\uFFFD"},  // past U+10FFFF
  };
  for (const TCase& c : broken) EXPECT_EQ(Utf16FromUtf8(c.Utf8), c.Utf16) << c.Utf8;
  // A lone surrogate in UTF-16 becomes the replacement character.
  EXPECT_EQ(Utf8FromUtf16(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

TEST(NativePath, KeepsUtf8NamesThroughThePathAndBack) {
  const std::string name = "My ROMs/Zo\xC3\xAB/\xE3\x83\x91\xE3\x83\x83\xE3\x82\xAF.nes";
  const std::filesystem::path path = NativePath(name);
  EXPECT_EQ(Utf8Path(path), name);
  EXPECT_EQ(Utf8Path(path.filename()), "\xE3\x83\x91\xE3\x83\x83\xE3\x82\xAF.nes");
  EXPECT_EQ(Utf8Path(path.parent_path().filename()), "Zo\xC3\xAB");
}

TEST(WindowsCommandLine, EveryArgumentReadsBackAsItWasGiven) {
  const std::vector<std::string> arguments = {
      "C:\\Program Files\\Emu\\emu.exe",
      "plain",
      "",
      "two words",
      "say \"hi\"",
      "C:\\ends with\\",
      "C:\\no blanks\\",
      "back\\\\slashes\\\"quote",
      "tab\there",
      "\\\\server\\share\\Zo\xC3\xAB.nes",
  };
  const std::string line = TWindowsCommandLine::Join(arguments);
  EXPECT_EQ(SplitLikeWindows(line), arguments) << line;
  EXPECT_EQ(TWindowsCommandLine::Quote("plain"), "plain");
  EXPECT_EQ(TWindowsCommandLine::Quote(""), "\"\"");
  EXPECT_EQ(TWindowsCommandLine::Quote("C:\\a b\\"), "\"C:\\a b\\\\\"");
}

// The three emulator filename settings shape the one command line an emulator parses:
// as given (a path with blanks falls apart into words), the short form, in quotation
// marks. Any other setting starts nothing.
TEST(WindowsCommandLine, EmulatorSettingsShapeTheRomPath) {
  const std::string emulator = "C:\\Emulators\\Fast Emu\\emu.exe";
  const std::string rom = "C:\\Users\\Zo\xC3\xAB\\My ROMs\\game.nes";
  const std::string shortRom = "C:\\Users\\ZO~1\\MYROMS~1\\game.nes";
  struct TCase {
    int Setting;
    std::string Line;
    std::vector<std::string> Words;
  };
  const TCase cases[] = {
      {0, "\"" + emulator + "\" " + rom, {emulator, "C:\\Users\\Zo\xC3\xAB\\My", "ROMs\\game.nes"}},
      {1, "\"" + emulator + "\" " + shortRom, {emulator, shortRom}},
      {2, "\"" + emulator + "\" \"" + rom + "\"", {emulator, rom}},
  };
  for (const TCase& c : cases) {
    const std::optional<std::string> line =
        TWindowsCommandLine::Emulator(emulator, rom, c.Setting, shortRom);
    ASSERT_TRUE(line.has_value()) << c.Setting;
    EXPECT_EQ(*line, c.Line);
    EXPECT_EQ(SplitLikeWindows(*line), c.Words) << c.Setting;
  }
  EXPECT_FALSE(TWindowsCommandLine::Emulator(emulator, rom, 3, shortRom).has_value());
  EXPECT_FALSE(TWindowsCommandLine::Emulator(emulator, rom, -1, shortRom).has_value());
}

}  // namespace
}  // namespace korvix
