// korvix-cli: reads the command line into a command, its arguments and its options,
// and hands them to the command library.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_commands.h"

namespace {

using namespace korvix::cli;

int UsageError(const std::string& message, const TCommandInfo* command) {
  std::cerr << kCliName << ": " << message << "\n";
  std::cerr << (command ? CommandHelp(*command) : GeneralHelp());
  return kExitUsage;
}

// Options may come anywhere after the command, as "--name value" or "--name=value";
// "--" ends them.
int Parse(const std::vector<std::string>& args, TInvocation& invocation) {
  const TCommandInfo& command = *invocation.Command;
  bool optionsEnded = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      invocation.Arguments.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help") {
      std::cout << CommandHelp(command);
      return kExitSuccess;
    }
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const TOptionInfo* option = FindOption(command, name);
    if (option == nullptr) return UsageError("unknown option " + name, &command);
    if (option->ValueName == nullptr) {
      if (equals != std::string::npos) return UsageError(name + " takes no value", &command);
      invocation.Options[name] = "";
    } else if (equals != std::string::npos) {
      invocation.Options[name] = arg.substr(equals + 1);
    } else if (k + 1 < args.size()) {
      invocation.Options[name] = args[++k];
    } else {
      return UsageError(name + " needs a value " + option->ValueName, &command);
    }
  }
  const size_t least = command.Arguments.size();
  const size_t most = least + command.OptionalArguments.size();
  if (invocation.Arguments.size() < least) return UsageError("missing arguments", &command);
  if (invocation.Arguments.size() > most) return UsageError("too many arguments", &command);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return UsageError("no command given", nullptr);
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::cout << GeneralHelp();
    return kExitSuccess;
  }
  if (args[0] == "--version") {
    std::cout << kCliName << " " << kCliVersion << "\n";
    return kExitSuccess;
  }
  TInvocation invocation;
  invocation.Command = FindCommand(args[0]);
  if (invocation.Command == nullptr)
    return UsageError("unknown command \"" + args[0] + "\"", nullptr);
  if (const int status = Parse({args.begin() + 1, args.end()}, invocation); status >= 0)
    return status;
  return RunCommand(invocation, std::cout, std::cerr);
}
