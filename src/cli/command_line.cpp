#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <list>
#include <optional>

#include "cli/cli_commands.h"
#include "cli/script_launcher.h"

namespace korvix::cli {
namespace {

int UsageError(std::ostream& err, const std::string& message, const TCommandInfo* command) {
  err << kCliName << ": " << message << "\n";
  err << (command ? CommandHelp(*command) : GeneralHelp());
  return kExitUsage;
}

// The option of the command that a CLI11 message is about: CLI11 begins its messages
// with the option's name, with or without the dashes.
const TOptionInfo* OptionOfMessage(const TCommandInfo& command, const std::string& message) {
  for (const TOptionInfo& option : command.Options) {
    const std::string name = option.Name;
    for (const std::string& prefix : {name, name.substr(2)}) {
      if (message.compare(0, prefix.size() + 1, prefix + ":") == 0 ||
          message.compare(0, prefix.size() + 1, prefix + " ") == 0) {
        return &option;
      }
    }
  }
  return nullptr;
}

// Reads the command's arguments and options into `invocation`. Gives the exit status
// when the command line is done with (help shown, usage error), nothing when the
// command is to run.
std::optional<int> Parse(const TCommandInfo& command, std::vector<std::string> args,
                         TInvocation& invocation, std::ostream& out, std::ostream& err) {
  CLI::App app(command.Summary, std::string(kCliName) + " " + command.Name);
  app.set_help_flag();  // the command's help is korvix-cli's own text, below
  app.allow_extras();   // unknown options are reported in korvix-cli's words
  bool help = false;
  app.add_flag("--help", help);
  app.add_option("arguments", invocation.Arguments);
  // The values live in stable places until they are copied into the invocation.
  std::list<std::string> values;
  std::vector<std::pair<const TOptionInfo*, CLI::Option*>> declared;
  for (const TOptionInfo& option : command.Options) {
    CLI::Option* declaredOption = nullptr;
    if (option.ValueName == nullptr) {
      declaredOption = app.add_flag(option.Name)->disable_flag_override();
    } else {
      declaredOption = app.add_option(option.Name, values.emplace_back())
                           ->type_name(option.ValueName)
                           ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    declared.emplace_back(&option, declaredOption);
  }

  // "--name=value" of an option with a value goes to CLI11 as two words, so that an
  // empty value is a value like any other; a switch with "=" is refused.
  std::vector<std::string> words;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    optionsEnded = optionsEnded || arg == "--";
    const size_t equals = arg.find('=');
    const TOptionInfo* option = optionsEnded || equals == std::string::npos
                                    ? nullptr
                                    : FindOption(command, arg.substr(0, equals));
    if (option != nullptr && option->ValueName == nullptr) {
      return UsageError(err, std::string(option->Name) + " takes no value", &command);
    }
    if (option != nullptr) {
      words.push_back(arg.substr(0, equals));
      words.push_back(arg.substr(equals + 1));
    } else {
      words.push_back(arg);
    }
  }
  // Where "--help" and the first unknown option stand: the earlier one is answered.
  const auto firstOf = [order = words](const std::string& word) {
    const auto end = std::find(order.begin(), order.end(), std::string("--"));
    return static_cast<size_t>(std::find(order.begin(), end, word) - order.begin());
  };
  // CLI11 reads the arguments from the back.
  std::reverse(words.begin(), words.end());
  args = words;
  try {
    app.parse(args);
  } catch (const CLI::ParseError& error) {
    const std::string message = error.what();
    const TOptionInfo* option = OptionOfMessage(command, message);
    if (option == nullptr) return UsageError(err, message, &command);
    if (option->ValueName == nullptr) {
      return UsageError(err, std::string(option->Name) + " takes no value", &command);
    }
    return UsageError(err, std::string(option->Name) + " needs a value " + option->ValueName,
                      &command);
  }
  std::string unknown;
  for (const std::string& extra : app.remaining()) {
    if (extra == "--") continue;
    unknown = extra;
    break;
  }
  if (help && (unknown.empty() || firstOf("--help") < firstOf(unknown))) {
    out << CommandHelp(command);
    return kExitSuccess;
  }
  if (!unknown.empty()) {
    return UsageError(err, "unknown option " + unknown.substr(0, unknown.find('=')), &command);
  }
  auto value = values.begin();
  for (const auto& [info, option] : declared) {
    const bool hasValue = info->ValueName != nullptr;
    if (option->count() > 0) invocation.Options[info->Name] = hasValue ? *value : std::string();
    if (hasValue) ++value;
  }
  const size_t least = command.Arguments.size();
  const size_t most = least + command.OptionalArguments.size();
  if (invocation.Arguments.size() < least) return UsageError(err, "missing arguments", &command);
  if (invocation.Arguments.size() > most) return UsageError(err, "too many arguments", &command);
  return std::nullopt;
}

}  // namespace

int TCommandLine::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return UsageError(err, "no command given", nullptr);
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    out << GeneralHelp();
    return kExitSuccess;
  }
  if (args[0] == "--version") {
    out << kCliName << " " << kCliVersion << "\n";
    return kExitSuccess;
  }
  // A script's own words may look like options: they reach it untouched, so only
  // the options before the script are korvix-cli's.
  if (args[0] == "script" && args.size() > 1 && args[1] != "--help") {
    return TScriptLauncher::Run({args.begin() + 1, args.end()}, err);
  }
  TInvocation invocation;
  invocation.Command = FindCommand(args[0]);
  if (invocation.Command == nullptr) {
    return UsageError(err, "unknown command \"" + args[0] + "\"", nullptr);
  }
  if (const std::optional<int> status =
          Parse(*invocation.Command, {args.begin() + 1, args.end()}, invocation, out, err)) {
    return *status;
  }
  return RunCommand(invocation, out, err);
}

}  // namespace korvix::cli
