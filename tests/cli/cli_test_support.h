#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "fixtures/test_files.h"
#include "platform/native_path.h"
#include "platform/utf16_text.h"
#include "platform/windows_command_line.h"
#include "rom/atomic_write.h"

namespace korvix::cli::test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct TRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

using fixtures::ReadText;

// Each test works in a folder of its own: `work` for the files it passes, `home` as
// the program folder (KORVIX_HOME) with a Resources folder.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    // Named after the test, so that the folder a failed test leaves is found.
    root_ = std::make_unique<fixtures::TTempDir>("korvix_cli_" + name);
    fs::create_directories(Work());
    fs::create_directories(Home() / "Resources");
  }
  void TearDown() override {
    if (HasFailure()) root_->Keep();
    root_.reset();
  }

  const fs::path& Root() const { return root_->Path(); }
  fs::path Work() const { return Root() / "work"; }
  fs::path Home() const { return Root() / "home"; }
  std::string W(const std::string& name) const { return (Work() / name).string(); }

  static fs::path BuildDir() { return KORVIX_BUILD_DIR; }
  static fs::path DemoRom() { return BuildDir() / "korvix-demo.nes"; }

  // The build's Resources (data.dat, the demo's data file, palhack.bin) in the home
  // folder, and the demo cartridge in the work folder as demo.nes.
  void UseDemo() {
    if (!fs::exists(DemoRom())) GTEST_SKIP() << "the demo cartridge is not built";
    for (const char* name : {"data.dat", "Korvix Demo.ini", "palhack.bin"}) {
      fs::copy_file(BuildDir() / "Resources" / name, Home() / "Resources" / name);
    }
    fs::copy_file(DemoRom(), Work() / "demo.nes");
  }

#ifdef _WIN32
  TRun Run(const std::vector<std::string>& args) const {
    // Windows: the program started directly, its output into files, the environment
    // of this process with KORVIX_HOME set.
    const fs::path out = Root() / "stdout.txt";
    const fs::path err = Root() / "stderr.txt";
    std::vector<std::string> words = {KORVIX_CLI_EXE};
    words.insert(words.end(), args.begin(), args.end());
    std::wstring line = WideFromUtf8(TWindowsCommandLine::Join(words));
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // The files of the run before may still be held for a moment after it ended.
    const auto open = [&](const fs::path& path) {
      HANDLE file = INVALID_HANDLE_VALUE;
      for (int attempt = 0; attempt < 200 && file == INVALID_HANDLE_VALUE; ++attempt) {
        if (attempt > 0) Sleep(25);
        file = CreateFileW(path.wstring().c_str(), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      }
      EXPECT_NE(file, INVALID_HANDLE_VALUE) << "cannot create " << path.string();
      return file;
    };
    HANDLE outFile = open(out);
    HANDLE errFile = open(err);
    SetEnvironmentVariableW(L"KORVIX_HOME", Home().wstring().c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = outFile;
    startup.hStdError = errFile;
    PROCESS_INFORMATION info{};
    const std::wstring program = NativePath(KORVIX_CLI_EXE).make_preferred().wstring();
    const std::wstring folder = Work().wstring();
    const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, folder.c_str(), &startup, &info);
    SetEnvironmentVariableW(L"KORVIX_HOME", nullptr);
    CloseHandle(outFile);
    CloseHandle(errFile);
    TRun run;
    if (started) {
      WaitForSingleObject(info.hProcess, INFINITE);
      DWORD code = 0;
      GetExitCodeProcess(info.hProcess, &code);
      run.Status = static_cast<int>(code);
      CloseHandle(info.hThread);
      CloseHandle(info.hProcess);
    }
    run.Out = ReadText(out);
    run.Err = ReadText(err);
    return run;
  }
#else
  TRun Run(const std::vector<std::string>& args) const {
    return RunAs(Quote(KORVIX_CLI_EXE), args);
  }

  TRun RunAs(const std::string& program, const std::vector<std::string>& args) const {
    std::string command = "cd " + Quote(Work().string()) +
                          " && KORVIX_HOME=" + Quote(Home().string()) + " " + program;
    for (const std::string& arg : args) command += " " + Quote(arg);
    const fs::path out = Root() / "stdout.txt";
    const fs::path err = Root() / "stderr.txt";
    command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    const int raw = std::system(command.c_str());
    TRun run;
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.Out = ReadText(out);
    run.Err = ReadText(err);
    return run;
  }

#endif

  // The same with the address space limited to `kib` KiB, so that a command that would
  // read without a bound fails at once instead of filling the machine's memory. The
  // sanitizer build reserves far more address space for itself, and Windows has no such
  // limit: both run unlimited.
  TRun RunWithMemoryLimit(const std::vector<std::string>& args, long kib) const {
#if defined(__SANITIZE_ADDRESS__) || defined(_WIN32)
    (void)kib;
    return Run(args);
#else
    return RunAs("sh -c " + Quote("ulimit -v " + std::to_string(kib) + "; exec \"$0\" \"$@\"") +
                     " " + Quote(KORVIX_CLI_EXE),
                 args);
#endif
  }

  // The files of the work folder and their bytes (and its folders), to show that
  // nothing changed.
  std::vector<std::pair<std::string, Bytes>> Snapshot() const {
    std::vector<std::pair<std::string, Bytes>> files;
    for (const auto& entry : fs::directory_iterator(Work())) {
      // A folder is listed by its name alone.
      if (entry.is_directory()) {
        files.emplace_back(entry.path().filename().string() + "/", Bytes{});
        continue;
      }
      files.emplace_back(entry.path().filename().string(), ReadWholeFile(entry.path().string()));
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  std::unique_ptr<fixtures::TTempDir> root_;
};

// An error: exit status 1 and exactly one line on standard error that mentions `names`.
inline void ExpectOneLineError(const TRun& run, const std::string& names) {
  EXPECT_EQ(run.Status, 1) << run.Err;
  ASSERT_FALSE(run.Err.empty());
  EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << run.Err;
  EXPECT_NE(run.Err.find(names), std::string::npos) << run.Err;
}

}  // namespace korvix::cli::test
