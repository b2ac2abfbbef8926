#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct _ts;

namespace korvix {

class TScriptGame;

// Python embedded in this process, with the module korvix built in, for running script
// files against a game: korvix-script (korvix-cli script) and the editor's Run Script.
// One host per process; one script runs at a time, on any thread.
class TScriptHost {
 public:
  // How a run ended. Error holds the traceback (Failed) or is empty.
  struct TOutcome {
    enum class TKind { Finished, Failed, Cancelled };
    TKind Kind = TKind::Finished;
    std::string Error;
  };
  // Every piece of text the script writes to sys.stdout (isError false) or sys.stderr,
  // and the traceback of a failure; called on the thread that runs the script.
  using TOutput = std::function<void(const std::string& text, bool isError)>;

  // Starts the interpreter. With handleSignals Ctrl+C raises KeyboardInterrupt as in
  // python3 (korvix-script); without (the editor) the program keeps its own handlers.
  explicit TScriptHost(bool handleSignals);
  // Forgets the scripts' maze checks and ends the interpreter; no script may run.
  ~TScriptHost();
  TScriptHost(const TScriptHost&) = delete;
  TScriptHost& operator=(const TScriptHost&) = delete;

  // Runs the file `file` as the main module with `game` bound to `game`, `args` to `args`
  // and sys.argv to file and args; standard input reads as empty. A SystemExit of 0 or
  // None counts as finished. What the script keeps (its registered maze checks) lives
  // on in the interpreter.
  TOutcome Run(const std::string& file, const std::vector<std::string>& args,
               std::shared_ptr<TScriptGame> game, const TOutput& output);
  // From any thread: the running script gets a KeyboardInterrupt at its next Python
  // instruction (a call into a library that waits, time.sleep say, ends first).
  void Cancel();
  bool Running() const { return running_.load(); }

 private:
  _ts* mainThread_ = nullptr;
  std::atomic<bool> running_{false};
  std::atomic<bool> cancelled_{false};
  std::atomic<unsigned long> threadId_{0};
};

}  // namespace korvix
