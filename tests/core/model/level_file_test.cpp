/*
 * Checks the level file format on two levels. The format tests build byte vectors with
 * TLevelFile::Compose or by hand and read them back with Parse: six magic letters, a version byte,
 * a four-byte little-endian data offset D, four texts with a length byte each, then 594 cells at
 * D. The LevelFileTest fixture then sends real files in a temporary folder through TROMData's
 * export, import, header and preview calls. Results 1 and 2 report a file that is refused, while
 * I/O errors, bad level numbers and unusable texts are thrown as exceptions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/rom_fixture.h"
#include "fixtures/temp_dir.h"
#include "model/homepage.h"
#include "model/level_file.h"
#include "model/level_renderer.h"
#include "model/rom_data.h"
#include "model/windows_1252.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"
#include "rom/ines_image.h"

namespace korvix {
namespace {

using fixtures::TCells;
using fixtures::TGameFixture;
using fixtures::TTempDir;

// A plain literal passed here ends at its first zero byte, so a caller that needs an embedded zero
// must build the string with an explicit length.
std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Needs at least 11 bytes, since nothing is checked here. The top byte is cast before its shift
// because a uint8_t is promoted to int, where 0x80 or more shifted by 24 would not fit.
uint32_t ReadD(const std::vector<uint8_t>& file) {
  return file[7] | file[8] << 8 | file[9] << 16 | static_cast<uint32_t>(file[10]) << 24;
}

TEST(LevelFileFormatTest, LayoutPutsTheTileBlockRightAfterTheTexts) {
  struct Case {
    TLevelHeaderInfo header;
    uint32_t d;
  };
  const TCells cells = fixtures::PatternMaze(1);
  // With empty texts D is 6 + 1 + 4 + 4 = 15, the last 4 being the length bytes. The second header
  // adds 1 + 2 + 0 + 3 characters, giving 21.
  for (const Case& c : {Case{{"", "", "", ""}, 15}, Case{{"A", "BC", "", "DEF"}, 21}}) {
    const std::vector<uint8_t> file = TLevelFile::Compose(c.header, cells);
    ASSERT_EQ(file.size(), c.d + 594u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "KORVIX");
    EXPECT_EQ(file[6], 1);
    EXPECT_EQ(ReadD(file), c.d);
    EXPECT_TRUE(std::equal(cells.begin(), cells.end(), file.begin() + c.d));
  }
  const std::vector<uint8_t> file = TLevelFile::Compose({"A", "BC", "", "DEF"}, cells);
  const std::vector<uint8_t> texts(file.begin() + 11, file.begin() + 21);
  // The explicit length 10 keeps the zero that stands for the empty third text. The pieces are
  // split because a hex escape takes in any hex digits that follow: "\x01A" would be the single
  // byte 0x1A.
  EXPECT_EQ(texts, Bytes(std::string("\x01"
                                     "A"
                                     "\x02"
                                     "BC"
                                     "\x00"
                                     "\x03"
                                     "DEF",
                                     10)));
}

TEST(LevelFileFormatTest, EveryByteOfTheTextsSurvivesARoundTrip) {
  // A file made elsewhere, with every byte value in its texts, reads and writes back
  // byte for byte.
  std::string all;
  // 255 characters is also the longest text a length byte can describe. Zero is left to the second
  // text, where it comes first.
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::vector<uint8_t> file = Bytes("KORVIX\x01");
  // Room for D, which is known only after the texts are appended and is filled in below.
  file.insert(file.end(), 4, 0);
  for (const std::string& text :
       {all, std::string("\0zero", 5), std::string("\xE9t\xE9"), std::string("\x92\x80\x96")}) {
    file.push_back(static_cast<uint8_t>(text.size()));
    file.insert(file.end(), text.begin(), text.end());
  }
  const uint32_t d = static_cast<uint32_t>(file.size());
  for (int i = 0; i < 4; ++i) file[7 + i] = static_cast<uint8_t>(d >> (8 * i));
  file.insert(file.end(), 594, 0);
  const TLevelFile read = TLevelFile::Parse(file);
  ASSERT_TRUE(read.Accepted());
  EXPECT_EQ(read.Header().Author, "\u00E9t\u00E9");
  EXPECT_EQ(read.Header().Homepage, "\u2019\u20AC\u2013");  // ’€–
  // Windows-1252 leaves a few byte values, such as 0x81, without a character. They have to survive
  // the conversion too, or the files would differ.
  EXPECT_EQ(TLevelFile::Compose(read.Header(), read.Cells()), file);
}

TEST(LevelFileFormatTest, TextsAreWrittenInWindows1252) {
  const TLevelHeaderInfo header{"It\u2019s", "\u20AC5 \u2013 caf\u00E9", "", ""};
  const std::vector<uint8_t> file = TLevelFile::Compose(header, TCells{});
  // The length bytes count encoded bytes, not UTF-8 ones: the first text takes 4 and the second 9,
  // although both are longer in the source string.
  const std::vector<uint8_t> texts(file.begin() + 11, file.begin() + 11 + 1 + 4 + 1 + 9);
  EXPECT_EQ(texts, Bytes("\x04It\x92s\x09\x80"
                         "5 \x96 caf\xE9"));
  EXPECT_EQ(TLevelFile::Parse(file).Header(), header);
}

TEST(LevelFileFormatTest, ACharacterOutsideWindows1252IsRefusedByName) {
  struct Case {
    const char* what;
    TLevelHeaderInfo header;
    std::string names;
  };
  const std::vector<Case> cases = {
      {"check mark in the name", {"ok \u2713", "", "", ""}, "name"},
      {"emoji in the author", {"", "", "me \U0001F600", ""}, "author"},
      {"Cyrillic in the homepage", {"", "", "", "\u0416"}, "homepage"},
  };
  // Runs parallel to cases: entry i is what the message for case i must show. The emoji checks
  // that a code point above U+FFFF is reported whole and not as two surrogates.
  const std::vector<std::string> shown = {"\u201C\u2713\u201D (U+2713)",
                                          "\u201C\U0001F600\u201D (U+1F600)",
                                          "\u201C\u0416\u201D (U+0416)"};
  for (size_t i = 0; i < cases.size(); ++i) {
    try {
      TLevelFile::Compose(cases[i].header, TCells{});
      ADD_FAILURE() << cases[i].what << ": accepted";
    } catch (const ETextEncodingError& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find(shown[i]), std::string::npos) << text;
      EXPECT_NE(text.find("The level's " + cases[i].names), std::string::npos) << text;
    }
  }
}

TEST(LevelFileFormatTest, TextsLongerThan255AreRefused) {
  TLevelHeaderInfo header;
  header.Author = std::string(256, 'a');
  EXPECT_THROW(TLevelFile::Compose(header, TCells{}), ERangeError);
  // One character fewer gives 255, the largest value the length byte can hold.
  header.Author.pop_back();
  EXPECT_EQ(TLevelFile::Compose(header, TCells{}).size(), 15u + 255 + 594);
}

TEST(LevelFileFormatTest, WrongMagicVersionAndHeadersCutShort) {
  // One-letter texts put the length bytes at 11, 13, 15 and 17 and the tiles at 19; the cut points
  // below rely on these positions.
  std::vector<uint8_t> good = TLevelFile::Compose({"N", "D", "A", "H"}, TCells{});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int result;
  };
  auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> b = good;
    b[at] = value;
    return b;
  };
  auto first = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + n); };
  // Result 0 is accepted, 1 is a wrong magic or a header cut short, and 2 is another version. The
  // version is judged before the rest of the header, so a file that stops right after version 2
  // gives 2, not 1. Missing tiles are no reason to refuse.
  const std::vector<Case> cases = {
      {"valid", good, 0},
      {"lower-case magic",
       [&] {
         std::vector<uint8_t> b = good;
         for (int i = 0; i < 6; ++i) b[i] = static_cast<uint8_t>(std::tolower(b[i]));
         return b;
       }(),
       1},
      {"one letter off", with(5, 'Y'), 1},
      {"version 2", with(6, 2), 2},
      {"version 0", with(6, 0), 2},
      {"empty file", {}, 1},
      {"magic only", first(6), 1},
      {"version 2 then nothing", Bytes("KORVIX\x02"), 2},
      {"ends inside D", first(10), 1},
      {"ends before the name length", first(11), 1},
      {"name runs past the end",
       [&] {
         std::vector<uint8_t> b = first(19);
         // The name would cover bytes 12..21, but the file ends after byte 18.
         b[11] = 10;
         return b;
       }(),
       1},
      {"ends before the homepage length", first(17), 1},
      {"ends inside the homepage", first(18), 1},
      {"texts complete, no tiles", first(19), 0},
  };
  for (const Case& c : cases) {
    const TLevelFile file = TLevelFile::Parse(c.bytes);
    EXPECT_EQ(file.Result(), c.result) << c.what;
    if (c.result != 0) {
      // A refused file must not leak the part that was read before the fault was found.
      EXPECT_EQ(file.Header(), TLevelHeaderInfo{}) << c.what;
      EXPECT_EQ(file.Cells(), TCells{}) << c.what;
    }
  }
}

TEST(LevelFileFormatTest, CellsKeepTheirLowSixBitsAndMissingOnesReadAsZero) {
  TCells cells{};
  // Only the low six bits count: 67 - 64 is 3, and 0x85 is 133, which leaves 5 after 128 is taken
  // off.
  cells[0] = 0x43;    // 67 -> 3
  cells[1] = 0xFF;    // -> 63
  cells[593] = 0x85;  // -> 5
  std::vector<uint8_t> file = TLevelFile::Compose({}, cells);
  TLevelFile read = TLevelFile::Parse(file);
  EXPECT_EQ(read.Cells()[0], 3);
  EXPECT_EQ(read.Cells()[1], 63);
  EXPECT_EQ(read.Cells()[593], 5);

  // 15 is D for empty texts, so the cut falls inside the tile block and leaves the header whole.
  file.resize(15 + 2);  // only two cells left
  read = TLevelFile::Parse(file);
  ASSERT_TRUE(read.Accepted());
  EXPECT_EQ(read.Cells()[1], 63);
  for (int i = 2; i < 594; ++i) ASSERT_EQ(read.Cells()[i], 0) << i;
}

TEST(LevelFileFormatTest, ReadersGoToTheDataOffset) {
  std::vector<uint8_t> file = TLevelFile::Compose({"", "", "", ""}, fixtures::UniformMaze(9));
  // Move the tile block 5 bytes further out and point D at it.
  file.insert(file.begin() + 15, 5, 0x3F);
  // Changing the low byte is enough, as D was 15 and its other bytes are zero. A reader that
  // ignored D would pick up the inserted 0x3F bytes as tiles of 63.
  file[7] = 20;
  TLevelFile read = TLevelFile::Parse(file);
  EXPECT_EQ(read.DataOffset(), 20u);
  EXPECT_EQ(read.Cells(), fixtures::UniformMaze(9));

  // D far past the end, up to the largest value: a maze of zeros.
  for (uint8_t top : {0x00, 0xFF}) {
    // D becomes 0x00FFFFF0, then 0xFFFFFFF0. In the second case adding a cell index of 16 in 32
    // bits would wrap to 0 and read the magic letters as tiles, so the reader has to allow for
    // that.
    file[7] = 0xF0, file[8] = 0xFF, file[9] = 0xFF, file[10] = top;
    read = TLevelFile::Parse(file);
    ASSERT_TRUE(read.Accepted());
    EXPECT_EQ(read.Cells(), TCells{});
  }
}

// The model-level operations on a small game of three mazes.
class LevelFileTest : public ::testing::Test {
 protected:
  // Levels 0 and 1 hold different patterns and level 2 holds only tile 3. The image is handed over
  // in memory together with a path in the temporary folder.
  LevelFileTest() {
    game_.Mazes = {fixtures::PatternMaze(1), fixtures::PatternMaze(2), fixtures::UniformMaze(3)};
    rom_ = std::make_unique<TROMData>(game_.Image(), game_.DataFileText(), dir_.File("game.nes"));
    rom_->LoadDefaultPalette();
    rom_->SelectLevel(0);
  }

  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteFileAtomic(dir_.File(name), bytes);
  }
  // Returns a copy, so a test can keep the cells from before an operation and compare them
  // afterwards.
  TCells Cells(int level) const { return rom_->Level(level).Tiles; }

  // Declared first, so it exists before the constructor asks for paths and is destroyed after
  // rom_.
  TTempDir dir_;
  TGameFixture game_;
  std::unique_ptr<TROMData> rom_;
};

TEST_F(LevelFileTest, ExportThenImportIntoAnotherLevelSharesOnePackedCopy) {
  const std::string path = dir_.File("one.pac");
  rom_->ExportLevel(path, 0, "Name", "Desc", "Me", "http://x");
  EXPECT_EQ(rom_->ReadLevelHeader(path), (TLevelHeaderInfo{"Name", "Desc", "Me", "http://x"}));
  // 15 bytes of fixed header and length bytes, then texts of 4, 4, 2 and 8 characters, then the
  // cells.
  EXPECT_EQ(ReadWholeFile(path).size(), 15u + 4 + 4 + 2 + 8 + 594);
  EXPECT_FALSE(rom_->Changed());

  EXPECT_EQ(rom_->ImportLevel(path, 2), 0);
  EXPECT_EQ(Cells(2), Cells(0));
  EXPECT_TRUE(rom_->Changed());  // an import is an unsaved change

  // Packing is what makes equal mazes share storage; the import itself only replaces the cells.
  // Level 1 differs, so it must keep an offset of its own.
  ASSERT_TRUE(rom_->PackLevels());
  EXPECT_EQ(rom_->LevelOffset(2), rom_->LevelOffset(0));
  EXPECT_EQ(rom_->Level(2).PackedSize, rom_->Level(0).PackedSize);
  EXPECT_NE(rom_->LevelOffset(1), rom_->LevelOffset(0));
}

TEST_F(LevelFileTest, CheckingOnlyAndRefusedFilesChangeNothing) {
  const std::string good = dir_.File("good.pac");
  rom_->ExportLevel(good, 1, "", "", "", "");
  std::vector<uint8_t> bytes = ReadWholeFile(good);
  bytes[6] = 2;
  WriteFile("v2.pac", bytes);
  // The version is put back so that the magic alone is wrong in the next file.
  bytes[6] = 1;
  bytes[0] = 'k';
  WriteFile("lower.pac", bytes);
  WriteFile("short.pac", Bytes("KORVIX\x01\x0F"));

  const TCells before = Cells(0);
  // Level -1 asks for the check alone: the file is judged and the result returned, with no level
  // written.
  EXPECT_EQ(rom_->ImportLevel(good, -1), 0);
  EXPECT_EQ(rom_->ImportLevel(dir_.File("v2.pac"), 0), 2);
  EXPECT_EQ(rom_->ImportLevel(dir_.File("lower.pac"), 0), 1);
  EXPECT_EQ(rom_->ImportLevel(dir_.File("short.pac"), 0), 1);
  EXPECT_EQ(Cells(0), before);
  EXPECT_FALSE(rom_->Changed());

  EXPECT_EQ(rom_->ReadLevelHeader(dir_.File("v2.pac")), TLevelHeaderInfo{});
  EXPECT_EQ(rom_->ReadLevelHeader(dir_.File("short.pac")), TLevelHeaderInfo{});

  // A file that can't be read is thrown as an error, unlike one that is read and refused, which
  // comes back as a result code.
  EXPECT_THROW(rom_->ImportLevel(dir_.File("missing.pac"), 0), EFileError);
  EXPECT_THROW(rom_->ImportLevel(good, 3), ERangeError);  // no fourth level
  EXPECT_EQ(Cells(0), before);
  EXPECT_FALSE(rom_->Changed());
}

TEST_F(LevelFileTest, DrawLevelFileDrawsOnlyAcceptedFiles) {
  const std::string path = dir_.File("pellets.pac");
  rom_->ExportLevel(path, 2, "", "", "", "");  // all pellets
  std::vector<uint8_t> bytes = ReadWholeFile(path);
  bytes[6] = 2;
  WriteFile("v2.pac", bytes);

  // 22 columns by 27 rows at 8 pixels a cell.
  TBitmap32 expected(176, 216);
  TLevelRenderer::DrawTiles(rom_->TileBitmapImage(), fixtures::UniformMaze(3), expected);

  TBitmap32 preview(176, 216);
  // A marker colour: if it is still there after the refused file, nothing was drawn over it.
  preview.Clear(0x00ABCDEF);
  rom_->DrawLevelFile(preview, dir_.File("v2.pac"));
  EXPECT_EQ(preview.Pixel(0, 0), 0x00ABCDEFu);
  EXPECT_EQ(preview.Pixel(175, 215), 0x00ABCDEFu);

  rom_->DrawLevelFile(preview, path);
  for (int y = 0; y < 216; ++y) {
    for (int x = 0; x < 176; ++x) ASSERT_EQ(preview.Pixel(x, y), expected.Pixel(x, y));
  }
}

TEST_F(LevelFileTest, ExportLevelRefusesBadInputWithoutWriting) {
  const std::string path = dir_.File("x.pac");
  EXPECT_THROW(rom_->ExportLevel(path, 3, "", "", "", ""), ERangeError);
  EXPECT_THROW(rom_->ExportLevel(path, 0, std::string(256, 'n'), "", "", ""), ERangeError);
  // Both the level number and the text lengths have to be checked before the file is created.
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_THROW(rom_->ExportLevel(dir_.File("no/such/folder/x.pac"), 0, "", "", "", ""), EFileError);
}

// Runs the body with the working directory set to the test's folder.
class WorkingDirectory {
 public:
  // The old directory is saved in the initialiser list, before the body switches away from it.
  explicit WorkingDirectory(const std::filesystem::path& to)
      : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(to);
  }
  // Runs even when a failed ASSERT leaves the test early, so later tests don't start in this
  // folder. The object is local to the test body, so it also goes before the fixture removes the
  // temporary folder.
  ~WorkingDirectory() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

TEST_F(LevelFileTest, ExportAtALevelsOffsetWritesThatLevel) {
  // ExportLevelAtOffset takes no path and writes extract.pac into the working directory, which
  // therefore has to be the temporary folder first.
  WorkingDirectory cwd(dir_.Path());
  rom_->ExportLevelAtOffset(rom_->LevelOffset(1));
  const std::vector<uint8_t> file = ReadWholeFile(dir_.File("extract.pac"));
  const TLevelFile read = TLevelFile::Parse(file);
  ASSERT_TRUE(read.Accepted());
  EXPECT_EQ(read.Header(), (TLevelHeaderInfo{"Offset Export", "n/a", "Korvix", kKorvixHomepage}));
  EXPECT_EQ(read.Cells(), Cells(1));
  EXPECT_EQ(file.size(), read.DataOffset() + 594);

  EXPECT_EQ(rom_->ImportLevel("extract.pac", 0), 0);
  EXPECT_EQ(Cells(0), Cells(1));
}

TEST_F(LevelFileTest, ExportAtOffsetKeepsEveryCellOfTheLastRun) {
  // 148 runs of four cells reach cell 592; the last byte adds four more, two of
  // them past cell 593.
  std::vector<uint8_t> image = game_.Image();
  const size_t at = 0x2100;
  // The top two bits of a packed byte hold the run length less one and the low six the tile, so
  // 0xC1 is four cells of tile 1.
  std::fill_n(image.begin() + at, 148, 0xC1);
  image[at + 148] = 0xC2;
  image[at + 149] = 0x05;  // not part of the stream
  TROMData rom(image, game_.DataFileText());

  WorkingDirectory cwd(dir_.Path());
  rom.ExportLevelAtOffset(at);
  const std::vector<uint8_t> file = ReadWholeFile("extract.pac");
  const uint32_t d = ReadD(file);
  // 148 * 4 + 4 = 596: the file keeps the last run whole instead of cutting it at 594.
  ASSERT_EQ(file.size(), d + 596u);
  EXPECT_EQ(file[d + 591], 1);
  for (size_t i = d + 592; i < file.size(); ++i) EXPECT_EQ(file[i], 2);
  // Reading the file back still yields 594 cells; the two extra ones are left out.
  const TLevelFile read = TLevelFile::Parse(file);
  EXPECT_EQ(read.Cells()[593], 2);

  // A stream that runs off the end of the image is refused before anything is written.
  std::filesystem::remove("extract.pac");
  // The three bytes left can describe at most 12 cells, far short of a maze.
  const int64_t last = game_.ImageSize() - 3;
  EXPECT_THROW(rom.ExportLevelAtOffset(last), ERangeError);
  EXPECT_THROW(rom.ExportLevelAtOffset(-1), ERangeError);
  EXPECT_FALSE(std::filesystem::exists("extract.pac"));
}

TEST_F(LevelFileTest, ARefusedTextWritesNoFile) {
  const std::string path = dir_.File("refused.pac");
  try {
    rom_->ExportLevel(path, 0, "Name", "", "\u2713", "");
    ADD_FAILURE() << "accepted";
  } catch (const ETextEncodingError& e) {
    // The message must also name the target path, in quotes, so the user can tell which export
    // failed.
    EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
  }
  // The texts must be encoded before the file is created, or a refused one would leave a file
  // behind.
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace korvix
