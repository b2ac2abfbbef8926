#include "rom/mem_ini_hex_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ios>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "platform/native_path.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix {
namespace {

bool IsBlank(char c) {
  // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be negative
  // there and count as blanks. Tabs and other control characters do count.
  return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Both indexes use this form as their key, so each look-up and each insertion must fold its name
// first. Changing only A to Z keeps the result independent of the locale.
std::string Fold(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One or more hexadecimal digits whose value fits 32 bits (leading zeros allowed).
bool ParseHexDigits(std::string_view s, uint32_t& out) {
  if (s.empty()) return false;
  uint64_t value = 0;
  for (char c : s) {
    const int d = HexDigit(c);
    if (d < 0) return false;
    value = value * 16 + static_cast<uint64_t>(d);
    // Testing after each digit keeps value below 2^32 before the next multiplication, so even a
    // very long text cannot overflow the 64 bits. Leading zeros leave value at 0 and are therefore
    // free.
    if (value > 0xFFFFFFFFull) return false;
  }
  out = static_cast<uint32_t>(value);
  return true;
}

// An optional sign and decimal digits within the signed 32-bit range.
bool ParseDecimal(std::string_view s, int32_t& out) {
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  // The negative range reaches one further than the positive one: "-2147483648" is accepted,
  // "2147483648" is not.
  const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  uint64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    if (value > limit) return false;
  }
  // The subtraction is done unsigned, where wrapping is defined, and the cast keeps the low 32
  // bits: for "-5" that is 0xFFFFFFFB, which reads as -5.
  out = static_cast<int32_t>(negative ? 0 - value : value);
  return true;
}

// Decimal, "$hex" or "0xhex", each with an optional sign. Hexadecimal covers the
// full 32 bits and wraps to negative above 7FFFFFFF.
bool ParseInteger(std::string_view s, int32_t& out) {
  std::string_view rest = s;
  bool negative = false;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  size_t prefix = 0;
  if (!rest.empty() && rest.front() == '$') {
    prefix = 1;
  } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    prefix = 2;
  }
  // ParseDecimal gets s and not rest, because it reads the sign itself; with rest, "-5" would come
  // out as 5.
  if (prefix == 0) return ParseDecimal(s, out);
  uint32_t value = 0;
  if (!ParseHexDigits(rest.substr(prefix), value)) return false;
  // "$FFFFFFFF" gives -1 and "-$10" gives -16. The negation is unsigned, so it wraps without
  // signed overflow.
  out = static_cast<int32_t>(negative ? 0u - value : value);
  return true;
}

// Keeps a message box readable when a data file holds an absurdly long value.
std::string Shorten(std::string_view s) {
  constexpr size_t kMax = 64;
  if (s.size() <= kMax) return std::string(s);
  return std::string(s.substr(0, kMax)) + "...";
}

std::string WithoutLineBreaks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c != '\r' && c != '\n') out.push_back(c);
  }
  return out;
}

bool IsReadOnlyFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(NativePath(path), ec)) return false;
#ifdef _WIN32
  const auto perms = std::filesystem::status(NativePath(path), ec).permissions();
  return (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
#else
  return ::access(path.c_str(), W_OK) != 0 && errno != ENOENT;
#endif
}

}  // namespace

TMemINIHexFile::TMemINIHexFile(const std::string& fileName) : fileName_(fileName) {
  std::error_code ec;
  if (fileName.empty() || !std::filesystem::exists(NativePath(fileName), ec)) return;
  std::vector<uint8_t> bytes;
  try {
    bytes = ReadWholeFile(fileName);
  } catch (const std::ios_base::failure& e) {
    // The stream library reports some failures (a folder in place of the file) itself.
    throw EFileError("Cannot read file \"" + fileName + "\": " + e.what());
  }
  Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

TMemINIHexFile TMemINIHexFile::FromText(std::string_view text, const std::string& fileName) {
  TMemINIHexFile file;
  file.fileName_ = fileName;
  file.Parse(text);
  return file;
}

TMemINIHexFile TMemINIHexFile::FromBytes(std::span<const uint8_t> bytes,
                                         const std::string& fileName) {
  return FromText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                  fileName);
}

void TMemINIHexFile::Parse(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Section* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;

    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      current = &SectionForWrite(Trim(line.substr(1, line.size() - 2)));
      continue;
    }
    if (current == nullptr) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      current->Entries.push_back({std::string(line), {}, true});
      continue;
    }
    AddEntry(*current, std::string(Trim(line.substr(0, eq))),
             std::string(Trim(line.substr(eq + 1))));
  }
}

void TMemINIHexFile::AddEntry(Section& target, std::string key, std::string value) {
  target.KeyIndex.try_emplace(Fold(key), target.Entries.size());
  target.Entries.push_back({std::move(key), std::move(value)});
}

const TMemINIHexFile::Section* TMemINIHexFile::FindSection(std::string_view section) const {
  const auto it = sectionIndex_.find(Fold(section));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

TMemINIHexFile::Section& TMemINIHexFile::SectionForWrite(std::string_view section) {
  // A repeated heading finds the existing section, which merges the two blocks. The returned
  // reference holds only until another section is added, since that may reallocate sections_.
  const auto [it, added] = sectionIndex_.try_emplace(Fold(section), sections_.size());
  if (added) sections_.push_back({std::string(section), {}, {}});
  return sections_[it->second];
}

const TMemINIHexFile::Entry* TMemINIHexFile::FindEntry(std::string_view section,
                                                       std::string_view key) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return nullptr;
  const auto it = s->KeyIndex.find(Fold(key));
  return it == s->KeyIndex.end() ? nullptr : &s->Entries[it->second];
}

std::string TMemINIHexFile::ReadValueText(std::string_view section, std::string_view key) const {
  return ReadString(section, key, "0");
}

int32_t TMemINIHexFile::ReadHex(std::string_view section, std::string_view key,
                                int32_t defaultValue) const {
  const Entry* entry = FindEntry(section, key);
  if (entry == nullptr) return defaultValue;
  uint32_t value = 0;
  if (!ParseHexDigits(entry->Value, value)) {
    throw EConvertError("'$" + Shorten(entry->Value) + "' is not a valid integer value (key " +
                        std::string(key) + ")");
  }
  return static_cast<int32_t>(value);
}

int32_t TMemINIHexFile::ReadNumber(std::string_view section, std::string_view key,
                                   int32_t defaultValue) const {
  const Entry* entry = FindEntry(section, key);
  int32_t value = 0;
  return entry != nullptr && ParseDecimal(entry->Value, value) ? value : defaultValue;
}

std::string TMemINIHexFile::ReadString(std::string_view section, std::string_view key,
                                       const std::string& defaultValue) const {
  const Entry* entry = FindEntry(section, key);
  return entry == nullptr ? defaultValue : entry->Value;
}

int32_t TMemINIHexFile::ReadInteger(std::string_view section, std::string_view key,
                                    int32_t defaultValue) const {
  const Entry* entry = FindEntry(section, key);
  int32_t value = 0;
  return entry != nullptr && ParseInteger(entry->Value, value) ? value : defaultValue;
}

bool TMemINIHexFile::ReadBool(std::string_view section, std::string_view key,
                              bool defaultValue) const {
  // Any non-zero integer is true. A word such as "true" is no integer and gives defaultValue.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TMemINIHexFile::SectionExists(std::string_view section) const {
  return FindSection(section) != nullptr;
}

bool TMemINIHexFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindEntry(section, key) != nullptr;
}

std::vector<std::string> TMemINIHexFile::ReadSections() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const Section& s : sections_) names.push_back(s.Name);
  return names;
}

std::vector<std::string> TMemINIHexFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* s = FindSection(section)) {
    keys.reserve(s->Entries.size());
    for (const Entry& e : s->Entries) {
      if (!e.Note) keys.push_back(e.Key);
    }
  }
  return keys;
}

void TMemINIHexFile::WriteString(std::string_view section, std::string_view key,
                                 std::string_view value) {
  Section& target = SectionForWrite(WithoutLineBreaks(section));
  std::string cleanKey = WithoutLineBreaks(key);
  std::string cleanValue = WithoutLineBreaks(value);
  const auto it = target.KeyIndex.find(Fold(cleanKey));
  if (it == target.KeyIndex.end()) {
    AddEntry(target, std::move(cleanKey), std::move(cleanValue));
    return;
  }
  Entry& entry = target.Entries[it->second];
  entry.Key = std::move(cleanKey);
  entry.Value = std::move(cleanValue);
}

void TMemINIHexFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void TMemINIHexFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::string TMemINIHexFile::ToText() const {
  std::string text;
  for (const Section& s : sections_) {
    text += "[" + s.Name + "]\r\n";
    for (const Entry& e : s.Entries) text += (e.Note ? e.Key : e.Key + "=" + e.Value) + "\r\n";
    text += "\r\n";
  }
  return text;
}

void TMemINIHexFile::UpdateFile() const {
  SaveToFile(fileName_);
}

void TMemINIHexFile::SaveToFile(const std::string& fileName) const {
  // The atomic write renames over the target, which would replace a file the user
  // made read-only; refuse that like a direct write would.
  if (IsReadOnlyFile(fileName)) {
    throw EFileError("Cannot write \"" + fileName + "\": " + std::strerror(EACCES));
  }
  WriteFileAtomic(fileName, ToText());
}

}  // namespace korvix
