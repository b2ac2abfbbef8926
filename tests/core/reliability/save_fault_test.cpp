// Saving under faults: a process killed in the middle of a save, a folder that takes
// no files, a full disk. Every writer goes through the atomic-write helper, so the
// file on disk is always the whole old or the whole new content, and a failed write
// leaves the old file and the data in memory as they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "config/editor_config.h"
#include "fault_fixtures.h"
#include "fixtures/rom_fixture.h"
#include "fixtures/temp_dir.h"
#include "fixtures/test_files.h"
#include "model/mirror_configuration.h"
#include "model/rom_data.h"
#include "patch/lunar_ips.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"
#include "rom/rom_image.h"

namespace korvix {
namespace {

namespace fs = std::filesystem;
using fixtures::TTempDir;
using TBytes = std::vector<uint8_t>;

using fixtures::EntryNames;
using fixtures::RandomBytes;

// Masking with 07777 drops the file-type bits of st_mode, so the result compares directly with
// values such as 0640. If stat fails, the test is marked as failed and, st being zero-initialised,
// the result is 0.
mode_t Mode(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// --- A save killed at random moments --------------------------------------------

TEST(SaveFault, ASaveKilledAtAnyMomentLeavesTheWholeOldOrTheWholeNewFile) {
  TTempDir dir;
  const std::string path = dir.File("big.nes");
  // Different sizes, so that a truncation or a mix can never pass for either.
  const TBytes first = RandomBytes(6 << 20, 1);
  const TBytes second = RandomBytes(5 << 20, 2);
  WriteFileAtomic(path, first);

  // The fixed seed repeats the same thirty delays on every run; where each kill lands still
  // depends on how fast the child runs.
  std::mt19937 random(20261222);
  int sawFirst = 0;
  int sawSecond = 0;
  constexpr int kTrials = 30;
  for (int trial = 0; trial < kTrials; ++trial) {
    // The child sends one byte through this pipe once both images are built, so the random delay
    // is counted from the start of the save loop and not from the fork.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Saves the two contents in turn until it is killed.
      ::close(ready[0]);
      TROMImage a(first, path);
      TROMImage b(second, path);
      const char go = 1;
      // _exit ends the child without running destructors or exit handlers inherited from the
      // parent's test process. Code 3 means the pipe failed, code 2 below that a save reported
      // failure; both trip the parent's WIFSIGNALED check.
      if (::write(ready[1], &go, 1) != 1) ::_exit(3);
      for (;;) {
        // In the first trial the file holds the first content, so the second is saved first and
        // the very first save already changes what is on disk.
        if (!b.SaveToFile(path) || !a.SaveToFile(path)) ::_exit(2);
      }
    }
    ::close(ready[1]);
    char go = 0;
    // This blocks until the child is ready. The parent has closed its own write end, so a child
    // that dies early gives a read of 0 and a failed assertion instead of an endless wait.
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]);
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 120000)(random));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // Reaping the child before the file is read makes sure that nobody is writing to it any more.
    // SIGKILL cannot be caught, so the child has no chance to tidy up, which is why the name check
    // after the loop accepts temporary files.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the saving process ended by itself, status " << status;

    const TBytes now = ReadWholeFile(path);
    const bool isFirst = now == first;
    const bool isSecond = now == second;
    ASSERT_TRUE(isFirst || isSecond) << "trial " << trial << ": " << now.size() << " bytes on disk";
    // The bool adds 0 or 1. The contents differ in size, so exactly one of the two counters grows
    // per trial.
    sawFirst += isFirst;
    sawSecond += isSecond;
  }
  // Both contents turn up, so the kills did land at different points of the loop.
  EXPECT_GT(sawFirst, 0);
  EXPECT_GT(sawSecond, 0);
  // What a kill leaves is at most a hidden temporary file beside the target.
  for (const std::string& name : EntryNames(dir.Path().string())) {
    EXPECT_TRUE(name == "big.nes" || name.starts_with(".big.nes.tmp")) << name;
  }
}

// --- Permissions and a failing producer --------------------------------------------

TEST(SaveFault, ReplacingAFileKeepsItsPermissionsAndANewFileGetsTheUsualOnes) {
  TTempDir dir;
  const std::string kept = dir.File("kept.nes");
  WriteFileAtomic(kept, RandomBytes(100, 1));
  // 0640 differs from the 0644 a new file gets under the common umask of 022, so a replacement
  // that fell back to default permissions would be noticed.
  ASSERT_EQ(::chmod(kept.c_str(), 0640), 0);
  WriteFileAtomic(kept, RandomBytes(200, 2));
  EXPECT_EQ(Mode(kept), 0640u);
  // Here the content comes from a callback that writes to the temporary path itself, through a
  // nested atomic write. The target's 0640 must survive that route as well.
  WriteFileAtomicWith(kept,
                      [](const std::string& temp) { WriteFileAtomic(temp, RandomBytes(10, 3)); });
  EXPECT_EQ(Mode(kept), 0640u);

  // A new file's mode depends on the process-wide umask, so it is pinned: 0666 without the bits of
  // 022 gives 0644. The previous mask is put back before the check, so a failed expectation cannot
  // leave it changed.
  const mode_t mask = ::umask(022);
  const std::string fresh = dir.File("fresh.ini");
  WriteFileAtomic(fresh, std::string("[Mirror]\r\n"));
  ::umask(mask);
  EXPECT_EQ(Mode(fresh), 0644u);
}

TEST(SaveFault, AProducerThatFailsLeavesTheOldFileAndNoTemporaryFile) {
  TTempDir dir;
  const std::string path = dir.File("backup.zip");
  const TBytes old = RandomBytes(1000, 1);
  WriteFileAtomic(path, old);
  EXPECT_THROW(WriteFileAtomicWith(path,
                                   [](const std::string& temp) {
                                     // The temporary file is fully written before the throw, so
                                     // there is something to clean up, and the exception still has
                                     // to reach the caller with its type intact.
                                     WriteFileAtomic(temp, RandomBytes(500, 2));
                                     throw EFileError("the archive could not be finished");
                                   }),
               EFileError);
  EXPECT_EQ(ReadWholeFile(path), old);
  EXPECT_EQ(EntryNames(dir.Path().string()), std::set<std::string>{"backup.zip"});
}

TEST(SaveFault, AFileMadeReadOnlyIsNotReplaced) {
  TTempDir dir;
  const std::string path = dir.File("game.nes");
  const TBytes old = RandomBytes(5000, 1);
  WriteFileAtomic(path, old);
  // Declared after dir and so destroyed before it: the path is writable again by the time the
  // temporary folder is torn down.
  const fixtures::TReadOnlyPath locked(path);
  if (!locked.Ready()) GTEST_SKIP() << locked.Reason();
  try {
    WriteFileAtomic(path, RandomBytes(5000, 2));
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const EFileError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  TROMImage image(RandomBytes(5000, 3), path);
  // Marking the image as changed first gives the check below its meaning: a failed save must keep
  // the mark. Unlike WriteFileAtomic, Save reports the failure as false and does not throw.
  image.SetChanged(true);
  EXPECT_FALSE(image.Save());
  EXPECT_TRUE(image.Changed());
  EXPECT_EQ(ReadWholeFile(path), old);
  EXPECT_EQ(EntryNames(dir.Path().string()), std::set<std::string>{"game.nes"});
}

// --- Every writer in a folder that takes no file, and on a full disk ------------------

// One of the program's writers: the file it replaces and a write of new content that
// is expected to fail. Write gives the failure's message (the exception's text, or the
// cause a save result carries) or throws when the write unexpectedly worked.
struct TWriterCase {
  const char* Name;
  const char* FileName;
  // Runs while the folder still takes files and sets up the old file or the object to be saved.
  // Write runs after the folder has been broken and relies on what Prepare left behind.
  std::function<void(const std::string& folder)> Prepare;
  std::function<std::string(const std::string& folder)> Write;
};

fixtures::TGameFixture Game() {
  fixtures::TGameFixture f;
  f.Mazes = {fixtures::PatternMaze(1), fixtures::UniformMaze(3)};
  return f;
}

// Keeps the objects that a case's Prepare builds alive until its Write uses them. The lambdas
// capture this, so the cases must not outlive the TWriters they came from. Several cases share
// game, and each of them replaces it in its own Prepare.
struct TWriters {
  TTempDir inputs;  // the ROMs a patch is made from lie outside the folder under test
  std::unique_ptr<TROMData> game;
  std::unique_ptr<TEditorConfig> config;
  std::unique_ptr<TMirrorConfiguration> mirror;

  std::vector<TWriterCase> Cases() {
    return {
        {"ROM save", "game.nes",
         [this](const std::string& folder) {
           WriteFileAtomic(folder + "/game.nes", Game().Image());
           game = fixtures::OpenGame(Game(), folder + "/game.nes");
           game->SelectLevel(0);
         },
         [this](const std::string&) {
           game->SetTile(0, 0, 5);
           const TSaveResult saved = game->Save();
           // The result converts to true on success. Throwing then turns an unexpected success
           // into a failure of the EXPECT_NO_THROW in the runner; the other cases do the same.
           if (saved) throw std::runtime_error("saved");
           EXPECT_EQ(saved.Kind(), TSaveFailure::WriteFailed);
           EXPECT_TRUE(game->Changed()) << "the unsaved change is still marked";
           EXPECT_EQ(game->GetTile(0, 0), 5) << "the edit is still in memory";
           return saved.Cause();
         }},
        {"options.ini", "options.ini",
         [this](const std::string& folder) {
           config = std::make_unique<TEditorConfig>(folder + "/options.ini", folder);
         },
         [this](const std::string&) {
           // Leaves an unsaved change in place, so the catch block can check that a failed Save
           // keeps both the mark and the new value.
           config->SetPalette("Korvix Composite.pal");
           try {
             config->Save();
           } catch (const EFileError& e) {
             EXPECT_TRUE(config->Changed());
             EXPECT_EQ(config->Palette(), "Korvix Composite.pal");
             return std::string(e.what());
           }
           throw std::runtime_error("saved");
         }},
        {"MirrorSetup.ini", "MirrorSetup.ini",
         [this](const std::string& folder) {
           WriteFileAtomic(folder + "/MirrorSetup.ini", std::string("[Mirror]\r\n1=2\r\n"));
           mirror = std::make_unique<TMirrorConfiguration>(folder + "/MirrorSetup.ini");
         },
         [this](const std::string&) {
           // The prepared file maps 1 to 2, so 9 makes the content to be saved differ from what is
           // on disk.
           mirror->MirrorOf[1] = 9;
           try {
             mirror->Save();
           } catch (const EFileError& e) {
             return std::string(e.what());
           }
           throw std::runtime_error("saved");
         }},
        {".pac export", "level.pac",
         [this](const std::string& folder) {
           game = fixtures::OpenGame(Game());
           WriteFileAtomic(folder + "/level.pac", std::string("KORVIX old level"));
         },
         [this](const std::string& folder) {
           try {
             game->ExportLevel(folder + "/level.pac", 0, "Name", "", "", "");
           } catch (const EFileError& e) {
             return std::string(e.what());
           }
           throw std::runtime_error("saved");
         }},
        {"extract.pac", "extract.pac",
         [this](const std::string& folder) {
           game = fixtures::OpenGame(Game());
           WriteFileAtomic(folder + "/extract.pac", std::string("KORVIX old export"));
         },
         [this](const std::string& folder) {
           const fs::path back = fs::current_path();
           // ExportLevelAtOffset takes no path, and its extract.pac is looked for in the folder
           // under test, so the working directory is moved there for the call. It belongs to the
           // whole process and is restored before the outcome is judged.
           fs::current_path(folder);
           std::string message;
           try {
             game->ExportLevelAtOffset(game->LevelOffset(0));
           } catch (const EFileError& e) {
             message = e.what();
           }
           fs::current_path(back);
           if (message.empty()) throw std::runtime_error("saved");
           return message;
         }},
        {"IPS patch", "hack.ips",
         [this](const std::string& folder) {
           WriteFileAtomic(inputs.File("a.nes"), RandomBytes(3000, 1));
           WriteFileAtomic(inputs.File("b.nes"), RandomBytes(3000, 2));
           WriteFileAtomic(folder + "/hack.ips", std::string("PATCHEOF"));
         },
         [this](const std::string& folder) {
           std::string message;
           // This writer reports failure by returning 0 and calling the callback, not by an
           // exception. File and reason are joined because the runner looks for the file name in
           // the message.
           const uint32_t made = LunarIPSCreate(
               nullptr, folder + "/hack.ips", inputs.File("a.nes"), inputs.File("b.nes"), 0,
               [&](TWindowHandle, const std::string& file, const std::string& reason) {
                 message = file + ": " + reason;
               });
           if (made != 0) throw std::runtime_error("saved");
           return message;
         }},
    };
  }
};

// Runs every writer against a folder that `breakFolder` has made unwritable.
void ExpectEveryWriterFailsSafely(
    const std::string& folder,
    const std::function<bool(const std::string& folder, std::string& reason)>& breakFolder,
    const std::function<void()>& mendFolder) {
  TWriters writers;
  for (const TWriterCase& c : writers.Cases()) {
    SCOPED_TRACE(c.Name);
    const std::string path = folder + "/" + c.FileName;
    c.Prepare(folder);
    const TBytes old = ReadWholeFile(path);
    // Taken after Prepare and before the break. It includes files left by earlier cases, but not
    // what breakFolder adds, so the folder must be mended before the comparison.
    const std::set<std::string> before = EntryNames(folder);

    std::string reason;
    // GTEST_SKIP returns from this helper alone; the calling test carries on after the call.
    if (!breakFolder(folder, reason)) GTEST_SKIP() << reason;
    std::string message;
    // If Write throws, message stays empty, so the file-name check fails too. Execution continues
    // either way, so the folder is mended in both cases.
    EXPECT_NO_THROW(message = c.Write(folder)) << "the write did not fail";
    mendFolder();

    EXPECT_NE(message.find(c.FileName), std::string::npos)
        << "the message names the file: " << message;
    EXPECT_EQ(ReadWholeFile(path), old) << "the old file is untouched";
    EXPECT_EQ(EntryNames(folder), before) << "no temporary file is left behind";
  }
}

TEST(SaveFault, InAFolderThatTakesNoFileEveryWriterFailsWithItsMessageAndLosesNothing) {
  TTempDir dir;
  const std::string folder = dir.File("locked");
  fs::create_directory(folder);
  // Lives outside the lambdas so that the lock made by the break step lasts through the write
  // until the mend step resets it. Each case gets a new lock.
  std::unique_ptr<fixtures::TReadOnlyPath> locked;
  ExpectEveryWriterFailsSafely(
      folder,
      [&](const std::string& f, std::string& reason) {
        locked = std::make_unique<fixtures::TReadOnlyPath>(f);
        reason = locked->Reason();
        return locked->Ready();
      },
      [&] { locked.reset(); });
}

TEST(SaveFault, OnAFullDiskEveryWriterFailsWithItsMessageAndLosesNothing) {
  TTempDir dir;
  const std::string folder = dir.File("small");
  fs::create_directory(folder);
  // Declared after dir, so it is released before the temporary folder is removed. Its 524288 bytes
  // are small enough to fill quickly for every case.
  const fixtures::TSmallFileSystem disk(folder, 512 * 1024);
  if (!disk.Ready()) GTEST_SKIP() << disk.Reason();
  const std::string filler = folder + "/filler";
  ExpectEveryWriterFailsSafely(
      folder,
      [&](const std::string&, std::string& reason) {
        // Fill the disk to the last byte; the filler itself is written directly.
        std::ofstream out(filler, std::ios::binary);
        const TBytes block(4096, 0xAB);
        // Writes 4096-byte blocks until the stream fails; at most 128 of them fit in 512 KiB. The
        // stream is closed when the lambda returns, before the writer under test runs.
        while (out.write(reinterpret_cast<const char*>(block.data()), block.size())) {
        }
        reason = "the filler could not fill the disk";
        return fs::exists(filler);
      },
      [&] { fs::remove(filler); });

  // With room again, a save goes through.
  const std::string path = folder + "/after.nes";
  // 100000 bytes fit easily into 512 KiB once the filler is gone. The same size and seed produce
  // the same bytes again, so the file is checked against a second call.
  EXPECT_NO_THROW(WriteFileAtomic(path, RandomBytes(100000, 4)));
  EXPECT_EQ(ReadWholeFile(path), RandomBytes(100000, 4));
}

}  // namespace
}  // namespace korvix
