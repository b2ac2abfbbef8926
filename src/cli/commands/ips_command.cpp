// ips: the IPS patch that turns one file into another.
#include <cstdint>
#include <string>

#include "cli/cli_commands.h"
#include "cli/command_context.h"
#include "patch/lunar_ips.h"
#include "rom/errors.h"

namespace korvix::cli {
namespace {

int Run(const TCommandContext& context) {
  std::string failure;
  // A return of 0 means failure here. The callback captures failure by reference, so the reason it
  // receives is there for the throw after the call.
  const uint32_t written = LunarIPSCreate(
      nullptr, context.Argument(2), context.Argument(0), context.Argument(1), 0,
      [&failure](TWindowHandle, const std::string& file, const std::string& reason) {
        // The file name goes in front only when the reason does not already contain it, so the
        // message does not name the file twice.
        failure = reason.find(file) != std::string::npos ? reason : "\"" + file + "\": " + reason;
      });
  if (written == 0) throw EKorvixError(failure);
  return kExitSuccess;
}

}  // namespace

TCliCommand IpsCommand() {
  return {{"ips",
           {"ORIGINAL", "MODIFIED", "OUT.ips"},
           {},
           {},
           "make the IPS patch that turns ORIGINAL into MODIFIED"},
          Run};
}

}  // namespace korvix::cli
