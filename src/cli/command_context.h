#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_environment.h"

namespace korvix::cli {

// What a command sees: its arguments and options, the program's folders and the
// output stream. The value readers throw ECliUsageError for a value of the wrong form.
class TCommandContext {
 public:
  TCommandContext(const TInvocation& invocation, std::ostream& out)
      : invocation_(invocation), out_(out) {}

  const std::string& Argument(size_t index) const { return invocation_.Arguments.at(index); }
  bool HasArgument(size_t index) const { return index < invocation_.Arguments.size(); }
  bool Has(const std::string& option) const { return invocation_.Options.count(option) != 0; }
  std::string Text(const std::string& option, const std::string& fallback = {}) const;
  // A decimal number within [low, high]; `what` names it in the message.
  std::optional<int> Number(const std::string& option, int low, int high) const;
  static int ParseNumber(const std::string& text, const std::string& what, int low, int high);
  // A level number as written (from 1); the ROM's own range is checked on opening.
  int LevelArgument(size_t index) const;

  const TCliEnvironment& Environment() const { return environment_; }
  std::ostream& Out() const { return out_; }

 private:
  const TInvocation& invocation_;
  std::ostream& out_;
  TCliEnvironment environment_;
};

int RunInfo(const TCommandContext& context);
int RunExportLevel(const TCommandContext& context);
int RunImportLevel(const TCommandContext& context);
int RunExtract(const TCommandContext& context);
int RunRender(const TCommandContext& context);
int RunSet(const TCommandContext& context);
int RunIps(const TCommandContext& context);
int RunApply(const TCommandContext& context);
int RunCheck(const TCommandContext& context);
int RunPlay(const TCommandContext& context);

}  // namespace korvix::cli
