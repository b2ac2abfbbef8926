// korvix-script: runs a Python script against a ROM, for korvix-cli script. It is a
// program of its own so that korvix-cli starts without Python, as without Qt.
//   korvix-script [--dry-run] [--data FILE] [--] SCRIPT.py ROM [ARGS...]
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "python/script_game.h"
#include "python/script_host.h"
#include "rom/errors.h"
#include "session/program_environment.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: korvix-cli script [--dry-run] [--data FILE] [--] SCRIPT.py ROM [ARGS...]\n"
    "Runs SCRIPT.py with the opened ROM bound as `game` and ARGS as `args` (and sys.argv),\n"
    "then saves the ROM when the script changed it. --dry-run saves nothing.\n";

int Usage(const std::string& message) {
  std::cerr << "korvix-cli: " << message << "\n" << kUsage;
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  // Drops the program's own name, so index 0 is the first word the user wrote.
  const std::vector<std::string> words(argv + 1, argv + argc);
  bool dryRun = false;
  std::string dataFile;
  // Index of the first word not yet consumed; after the loop it stands on SCRIPT.
  size_t next = 0;
  for (; next < words.size(); ++next) {
    const std::string& word = words[next];
    if (word == "--") {
      ++next;
      break;
    }
    if (word == "--help" || word == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (word == "--dry-run") {
      dryRun = true;
    } else if (word == "--data" || word.rfind("--data=", 0) == 0) {
      // Both spellings are read here. "--data=" with nothing after it leaves dataFile empty, the
      // same as without the option.
      if (word == "--data") {
        // The next word is taken as the file whatever it looks like, even with a leading dash;
        // only the end of the line is an error.
        if (++next >= words.size()) return Usage("--data needs a value FILE");
        dataFile = words[next];
      } else {
        dataFile = word.substr(7);
      }
    } else if (word.size() > 1 && word[0] == '-') {
      return Usage("unknown option " + word);
    } else {
      // The script's name ends option reading, so later words such as "--dry-run" go to the
      // script. A lone "-" also counts as a name.
      break;
    }
  }
  // With `--dry-run a.py game.nes`, next is 1 and three words are just enough; args then starts at
  // index 3, the end, and is empty.
  if (words.size() < next + 2) return Usage("missing arguments");
  const std::string script = words[next];
  const std::string rom = words[next + 1];
  const std::vector<std::string> args(words.begin() + static_cast<long>(next) + 2, words.end());

  std::shared_ptr<korvix::TScriptGame> game;
  try {
    game = std::make_shared<korvix::TScriptGame>(korvix::TProgramEnvironment(), rom, dataFile,
                                                 std::string());
  } catch (const std::exception& error) {
    std::cerr << "korvix-cli: " << error.what() << "\n";
    return kExitFailure;
  }
  // Set before the script runs, so that it covers a save the script asks for itself; the save
  // further down is skipped by its own test of dryRun.
  if (dryRun) game->RefuseSaving("--dry-run: the script may not save the ROM.");

  korvix::TScriptHost host(true);
  // Flushing after each piece keeps standard output and standard error in the order in which the
  // script wrote them.
  const korvix::TScriptHost::TOutcome outcome =
      host.Run(script, args, game, [](const std::string& text, bool isError) {
        (isError ? std::cerr : std::cout) << text << std::flush;
      });
  // Leaving here skips the save below, so the changes of a script that stopped midway are not
  // written by it.
  if (outcome.Kind != korvix::TScriptHost::TOutcome::TKind::Finished) {
    std::cerr << "korvix-cli: \"" << script << "\" failed; \"" << rom << "\" was not saved.\n";
    return kExitFailure;
  }
  if (!dryRun && game->Modified()) {
    try {
      // As every command of korvix-cli that changes a ROM: no backup, no question.
      game->Save(std::string(), true, false);
    } catch (const std::exception& error) {
      std::cerr << "korvix-cli: " << error.what() << "\n";
      return kExitFailure;
    }
  }
  return 0;
}
