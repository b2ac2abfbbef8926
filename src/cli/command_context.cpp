/*
 * Gives a command typed access to its parsed words, opens its ROM and writes its warnings. Option
 * values are kept as text and converted only when asked for, so a malformed number surfaces as a
 * usage error while the command runs. The context refers to the invocation and streams without
 * owning them, and they must outlive it.
 */
#include "cli/command_context.h"

#include <charconv>

#include "cli/cli_usage_error.h"
#include "cli/command_info.h"

namespace korvix::cli {

// An option given with an empty value returns that empty text; the fallback is only for an absent
// option.
std::string TCommandContext::Text(const std::string& option, const std::string& fallback) const {
  const auto found = invocation_.Options.find(option);
  return found == invocation_.Options.end() ? fallback : found->second;
}

int TCommandContext::ParseNumber(const std::string& text, const std::string& what, int low,
                                 int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars skips no spaces and stops at the first character that does not fit, so "12x"
  // converts to 12 but leaves stop before the end and is refused.
  if (text.empty() || error != std::errc() || stop != end) {
    throw ECliUsageError(what + " \"" + text + "\" is not a decimal number");
  }
  if (value < low || value > high) {
    throw ECliUsageError(what + " " + text + " is outside " + std::to_string(low) + " to " +
                         std::to_string(high));
  }
  return value;
}

std::optional<int> TCommandContext::Number(const std::string& option, int low, int high) const {
  // Nothing means the option was not given; a bad value throws instead.
  if (!Has(option)) return std::nullopt;
  return ParseNumber(Text(option), option, low, high);
}

TRomSession TCommandContext::OpenRom(const std::string& paletteFile) const {
  return TRomSession(Environment(), Argument(0), Text("--data"), paletteFile);
}

void TCommandContext::Warn(const std::string& text) const {
  std::string line = text;
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  err_ << kCliName << ": warning: " << line << "\n";
}

std::string TCommandContext::SaveTarget() const {
  // Argument 0 is read even when --output is given, so the command must have a first argument.
  return Text("--output", Argument(0));
}

int TCommandContext::LevelArgument(size_t index) const {
  return ParseNumber(Argument(index), "LEVEL", 1, 255);
}

}  // namespace korvix::cli
