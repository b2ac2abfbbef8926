// The atomic write on every system, through folders whose names are not ASCII: the
// new content replaces the old whole, and nothing else is left in the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "platform/native_path.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"

namespace korvix {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  // The order of a directory listing is unspecified, so comparing the result with a fixed list
  // works here because one name is expected.
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(Utf8Path(entry.path().filename()));
  return names;
}

class AtomicReplace : public ::testing::Test {
 protected:
  AtomicReplace() : folder_(tmp_.Path() / NativePath("Zo\xC3\xAB/My ROMs")) {
    fs::create_directories(folder_);
  }
  std::string Target() const { return Utf8Path(folder_ / NativePath("\xC3\xA9t\xC3\xA9.nes")); }

  // Must be declared before folder_, because members are initialised in this order and folder_ is
  // built from the path of tmp_.
  fixtures::TTempDir tmp_;
  fs::path folder_;
};

TEST_F(AtomicReplace, WritesAndReplacesAFileInANonAsciiFolder) {
  WriteFileAtomic(Target(), std::string("first"));
  EXPECT_EQ(ReadWholeFile(Target()), std::vector<uint8_t>({'f', 'i', 'r', 's', 't'}));
  // At 70000 bytes against the 5 already there, the second write also shows that nothing of the
  // old length or content survives.
  const std::vector<uint8_t> second(70000, 0xA5);
  WriteFileAtomic(Target(), second);
  EXPECT_EQ(ReadWholeFile(Target()), second);
  // Comparing the whole listing, and not just looking for the target, makes a leftover temporary
  // file fail the test.
  EXPECT_EQ(Names(folder_), std::vector<std::string>({"\xC3\xA9t\xC3\xA9.nes"}));
}

TEST_F(AtomicReplace, AProducerThatFailsLeavesTheOldFileAndNoTemporaryOne) {
  WriteFileAtomic(Target(), std::string("old"));
  std::string tempSeen;
  // The producer receives the temporary path and fills that file itself. Its own exception type
  // has to reach the caller unchanged, which is why std::runtime_error is expected and not
  // EFileError.
  EXPECT_THROW(WriteFileAtomicWith(Target(),
                                   [&](const std::string& temp) {
                                     tempSeen = temp;
                                     // A second file is made beside the temporary one and removed
                                     // again before the throw, so anything extra in the listing
                                     // below comes from the outer write and not from the producer.
                                     WriteFileAtomic(temp + ".x", std::string("junk"));
                                     fs::remove(NativePath(temp + ".x"));
                                     throw std::runtime_error("the producer gave up");
                                   }),
               std::runtime_error);
  // The temporary file lay beside the target, and is gone.
  EXPECT_EQ(NativePath(tempSeen).parent_path(), folder_);
  EXPECT_EQ(ReadWholeFile(Target()), std::vector<uint8_t>({'o', 'l', 'd'}));
  EXPECT_EQ(Names(folder_), std::vector<std::string>({"\xC3\xA9t\xC3\xA9.nes"}));

  // The same target must still be writable after the failed attempt, this time with a producer
  // that returns normally.
  WriteFileAtomicWith(Target(),
                      [](const std::string& temp) { WriteFileAtomic(temp, std::string("new")); });
  EXPECT_EQ(ReadWholeFile(Target()), std::vector<uint8_t>({'n', 'e', 'w'}));
}

TEST_F(AtomicReplace, AFolderThatIsMissingIsAnErrorNamingTheTarget) {
  // The folder in between is deliberately not created, and the message must contain the target
  // path itself, not just some temporary name.
  const std::string target = Utf8Path(folder_ / "missing" / "game.nes");
  try {
    WriteFileAtomic(target, std::string("x"));
    FAIL() << "no error";
  } catch (const EFileError& error) {
    EXPECT_NE(std::string(error.what()).find(target), std::string::npos) << error.what();
  }
}

#ifdef _WIN32
// A file the user made read-only is refused, as writing into it would be.
TEST_F(AtomicReplace, AReadOnlyFileIsRefusedAndKept) {
  WriteFileAtomic(Target(), std::string("kept"));
  // On Windows, taking away the write permissions sets the read-only attribute of the file.
  fs::permissions(NativePath(Target()),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_THROW(WriteFileAtomic(Target(), std::string("lost")), EFileError);
  fs::permissions(NativePath(Target()), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(ReadWholeFile(Target()), std::vector<uint8_t>({'k', 'e', 'p', 't'}));
}
#endif

}  // namespace
}  // namespace korvix
