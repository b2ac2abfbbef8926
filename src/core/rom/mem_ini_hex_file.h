#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvix {

// The program's one INI file, held whole in memory: data files, options.ini and
// MirrorSetup.ini are all read (and the last two written) through it.
//
// Reading rules: a line "[name]" opens a section; "key=value" lines belong to the
// section above them. Blank lines, lines whose first non-blank character is ';' and
// lines before the first section are skipped. Other lines without '=' inside a
// section (a user's notes) are no keys, but the section keeps them in their places. Blanks around
// the line, the key and the value are dropped. CRLF, LF and lone CR end lines; a
// leading UTF-8 byte-order mark is ignored. Section and key names match without
// regard to ASCII case; other bytes are compared as they are, so any byte sequence
// reads without error. A section that appears twice is read as one (the keys of the
// later block are appended to the first); of two equal keys in a section the first
// counts.
//
// Writing rules: a key that exists keeps its position and takes the spelling of the
// writer's key name; a new key goes to the end of its section, a new section to the
// end of the file. The text is written as each section's "[name]" line, its
// "key=value" lines (and notes, where they stood) and one empty line, every line
// ending in CR LF. Foreign sections, keys and notes survive; skipped lines (comments)
// do not.
class TMemINIHexFile {
 public:
  // Reads the whole file. A file that does not exist reads as empty; one that
  // exists but cannot be read raises EFileError naming it, so that a later write
  // never replaces content that could not be read.
  explicit TMemINIHexFile(const std::string& fileName);

  // From text already in memory (tests, fuzzing, files read elsewhere). FileName()
  // is `fileName`, the target of UpdateFile().
  static TMemINIHexFile FromText(std::string_view text, const std::string& fileName = "");
  static TMemINIHexFile FromBytes(std::span<const uint8_t> bytes, const std::string& fileName = "");

  const std::string& FileName() const { return fileName_; }

  // --- Data-file reads -----------------------------------------------------------

  // The value text, or "0" when the key is missing.
  std::string ReadValueText(std::string_view section, std::string_view key) const;

  // "$" + ReadValueText read as a 32-bit hexadecimal integer (up to FFFFFFFF, which
  // wraps to negative). A missing key gives `defaultValue` without conversion. A
  // text that does not convert (a prefix, a blank, an empty value, too many digits)
  // raises EConvertError "'$<text>' is not a valid integer value (key <Key>)".
  int32_t ReadHex(std::string_view section, std::string_view key, int32_t defaultValue = 0) const;

  // The value read as a signed decimal 32-bit integer; a missing key or a text that
  // is not one gives `defaultValue`.
  int32_t ReadNumber(std::string_view section, std::string_view key,
                     int32_t defaultValue = 0) const;

  // --- General reads (options.ini, MirrorSetup.ini) -----------------------------

  // The value as stored (empty when the key has an empty value), or `defaultValue`
  // when the key is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         const std::string& defaultValue) const;

  // A signed 32-bit integer written in decimal, as "$" + hexadecimal or as "0x" +
  // hexadecimal (a leading '-' allowed before each). A missing key or any other
  // text gives `defaultValue`.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;

  // ReadInteger(section, key, defaultValue ? 1 : 0) != 0.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // Section names in file order, as spelled in the file.
  std::vector<std::string> ReadSections() const;
  // Key names of one section in file order, as spelled; empty for a missing section.
  std::vector<std::string> ReadSection(std::string_view section) const;

  // --- Writes ------------------------------------------------------------------

  // Line breaks in a key or value would change the file's structure, so CR and LF
  // characters are dropped from what is stored.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // The whole file as it would be written (CR LF line ends).
  std::string ToText() const;

  // Writes ToText() to FileName() / `fileName` through the atomic-write helper. A
  // target that exists but is read-only, or a folder that cannot take the file,
  // raises EFileError naming the path; the object is unchanged either way.
  void UpdateFile() const;
  void SaveToFile(const std::string& fileName) const;

 private:
  struct Entry {
    std::string Key;  // for a note, the whole line
    std::string Value;
    bool Note = false;  // a line without '=' that is written back as it was
  };
  struct Section {
    std::string Name;
    std::vector<Entry> Entries;
    std::unordered_map<std::string, size_t> KeyIndex;  // folded key -> first entry
  };

  TMemINIHexFile() = default;
  void Parse(std::string_view text);
  const Section* FindSection(std::string_view section) const;
  Section& SectionForWrite(std::string_view section);
  const Entry* FindEntry(std::string_view section, std::string_view key) const;
  static void AddEntry(Section& target, std::string key, std::string value);

  std::string fileName_;
  std::vector<Section> sections_;
  std::unordered_map<std::string, size_t> sectionIndex_;  // folded name -> section
};

}  // namespace korvix
