#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/invocation.h"
#include "session/program_environment.h"
#include "session/rom_session.h"

namespace korvix::cli {

// What a command sees: its arguments and options, the program's folders, the output
// stream and a way to warn. The value readers throw ECliUsageError for a value of the wrong form.
class TCommandContext {
 public:
  TCommandContext(const TInvocation& invocation, std::ostream& out, std::ostream& err)
      : invocation_(invocation), out_(out), err_(err) {}

  const std::string& Argument(size_t index) const { return invocation_.Arguments.at(index); }
  bool HasArgument(size_t index) const { return index < invocation_.Arguments.size(); }
  bool Has(const std::string& option) const { return invocation_.Options.count(option) != 0; }
  std::string Text(const std::string& option, const std::string& fallback = {}) const;
  // A decimal number within [low, high]; `what` names it in the message.
  std::optional<int> Number(const std::string& option, int low, int high) const;
  static int ParseNumber(const std::string& text, const std::string& what, int low, int high);
  // A level number as written (from 1); the ROM's own range is checked on opening.
  int LevelArgument(size_t index) const;

  // The ROM named by the first argument, opened with --data when given (and the
  // palette file when one is named); the file a changed ROM goes to: --output, else
  // the ROM itself.
  TRomSession OpenRom(const std::string& paletteFile = {}) const;
  std::string SaveTarget() const;

  const TProgramEnvironment& Environment() const { return environment_; }
  std::ostream& Out() const { return out_; }
  // Writes one warning line on standard error: the command goes on.
  void Warn(const std::string& text) const;

 private:
  const TInvocation& invocation_;
  std::ostream& out_;
  std::ostream& err_;
  TProgramEnvironment environment_;
};

}  // namespace korvix::cli
