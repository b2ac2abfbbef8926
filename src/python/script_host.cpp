#include "python/script_host.h"

#include <pybind11/embed.h>
#include <pybind11/stl.h>

#include <filesystem>

#include "check/maze_check_registry.h"
#include "python/korvix_bindings.h"
#include "python/python_lock.h"
#include "python/script_game.h"
#include "rom/atomic_write.h"
#include "session/program_folders.h"

namespace py = pybind11;

PYBIND11_EMBEDDED_MODULE(korvix, module) {
  korvix::DefineKorvixModule(module, korvix::TProgramFolders::FromEnvironment());
}

namespace korvix {
namespace {

// A script file is text; anything far larger is not one.
constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;

// sys.stdout and sys.stderr of a script: every write goes to the host's output.
constexpr const char* kStreamClass = R"(
import io
class ScriptStream(io.TextIOBase):
    def __init__(self, write):
        self._write = write
    def writable(self):
        return True
    def write(self, text):
        if not isinstance(text, str):
            raise TypeError("write() argument must be str, not " + type(text).__name__)
        self._write(text)
        return len(text)
)";

std::string Traceback(py::error_already_set& error) {
  try {
    const py::object lines =
        py::module_::import("traceback")
            .attr("format_exception")(error.type(), error.value(), error.trace());
    return py::str("").attr("join")(lines).cast<std::string>();
  } catch (py::error_already_set&) {
    return error.what();
  }
}

}  // namespace

TScriptHost::TScriptHost(bool handleSignals) {
  py::initialize_interpreter(handleSignals);
  // The lock is taken by whichever thread runs a script.
  mainThread_ = PyEval_SaveThread();
}

TScriptHost::~TScriptHost() {
  PyEval_RestoreThread(mainThread_);
  TMazeCheckRegistry::Clear();
  py::finalize_interpreter();
}

TScriptHost::TOutcome TScriptHost::Run(const std::string& file,
                                       const std::vector<std::string>& args,
                                       std::shared_ptr<TScriptGame> game, const TOutput& output) {
  TOutcome outcome;
  std::string source;
  try {
    const std::vector<uint8_t> bytes = ReadWholeFile(file, kMaxScriptBytes);
    source.assign(bytes.begin(), bytes.end());
  } catch (const std::exception& error) {
    outcome.Kind = TOutcome::TKind::Failed;
    outcome.Error = std::string(error.what()) + "\n";
    output(outcome.Error, true);
    return outcome;
  }

  const TPythonLock lock;
  cancelled_ = false;
  threadId_ = PyThread_get_thread_ident();
  running_ = true;
  py::module_ sys = py::module_::import("sys");
  const py::object oldOut = sys.attr("stdout");
  const py::object oldErr = sys.attr("stderr");
  const py::object oldIn = sys.attr("stdin");
  const py::object oldArgv = sys.attr("argv");
  const py::list oldPath = py::list(sys.attr("path"));
  // The script may keep its streams beyond its run (in a maze check, say): from then
  // on they write nowhere.
  auto sink = std::make_shared<TOutput>(output);
  try {
    // The module's types exist once it is imported.
    py::module_::import("korvix");
    py::dict streamScope;
    py::exec(kStreamClass, streamScope);
    const py::object streamClass = streamScope["ScriptStream"];
    sys.attr("stdout") = streamClass(py::cpp_function([sink](const std::string& text) {
      if (*sink) (*sink)(text, false);
    }));
    sys.attr("stderr") = streamClass(py::cpp_function([sink](const std::string& text) {
      if (*sink) (*sink)(text, true);
    }));
    sys.attr("stdin") = py::module_::import("io").attr("StringIO")("");
    std::vector<std::string> argv{file};
    argv.insert(argv.end(), args.begin(), args.end());
    sys.attr("argv") = argv;
    // As python3 does, the script's folder comes first on the module path.
    const std::string folder = std::filesystem::absolute(file).parent_path().string();
    sys.attr("path").attr("insert")(0, folder);

    py::dict globals;
    globals["__name__"] = "__main__";
    globals["__file__"] = file;
    globals["__builtins__"] = py::module_::import("builtins");
    globals["game"] = game ? MakeGameObject(game) : py::none();
    globals["args"] = args;
    const py::object code =
        py::module_::import("builtins").attr("compile")(py::bytes(source), file, "exec");
    // The globals stay with what the script defined: a maze check it registered
    // looks its names up there later.
    py::module_::import("builtins").attr("exec")(code, globals);
  } catch (py::error_already_set& error) {
    if (error.matches(PyExc_SystemExit)) {
      const py::object code = error.value().attr("code");
      if (!code.is_none() && !(py::isinstance<py::int_>(code) && code.cast<long long>() == 0)) {
        outcome.Kind = TOutcome::TKind::Failed;
        outcome.Error =
            py::isinstance<py::int_>(code)
                ? "The script ended with exit status " + py::str(code).cast<std::string>() + ".\n"
                : py::str(code).cast<std::string>() + "\n";
      }
    } else if (cancelled_ && error.matches(PyExc_KeyboardInterrupt)) {
      outcome.Kind = TOutcome::TKind::Cancelled;
    } else {
      outcome.Kind = TOutcome::TKind::Failed;
      outcome.Error = Traceback(error);
    }
  } catch (const std::exception& error) {
    outcome.Kind = TOutcome::TKind::Failed;
    outcome.Error = std::string(error.what()) + "\n";
  }
  sys.attr("stdout") = oldOut;
  sys.attr("stderr") = oldErr;
  sys.attr("stdin") = oldIn;
  sys.attr("argv") = oldArgv;
  sys.attr("path") = oldPath;
  *sink = nullptr;
  running_ = false;
  threadId_ = 0;
  // A cancel that came after the script's last instruction must not reach the next one.
  PyThreadState_SetAsyncExc(PyThread_get_thread_ident(), nullptr);
  if (!outcome.Error.empty()) output(outcome.Error, true);
  return outcome;
}

void TScriptHost::Cancel() {
  if (!running_) return;
  cancelled_ = true;
  const TPythonLock lock;
  if (const unsigned long id = threadId_.load(); id != 0) {
    PyThreadState_SetAsyncExc(id, PyExc_KeyboardInterrupt);
  }
}

}  // namespace korvix
