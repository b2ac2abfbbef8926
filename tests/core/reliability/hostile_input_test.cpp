// Hostile inputs for every reader: each gives a clear error or a safe result, never
// a crash or a hang. The fuzz targets search the same readers at random; these
// cases pin down the shapes that matter by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "config/editor_config.h"
#include "fixtures/rom_fixture.h"
#include "fixtures/temp_dir.h"
#include "model/data_file_detector.h"
#include "model/level_file.h"
#include "model/mirror_configuration.h"
#include "model/rom_data.h"
#include "patch/bps_number.h"
#include "patch/bps_reader.h"
#include "patch/bps_writer.h"
#include "patch/ips_reader.h"
#include "patch/patch_file.h"
#include "patch/patch_size_limit.h"
#include "rom/atomic_write.h"
#include "rom/crc32.h"
#include "rom/errors.h"
#include "rom/ines_image.h"
#include "rom/mem_ini_hex_file.h"

namespace korvix {
namespace {

namespace fs = std::filesystem;
using fixtures::Hex;
using fixtures::SetKey;
using fixtures::TDataFileKeys;
using fixtures::TGameFixture;
using fixtures::TTempDir;
using TBytes = std::vector<uint8_t>;

// 1048576 digits serve both as a very long line and as a number that fits no integer type.
const std::string kMegabyte(1 << 20, '7');
// FF and FE cannot occur in UTF-8, C0 80 is an overlong form and ED A0 80 encodes a surrogate. No
// byte is zero, so the plain literal is kept whole.
const std::string kNotUtf8 = "\xFF\xFE\xC0\x80\xED\xA0\x80";

// The cases below rely on the layout of this game: its pointer table lies at 0x100 with two bytes
// for each maze, so the entry of the second maze is at 0x102.
TGameFixture TwoMazes() {
  TGameFixture f;
  f.Mazes = {fixtures::PatternMaze(1), fixtures::UniformMaze(3)};
  return f;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  // Binary mode keeps "\r\n" as it is on Windows. The stream is a temporary, so the file is closed
  // by the end of the statement and a reader can open it straight away.
  std::ofstream(path, std::ios::binary) << bytes;
}

// --- Opening a game ---------------------------------------------------------------

struct TOpenCase {
  // Also becomes part of the test's name, so it must be unique and consist of letters, digits and
  // underscores, as GoogleTest demands.
  const char* Name;
  // Changes the image and the data file of a good two-maze game.
  std::function<void(TBytes& image, TDataFileKeys& keys)> Spoil;
  // Empty: the game must open (a safe result). Otherwise a part of the error text.
  std::optional<std::string> Error;
};

// Test names show the case's name, not the bytes of its function objects.
void PrintTo(const TOpenCase& c, std::ostream* out) {
  *out << c.Name;
}

// Packing may rewrite the old mazes, the free space and the pointer table, and
// nothing else, however strangely the mazes lie.
void ExpectPackingWritesOnlyItsOwnBytes(TROMData& game) {
  // One flag for each byte of the image. They are filled in before packing, because afterwards the
  // offsets and sizes describe the new layout and no longer the old one.
  std::vector<bool> own(static_cast<size_t>(game.NESImage().Size()), false);
  const auto mark = [&](int64_t from, int64_t count) {
    // Ranges are clipped at the end of the image, since a maze in these cases may lie anywhere.
    for (int64_t i = from; i < from + count && i < game.NESImage().Size(); ++i) own[i] = true;
  };
  const int64_t table = game.ByteProperties().ByName("LevelPointers").Offset();
  mark(table, 2LL * game.LevelCount());
  for (int i = 0; i < game.LevelCount(); ++i) mark(game.LevelOffset(i), game.Level(i).PackedSize);
  for (int n = 0; n < game.FreeSpaceCount(); ++n) {
    const TFreeSpace& range = game.FreeSpaceRange(n);
    // EndOffset is the last byte of the range and not one past it: 0x10 to 0x1F is 0x1F - 0x10 + 1
    // = 16 bytes.
    mark(range.Offset, range.EndOffset - range.Offset + 1LL);
  }
  // A real copy is needed, as a span onto the image would show the packed bytes too and the
  // comparison would find nothing.
  const TBytes before(game.NESImage().Bytes().begin(), game.NESImage().Bytes().end());
  ASSERT_NO_THROW(game.PackLevels());
  const std::span<const uint8_t> after = game.NESImage().Bytes();
  int64_t stray = 0;
  // Adds 1 for a changed byte that was not marked. Counting them gives one failure with a total
  // instead of one for each byte.
  for (size_t i = 0; i < before.size(); ++i) stray += !own[i] && before[i] != after[i];
  EXPECT_EQ(stray, 0) << "bytes written outside the mazes, the free space and the pointer table";
}

class HostileGame : public ::testing::TestWithParam<TOpenCase> {};

TEST_P(HostileGame, OpensSafelyOrRefusesWithAClearMessage) {
  const TGameFixture f = TwoMazes();
  TBytes image = f.Image();
  TDataFileKeys keys = f.Keys();
  // Spoil changes the raw image and the keys before the text is made from them, so a case can
  // derive a key from the final image, such as an offset at its end.
  GetParam().Spoil(image, keys);
  const std::string text = fixtures::ToText(keys);

  // With no error text the game has to open, each level must be selectable with tile numbers from
  // 0 to 63 in its top row, and packing must stay within its own bytes.
  if (!GetParam().Error) {
    TROMData game(image, text);
    for (int i = 0; i < game.LevelCount(); ++i) {
      game.SelectLevel(i);
      for (int x = 0; x < kLevelColumns; ++x) EXPECT_LT(game.GetTile(x, 0), 64);
    }
    ExpectPackingWritesOnlyItsOwnBytes(game);
    return;
  }
  try {
    TROMData game(image, text);
    // ADD_FAILURE records the failure without throwing, so the handler below does not swallow it.
    // An exception of a type other than EKorvixError leaves the test and fails it.
    ADD_FAILURE() << "opened a game that should have been refused";
  } catch (const EKorvixError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(*GetParam().Error), std::string::npos) << message;
    EXPECT_LT(message.size(), 400u) << "the message stays readable";
  }
}

void Key(TDataFileKeys& keys, const std::string& key, const std::string& value,
         const std::string& section = "General") {
  SetKey(keys, section, key, value);
}

// Each case damages one aspect of a good game. The error text is a fragment of the message, mostly
// the key at fault, so a game refused for an unrelated reason still fails the test. Cases with
// std::nullopt are odd but must open.
const TOpenCase kOpenCases[] = {
    {"EmptyFile", [](TBytes& image, TDataFileKeys&) { image.clear(); },
     "outside the ROM image of 0 bytes"},
    {"TruncatedHeader", [](TBytes& image, TDataFileKeys&) { image.resize(5); }, "ROM"},
    {"CutInsideThePRGBanks", [](TBytes& image, TDataFileKeys&) { image.resize(20000); },
     "tile graphics"},
    {"CutInsideTheCHRBank", [](TBytes& image, TDataFileKeys&) { image.resize(36000); },
     "tile graphics"},
    {"EmptyDataFile", [](TBytes&, TDataFileKeys& keys) { keys.clear(); }, "PalettePointer"},
    {"HugeFreeSpaceCount",
     [](TBytes&, TDataFileKeys& keys) {
       // The largest signed 32-bit value, which would overflow if a loop or a size calculation
       // added to it in an int.
       Key(keys, "NumberOfFreeSpace", "2147483647", "FreeSpace");
     },
     "NumberOfFreeSpace"},
    {"NegativeFreeSpaceCount",
     [](TBytes&, TDataFileKeys& keys) { Key(keys, "NumberOfFreeSpace", "-1", "FreeSpace"); },
     "NumberOfFreeSpace"},
    {"HugeLevelCount",
     [](TBytes&, TDataFileKeys& keys) { Key(keys, "NumberOfLevels", "2147483647"); },
     "NumberOfLevels"},
    {"NegativeLevelCount", [](TBytes&, TDataFileKeys& keys) { Key(keys, "NumberOfLevels", "-3"); },
     "NumberOfLevels"},
    {"LevelCountTooBigForItsByte",
     [](TBytes&, TDataFileKeys& keys) { Key(keys, "NumberOfLevels", "256"); }, "NumberOfLevels"},
    {"PointerTableAtTheEnd",
     [](TBytes& image, TDataFileKeys& keys) { Key(keys, "LevelPointers", Hex(image.size())); },
     "LevelPointers"},
    {"PointerTableRunningPastTheEnd",
     [](TBytes& image, TDataFileKeys& keys) { Key(keys, "LevelPointers", Hex(image.size() - 3)); },
     "LevelPointers"},
    {"NegativeOffset", [](TBytes&, TDataFileKeys& keys) { Key(keys, "StartingLives", "FFFFFFFF"); },
     "StartingLives"},
    {"OffsetTooLongForThirtyTwoBits",
     [](TBytes&, TDataFileKeys& keys) { Key(keys, "StartingLives", "100000000"); },
     "StartingLives"},
    {"ScoreRunningPastTheEnd",
     [](TBytes& image, TDataFileKeys& keys) { Key(keys, "StartingScore", Hex(image.size() - 3)); },
     "StartingScore"},
    {"MazePointerBeforeTheFile",
     [](TBytes& image, TDataFileKeys&) {
       // Clears both bytes of the first table entry. The message must say "level 1" for it,
       // counting from 1, while the code here counts levels from 0.
       image[0x100] = 0x00;
       image[0x101] = 0x00;
     },
     "level 1"},
    // A pointer into the header reads the header as a maze: a strange maze, no harm.
    {"MazePointerIntoTheHeader",
     [](TBytes& image, TDataFileKeys&) { fixtures::PutPointer(image, 0x102, 4); }, std::nullopt},
    // The pointer table itself as a maze: decodes, and a save still finds room.
    {"MazePointerIntoThePointerTable",
     [](TBytes& image, TDataFileKeys&) { fixtures::PutPointer(image, 0x102, 0x100); },
     std::nullopt},
    // The first maze's bytes cover the second maze's pointer: wiping the first must
    // not change where the second is wiped.
    {"FirstMazeOverTheSecondPointer",
     [](TBytes& image, TDataFileKeys&) { fixtures::PutPointer(image, 0x100, 0x102); },
     std::nullopt},
    {"PackedStreamRunningOffTheEnd",
     [](TBytes& image, TDataFileKeys& keys) {
       // A table in bank 1 can point at the image's last byte, a lone run of 4 cells.
       Key(keys, "LevelPointers", "4200");
       // Moving the table leaves the old entries behind, so both have to be written at the new
       // place. The first gets an ordinary address, which leaves the second as the one that fails.
       fixtures::PutPointer(image, 0x4200, 0x400);
       fixtures::PutPointer(image, 0x4202, static_cast<int64_t>(image.size()) - 1);
     },
     "runs past the end"},
    {"PalettePointerBeforeTheFile",
     [](TBytes& image, TDataFileKeys&) {
       // NES pointers are stored low byte first, so these two bytes make 0x1000, which lies below
       // the 0x8000 where PRG ROM begins.
       image[0x50] = 0x00;
       image[0x51] = 0x10;
     },
     "PalettePointer"},
    {"TitlePaletteBlockRunningPastTheEnd",
     [](TBytes& image, TDataFileKeys& keys) {
       Key(keys, "LevelPointers", "4200");
       Key(keys, "TitlePalettePointer", "4210");
       // Both mazes share one address that can be read, so the palette pointer is what fails: it
       // leaves just 8 bytes before the end of the image.
       fixtures::PutPointer(image, 0x4200, 0x4400);
       fixtures::PutPointer(image, 0x4202, 0x4400);
       fixtures::PutPointer(image, 0x4210, static_cast<int64_t>(image.size()) - 8);
     },
     "TitlePalettePointer"},
    {"FreeSpacePastTheEnd",
     [](TBytes& image, TDataFileKeys& keys) {
       // The end offset is inclusive, so for an image of N bytes N - 1 is the last valid value and
       // N is the smallest one that must be refused.
       Key(keys, "FreeSpace0EndOffset", Hex(image.size()), "FreeSpace");
     },
     "FreeSpace0EndOffset"},
    {"FreeSpaceEndingBeforeItStarts",
     [](TBytes&, TDataFileKeys& keys) { Key(keys, "FreeSpace0EndOffset", "1000", "FreeSpace"); },
     "FreeSpace0EndOffset"},
    {"PaletteTablePastTheEnd",
     [](TBytes&, TDataFileKeys& keys) { Key(keys, "ASMHackPalLoc", "7FFFFFFF"); }, "ASMHackPalLoc"},
    {"MegabyteValue", [](TBytes&, TDataFileKeys& keys) { Key(keys, "StartStage", kMegabyte); },
     "is not a valid integer value"},
    {"MegabyteLineWithoutEquals",
     [](TBytes&, TDataFileKeys& keys) {
       // Placed second, so that the reader has to get past the long line to reach the keys that
       // follow it.
       keys.insert(keys.begin() + 1, {"General", kMegabyte, ""});
     },
     std::nullopt},
    {"NonUtf8Value", [](TBytes&, TDataFileKeys& keys) { Key(keys, "StartStage", kNotUtf8); },
     "is not a valid integer value"},
    {"NonUtf8KeysAndSections",
     [](TBytes&, TDataFileKeys& keys) {
       Key(keys, kNotUtf8, "1");
       Key(keys, "x", "y", kNotUtf8);
     },
     std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Reliability, HostileGame, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(HostileFiles, AFolderInPlaceOfTheROMOrTheDataFileIsAFileError) {
  TTempDir dir;
  const TGameFixture f = TwoMazes();
  // Both good files exist, so in each of the checks below the one bad path is the sole cause of
  // the error.
  WriteFileAtomic(dir.File("game.nes"), f.Image());
  WriteFileAtomic(dir.File("game.ini"), f.DataFileText());
  fs::create_directory(dir.File("folder"));
  EXPECT_THROW(TROMData(dir.File("folder"), dir.File("game.ini")), EFileError);
  EXPECT_THROW(TROMData(dir.File("game.nes"), dir.File("folder")), EFileError);
  EXPECT_THROW(TROMData(dir.File("missing.nes"), dir.File("game.ini")), EFileError);
}

// --- Level files -------------------------------------------------------------------

struct TLevelFileCase {
  const char* Name;
  std::string Bytes;
  // The code that ImportLevel must return for these bytes.
  int Result;
};

std::string GoodLevelFile() {
  const TBytes bytes =
      TLevelFile::Compose({"Name", "Text", "Me", "https://example.org"}, fixtures::PatternMaze(4));
  return std::string(bytes.begin(), bytes.end());
}

std::string WithD(std::string bytes, uint32_t d) {
  // Stores d low byte first in bytes 7 to 10, behind the six letters of the magic and the version
  // byte. For d = 19 that is 13 00 00 00. The string is taken by value, so the caller's copy stays
  // good.
  for (int i = 0; i < 4; ++i) bytes[7 + i] = static_cast<char>(d >> (8 * i));
  return bytes;
}

// Literals with zero bytes need an explicit length, or std::string would stop at the first zero.
// In the case of the text length past the end, 15 is 6 for the magic, 1 for the version, 4 for D,
// 1 length byte and 3 letters; the length byte FF promises 255 bytes where three follow. A D that
// points nowhere useful is still accepted, but a file cut inside its header or texts is not.
std::vector<TLevelFileCase> LevelFileCases() {
  const std::string good = GoodLevelFile();
  return {
      {"empty", "", TLevelFile::kWrongMagic},
      {"magic only", "KORVIX", TLevelFile::kWrongMagic},
      {"other version", std::string("KORVIX\x02", 7), TLevelFile::kWrongVersion},
      {"cut inside D", good.substr(0, 9), TLevelFile::kWrongMagic},
      {"cut inside the texts", good.substr(0, 20), TLevelFile::kWrongMagic},
      {"text length past the end",
       std::string("KORVIX\x01\x0F\0\0\0\xFF"
                   "abc",
                   15),
       TLevelFile::kWrongMagic},
      {"no tile block", good.substr(0, good.size() - 594), TLevelFile::kAccepted},
      {"D far past the end", WithD(good, 0xFFFFFFFF), TLevelFile::kAccepted},
      {"D into the header", WithD(good, 0), TLevelFile::kAccepted},
      {"a megabyte after the cells", good + kMegabyte, TLevelFile::kAccepted},
      {"texts that are not UTF-8",
       [] {
         const fixtures::TCells cells = fixtures::PatternMaze(1);
         // The four dots hold the place of D, which WithD overwrites with 19. That is the length
         // of the part before the cells: 7 bytes of magic and version, 4 of D, two texts of 1 + 2
         // bytes and two empty ones of 1 byte. The case must stay last, as the test below fetches
         // it with back().
         return WithD(std::string("KORVIX\x01....\x02\xFF\xFE\x02\xC0\x80\0\0", 19), 19) +
                std::string(cells.begin(), cells.end());
       }(),
       TLevelFile::kAccepted},
  };
}

TEST(HostileLevelFile, EveryShapeGivesItsResultAndOnlyAcceptedFilesChangeALevel) {
  TTempDir dir;
  // One game serves all cases, so an accepted import leaves level 1 changed for the next round.
  // This is why the tiles are noted anew for each case.
  std::unique_ptr<TROMData> game = fixtures::OpenGame(TwoMazes());
  game->SelectLevel(0);
  for (const TLevelFileCase& c : LevelFileCases()) {
    SCOPED_TRACE(c.Name);
    const std::string path = dir.File("level.pac");
    WriteBytes(path, c.Bytes);
    const auto before = game->Level(1).Tiles;
    // Clears the flag that an earlier accepted import has set, so that Changed() tells about this
    // import alone.
    game->SetChanged(false);

    EXPECT_EQ(game->ImportLevel(path, 1), c.Result);
    // Reading the header and drawing the preview run for refused files too: neither may throw, and
    // a refused file has to give an empty name.
    const TLevelHeaderInfo header = game->ReadLevelHeader(path);
    TBitmap32 preview(176, 216);
    EXPECT_NO_THROW(game->DrawLevelFile(preview, path));
    if (c.Result == TLevelFile::kAccepted) {
      EXPECT_TRUE(game->Changed());
      for (uint8_t cell : game->Level(1).Tiles) EXPECT_LT(cell, 64);
    } else {
      EXPECT_FALSE(game->Changed());
      EXPECT_EQ(game->Level(1).Tiles, before);
      EXPECT_TRUE(header.Name.empty());
    }
  }
  // Texts that are not UTF-8 read as the Windows-1252 characters of their bytes.
  WriteBytes(dir.File("latin.pac"), LevelFileCases().back().Bytes);
  // FF and FE are the same characters in Windows-1252 and Latin-1, but 80 is not: it must become
  // the euro sign U+20AC and not a control character.
  EXPECT_EQ(game->ReadLevelHeader(dir.File("latin.pac")).Name, "\u00FF\u00FE");
  EXPECT_EQ(game->ReadLevelHeader(dir.File("latin.pac")).Description, "\u00C0\u20AC");
  EXPECT_THROW(game->ReadLevelHeader(dir.File("missing.pac")), EFileError);
}

TEST(HostileLevelFile, AnOffsetExportOfAStreamRunningOffTheEndIsRefused) {
  std::unique_ptr<TROMData> game = fixtures::OpenGame(TwoMazes());
  // The first two offsets lie just outside the image on either side. The third is its last byte,
  // which can be read but does not hold a whole maze.
  for (int64_t offset : {int64_t{-1}, game->NESImage().Size(), game->NESImage().Size() - 1}) {
    SCOPED_TRACE(offset);
    EXPECT_THROW(TLevelFile::UnpackAt(game->NESImage(), offset), ERangeError);
  }
}

// --- options.ini and MirrorSetup.ini --------------------------------------------------

TEST(HostileSettings, OptionsIniOfAnyShapeLoadsWithDefaultsWhereItMakesNoSense) {
  TTempDir dir;
  const std::string path = dir.File("options.ini");
  // The explicit length 9 keeps the text with the leading zero byte whole. $1FFFFFFFF needs 33
  // bits and 99999999999 is also past 32, so both must fall back to the default and not be cut to
  // their low bits.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"binary", std::string("\0\x01\xFF[\n=\r\n]", 9)},
      {"megabyte line", "[General]\r\nPalette=" + kMegabyte + "\r\n"},
      {"megabyte number", "[General]\r\nIconOpaque=" + kMegabyte + "\r\n"},
      {"number past 32 bits",
       "[General]\r\nIconOpaque=99999999999\r\n[LeftText]\r\nR=$1FFFFFFFF\r\n"},
      {"non-UTF-8", "[General]\r\nPalette=" + kNotUtf8 + "\r\nEmulatorPath=" + kNotUtf8 + "\r\n"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    WriteBytes(path, text);
    const TEditorConfig config(path, dir.Path().string());
    EXPECT_TRUE(config.StartupSaveError().empty());
    EXPECT_EQ(config.LeftText(), 0xFFFF0000u) << "a colour that does not convert keeps its default";
    EXPECT_EQ(config.IconOpaque(), 200) << "a number that does not convert keeps its default";
    // Loads the file as the first object left it, so a text altered by a save at startup would
    // show up as a difference.
    const TEditorConfig again(path, dir.Path().string());
    EXPECT_EQ(again.Palette(), config.Palette()) << "a text is kept byte for byte";
    EXPECT_EQ(again.EmulatorPath(), config.EmulatorPath());
  }
  // A folder now stands where the file was. That cannot be read as settings, so it must be an
  // error and not a set of defaults.
  fs::remove(path);
  fs::create_directory(path);
  EXPECT_THROW(TEditorConfig(path, dir.Path().string()), EFileError);
}

TEST(HostileSettings, MirrorSetupOfAnyShapeGivesTileNumbers) {
  TTempDir dir;
  const std::string path = dir.File("MirrorSetup.ini");
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"megabyte line", "[Mirror]\r\n1=" + kMegabyte + "\r\n"},
      {"non-UTF-8", "[Mirror]\r\n1=" + kNotUtf8 + "\r\n" + kNotUtf8 + "=3\r\n"},
      {"out of range", "[Mirror]\r\n1=64\r\n2=-1\r\n3=$FFFFFFFF\r\n4=300\r\n"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    WriteBytes(path, text);
    const TMirrorConfiguration mirror(path);
    for (int t = 0; t < 64; ++t) EXPECT_LT(mirror.MirrorOf[t], 64);
    // Holds in each case: key 1 is absent, no usable number, or 64, which is one past the last
    // tile number 63.
    EXPECT_EQ(mirror.MirrorOf[1], 1) << "a partner no maze can hold falls back to the tile";
    // Saves over the odd file; the next round writes its own text again, so the cases stay
    // independent.
    EXPECT_NO_THROW(mirror.Save());
  }
  fs::remove(path);
  fs::create_directory(path);
  EXPECT_THROW(TMirrorConfiguration{path}, EFileError);
}

// --- Palette files ------------------------------------------------------------------

TEST(HostilePaletteFile, AnyLengthGivesSixtyFourColoursAndAFolderIsAFileError) {
  TTempDir dir;
  const std::string path = dir.File("colours.pal");
  // A full table is 64 colours of 3 bytes, 192 in all. The sizes cover nothing, a part of the
  // first colour, one byte short, an exact fit and far too much.
  for (size_t size : {size_t{0}, size_t{1}, size_t{191}, size_t{192}, size_t{1} << 20}) {
    SCOPED_TRACE(size);
    WriteBytes(path, std::string(size, '\x7F'));
    TiNESImage image(TBytes(16, 0), "");
    image.LoadColoursFromFile(path);
    // Bytes that the file lacks count as zero. With one byte just the top component is set, giving
    // 7F0000; with 191 bytes the last colour, bytes 189 to 191, lacks its lowest one and gives
    // 7F7F00.
    EXPECT_EQ(image.Colour(0), size >= 3 ? 0x7F7F7Fu : (size == 1 ? 0x7F0000u : 0u));
    EXPECT_EQ(image.Colour(63), size >= 192 ? 0x7F7F7Fu : (size == 191 ? 0x7F7F00u : 0u));
  }
  fs::remove(path);
  fs::create_directory(path);
  TiNESImage image(TBytes(16, 0), "");
  // Fills the table first, so that a failed load which cleared it would be noticed.
  image.LoadDefaultColours();
  const auto colours = image.Colours();
  EXPECT_THROW(image.LoadColoursFromFile(path), EFileError);
  EXPECT_EQ(image.Colours(), colours) << "a failed load keeps the table";
}

// --- data.dat and the signatures ------------------------------------------------------

TEST(HostileDataFileList, OddListsAndSignaturesNeverMatchByAccident) {
  TTempDir dir;
  const TBytes rom = TwoMazes().Image();  // bytes 0x8010.. read 10 11 12 13
  const std::string rompath = dir.File("game.nes");
  WriteFileAtomic(rompath, rom);
  const auto detect = [&](const std::string& list) {
    WriteBytes(dir.File("data.dat"), list);
    return TDataFileDetector::DetectFromFiles(rompath, dir.Path().string());
  };
  // Writes a data file whose signature asks for the bytes 10 11 12 13 at a hexadecimal location.
  // They are in the ROM at 8010, so the location alone decides whether it matches.
  const auto signature = [&](const std::string& name, const std::string& location) {
    WriteBytes(dir.File(name), "[AutoCheck]\r\nLocation=" + location +
                                   "\r\nAuto1=10\r\nAuto2=11\r\nAuto3=12\r\nAuto4=13\r\n");
  };
  signature("good.ini", "8010");
  signature("negative.ini", "FFFFFFFF");
  // Two of the four signature bytes still lie inside the ROM and two lie past its end, which must
  // count as no match.
  signature("at-end.ini", Hex(rom.size() - 2));
  fs::create_directory(dir.File("folder.ini"));

  EXPECT_EQ(detect(""), "");
  EXPECT_EQ(detect("\r\n\r\n"), "") << "empty lines name no file";
  // Each of the first four names fails in its own way, and the search has to go on past them to
  // the one that matches.
  EXPECT_EQ(detect("missing.ini\nfolder.ini\nnegative.ini\nat-end.ini\ngood.ini\n"), "good.ini");
  EXPECT_EQ(detect(kMegabyte + "\r\n" + kNotUtf8 + "\r\ngood.ini"), "good.ini");
  WriteBytes(dir.File("bad.ini"), "[AutoCheck]\r\nLocation=zz\r\n");
  // A location that is not a number ends the search with an error, even though a matching file
  // comes next in the list.
  EXPECT_THROW(detect("bad.ini\ngood.ini\n"), EConvertError);
  fs::remove(dir.File("data.dat"));
  EXPECT_THROW(TDataFileDetector::DetectFromFiles(rompath, dir.Path().string()), EFileError);

  // A missing data file reads as all zeros: it matches a ROM that starts with zeros.
  WriteFileAtomic(dir.File("zeros.nes"), TBytes(8, 0));
  WriteBytes(dir.File("data.dat"), "missing.ini\n");
  EXPECT_EQ(TDataFileDetector::DetectFromFiles(dir.File("zeros.nes"), dir.Path().string()),
            "missing.ini");
}

// --- IPS patches ------------------------------------------------------------------------

TEST(HostilePatch, BrokenPatchesAreRefusedWholeBeforeAnythingIsWritten) {
  const TBytes input(64, 0x11);
  const auto bytes = [](const std::string& s) { return TBytes(s.begin(), s.end()); };
  // Lengths are explicit because of the zero bytes. The cut record is 9 bytes: 5 of header, 3 of
  // offset and one of the two size bytes. The record with data past the end promises 5 bytes and
  // has 2. Three bytes after EOF are a length to cut the output to, so 00 01 00 asks for 256 bytes
  // of a 64-byte input, while four bytes there are garbage.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"header only", "PATCH"},
      {"record cut short", std::string("PATCH\x00\x00\x10\x00", 9)},
      {"data past the end", std::string("PATCH\x00\x00\x10\x00\x05"
                                        "ab",
                                        12)},
      {"run of length 0", std::string("PATCH\x00\x00\x10\x00\x00\x00\x00\x41"
                                      "EOF",
                                      16)},
      {"garbage after EOF", std::string("PATCHEOFxyzw", 12)},
      {"truncation past the end", std::string("PATCHEOF\x00\x01\x00", 11)},
      {"wrong header", std::string("PATCX\x00\x00\x10\x00\x01"
                                   "aEOF",
                                   14)},
  };
  for (const auto& [name, patch] : cases) {
    SCOPED_TRACE(name);
    EXPECT_THROW(ApplyIPS(bytes(patch), input), EIPSFormatError);
  }
}

// --- BPS patches ------------------------------------------------------------------------

// A patch file is read whole and checked whole: whatever is wrong with it, the output
// file is never created, and one that existed keeps its bytes.
TEST(HostilePatch, BrokenBpsPatchesWriteNoFile) {
  TTempDir dir;
  TBytes source(4096);
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 131 + 7);
  TBytes target = source;
  // The moved block, the single changed byte and the 300 equal bytes at the end give the writer
  // different kinds of difference to encode.
  std::copy(source.begin() + 100, source.begin() + 600, target.begin() + 3000);
  target[50] ^= 0xFF;
  target.insert(target.end(), 300, uint8_t{0x42});
  const TBytes good = CreateBPS(source, target, BPSMetadataXML("Hack", "Someone"));
  // If the sound patch did not work, the refusals below would prove nothing, so the test stops
  // here in that case.
  ASSERT_EQ(ApplyBPS(good, source), target);

  const auto resealed = [](TBytes patch) {
    // A new patch checksum, so that only the damage named is wrong.
    const uint32_t crc = Crc32(patch.data(), patch.size() - 4);
    // The checksum covers the patch without its last four bytes and is stored in those, low byte
    // first.
    for (int k = 0; k < 4; ++k) patch[patch.size() - 4 + k] = uint8_t(crc >> (8 * k));
    return patch;
  };
  const auto withNumbers = [&](uint64_t sourceSize, uint64_t targetSize) {
    TBytes patch = {'B', 'P', 'S', '1'};
    AppendBPSNumber(patch, sourceSize);
    AppendBPSNumber(patch, targetSize);
    AppendBPSNumber(patch, 0);
    // The low two bits of this number choose the action, 2 for SourceCopy, and the bits above hold
    // the length minus one, here 0 for one byte. The high bit 0x80 marks the last byte of a
    // number.
    patch.push_back(0x80 | 2);                                  // one SourceCopy ...
    AppendBPSNumber(patch, BPSSignedOffset(int64_t(1) << 40));  // ... from far away
    // The checksum of the source is correct, so the patch is not turned down as made for a
    // different ROM before its sizes and offset are looked at.
    const uint32_t sourceCRC = Crc32(source.data(), source.size());
    for (int k = 0; k < 4; ++k) patch.push_back(uint8_t(sourceCRC >> (8 * k)));
    // Adds 4 zero bytes for the target checksum and 4 for the patch checksum; resealed then fills
    // in the second.
    patch.resize(patch.size() + 8, 0);
    return resealed(patch);
  };
  struct TCase {
    const char* Name;
    TBytes Patch;
    const char* Says;
  };
  // Says is a part of the expected message, so a patch refused for some other reason counts as a
  // failure. The last 12 bytes of a patch are the source, target and patch checksums of 4 bytes
  // each, which is why the cases below change the bytes at size - 12 and size - 8.
  std::vector<TCase> cases = {
      {"cut to its magic", TBytes(good.begin(), good.begin() + 4), "cut short"},
      {"cut in half", TBytes(good.begin(), good.begin() + good.size() / 2), "checksum"},
      {"last byte missing", TBytes(good.begin(), good.end() - 1), "checksum"},
      {"patch checksum wrong",
       [&] {
         TBytes p = good;
         p.back() ^= 1;
         return p;
       }(),
       "checksum"},
      {"source checksum wrong",
       [&] {
         TBytes p = good;
         p[p.size() - 12] ^= 1;
         return resealed(p);
       }(),
       "different ROM (CRC32 expected"},
      {"target checksum wrong",
       [&] {
         TBytes p = good;
         // This damage can be found just by building the target and comparing its checksum, so it
         // tests that no output is written before that comparison.
         p[p.size() - 8] ^= 1;
         return resealed(p);
       }(),
       "does not make the file it was made for"},
      {"copy offset out of range", withNumbers(4096, 8), "outside the file it copies from"},
      {"huge target size", withNumbers(4096, uint64_t(1) << 40), "at most"},
      {"huge source size", withNumbers(kMaxPatchedFileSize + 1, 8), "at most"},
      {"sizes past 56 bits", resealed([&] {
         TBytes p = {'B', 'P', 'S', '1'};
         // None of these bytes has the high bit that ends a number. Without the magic and the 12
         // checksum bytes, 24 - 4 - 12 = 8 remain with 7 bits each, so the first size runs through
         // 56 bits without an end.
         p.insert(p.end(), 20, 0x00);
         return p;
       }()),
       "a number too large for any file"},
  };
  WriteFileAtomic(dir.File("source.nes"), source);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFileAtomic(dir.File("hostile.bps"), c.Patch);
    try {
      ApplyPatchFile(dir.File("hostile.bps"), dir.File("source.nes"), dir.File("out.nes"));
      ADD_FAILURE() << "accepted";
    } catch (const EKorvixError& error) {
      EXPECT_NE(std::string(error.what()).find(c.Says), std::string::npos) << error.what();
    }
    EXPECT_FALSE(fs::exists(dir.File("out.nes")));
  }
  // An output that was there already stays as it was.
  WriteFileAtomic(dir.File("out.nes"), std::string("old"));
  // Picks the patch cut in half by its position, so the order of the first cases matters here.
  WriteFileAtomic(dir.File("hostile.bps"), cases[1].Patch);
  EXPECT_THROW(ApplyPatchFile(dir.File("hostile.bps"), dir.File("source.nes"), dir.File("out.nes")),
               EBPSFormatError);
  EXPECT_EQ(ReadWholeFile(dir.File("out.nes")), (TBytes{'o', 'l', 'd'}));
}

TEST(HostilePatch, RandomDamageToABpsPatchIsCaughtByItsChecksum) {
  TBytes source(2048);
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 31);
  TBytes target = source;
  for (size_t i = 0; i < target.size(); i += 97) target[i] = uint8_t(i);
  const TBytes good = CreateBPS(source, target);
  // The fixed seed gives the same damage on each run and platform, as the standard defines the
  // output of mt19937.
  std::mt19937 random(21);
  for (int round = 0; round < 2000; ++round) {
    TBytes patch = good;
    const size_t at = random() % patch.size();
    // The value is from 1 to 255, so the XOR does change the byte. CRC32 detects any error
    // confined to 32 neighbouring bits, which means that no round can pass by a chance collision.
    patch[at] ^= uint8_t(1 + random() % 255);
    EXPECT_THROW(ApplyBPS(patch, source), EBPSFormatError) << "byte " << at;
  }
}

}  // namespace
}  // namespace korvix
