// The play-test helper as a process of its own: a helper that dies, hangs or meets a
// hostile ROM is reported to the caller, who stays up and can start it again.
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <random>

#include "console/console_error.h"
#include "console_test_support.h"

namespace korvix::console_test {
namespace {

using ::testing::HasSubstr;

// Copies the pixels out, so that a picture can still be compared after later frames have been run.
// The rows are read as one block of Width * Height pixels without gaps.
std::vector<TColor32> Pixels(const TBitmap32& b) {
  return {b.Bits(), b.Bits() + static_cast<std::size_t>(b.Width()) * b.Height()};
}

// Turns an expected failure into text that can be matched. An action that does not throw gives an
// empty string, which fails a HasSubstr on real words; an exception of another type passes through
// and fails the test.
std::string Message(const std::function<void()>& action) {
  try {
    action();
  } catch (const EConsoleError& e) {
    return e.what();
  }
  return "";
}

// The picture taken before the kill is the measure for the one after it. Restart is followed by
// TLevelBoot::Run without another Open, so the client itself has to bring back the same game.
TEST(HelperProcess, AHelperKilledWhilePlayingIsReportedAndARestartPlaysAgain) {
  TScratchROM file;
  auto game = OpenAsEditor(file.Path());
  auto client = MakeClient();
  const std::vector<TColor32> first = Pixels(PlayLevel(*client, *game, 0).Picture);
  client->Run(30, TJoypad());
  ASSERT_TRUE(client->Running());

  const pid_t helper = client->HelperProcess();
  // Nobody tells the client about the signal: it has to find out in the next Run, which must throw
  // and name the signal.
  ASSERT_EQ(kill(helper, SIGKILL), 0);
  const std::string message = Message([&] { client->Run(1, TJoypad()); });
  EXPECT_THAT(message, HasSubstr("korvix-console"));
  EXPECT_THAT(message, HasSubstr("killed by signal 9"));
  EXPECT_FALSE(client->Running());
  // Asking again keeps saying so without starting anything.
  EXPECT_THAT(Message([&] { client->Run(1, TJoypad()); }), HasSubstr("not running"));

  client->Restart();
  EXPECT_TRUE(client->Running());
  EXPECT_NE(client->HelperProcess(), helper);
  EXPECT_EQ(Pixels(TLevelBoot::Run(*client).Picture), first);
}

// A stopped process still exists and keeps its pipes or sockets open, so only the reply time can
// reveal it, unlike a killed one.
TEST(HelperProcess, AHelperThatStopsAnsweringIsEndedAfterTheReplyTime) {
  TScratchROM file;
  auto game = OpenAsEditor(file.Path());
  auto client = MakeClient();
  PlayLevel(*client, *game, 0);
  client->SetReplyTimeout(300);
  const pid_t helper = client->HelperProcess();
  ASSERT_EQ(kill(helper, SIGSTOP), 0);
  EXPECT_THAT(Message([&] { client->Run(1, TJoypad()); }),
              HasSubstr("did not answer within 300 ms"));
  EXPECT_FALSE(client->Running());
  // The stopped helper was ended and reaped, not left behind.
  EXPECT_EQ(kill(helper, 0), -1);
  // Signal 0 delivers nothing and only looks the process up. A zombie would still be found, so
  // ESRCH needs the helper to be waited for as well as killed.
  EXPECT_EQ(errno, ESRCH);

  // The long reply time comes back before the restart, so that starting the helper and booting the
  // level are not held to 300 ms.
  client->SetReplyTimeout(30000);
  client->Restart();
  EXPECT_EQ(MazeDifferences(TLevelBoot::Run(*client).Picture, *game), std::vector<std::string>{});
}

TEST(HelperProcess, HostileROMsAreRefusedOrSurvivedAndTheNextGamePlays) {
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(16);
  auto randomBytes = [&](std::size_t n) {
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
  };
  // The size agrees with the header copied over the start: 16 header bytes, 2 program banks of
  // 16384 and 1 character bank of 8192 make 40976. Only the contents are noise.
  std::vector<uint8_t> headerThenNoise = randomBytes(40976);
  const uint8_t header[] = {'N', 'E', 'S', 0x1A, 2, 1, 0, 0};
  std::copy(std::begin(header), std::end(header), headerThenNoise.begin());
  std::vector<uint8_t> truncated = ReadWholeFile(KORVIX_DEMO_ROM);
  // Keeps the 16-byte header and 84 bytes of data, so the header promises far more than follows.
  truncated.resize(100);
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"random bytes", randomBytes(40976)},
      {"an iNES header over noise", headerThenNoise},
      {"a cut-short cartridge", truncated},
  };
  TScratchROM file;
  auto game = OpenAsEditor(file.Path());
  // One client serves all the cases, so each case also meets whatever the one before it left
  // behind.
  auto client = MakeClient();
  for (const auto& [name, rom] : cases) {
    SCOPED_TRACE(name);
    // Tells a failure in Open from one in Run, since both end in the same handler. A ROM that
    // opens and plays its 120 frames without an error is accepted too.
    bool opened = false;
    try {
      client->Open(PlaySetup(*game), rom);
      opened = true;
      client->Run(120, TJoypad());
    } catch (const EConsoleError& e) {
      // Refused by the core (the helper stays) or the helper died: both named.
      EXPECT_THAT(std::string(e.what()),
                  ::testing::AnyOf(HasSubstr(kCore), HasSubstr("korvix-console")));
    }
    if (!opened) {
      EXPECT_FALSE(client->Running());
    }
    // The next real game plays, on the same helper or a new one.
    EXPECT_EQ(MazeDifferences(PlayLevel(*client, *game, 0).Picture, *game),
              std::vector<std::string>{});
  }
}

// The setup and the ROM are good apart from the core's path, so a failure can only come from the
// core. The same client is used throughout to show that failed opens do not spoil it.
TEST(HelperProcess, CoreFileProblemsNameTheFile) {
  TScratchROM file;
  auto game = OpenAsEditor(file.Path());
  const TPlayCopy copy = TPlayCopy::Make(*game, 0, {});
  const std::string notACore = std::string(KORVIX_CONSOLE_HELPER);
  struct TCase {
    std::string Core;
    std::string Problem;
  };
  const std::vector<TCase> cases = {
      {"/nonexistent/nes_core.so", "cannot be loaded"},
      {kResources + "/palhack.bin", "cannot be loaded"},
  };
  auto client = MakeClient();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Core);
    TConsoleSetup setup = PlaySetup(*game);
    setup.CoreFileName = c.Core;
    // The exception text has to carry the path as well as the reason, since the caller gets
    // nothing else to show.
    const std::string message = Message([&] { client->Open(setup, copy.ROM); });
    EXPECT_THAT(message, HasSubstr(c.Core));
    EXPECT_THAT(message, HasSubstr(c.Problem));
  }
  // The helper is still there and takes the right core.
  client->Open(PlaySetup(*game), copy.ROM);
  EXPECT_TRUE(client->Running());
}

TEST(HelperProcess, AnOptionValueTheCoreDoesNotOfferIsRefusedByName) {
  TScratchROM file;
  auto game = OpenAsEditor(file.Path());
  auto client = MakeClient();
  TConsoleSetup setup = PlaySetup(*game);
  // Replaces the whole option list, leaving one known key with a value that is not among its
  // choices.
  setup.Options = {{"nestopia_palette", "sepia"}};
  const std::string message =
      Message([&] { client->Open(setup, TPlayCopy::Make(*game, 0, {}).ROM); });
  EXPECT_THAT(message, HasSubstr(kCore));
  EXPECT_THAT(message, HasSubstr("nestopia_palette"));
  EXPECT_THAT(message, HasSubstr("sepia"));
}

TEST(HelperProcess, AMissingHelperIsNamed) {
  // Constructing the client with a bad path must not throw, as this line stands outside Message;
  // the problem is reported by Open.
  TConsoleClient client("/nonexistent/korvix-console");
  TScratchROM file;
  auto game = OpenAsEditor(file.Path());
  const std::string message =
      Message([&] { client.Open(PlaySetup(*game), TPlayCopy::Make(*game, 0, {}).ROM); });
  EXPECT_THAT(message, HasSubstr("/nonexistent/korvix-console"));
  EXPECT_THAT(message, HasSubstr("cannot be started"));
  EXPECT_FALSE(client.Running());
}

// Shows that a state holds enough to repeat a level change exactly: the same input after loading
// has to end in the same picture.
TEST(HelperProcess, AStateSavedAndRestoredReplaysTheSameFrames) {
  TScratchROM file;
  auto game = OpenAsEditor(file.Path());
  auto client = MakeClient();
  const std::vector<TColor32> level1 = Pixels(PlayLevel(*client, *game, 0).Picture);
  const std::vector<uint8_t> state = client->SaveState();
  TJoypad select;
  select.Set(TJoypad::Select, true);
  // Select is held for 4 frames and then released for 10, so level2 is the picture 14 frames after
  // the saved state.
  client->Run(4, select);
  const std::vector<TColor32> level2 = Pixels(client->Run(10, TJoypad()).Picture);
  EXPECT_NE(level2, level1) << "Select during play shows the next level";

  client->LoadState(state);
  // A picture comes only from running a frame, so one frame is spent here to see the restored
  // level.
  EXPECT_EQ(Pixels(client->Run(1, TJoypad()).Picture), level1);
  client->Run(4, select);
  // One frame fewer than the first time, because the check above used one: 1 + 4 + 9 is again 14
  // frames after the state.
  EXPECT_EQ(Pixels(client->Run(9, TJoypad()).Picture), level2);
  // A state of the wrong size has to be refused without ending the game in progress.
  EXPECT_THAT(Message([&] { client->LoadState(std::vector<uint8_t>(7, 0)); }),
              HasSubstr("refused the saved state"));
  EXPECT_TRUE(client->Running());
}

TEST(HelperProcess, EndingTheClientEndsTheHelperAndRemovesItsFolder) {
  TScratchROM file;
  auto game = OpenAsEditor(file.Path());
  pid_t helper = -1;
  std::string folder;
  {
    // The client lives in this inner block so that its destructor runs before the checks below.
    // The process id and folder are copied out first, as they cannot be asked for afterwards.
    auto client = MakeClient();
    PlayLevel(*client, *game, 0);
    helper = client->HelperProcess();
    folder = client->SystemDirectory();
    EXPECT_TRUE(std::filesystem::exists(folder + "/custom.pal"));
    EXPECT_EQ(ReadWholeFile(folder + "/custom.pal"), TPlayCopy::Colours(*game));
  }
  EXPECT_EQ(kill(helper, 0), -1);
  EXPECT_EQ(errno, ESRCH);
  EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace korvix::console_test
