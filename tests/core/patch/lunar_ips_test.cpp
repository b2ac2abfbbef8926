/*
 * Runs LunarIPSCreate on ROM files in a temporary folder and checks its return value, its error
 * callback and the files it leaves on disk. The fixture writes an original and a modified ROM, and
 * its Create helper passes a callback that stores what was reported in report_. A success must
 * return 1, report nothing and give a patch that rebuilds the modified ROM. A failure must return
 * 0, report the file at fault and leave the files that were already there as they were.
 */
#include "patch/lunar_ips.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixtures/temp_dir.h"
#include "ips_test_support.h"
#include "patch/ips_reader.h"
#include "rom/atomic_write.h"

namespace korvix {
namespace {

using test::Bytes;
namespace fs = std::filesystem;

struct TReport {
  int Calls = 0;
  void* Window = nullptr;
  std::string FileName;
  std::string Reason;
};

class LunarIpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = test::Unrepeating(4096);
    modified_ = original_;
    // Flipping one bit makes sure this byte differs, and growing from 4096 to 5000 bytes adds 904
    // equal ones, so a patch must handle both a change inside the original and data past its end.
    modified_[100] ^= 1;
    modified_.resize(5000, 0x42);
    WriteFileAtomic(Path("original.nes"), original_);
    WriteFileAtomic(Path("hack.nes"), modified_);
  }
  std::string Path(const std::string& name) const { return dir_.File(name); }

  uint32_t Create(const std::string& patch, const std::string& original,
                  const std::string& modified) {
    return LunarIPSCreate(
        &window_, patch, original, modified, 0,
        [this](TWindowHandle window, const std::string& file, const std::string& why) {
          // The count shows a missing or repeated report, while the other fields keep just the
          // latest one.
          ++report_.Calls;
          report_.Window = window;
          report_.FileName = file;
          report_.Reason = why;
        });
  }

  fixtures::TTempDir dir_{"korvix_lunar"};
  Bytes original_, modified_;
  // Its address stands in for a window handle, so the tests can check that the same pointer comes
  // back in the report.
  int window_ = 0;
  TReport report_;
};

TEST_F(LunarIpsTest, WritesAPatchThatGivesTheModifiedRom) {
  EXPECT_EQ(Create(Path("hack.ips"), Path("original.nes"), Path("hack.nes")), 1u);
  EXPECT_EQ(report_.Calls, 0);
  EXPECT_EQ(ApplyIPS(ReadWholeFile(Path("hack.ips")), original_), modified_);
}

struct TFailureCase {
  std::string Name;
  std::string Patch, Original, Modified;  // names inside the test folder
  std::string ReportedFile;
};

void PrintTo(const TFailureCase& c, std::ostream* out) {
  *out << c.Name;
}

class LunarIpsFailureTest : public LunarIpsTest,
                            public ::testing::WithParamInterface<TFailureCase> {};

TEST_P(LunarIpsFailureTest, ReportsTheFileAndKeepsTheOldPatch) {
  const Bytes oldPatch = {'o', 'l', 'd'};
  // Written for each case, though just the first two name it as their patch; it has to exist for
  // the comparison further down.
  WriteFileAtomic(Path("old.ips"), oldPatch);
  const TFailureCase& c = GetParam();
  EXPECT_EQ(Create(Path(c.Patch), Path(c.Original), Path(c.Modified)), 0u);
  ASSERT_EQ(report_.Calls, 1);
  EXPECT_EQ(report_.Window, &window_);
  EXPECT_EQ(report_.FileName, Path(c.ReportedFile));
  EXPECT_FALSE(report_.Reason.empty());
  EXPECT_EQ(ReadWholeFile(Path("old.ips")), oldPatch);
  // These two comparisons matter most where the patch path is one of the inputs, since writing the
  // patch there would destroy a ROM.
  EXPECT_EQ(ReadWholeFile(Path("hack.nes")), modified_);
  EXPECT_EQ(ReadWholeFile(Path("original.nes")), original_);
  for (const auto& entry : fs::directory_iterator(dir_.Path())) {
    EXPECT_TRUE(entry.path().filename().string()[0] != '.') << "left behind " << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, LunarIpsFailureTest,
    ::testing::Values(
        TFailureCase{"missing_original", "old.ips", "absent.nes", "hack.nes", "absent.nes"},
        TFailureCase{"missing_modified", "old.ips", "original.nes", "absent.nes", "absent.nes"},
        TFailureCase{"unwritable_patch", "no/such/folder/x.ips", "original.nes", "hack.nes",
                     "no/such/folder/x.ips"},
        TFailureCase{"patch_over_the_hack", "hack.nes", "original.nes", "hack.nes", "hack.nes"},
        TFailureCase{"patch_over_the_original", "original.nes", "original.nes", "hack.nes",
                     "original.nes"}),
    [](const auto& info) { return info.param.Name; });

TEST_F(LunarIpsTest, RefusesFilesTooLargeForTheFormat) {
  // 0x1000001 bytes put the last index at 16777216, one past the largest three-byte offset, and
  // that byte is the sole difference between the two files.
  Bytes big(0x1000001, 0);
  WriteFileAtomic(Path("big_original.nes"), big);
  big.back() = 1;
  WriteFileAtomic(Path("big_hack.nes"), big);
  EXPECT_EQ(Create(Path("big.ips"), Path("big_original.nes"), Path("big_hack.nes")), 0u);
  EXPECT_EQ(report_.FileName, Path("big_hack.nes"));
  EXPECT_NE(report_.Reason.find("beyond 16777215, the last offset"), std::string::npos)
      << report_.Reason;
  EXPECT_FALSE(fs::exists(Path("big.ips")));
}

TEST(LunarVersion, ReportsTheWritersVersionTimesAHundred) {
  EXPECT_EQ(LunarVersion(), 100u);
  EXPECT_EQ(FormatPatchWriterVersion(LunarVersion()), "1");
  EXPECT_EQ(FormatPatchWriterVersion(185), "1.85");
  EXPECT_EQ(FormatPatchWriterVersion(200), "2");
  EXPECT_EQ(FormatPatchWriterVersion(110), "1.1");
  EXPECT_EQ(FormatPatchWriterVersion(105), "1.05");
  EXPECT_STREQ(kPatchWriterName, "Korvix IPS Writer");
}

}  // namespace
}  // namespace korvix
