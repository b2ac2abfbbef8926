/*
 * Holds the table of commands and everything derived from it: lookup by name, the help texts and
 * the dispatch that turns exceptions into exit statuses. One macro list is expanded twice, first
 * to declare a function per command and then to call each of them, so the table and the
 * declarations cannot drift apart. The table is built once on first use, and a copy of its
 * descriptions serves help and parsing. A parsed invocation points into that copy, and RunCommand
 * finds the matching entry by name.
 */
#include "cli/cli_commands.h"

#include <exception>
#include <limits>

#include "cli/cli_usage_error.h"
#include "cli/command_context.h"
#include "rom/errors.h"

namespace korvix::cli {
namespace {

// Every command, in the order the general help lists them: one line each.
#define KORVIX_CLI_COMMANDS(COMMAND) \
  COMMAND(Info)                      \
  COMMAND(ExportLevel)               \
  COMMAND(ImportLevel)               \
  COMMAND(Extract)                   \
  COMMAND(Render)                    \
  COMMAND(MazeText)                  \
  COMMAND(WriteMaze)                 \
  COMMAND(Generate)                  \
  COMMAND(Set)                       \
  COMMAND(Ips)                       \
  COMMAND(Bps)                       \
  COMMAND(Apply)                     \
  COMMAND(Check)                     \
  COMMAND(Play)                      \
  COMMAND(Script)

}  // namespace

#define KORVIX_DECLARE_COMMAND(NAME) TCliCommand NAME##Command();
// Expands to `TCliCommand InfoCommand();` and so on. These stand outside the unnamed namespace
// because the functions are defined in other source files and need external linkage.
KORVIX_CLI_COMMANDS(KORVIX_DECLARE_COMMAND)
#undef KORVIX_DECLARE_COMMAND

namespace {

const std::vector<TCliCommand>& Entries() {
#define KORVIX_LIST_COMMAND(NAME) NAME##Command(),
  // A local static is filled at the first call, not at program start, so it does not depend on the
  // initialization order of other source files.
  static const std::vector<TCliCommand> entries = {KORVIX_CLI_COMMANDS(KORVIX_LIST_COMMAND)};
#undef KORVIX_LIST_COMMAND
  return entries;
}

// Keeps an error to a single line for callers that read standard error line by line. Each
// line-break character becomes a space, so "\r\n" leaves two.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// An option with the value name N reads " [--scale N]"; a switch, whose ValueName is null, reads
// only " [--name]".
std::string Synopsis(const TCommandInfo& command) {
  std::string text = std::string(kCliName) + " " + command.Name;
  for (const char* argument : command.Arguments) text += std::string(" ") + argument;
  for (const char* argument : command.OptionalArguments) text += std::string(" [") + argument + "]";
  for (const TOptionInfo& option : command.Options) {
    text += std::string(" [") + option.Name +
            (option.ValueName ? std::string(" ") + option.ValueName : "") + "]";
  }
  return text;
}

}  // namespace

// The list is static and not changed after it is built, so pointers that FindCommand gives into it
// stay valid until the program ends.
const std::vector<TCommandInfo>& CommandInfos() {
  static const std::vector<TCommandInfo> infos = [] {
    std::vector<TCommandInfo> list;
    for (const TCliCommand& entry : Entries()) list.push_back(entry.Info);
    return list;
  }();
  return infos;
}

const TCommandInfo* FindCommand(const std::string& name) {
  for (const TCommandInfo& info : CommandInfos()) {
    if (name == info.Name) return &info;
  }
  return nullptr;
}

// The result points into command.Options and lives only as long as that command description.
const TOptionInfo* FindOption(const TCommandInfo& command, const std::string& name) {
  for (const TOptionInfo& option : command.Options) {
    if (name == option.Name) return &option;
  }
  return nullptr;
}

std::string GeneralHelp() {
  std::string text = std::string("Usage: ") + kCliName + " COMMAND ARGUMENTS [OPTIONS]\n" +
                     "The Korvix maze editor's operations from the command line.\n" +
                     "Levels count from 1; offsets are hexadecimal without prefix.\n\nCommands:\n";
  for (const TCommandInfo& info : CommandInfos()) {
    // Summaries line up after a name column of 14. A name may have at most 14 characters: the
    // subtraction is unsigned, and a longer one would wrap to a huge count of spaces.
    text += "  " + std::string(info.Name) + std::string(14 - std::string(info.Name).size(), ' ') +
            info.Summary + "\n";
  }
  text += std::string("\n") + kCliName + " COMMAND --help shows a command's arguments; " +
          kCliName + " --version its version.\nExit status: 0 success, 1 error, 2 usage error.\n";
  return text;
}

std::string CommandHelp(const TCommandInfo& command) {
  // The period is added here, so a Summary is written without one.
  std::string text = "Usage: " + Synopsis(command) + "\n" + command.Summary + ".\n";
  if (!command.Options.empty()) text += "\nOptions:\n";
  for (const TOptionInfo& option : command.Options) {
    std::string left =
        std::string(option.Name) + (option.ValueName ? std::string(" ") + option.ValueName : "");
    // Pads to 22 columns, or to two spaces past a longer text: "--output FILE" has 13 characters
    // and grows to 22, while one of 30 grows to 32.
    left.resize(std::max<size_t>(left.size() + 2, 22), ' ');
    text += "  " + left + option.Help + "\n";
  }
  return text;
}

// invocation.Command must not be null: it is read before the lookup and again by the handlers.
int RunCommand(const TInvocation& invocation, std::ostream& out, std::ostream& err) {
  const TCommandInfo* info = invocation.Command;
  try {
    for (const TCliCommand& entry : Entries()) {
      if (std::string(entry.Info.Name) == info->Name) {
        // The context is built inside the try block, so a failure to set up its environment is
        // reported like one of the command itself. It lives until Run returns.
        return entry.Run(TCommandContext(invocation, out, err));
      }
    }
    throw ECliUsageError(std::string("unknown command \"") + info->Name + "\"");
  } catch (const ECliUsageError& error) {
    // The handlers go from special to general: ECliUsageError is also a std::exception, and listed
    // after that one it would give status 1 without the usage line.
    err << kCliName << " " << info->Name << ": " << OneLine(error.what()) << "\n"
        << "Usage: " << Synopsis(*info) << "\n";
    return kExitUsage;
  } catch (const ELevelRangeError& error) {
    // A level the ROM does not have is a value outside its range, in every command (a
    // status of 1 would read as a maze with an error in check).
    err << kCliName << " " << info->Name << ": " << OneLine(error.what()) << "\n"
        << "Usage: " << Synopsis(*info) << "\n";
    return kExitUsage;
  } catch (const std::bad_alloc&) {
    // Writes fixed text only; building a message string here could run out of memory again.
    err << kCliName << ": not enough memory\n";
    return kExitFailure;
  } catch (const std::exception& error) {
    err << kCliName << ": " << OneLine(error.what()) << "\n";
    return kExitFailure;
  }
}

}  // namespace korvix::cli
