// korvix-cli play: the game on the emulator core without a window, as Play Test runs it.
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_usage_error.h"
#include "cli/command_context.h"
#include "config/play_defaults.h"
#include "console/console_client.h"
#include "console/console_defaults.h"
#include "console/level_boot.h"
#include "console/play_copy.h"
#include "platform/native_path.h"
#include "rom/atomic_write.h"
#include "rom/crc32.h"
#include "rom/errors.h"
#include "rom/png_writer.h"
#include "session/maze_picture.h"
#include "session/program_folders.h"
#include "session/rom_session.h"

namespace korvix::cli {
namespace {

namespace fs = std::filesystem;

// One BUTTON@FROM[-TO]: the button is held on frames FROM to TO (from 1, the first
// frame after the level shows).
struct TPress {
  TJoypad::TButton Button;
  int From;
  int To;
};

// Bounds both --frames and the frames named in --press; sums such as done + run + 1 stay far below
// the limit of int.
constexpr int kMaxFrames = 10000000;
// Frames asked of the helper in one request, well inside its reply time.
constexpr int kFramesPerRequest = 60;
// A script waits longer than a window would before it calls the helper silent: a
// loaded machine must not fail a run.
constexpr int kReplyTimeoutMs = 10000;

// Splits the text at commas: "A@5,Up@10-20" gives A on frame 5 and Up on frames 10 to 20. An empty
// text gives no presses. The loop still runs when `from` equals the size, so the empty item after
// a trailing comma is refused rather than ignored.
std::vector<TPress> ParsePresses(const std::string& text) {
  std::vector<TPress> presses;
  std::size_t from = 0;
  while (from <= text.size() && !text.empty()) {
    const std::size_t comma = text.find(',', from);
    const std::string item = text.substr(from, comma == std::string::npos ? comma : comma - from);
    const std::size_t at = item.find('@');
    if (at == std::string::npos) {
      throw ECliUsageError("--press \"" + item + "\" is not BUTTON@FRAME or BUTTON@FRAME-FRAME");
    }
    const auto button = TJoypad::ButtonByName(item.substr(0, at));
    if (!button) {
      throw ECliUsageError("--press \"" + item.substr(0, at) +
                           "\" is not a button (A, B, Select, Start, Up, Down, Left, Right)");
    }
    const std::string frames = item.substr(at + 1);
    const std::size_t dash = frames.find('-');
    // Without a dash, substr(0, npos) is the whole text, so a single frame takes the same path as
    // a range.
    const int first =
        TCommandContext::ParseNumber(frames.substr(0, dash), "--press frame", 1, kMaxFrames);
    // `first` is the lower limit here, which keeps From <= To: "A@20-10" is refused because 10 is
    // below 20.
    const int last = dash == std::string::npos
                         ? first
                         : TCommandContext::ParseNumber(frames.substr(dash + 1), "--press frame",
                                                        first, kMaxFrames);
    presses.push_back({*button, first, last});
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return presses;
}

// Starts with no button set and adds those whose range holds the frame, both ends included.
// Overlapping presses therefore combine, and the order of the list does not matter.
TJoypad PadAt(const std::vector<TPress>& presses, int frame) {
  TJoypad pad;
  for (const TPress& p : presses) {
    if (frame >= p.From && frame <= p.To) pad.Set(p.Button, true);
  }
  return pad;
}

// The helper is installed beside korvix-cli, never looked up on the PATH.
std::string HelperPath() {
  return Utf8Path(NativePath(TProgramFolders::ExecutableFolder()) / kConsoleHelperFileName);
}

// Options are read before the ROM is opened, and the core file is looked for before the playable
// copy is made, so simple mistakes end the run early. The ROM is changed in memory and never saved
// here.
int Run(const TCommandContext& context) {
  const int frames = context.Number("--frames", 0, kMaxFrames).value_or(0);
  const std::vector<TPress> presses = ParsePresses(context.Text("--press"));
  const int levelNumber = context.Number("--level", 1, 255).value_or(1);
  // The core Play Test uses: the preferences' one unless named here.
  const std::string core = PlayCoreFile(
      context.Text("--core", context.Environment().Preferences().Settings().PlayCore()));

  TRomSession session = context.OpenRom();
  TROMData& rom = session.Rom();
  const int level = session.LevelIndex(levelNumber);
  std::error_code error;
  // The overload with an error code does not throw on a file system error; a path that cannot be
  // examined gets the same message as a missing core.
  if (!fs::is_regular_file(NativePath(core), error)) {
    throw EKorvixError(core + ": no emulator core there. Install the Debian package " +
                       std::string(kNESCorePackage) + " or name a core with --core.");
  }
  // The level is selected before the copy is made and before Colours, which is given no level,
  // reads the ROM.
  rom.SelectLevel(level);
  const TPlayCopy copy =
      TPlayCopy::Make(rom, level, ReadWholeFile(context.Environment().ResourcePath("palhack.bin")));
  if (!copy.Fits) {
    throw EKorvixError(session.RomPath() +
                       ": The mazes do not fit into the free space of this ROM: " +
                       std::to_string(copy.Space.Missing) + " more bytes are needed.");
  }

  TConsoleClient client(HelperPath());
  // Set before Open, so the longer wait is already in place when the core is loaded and the level
  // is booted.
  client.SetReplyTimeout(kReplyTimeoutMs);
  TConsoleSetup setup;
  setup.CoreFileName = core;
  setup.Palette = TPlayCopy::Colours(rom);
  client.Open(setup, copy.ROM);
  // With --frames 0 the loop below does not run, and this first frame of the level is the one
  // saved and reported.
  const TConsoleFrame* frame = &TLevelBoot::Run(client);
  // Joins neighbouring frames with the same buttons into one request of at most kFramesPerRequest.
  // `done` counts finished frames, so the next one is done + 1. With --frames 100 and A@31-40 the
  // requests are 30 frames without buttons, 10 with A and 60 without. The check done + run <
  // frames keeps the total exact: 61 frames without presses run as 60 and 1.
  for (int done = 0; done < frames;) {
    const TJoypad pad = PadAt(presses, done + 1);
    int run = 1;
    while (done + run < frames && run < kFramesPerRequest &&
           PadAt(presses, done + run + 1) == pad) {
      ++run;
    }
    frame = &client.Run(run, pad);
    done += run;
  }

  const TBitmap32& picture = frame->Picture;
  if (context.Has("--png")) TPngWriter::Save(picture, context.Text("--png"));
  // The CRC-32 covers the pixels in memory, not the PNG file, so it is printed with or without
  // --png. Casting the width first makes the product a size_t rather than an int.
  const uint32_t crc =
      Crc32(reinterpret_cast<const uint8_t*>(picture.Bits()),
            static_cast<std::size_t>(picture.Width()) * picture.Height() * sizeof(TColor32));
  char line[160];
  std::snprintf(line, sizeof line, "level %d, frame %d: %d x %d, CRC-32 %08X\n", levelNumber,
                frames, picture.Width(), picture.Height(), crc);
  context.Out() << line;
  return kExitSuccess;
}

}  // namespace

TCliCommand PlayCommand() {
  return {{"play",
           {"ROM"},
           {},
           {{"--level", "N", "start at this level (default 1)"},
            {"--frames", "N", "run N frames after the level shows (default 0)"},
            {"--press", "BUTTON@FRAME[-FRAME],...", "hold buttons on these frames (from 1)"},
            {"--png", "OUT.png", "write the last frame as a PNG picture"},
            {"--core", "FILE", "the libretro NES core (default the one Play Test uses)"},
            kDataOption},
           "play the game on the emulator core without a window, unsaved into memory"},
          Run};
}

}  // namespace korvix::cli
