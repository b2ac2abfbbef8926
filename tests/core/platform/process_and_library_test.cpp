#include <gtest/gtest.h>

#include <filesystem>

#include "platform/helper_process.h"
#include "platform/native_path.h"
#include "platform/process_info.h"
#include "platform/shared_library.h"

namespace korvix {
namespace {

TEST(ProcessInfo, KnowsItsOwnProgramAndProcess) {
  const std::string exe = TProcessInfo::ExecutablePath();
  ASSERT_FALSE(exe.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(NativePath(exe)));
  EXPECT_EQ(NativePath(exe).stem().string(), "korvix_platform_tests");
  EXPECT_TRUE(TProcessInfo::RunsThisProgram(TProcessInfo::CurrentId()));
  EXPECT_FALSE(TProcessInfo::RunsThisProgram(0));
}

// A library that is there loads and gives its entry points; one that is not says why.
TEST(SharedLibrary, LoadsASystemLibraryAndNamesTheFailureOfAMissingOne) {
#ifdef _WIN32
  const char* present = "kernel32.dll";
  const char* symbol = "GetCurrentProcessId";
#else
  const char* present = "libz.so.1";
  const char* symbol = "crc32";
#endif
  const TSharedLibrary library(present);
  ASSERT_TRUE(library.Loaded()) << library.Error();
  EXPECT_NE(library.Symbol(symbol), nullptr);
  EXPECT_EQ(library.Symbol("no_such_entry_point_here"), nullptr);

  const TSharedLibrary missing("no-such-folder/no_such_core_libretro.so");
  EXPECT_FALSE(missing.Loaded());
  EXPECT_FALSE(missing.Error().empty());
  EXPECT_EQ(missing.Symbol(symbol), nullptr);
}

TEST(HelperProcess, AProgramThatCannotStartIsReportedAndLeavesNothingRunning) {
  THelperProcess helper;
  TSocketHandle socket = kNoSocket;
  const std::string error = helper.Start("no-such-folder/no-such-helper", socket);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(socket, kNoSocket);
  // posix_spawn may start a child that then fails to exec; it is reaped like any end.
  if (helper.Started()) {
    std::optional<std::string> how;
    for (int i = 0; i < 200 && !how; ++i) how = helper.Ended(50);
    ASSERT_TRUE(how.has_value());
    EXPECT_EQ(*how, "exit status 127");
  }
  EXPECT_FALSE(helper.Started());
}

// A helper that ends on its own is noticed with how it ended; the socket then reads as
// closed. (The Windows form is proven with the real helper in the CLI's play tests.)
#ifndef _WIN32
TEST(HelperProcess, AHelperThatEndsIsNoticedWithItsExitStatus) {
  THelperProcess helper;
  TSocketHandle socket = kNoSocket;
  // false refuses nothing and ends with status 1 at once.
  ASSERT_EQ(helper.Start("/bin/false", socket), "");
  ASSERT_NE(socket, kNoSocket);
  EXPECT_TRUE(helper.Started());
  EXPECT_GT(helper.Id(), 0);
  std::optional<std::string> how;
  for (int i = 0; i < 600 && !how; ++i) how = helper.Ended(50);
  ASSERT_TRUE(how.has_value());
  EXPECT_EQ(*how, "exit status 1");
  EXPECT_FALSE(helper.Started());
  uint8_t byte = 0;
  std::size_t count = 0;
  EXPECT_EQ(TSocketIo::Receive(socket, &byte, 1, count), TSocketIo::TResult::Closed);
  TSocketIo::Close(socket);
}
#endif

}  // namespace
}  // namespace korvix
