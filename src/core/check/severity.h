#pragma once

namespace korvix {

// How much a maze check finding matters: an error breaks the game on the console,
// a warning is most likely a mistake, a note is worth knowing.
enum class TSeverity { Error, Warning, Note };

// "error", "warning", "note": the word the command line and the JSON use.
constexpr const char* SeverityName(TSeverity severity) {
  switch (severity) {
    case TSeverity::Error:
      return "error";
    case TSeverity::Warning:
      return "warning";
    case TSeverity::Note:
      break;
  }
  return "note";
}

}  // namespace korvix
