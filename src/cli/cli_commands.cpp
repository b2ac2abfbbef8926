#include "cli/cli_commands.h"

#include <exception>
#include <limits>

#include "cli/cli_usage_error.h"
#include "cli/command_context.h"
#include "rom/errors.h"

namespace korvix::cli {
namespace {

using TRunner = int (*)(const TCommandContext&);

const TOptionInfo kData{"--data", "FILE", "use this data file instead of choosing one"};
const TOptionInfo kOutput{"--output", "FILE", "write the changed ROM here instead of in place"};

struct TCommandEntry {
  TCommandInfo Info;
  TRunner Run;
};

const std::vector<TCommandEntry>& Entries() {
  static const std::vector<TCommandEntry> entries = {
      {{"info",
        {"ROM"},
        {},
        {{"--json", nullptr, "print one JSON object"}, kData},
        "header facts, data file, starting values, levels and free space"},
       RunInfo},
      {{"export-level",
        {"ROM", "LEVEL", "OUT.pac"},
        {},
        {{"--name", "TEXT", "the level's name"},
         {"--description", "TEXT", "its description"},
         {"--author", "TEXT", "its author"},
         {"--homepage", "TEXT", "the author's homepage"},
         kData},
        "write a level to a level file"},
       RunExportLevel},
      {{"import-level",
        {"ROM", "LEVEL", "IN.pac"},
        {},
        {kOutput, kData},
        "read a level file into a level and save the ROM"},
       RunImportLevel},
      {{"extract",
        {"ROM", "OFFSET"},
        {"OUT.pac"},
        {kData},
        "write the maze packed at a hexadecimal file offset to a level file (extract.pac)"},
       RunExtract},
      {{"render",
        {"ROM", "LEVEL", "OUT.png"},
        {},
        {{"--scale", "N", "enlarge every pixel N times (1 to 16, default 1)"},
         {"--grid", nullptr, "draw the cell grid lines"},
         {"--no-start", nullptr, "leave out the start marker"},
         {"--palette", "FILE.pal", "use these colours"},
         kData},
        "draw a maze as a PNG picture"},
       RunRender},
      {{"set",
        {"ROM"},
        {},
        {{"--lives", "N", "starting lives, 1 to 9"},
         {"--stage", "N", "starting stage, 1 to 32"},
         {"--score", "DDDDDD", "starting score, six digits"},
         {"--start", "X,Y", "start position in maze pixels, X 0 to 175, Y 0 to 215"},
         kOutput,
         kData},
        "change the starting values and save the ROM"},
       RunSet},
      {{"ips",
        {"ORIGINAL", "MODIFIED", "OUT.ips"},
        {},
        {},
        "make the IPS patch that turns ORIGINAL into MODIFIED"},
       RunIps},
      {{"apply", {"PATCH.ips", "IN", "OUT"}, {}, {}, "apply an IPS patch to IN and write OUT"},
       RunApply},
      {{"check",
        {"ROM"},
        {"LEVEL"},
        {{"--json", nullptr, "print one JSON object"}, kData},
        "check the mazes (exit status 1 when a maze has an error)"},
       RunCheck},
      {{"play",
        {"ROM"},
        {},
        {{"--level", "N", "start at this level (default 1)"},
         {"--frames", "N", "run N frames after the level shows (default 0)"},
         {"--press", "BUTTON@FRAME[-FRAME],...", "hold buttons on these frames (from 1)"},
         {"--png", "OUT.png", "write the last frame as a PNG picture"},
         {"--core", "FILE", "the libretro NES core (default Nestopia's)"},
         kData},
        "play the game on the emulator core without a window, unsaved into memory"},
       RunPlay},
  };
  return entries;
}

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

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

const std::vector<TCommandInfo>& CommandInfos() {
  static const std::vector<TCommandInfo> infos = [] {
    std::vector<TCommandInfo> list;
    for (const TCommandEntry& entry : Entries()) list.push_back(entry.Info);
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
    text += "  " + std::string(info.Name) + std::string(14 - std::string(info.Name).size(), ' ') +
            info.Summary + "\n";
  }
  text += std::string("\n") + kCliName + " COMMAND --help shows a command's arguments; " +
          kCliName + " --version its version.\nExit status: 0 success, 1 error, 2 usage error.\n";
  return text;
}

std::string CommandHelp(const TCommandInfo& command) {
  std::string text = "Usage: " + Synopsis(command) + "\n" + command.Summary + ".\n";
  if (!command.Options.empty()) text += "\nOptions:\n";
  for (const TOptionInfo& option : command.Options) {
    std::string left =
        std::string(option.Name) + (option.ValueName ? std::string(" ") + option.ValueName : "");
    left.resize(std::max<size_t>(left.size() + 2, 22), ' ');
    text += "  " + left + option.Help + "\n";
  }
  return text;
}

int RunCommand(const TInvocation& invocation, std::ostream& out, std::ostream& err) {
  const TCommandInfo* info = invocation.Command;
  try {
    for (const TCommandEntry& entry : Entries()) {
      if (std::string(entry.Info.Name) == info->Name) {
        return entry.Run(TCommandContext(invocation, out));
      }
    }
    throw ECliUsageError(std::string("unknown command \"") + info->Name + "\"");
  } catch (const ECliUsageError& error) {
    err << kCliName << " " << info->Name << ": " << OneLine(error.what()) << "\n"
        << "Usage: " << Synopsis(*info) << "\n";
    return kExitUsage;
  } catch (const std::bad_alloc&) {
    err << kCliName << ": not enough memory\n";
    return kExitFailure;
  } catch (const std::exception& error) {
    err << kCliName << ": " << OneLine(error.what()) << "\n";
    return kExitFailure;
  }
}

}  // namespace korvix::cli
