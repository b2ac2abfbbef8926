// extract: the maze packed at a file offset written to a level file.
#include <cstdint>
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_usage_error.h"
#include "cli/command_context.h"
#include "model/level_file.h"
#include "rom/errors.h"

namespace korvix::cli {
namespace {

// The check comes first because stoull alone would take leading blanks, a sign, a 0x prefix or
// trailing text. Eight digits reach at most FFFFFFFF, so stoull cannot overflow and the result is
// never negative; "1A2B" gives 6699.
int64_t ParseHexOffset(const std::string& text) {
  if (text.empty() || text.size() > 8 ||
      text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    throw ECliUsageError("OFFSET \"" + text + "\" is not a hexadecimal number");
  }
  return static_cast<int64_t>(std::stoull(text, nullptr, 16));
}

int Run(const TCommandContext& context) {
  const int64_t offset = ParseHexOffset(context.Argument(1));
  const std::string out =
      context.HasArgument(2) ? context.Argument(2) : TLevelFile::kOffsetExportFileName;
  const TRomSession session = context.OpenRom();
  try {
    session.Rom().ExportLevelAtOffset(offset, out);
  } catch (const ERangeError& error) {
    // The same type is thrown again with the ROM's path in front, so callers that catch
    // ERangeError still do. Other exceptions pass through unchanged.
    throw ERangeError("\"" + session.RomPath() + "\": " + error.what());
  }
  return kExitSuccess;
}

}  // namespace

TCliCommand ExtractCommand() {
  return {{"extract",
           {"ROM", "OFFSET"},
           {"OUT.pac"},
           {kDataOption},
           "write the maze packed at a hexadecimal file offset to a level file (extract.pac)"},
          Run};
}

}  // namespace korvix::cli
