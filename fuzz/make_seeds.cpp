// Writes the seed corpora under fuzz/corpus/<target>/ from the fixture builder and,
// when their paths are given, from the demo cartridge and the built resources:
//
//   fuzz_make_seeds <corpus folder> [<demo ROM> <demo data file> <MirrorSetup.ini> <.pal>]
//
// The seeds are committed; rerun this only to renew them.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "config/editor_config.h"
#include "fixtures/rom_fixture.h"
#include "fuzz_input.h"
#include "model/level_file.h"
#include "patch/bps_writer.h"
#include "patch/ips_writer.h"
#include "rom/atomic_write.h"

using namespace korvix;
using namespace korvix::fixtures;
namespace fs = std::filesystem;

namespace {

using TBytes = std::vector<uint8_t>;

TBytes Bytes(const std::string& text) {
  return TBytes(text.begin(), text.end());
}

// Truncating lets a rerun replace a seed of the same name, while files left under other names stay
// in the folder. Binary mode keeps every byte as given, including the CR LF pairs inside the ini
// seeds.
void Put(const fs::path& folder, const std::string& name, const TBytes& bytes) {
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// RomData, DataFileList, Ips and Bps all draw on this fixture, so a change here alters seeds in
// several corpora at once.
TGameFixture ThreeMazes() {
  TGameFixture f;
  f.Mazes = {PatternMaze(1), UniformMaze(3), WorstCaseMaze()};
  return f;
}

// A game without PRG banks: the tile graphics start at offset 16 and everything else
// lies behind them, so the whole image is 8 KB and every run of it is quick.
std::pair<std::string, TBytes> CompactGame() {
  TGameFixture f;
  f.PRGCount = 0;
  f.Mazes = {PatternMaze(2), UniformMaze(3), PatternMaze(2)};
  // The tile graphics fill 0x10 to 0x100F (16 + 4096 bytes), so the structures are placed from
  // 0x1100 on, clear of them and inside the 8 KB image.
  f.StartStage = 0x1100;
  f.StartingLives = 0x1101;
  f.StartingScore = 0x1110;
  f.StartingPosX = 0x1120;
  f.StartingPosY = 0x1121;
  f.PalettePointer = 0x1130;
  f.TitlePalettePointer = 0x1132;
  f.LevelPaletteBlock = 0x1140;
  f.TitlePaletteBlock = 0x1160;
  f.LevelPointers = 0x1180;
  f.MazeData = 0x1200;
  f.ASMHackInstallOffset = 0x1800;
  f.ASMHackPalLoc = 0x100;
  f.ASMHackJSR = 0x17F0;
  // The end offset is inclusive: 0x1A00 to 0x1FFF gives 1536 bytes of free space.
  f.FreeSpace = {{0x1A00, 0x1FFF}};
  // The fixture fills the CHR data last; the same layout with one PRG bank holds the
  // structures, copied in behind the tile graphics.
  TBytes image = f.Image();
  TGameFixture banked = f;
  banked.PRGCount = 1;
  const TBytes structures = banked.Image();
  // Copies from offset 4112 (0x1010), the first byte behind the tile graphics, up to the length of
  // the compact image. The banked image is longer, so its end must not serve as the limit: the
  // copy would run past the end of `image`.
  std::copy(structures.begin() + 16 + 4096, structures.begin() + static_cast<long>(image.size()),
            image.begin() + 16 + 4096);
  return {f.DataFileText(), image};
}

// Each seed joins the data-file text first and the ROM second, the order in which the fuzz target
// for opened games splits its input. Swapped parts would feed the ROM bytes to the data-file
// parser.
void RomData(const fs::path& dir) {
  const auto [compactText, compactImage] = CompactGame();
  Put(dir, "compact-8k", fuzz::JoinParts({Bytes(compactText), compactImage}));

  const TGameFixture three = ThreeMazes();
  Put(dir, "fixture-three-mazes", fuzz::JoinParts({Bytes(three.DataFileText()), three.Image()}));

  TGameFixture shared;
  // The first two mazes are equal and the free space is split in two, 1024 and 4096 bytes, so the
  // packer meets repeated content and more than one range.
  shared.Mazes = {UniformMaze(3), UniformMaze(3), PatternMaze(7)};
  shared.FreeSpace = {{0x2000, 0x23FF}, {0x3000, 0x3FFF}};
  Put(dir, "fixture-shared-two-ranges",
      fuzz::JoinParts({Bytes(shared.DataFileText()), shared.Image()}));

  // Too little room: the packing fails and must roll back.
  TGameFixture tight;
  tight.Mazes = {WorstCaseMaze(), PatternMaze(3)};
  // An inclusive range of 256 bytes.
  tight.FreeSpace = {{0x2000, 0x20FF}};
  Put(dir, "fixture-no-room", fuzz::JoinParts({Bytes(tight.DataFileText()), tight.Image()}));
}

void LevelFile(const fs::path& dir) {
  const TCells pattern = PatternMaze(5);
  const TBytes full =
      TLevelFile::Compose({"Maze", "A test maze", "Korvix", "https://example.org"}, pattern);
  Put(dir, "named-maze.pac", full);
  Put(dir, "empty-texts.pac", TLevelFile::Compose({}, UniformMaze(3)));
  // Keeps the first 40 bytes of the composed file and drops the rest, which gives the reader an
  // input that ends early.
  Put(dir, "header-only.pac", TBytes(full.begin(), full.begin() + 40));
  TBytes otherVersion = full;
  // Only byte 6 of the copy is set, so this seed matches named-maze.pac everywhere else.
  otherVersion[6] = 2;
  Put(dir, "version-2.pac", otherVersion);
}

void EditorConfig(const fs::path& dir) {
  const fs::path scratch = fs::path(fuzz::ScratchFolder());
  // The settings object lives in a block of its own, so it is destroyed before the file at this
  // path is read back as the seed.
  const std::string options = (scratch / "options.ini").string();
  { const TEditorConfig defaults(options, scratch.string()); }
  Put(dir, "defaults.ini", ReadWholeFile(options));
  // Mixes a UTF-8 byte order mark, odd letter case, spaces around "=", "$" and "0x" numbers, a
  // negative number and an unknown section. The character after \xBF must not be a hex digit, or
  // the escape would swallow it; the semicolon ends it.
  Put(dir, "foreign-and-odd.ini",
      Bytes("\xEF\xBB\xBF; comment\r\n[general]\r\npalette = Korvix Default.pal\r\n"
            "EMUFILESETTINGS=$2\r\nIconOpaque=0x80\r\nMapperWarnings=-1\r\n[LeftText]\r\nR=300\r\n"
            "[Recent]\r\nRecentFile0=/nonexistent/rom.nes\r\n[Mine]\r\nkey=value\r\n"));
}

void MirrorSetup(const fs::path& dir, const std::string& built) {
  if (!built.empty() && fs::exists(built)) Put(dir, "built-MirrorSetup.ini", ReadWholeFile(built));
  std::string text = "[Mirror]\r\n";
  // t ^ 1 flips the lowest bit, so the tiles pair up both ways: 0=1 and 1=0, up to 62=63 and
  // 63=62.
  for (int t = 0; t < 64; ++t) text += std::to_string(t) + "=" + std::to_string(t ^ 1) + "\r\n";
  Put(dir, "pairs.ini", Bytes(text));
  // Tries both hex notations, then values outside the 0 to 63 used above (300, -1 and 64, one past
  // the end) and one that is no number.
  Put(dir, "odd-values.ini",
      Bytes("[mirror]\n0=$3F\n1=0x10\n2=300\n3=-1\n4=x\n5=64\n[Other]\na=b\n"));
}

void PaletteFile(const fs::path& dir, const std::string& built) {
  if (!built.empty() && fs::exists(built)) Put(dir, "built.pal", ReadWholeFile(built));
  TBytes ramp;
  // 192 bytes make 64 colours of three bytes. The cast wraps at 256, so i = 63 gives 252 and i =
  // 64 gives 0 again: the ramp runs three times.
  for (int i = 0; i < 192; ++i) ramp.push_back(static_cast<uint8_t>(i * 4));
  Put(dir, "ramp.pal", ramp);
  // 50 bytes stop inside a colour: 16 whole triples and two bytes over.
  Put(dir, "short.pal", TBytes(ramp.begin(), ramp.begin() + 50));
}

// The parts are the list text, the ROM, then the data files in the order of their names in the
// list. In the first seed "Other.ini" goes with `other` and "Korvix Demo.ini" with `sig`.
void DataFileList(const fs::path& dir) {
  const TGameFixture game = ThreeMazes();
  const TBytes rom = game.Image();
  const std::string sig = "[AutoCheck]\nLocation=8010\nAuto1=0\nAuto2=1\nAuto3=2\nAuto4=3\n";
  const std::string other = "[AutoCheck]\nLocation=10\nAuto1=FF\nAuto2=FF\nAuto3=FF\nAuto4=FF\n";
  Put(dir, "second-matches",
      fuzz::JoinParts({Bytes("Other.ini\r\nKorvix Demo.ini\r\n"), rom, Bytes(other), Bytes(sig)}));
  Put(dir, "compact-8k",
      fuzz::JoinParts(
          {Bytes("Other.ini\nCompact.ini\n"), CompactGame().second, Bytes(other), Bytes(sig)}));
  // The list has a blank line, a repeated name and no final line break, yet just two data files
  // follow, one for each distinct name.
  Put(dir, "none-matches",
      fuzz::JoinParts({Bytes("A.ini\nB.ini\n\nA.ini"), rom, Bytes(other), Bytes(other)}));
}

// `dir` receives pairs of original and changed file, for making a patch; `applyDir` receives a
// finished patch followed by the file to apply it to.
void Ips(const fs::path& dir, const fs::path& applyDir) {
  const TBytes rom = ThreeMazes().Image();
  const TBytes original(rom.begin(), rom.begin() + 3000);
  TBytes modified = original;
  for (int i = 100; i < 400; ++i) modified[i] = 0xAA;  // a run
  // XOR with a non-zero value changes each of these ten bytes, whatever the fixture holds there.
  for (int i = 1000; i < 1010; ++i) modified[i] ^= 0x5A;
  modified.insert(modified.end(), 200, 0x00);  // longer
  const TBytes shorter(original.begin(), original.begin() + 2500);
  Put(dir, "run-and-longer", fuzz::JoinParts({original, modified}));
  Put(dir, "shorter", fuzz::JoinParts({original, shorter}));
  Put(dir, "identical", fuzz::JoinParts({original, original}));

  Put(applyDir, "run-and-longer", fuzz::JoinParts({CreateIPS(original, modified), original}));
  Put(applyDir, "truncating", fuzz::JoinParts({CreateIPS(original, shorter), original}));
  // The patch turns 10 bytes into 40, so applying it to a 10-byte file has to write 30 bytes
  // beyond the end.
  Put(applyDir, "past-the-end",
      fuzz::JoinParts({CreateIPS(TBytes(10, 0), TBytes(40, 7)), TBytes(10, 0)}));
}

void Bps(const fs::path& dir, const fs::path& applyDir) {
  const TBytes rom = ThreeMazes().Image();
  const TBytes original(rom.begin(), rom.begin() + 3000);
  TBytes modified = original;
  for (int i = 1000; i < 1010; ++i) modified[i] ^= 0x5A;
  // Both ranges are read from `original`, so bytes 200 to 499 reappear unchanged at 2000 to 2299,
  // a block a delta patch can copy from elsewhere in the source.
  std::copy(original.begin() + 200, original.begin() + 500, modified.begin() + 2000);  // moved
  modified.insert(modified.end(), 200, 0x33);                                          // a run
  TBytes inserted = original;
  // Seven extra bytes shift everything from offset 1500 on, so equal data no longer sits at equal
  // offsets.
  inserted.insert(inserted.begin() + 1500, {1, 2, 3, 4, 5, 6, 7});
  // Cuts 100 bytes from the front as well as 500 from the end, leaving 2400 that are shifted
  // against the original.
  const TBytes shorter(original.begin() + 100, original.begin() + 2500);
  Put(dir, "moved-and-longer", fuzz::JoinParts({original, modified}));
  Put(dir, "inserted", fuzz::JoinParts({original, inserted}));
  Put(dir, "shorter", fuzz::JoinParts({original, shorter}));

  const std::string metadata = BPSMetadataXML("Seed", "Korvix");
  Put(applyDir, "delta",
      fuzz::JoinParts({CreateBPS(original, modified, metadata, TBPSMethod::Delta), original}));
  Put(applyDir, "linear",
      fuzz::JoinParts({CreateBPS(original, modified, {}, TBPSMethod::Linear), original}));
  Put(applyDir, "inserted", fuzz::JoinParts({CreateBPS(original, inserted), original}));
  // The patch was made from `original` but is paired with `modified`, whose size and contents
  // differ. BPS records the source's size and checksum, so the mismatch can be detected.
  Put(applyDir, "wrong-source", fuzz::JoinParts({CreateBPS(original, shorter), modified}));
}

}  // namespace

int main(int argc, char** argv) {
  // The four optional paths come together or not at all: argc is 2 with the corpus folder alone
  // and 6 with all of them.
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: %s <corpus folder> [<ROM> <data file> <MirrorSetup.ini> <.pal>]\n",
                 argv[0]);
    return 2;
  }
  const fs::path corpus(argv[1]);
  RomData(corpus / "rom_data");
  LevelFile(corpus / "level_file");
  EditorConfig(corpus / "editor_config");
  DataFileList(corpus / "data_file_list");
  Ips(corpus / "ips", corpus / "ips_apply");
  Bps(corpus / "bps", corpus / "bps_apply");
  MirrorSetup(corpus / "mirror_setup", argc == 6 ? argv[4] : "");
  PaletteFile(corpus / "palette_file", argc == 6 ? argv[5] : "");
  if (argc == 6) {
    const TBytes rom = ReadWholeFile(argv[2]);
    const TBytes ini = ReadWholeFile(argv[3]);
    // The two targets want different orders: data file before ROM here, but list, ROM, data file
    // in the next seed.
    Put(corpus / "rom_data", "demo-cartridge", fuzz::JoinParts({ini, rom}));
    Put(corpus / "data_file_list", "demo-cartridge",
        fuzz::JoinParts({Bytes("Korvix Demo.ini\n"), rom, ini}));
  }
  return 0;
}
