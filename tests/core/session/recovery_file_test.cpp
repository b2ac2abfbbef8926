/*
 * Checks TRecoveryFile, which keeps the state of an edited ROM, with its paths, owner process and
 * fingerprint, so that it can be restored later. A sample with known contents goes through Compose
 * and Parse in memory and through WriteTo and ReadFrom on disk, and is compared field by field.
 * Other tests damage the composed bytes, derive file names from ROM paths and list a folder. The
 * last part starts real child processes, in one form for Windows and one for POSIX, and asks
 * OwnerRunning about their ids before and after they are ended.
 */
#include "session/recovery_file.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures/temp_dir.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix {
namespace {

namespace fs = std::filesystem;
using fixtures::TTempDir;

// A state with every field set to something other than its default.
TRecoveryFile SampleFile() {
  TRecoveryFile file;
  file.RomPath = "/home/someone/hacks/My Maze.nes";
  file.DataFilePath = "/usr/share/korvix/Resources/Korvix Demo.ini";
  file.OwnerPid = 4242;
  file.Fingerprint = {40976, 0xDEADBEEF};
  file.SavedAt = 1797926400;
  file.State.Image.resize(40976);
  for (size_t i = 0; i < file.State.Image.size(); ++i) {
    // Multiplying by the odd number 7 passes through all 256 byte values before it repeats, so
    // lost or moved bytes in the image show up.
    file.State.Image[i] = static_cast<uint8_t>(i * 7);
  }
  file.State.Levels.resize(3);
  for (size_t l = 0; l < file.State.Levels.size(); ++l) {
    for (size_t c = 0; c < file.State.Levels[l].size(); ++c) {
      // The mask keeps cells within 0 to 63. The step of 5 per level makes the same cell differ
      // between levels, so levels stored in the wrong order are noticed.
      file.State.Levels[l][c] = static_cast<uint8_t>((l * 5 + c) & 0x3F);
    }
  }
  file.State.Start = {84, 156};
  for (size_t i = 0; i < file.State.TileCache.size(); ++i) {
    file.State.TileCache[i] = static_cast<uint8_t>(i);
  }
  file.State.LevelPalette.fill(0x16);
  file.State.TitlePalette.fill(0x2A);
  file.State.SelectedLevel = 2;
  return file;
}

// Each field has its own check, so a failure tells which one was lost. A field added to the format
// needs a line here and a value in SampleFile, or its loss would go unseen. State.Changed is left
// out because parsing sets it, as the next test checks.
void ExpectSame(const TRecoveryFile& a, const TRecoveryFile& b) {
  EXPECT_EQ(a.RomPath, b.RomPath);
  EXPECT_EQ(a.DataFilePath, b.DataFilePath);
  EXPECT_EQ(a.OwnerPid, b.OwnerPid);
  EXPECT_EQ(a.Fingerprint, b.Fingerprint);
  EXPECT_EQ(a.SavedAt, b.SavedAt);
  EXPECT_EQ(a.State.Image, b.State.Image);
  EXPECT_EQ(a.State.Levels, b.State.Levels);
  EXPECT_EQ(a.State.Start, b.State.Start);
  EXPECT_EQ(a.State.TileCache, b.State.TileCache);
  EXPECT_EQ(a.State.LevelPalette, b.State.LevelPalette);
  EXPECT_EQ(a.State.TitlePalette, b.State.TitlePalette);
  EXPECT_EQ(a.State.SelectedLevel, b.State.SelectedLevel);
}

TEST(RecoveryFile, ComposedStateParsesBackWhole) {
  const TRecoveryFile file = SampleFile();
  // No file of this name is needed: Parse works on the bytes and uses the name in its error texts.
  const TRecoveryFile back = TRecoveryFile::Parse(file.Compose(), "x.recovery");
  ExpectSame(file, back);
  EXPECT_TRUE(back.State.Changed) << "restored edits must count as unsaved";
}

TEST(RecoveryFile, DamagedOrForeignBytesAreRefusedByName) {
  const std::vector<uint8_t> good = SampleFile().Compose();
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
    const char* Says;
  };
  std::vector<uint8_t> flipped = good;
  flipped[good.size() / 2] ^= 0x01;
  std::vector<uint8_t> foreign = good;
  foreign[0] = 'X';
  // The expected words show the order of the checks. The magic comes first, then whether enough
  // bytes follow it, then the check sum. Eight bytes pass the first and fail the second; 2000
  // bytes are enough to get as far as the check sum, which then does not agree.
  const std::vector<TCase> cases = {
      {"empty", {}, "magic"},
      {"foreign magic", foreign, "magic"},
      {"magic only", std::vector<uint8_t>(good.begin(), good.begin() + 8), "cut short"},
      {"cut in the image", std::vector<uint8_t>(good.begin(), good.begin() + 2000), "check sum"},
      {"one bit flipped", flipped, "check sum"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      (void)TRecoveryFile::Parse(c.Bytes, "/state/korvix/a.recovery");
      // The loop goes on after this, so one accepted input does not hide the other cases.
      ADD_FAILURE() << "parsed";
    } catch (const EKorvixError& error) {
      const std::string text = error.what();
      EXPECT_NE(text.find("/state/korvix/a.recovery"), std::string::npos) << text;
      EXPECT_NE(text.find(c.Says), std::string::npos) << text;
    }
  }
}

TEST(RecoveryFile, WrittenFileReadsBackAndTheFingerprintFollowsTheBytes) {
  TTempDir tmp;
  const TRecoveryFile file = SampleFile();
  const std::string path = tmp.File("a.recovery");
  file.WriteTo(path);
  ExpectSame(file, TRecoveryFile::ReadFrom(path));

  const std::string rom = tmp.File("game.nes");
  std::vector<uint8_t> bytes(16, 0x4E);
  WriteFileAtomic(rom, bytes);
  const auto before = TRecoveryFile::TFingerprint::Of(rom);
  // The fingerprint of a file and that of the same bytes in memory must agree, so that either can
  // be compared with a stored one.
  EXPECT_EQ(before, TRecoveryFile::TFingerprint::Of(bytes));
  EXPECT_EQ(before.Size, 16u);
  bytes[3] ^= 0x80;  // same size, other content
  WriteFileAtomic(rom, bytes);
  // The size is still 16, so the difference has to come from the part computed from the content.
  EXPECT_NE(TRecoveryFile::TFingerprint::Of(rom), before);
  EXPECT_THROW((void)TRecoveryFile::TFingerprint::Of(tmp.File("missing.nes")), EFileError);
}

TEST(RecoveryFile, OneFilePerRomPathAndTheFolderListsOnlyRecoveryFiles) {
  TTempDir tmp;
  // Both ROMs are called game.nes, so the recovery name has to depend on the whole path, or one
  // game would overwrite the other's file.
  const std::string a = TRecoveryFile::PathFor(tmp.Path().string(), "/one/game.nes");
  const std::string b = TRecoveryFile::PathFor(tmp.Path().string(), "/two/game.nes");
  EXPECT_NE(a, b);
  EXPECT_EQ(a, TRecoveryFile::PathFor(tmp.Path().string(), "/one/game.nes"));
  EXPECT_EQ(fs::path(a).parent_path(), tmp.Path());
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(fs::path(a).filename().string().rfind("game.nes-", 0), 0u) << a;

  EXPECT_TRUE(TRecoveryFile::ListIn(tmp.File("missing")).empty());
  // The two are written in the order b, a, and the expected list is sorted, so the result must not
  // follow the order of creation.
  SampleFile().WriteTo(b);
  SampleFile().WriteTo(a);
  std::ofstream(tmp.File("notes.txt")) << "x";
  std::vector<std::string> expected = {a, b};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(TRecoveryFile::ListIn(tmp.Path().string()), expected);
}

// A recovery file is held back only while its editor runs: a live process of this
// same program. A process id now held by another program, or by nothing, lets it go.
#ifdef _WIN32
// Windows: the copy of this program and the other program are this test program and a
// copy of it under another name, each running the sleeping test below.
TEST(RecoveryFileOwner, DISABLED_SleepForTheOwnerTest) {
  // The DISABLED_ prefix keeps this out of normal runs; the children ask for it by flag. The limit
  // of 30 seconds ends a child that a failed test left behind.
  Sleep(30000);
}

TEST(RecoveryFileOwner, RunningOnlyWhileTheSameProgramHoldsThePid) {
  EXPECT_TRUE(TRecoveryFile::OwnerRunning(GetCurrentProcessId()));
  EXPECT_FALSE(TRecoveryFile::OwnerRunning(0));

  wchar_t self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  fixtures::TTempDir tmp;
  // The copy has the same content under another path, so only the program's file name or place can
  // tell the two apart.
  const std::filesystem::path copy = tmp.Path() / "another-program.exe";
  ASSERT_TRUE(std::filesystem::copy_file(self, copy));
  const auto start = [](const std::wstring& program) {
    // CreateProcessW may write into its command line, so this has to be a modifiable string. The
    // quotes keep a path with spaces in one piece.
    std::wstring line = L"\"" + program +
                        L"\" --gtest_also_run_disabled_tests "
                        L"--gtest_filter=RecoveryFileOwner.DISABLED_SleepForTheOwnerTest";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    EXPECT_TRUE(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                               CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info));
    // The thread handle is not needed again. The process handle goes to the caller, who closes it
    // after the last check.
    CloseHandle(info.hThread);
    return info;
  };
  const PROCESS_INFORMATION same = start(self);
  const PROCESS_INFORMATION other = start(copy.wstring());
  EXPECT_TRUE(TRecoveryFile::OwnerRunning(same.dwProcessId));
  EXPECT_FALSE(TRecoveryFile::OwnerRunning(other.dwProcessId));
  // A wait of zero that times out means the process is still running, so the false above is due to
  // the program and not to an exit.
  EXPECT_EQ(WaitForSingleObject(other.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));

  // Gone: nothing holds the file.
  for (const PROCESS_INFORMATION& child : {same, other}) {
    TerminateProcess(child.hProcess, 1);
    // TerminateProcess only starts the ending, so the wait must come before the check. The handle
    // stays open until after it, which keeps Windows from giving the id to a new process in the
    // meantime.
    WaitForSingleObject(child.hProcess, INFINITE);
    EXPECT_FALSE(TRecoveryFile::OwnerRunning(child.dwProcessId));
    CloseHandle(child.hProcess);
  }
}
#else
TEST(RecoveryFileOwner, RunningOnlyWhileTheSameProgramHoldsThePid) {
  EXPECT_TRUE(TRecoveryFile::OwnerRunning(static_cast<uint32_t>(getpid())));
  EXPECT_FALSE(TRecoveryFile::OwnerRunning(0));

  // A copy of this program (fork without exec) and another program (sleep).
  const pid_t same = fork();
  ASSERT_GE(same, 0);
  if (same == 0) {
    // The child only waits for a signal. _exit keeps it from returning into the test framework or
    // flushing output buffers copied from the parent.
    pause();
    _exit(0);
  }
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
    // Reached only when execl fails, since a successful call does not return.
    _exit(127);
  }
  // The exec has happened once the child's program is no longer this one.
  for (int i = 0; i < 500 && TRecoveryFile::OwnerRunning(static_cast<uint32_t>(other)); ++i) {
    // Between fork and exec the child still counts as this program. Polling every 10 milliseconds,
    // at most 500 times, gives it about five seconds to change over.
    usleep(10000);
  }
  EXPECT_TRUE(TRecoveryFile::OwnerRunning(static_cast<uint32_t>(same)));
  EXPECT_FALSE(TRecoveryFile::OwnerRunning(static_cast<uint32_t>(other)));
  // Signal 0 delivers nothing and only asks whether the process id exists.
  EXPECT_EQ(kill(other, 0), 0);  // alive all the same

  // Gone: nothing holds the file.
  for (const pid_t child : {same, other}) {
    kill(child, SIGKILL);
    // A killed child keeps its process id until the parent collects it, so the check has to come
    // after waitpid.
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(TRecoveryFile::OwnerRunning(static_cast<uint32_t>(child)));
  }
}

#endif

}  // namespace
}  // namespace korvix
