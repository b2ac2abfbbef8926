#pragma once

#include <vector>

namespace korvix::cli {

inline constexpr const char* kCliName = "korvix-cli";
inline constexpr const char* kCliVersion = "0.1";

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct TOptionInfo {
  const char* Name;       // "--scale"
  const char* ValueName;  // "N"; nullptr for a switch
  const char* Help;
};

// The options that several commands share.
inline constexpr TOptionInfo kDataOption{"--data", "FILE",
                                         "use this data file instead of choosing one"};
inline constexpr TOptionInfo kOutputOption{"--output", "FILE",
                                           "write the changed ROM here instead of in place"};

// One command as the help shows it: its positional arguments (the optional ones
// last), its options and what it does.
struct TCommandInfo {
  const char* Name;
  std::vector<const char*> Arguments;
  std::vector<const char*> OptionalArguments;
  std::vector<TOptionInfo> Options;
  const char* Summary;
};

}  // namespace korvix::cli
