// The atomic write stopped by Ctrl+C or a termination request in the middle: the program
// ends as the signal says, the old file is whole and no temporary file is left beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "fixtures/test_files.h"
#include "rom/atomic_write.h"

namespace korvix {
namespace {

using TBytes = std::vector<uint8_t>;

using fixtures::EntryNames;
using fixtures::RandomBytes;

enum class TWriter { Bytes, Producer };

struct TStopCase {
  const char* Name;
  int Signal;
  TWriter Writer;
};

void PrintTo(const TStopCase& c, std::ostream* out) {
  *out << c.Name;
}

volatile sig_atomic_t stopSignal = 0;

// The file-size limit stops a write part of the way through, at the same byte on every
// machine; its signal becomes the one the case is about.
extern "C" void RaiseStopSignal(int) {
  ::raise(stopSignal);
}

class AtomicWriteStopTest : public ::testing::TestWithParam<TStopCase> {};

TEST_P(AtomicWriteStopTest, LeavesTheOldFileAndNoTemporaryFile) {
  const TStopCase& c = GetParam();
  fixtures::TTempDir dir;
  const std::string path = dir.File("out.bin");
  const TBytes old = RandomBytes(1000, 1);
  const TBytes next = RandomBytes(4 << 20, 2);
  WriteFileAtomic(path, old);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    stopSignal = c.Signal;
    // The signals a shell or a desktop sends start out with their default action.
    ::signal(c.Signal, SIG_DFL);
    if (c.Writer == TWriter::Bytes) {
      struct sigaction limit {};
      limit.sa_handler = RaiseStopSignal;
      sigemptyset(&limit.sa_mask);
      ::sigaction(SIGXFSZ, &limit, nullptr);
      const rlimit size{1 << 20, 1 << 20};
      if (::setrlimit(RLIMIT_FSIZE, &size) != 0) ::_exit(3);
      try {
        WriteFileAtomic(path, next);
      } catch (...) {
      }
    } else {
      WriteFileAtomicWith(path, [&](const std::string& temp) {
        std::ofstream(temp, std::ios::binary)
            .write(reinterpret_cast<const char*>(next.data()), 1 << 20);
        ::raise(c.Signal);
      });
    }
    ::_exit(2);  // the signal did not end the program
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writing process ended by itself, status " << status;
  EXPECT_EQ(WTERMSIG(status), c.Signal);
  EXPECT_EQ(EntryNames(dir.Path()), std::set<std::string>{"out.bin"});
  EXPECT_EQ(ReadWholeFile(path), old);
}

INSTANTIATE_TEST_SUITE_P(Signals, AtomicWriteStopTest,
                         ::testing::Values(TStopCase{"bytes_SIGINT", SIGINT, TWriter::Bytes},
                                           TStopCase{"bytes_SIGTERM", SIGTERM, TWriter::Bytes},
                                           TStopCase{"producer_SIGINT", SIGINT, TWriter::Producer},
                                           TStopCase{"producer_SIGTERM", SIGTERM,
                                                     TWriter::Producer}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A program that handles or ignores a signal itself keeps its own way: the write takes
// nothing over.
TEST(AtomicWrite, LeavesASignalThatIsHandledOrIgnoredAsItWas) {
  fixtures::TTempDir dir;
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGHUP, nullptr, &before), 0);
  ::signal(SIGHUP, SIG_IGN);
  WriteFileAtomic(dir.File("a.bin"), RandomBytes(100, 3));
  WriteFileAtomicWith(dir.File("b.bin"),
                      [](const std::string& temp) { WriteFileAtomic(temp, RandomBytes(10, 4)); });
  struct sigaction after {};
  ASSERT_EQ(::sigaction(SIGHUP, nullptr, &after), 0);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  ::sigaction(SIGHUP, &before, nullptr);
  EXPECT_EQ(EntryNames(dir.Path()), (std::set<std::string>{"a.bin", "b.bin"}));
  EXPECT_EQ(ReadWholeFile(dir.File("b.bin")), RandomBytes(10, 4));
}

}  // namespace
}  // namespace korvix
