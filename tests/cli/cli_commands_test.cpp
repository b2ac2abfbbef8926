// Every command's main path on the demo cartridge, checked against the core.
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli_test_support.h"
#include "model/level_file.h"
#include "model/level_renderer.h"
#include "model/rom_data.h"
#include "model/start_marker.h"
#include "patch/ips_reader.h"

namespace korvix::cli::test {
namespace {

// Runs the commands in the work folder and compares what they print or write with what the core
// classes give for the same ROM. Open supplies the reference: a TROMData on a file of the work
// folder, read with the demo's data file. The commands get no --data and have to find that data
// file themselves. Levels count from 1 on the command line and from 0 in the model. Some commands
// write demo.nes in place, so a test takes the bytes or the reference it needs from the old ROM
// before running them.
class CliCommandsTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    UseDemo();
  }
  std::string DataFile() const { return (Home() / "Resources" / "Korvix Demo.ini").string(); }
  // A new object per call, so a call made after a command sees the file as that command left it.
  std::unique_ptr<TROMData> Open(const std::string& name) const {
    return std::make_unique<TROMData>(W(name), DataFile());
  }
};

TEST_F(CliCommandsTest, InfoJsonHoldsTheModelsFacts) {
  const TRun run = Run({"info", "demo.nes", "--json"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  QJsonParseError error;
  const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(run.Out), &error);
  // Stops here, since an empty object would answer the lookups below with zeros.
  ASSERT_EQ(error.error, QJsonParseError::NoError) << run.Out;
  const QJsonObject info = json.object();
  const auto rom = Open("demo.nes");
  EXPECT_EQ(info["fileSize"].toInt(), rom->FileSize());
  EXPECT_EQ(info["mapperName"].toString().toStdString(), rom->MapperName());
  EXPECT_EQ(info["dataFile"].toString().toStdString(), DataFile());
  EXPECT_EQ(info["startX"].toInt(), rom->StartPosition().X);
  EXPECT_EQ(info["startY"].toInt(), rom->StartPosition().Y);
  EXPECT_EQ(info["startingLives"].toInt(), rom->StartingLives());
  const QJsonArray levels = info["levels"].toArray();
  // The loop uses the JSON index on the model too, so the two counts must agree first.
  ASSERT_EQ(levels.size(), rom->LevelCount());
  for (int i = 0; i < levels.size(); ++i) {
    const QJsonObject level = levels[i].toObject();
    EXPECT_EQ(level["number"].toInt(), i + 1);
    // The offset is hexadecimal text in the JSON, hence the base 16.
    EXPECT_EQ(level["startOffset"].toString().toInt(nullptr, 16), rom->LevelOffset(i));
    EXPECT_EQ(level["packedSize"].toInt(), rom->Level(i).PackedSize);
    EXPECT_EQ(level["pellets"].toInt(), rom->Level(i).PelletCount());
    // Finds the first earlier level at the same offset, as a number from 1; 0 means none. If
    // levels 0 and 4 shared an offset, i = 4 would give 1, while i = 0 would give 0, because the
    // search looks backwards only.
    int shares = 0;
    for (int j = 0; j < i && !shares; ++j)
      shares = rom->LevelOffset(j) == rom->LevelOffset(i) ? j + 1 : 0;
    // A level that shares with no earlier one has null here, which is compared as 0.
    EXPECT_EQ(level["sharesWith"].isNull() ? 0 : level["sharesWith"].toInt(), shares);
  }
  EXPECT_EQ(info["freeSpace"].toArray().size(), rom->FreeSpaceCount());
  EXPECT_GT(info["bytesAvailable"].toInt(), 0);
  EXPECT_GT(info["bytesNeeded"].toInt(), 0);

  const TRun text = Run({"info", "demo.nes"});
  ASSERT_EQ(text.Status, 0);
  EXPECT_NE(text.Out.find("Data file: " + DataFile()), std::string::npos) << text.Out;
  EXPECT_NE(text.Out.find("Levels: " + std::to_string(rom->LevelCount())), std::string::npos);
}

// A ROM cut inside its CHR data: info warns in a line naming the bytes missing, and
// --json gives them as missingBytes (0 for a whole file).
TEST_F(CliCommandsTest, InfoWarnsOfAFileShorterThanItsHeaderSays) {
  Bytes bytes = ReadWholeFile(W("demo.nes"));
  // CHR data comes last in an iNES file, so cutting the end by 2048 bytes falls inside it. The ROM
  // still opens: the runs below expect status 0.
  bytes.resize(bytes.size() - 2048);
  WriteFileAtomic(W("cut.nes"), bytes);

  const TRun text = Run({"info", "cut.nes"});
  ASSERT_EQ(text.Status, 0) << text.Err;
  EXPECT_NE(text.Out.find("\nWarning: \"cut.nes\" is 2048 bytes shorter than its header says"),
            std::string::npos)
      << text.Out;
  EXPECT_NE(text.Out.find("inside its CHR data"), std::string::npos) << text.Out;
  const TRun json = Run({"info", "cut.nes", "--json"});
  ASSERT_EQ(json.Status, 0) << json.Err;
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(json.Out))
                .object()["missingBytes"]
                .toInt(-1),
            2048)
      << json.Out;

  const TRun whole = Run({"info", "demo.nes", "--json"});
  // The default of -1 keeps an absent key from passing for a count of 0.
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(whole.Out))
                .object()["missingBytes"]
                .toInt(-1),
            0);
  EXPECT_EQ(Run({"info", "demo.nes"}).Out.find("Warning:"), std::string::npos);
}

TEST_F(CliCommandsTest, ExportAndImportMoveAMazeBetweenLevels) {
  const Bytes before = ReadWholeFile(W("demo.nes"));
  ASSERT_EQ(Run({"export-level", "demo.nes", "2", "two.pac", "--name", "Second", "--author", "Me"})
                .Status,
            0);
  EXPECT_EQ(TROMData::ReadLevelHeader(W("two.pac")).Name, "Second");
  EXPECT_EQ(TROMData::ReadLevelHeader(W("two.pac")).Author, "Me");

  const TRun run = Run({"import-level", "demo.nes", "1", "two.pac", "--output", "out.nes"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(ReadWholeFile(W("demo.nes")), before);
  // Opened while demo.nes is unchanged; the import at the end of the test writes into that file.
  const auto original = Open("demo.nes");
  const auto changed = Open("out.nes");
  EXPECT_EQ(changed->Level(0).Tiles, original->Level(1).Tiles);
  // The other levels must keep their mazes, which catches an import that spills into a neighbour.
  for (int i = 1; i < original->LevelCount(); ++i) {
    EXPECT_EQ(changed->Level(i).Tiles, original->Level(i).Tiles) << i;
  }

  // In place, without --output.
  ASSERT_EQ(Run({"import-level", "demo.nes", "3", "two.pac"}).Status, 0);
  EXPECT_EQ(Open("demo.nes")->Level(2).Tiles, original->Level(1).Tiles);
}

TEST_F(CliCommandsTest, ExportLevelWritesItsTextsInWindows1252) {
  ASSERT_EQ(
      Run({"export-level", "demo.nes", "1", "one.pac", "--name", "It\u2019s \u20AC5 \u2013 ok"})
          .Status,
      0);
  const Bytes file = ReadWholeFile(W("one.pac"));
  // The text is a length byte and one byte per character: 0x0C is 12, so 13 bytes are compared.
  // The same text in UTF-8 would take 18 bytes, as three of its characters need 3 bytes each. The
  // literal is split after \x80 because a hex escape runs on over hex digits and would swallow the
  // 5.
  EXPECT_EQ(std::string(file.begin() + 11, file.begin() + 11 + 13), std::string("\x0CIt\x92s \x80"
                                                                                "5 \x96 ok"));
  EXPECT_EQ(TROMData::ReadLevelHeader(W("one.pac")).Name, "It\u2019s \u20AC5 \u2013 ok");
}

TEST_F(CliCommandsTest, ExtractWritesTheMazeAtAnOffset) {
  const auto rom = Open("demo.nes");
  char offset[16];
  // Plain hex digits without a prefix, the form the command takes: 0x2010 becomes "2010".
  std::snprintf(offset, sizeof offset, "%X", rom->LevelOffset(1));
  // Without a file name the maze goes to extract.pac.
  ASSERT_EQ(Run({"extract", "demo.nes", offset}).Status, 0);
  ASSERT_EQ(Run({"extract", "demo.nes", offset, "second.pac"}).Status, 0);
  for (const char* name : {"extract.pac", "second.pac"}) {
    const TLevelFile file = TLevelFile::Parse(ReadWholeFile(W(name)));
    ASSERT_TRUE(file.Accepted()) << name;
    EXPECT_EQ(file.Cells(), rom->Level(1).Tiles) << name;
  }
}

TEST_F(CliCommandsTest, RenderDrawsTheWindowsPicture) {
  auto rom = Open("demo.nes");
  // The reference takes the palette routine and the default palette before it draws, so that its
  // colours are those of the rendered picture.
  rom->InstallPaletteHack((Home() / "Resources" / "palhack.bin").string());
  rom->LoadDefaultPalette();
  rom->SelectLevel(2);
  TBitmap32 withStart(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
  rom->DrawLevel(withStart, true, TStartMarker::MakeIconList());
  TBitmap32 plain(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
  rom->DrawLevel(plain, false, TStartMarker::MakeIconList());

  ASSERT_EQ(Run({"render", "demo.nes", "3", "window.png", "--scale", "2", "--grid"}).Status, 0);
  const QImage window(QString::fromStdString(W("window.png")));
  // A picture that could not be loaded has width 0, so this also stops the test before pixels are
  // read.
  ASSERT_EQ(window.width(), 352);
  ASSERT_EQ(window.height(), 432);
  int mismatches = 0;
  for (int y = 0; y < 432; ++y) {
    for (int x = 0; x < 352; ++x) {
      // A cell of 8 pixels is 16 wide at scale 2, and the line lies on its first pixel, except at
      // the picture's own edge. So x = 16 is a line, x = 0 is not, and x = 17 shows bitmap pixel
      // 8.
      const bool gridLine = (x % 16 == 0 && x > 0) || (y % 16 == 0 && y > 0);
      // The alpha byte is set to opaque on the expected side, so the comparison rests on the
      // colours alone.
      const QRgb expected = gridLine ? 0xFFFFFFFF : (withStart.Pixel(x / 2, y / 2) | 0xFF000000);
      // Counting gives one failure with a number in place of up to 152064, one per pixel.
      mismatches += window.pixel(x, y) != expected;
    }
  }
  EXPECT_EQ(mismatches, 0);

  // Without --scale a picture pixel is a bitmap pixel, so the two are compared at the same x and
  // y.
  ASSERT_EQ(Run({"render", "demo.nes", "3", "plain.png", "--no-start"}).Status, 0);
  const QImage small(QString::fromStdString(W("plain.png")));
  ASSERT_EQ(small.width(), 176);
  mismatches = 0;
  for (int y = 0; y < 216; ++y) {
    for (int x = 0; x < 176; ++x)
      mismatches += small.pixel(x, y) != (plain.Pixel(x, y) | 0xFF000000);
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(CliCommandsTest, RenderFollowsTheViewPreferences) {
  // A red grid and a marker blended at opacity 0, which leaves the maze as it is.
  WriteFileAtomic((Home() / "options.ini").string(),
                  std::string("[General]\r\nIconTrans=1\r\nIconOpaque=0\r\n"
                              "[Gridline]\r\nA=255\r\nR=255\r\nG=0\r\nB=0\r\n"));
  auto rom = Open("demo.nes");
  rom->InstallPaletteHack((Home() / "Resources" / "palhack.bin").string());
  rom->LoadDefaultPalette();
  rom->SelectLevel(0);
  TBitmap32 plain(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
  rom->DrawLevel(plain, false, TStartMarker::MakeIconList());

  // No --no-start here: the marker is drawn, and at opacity 0 the result must equal the picture
  // without it.
  ASSERT_EQ(Run({"render", "demo.nes", "1", "pref.png", "--scale", "2", "--grid"}).Status, 0);
  const QImage picture(QString::fromStdString(W("pref.png")));
  ASSERT_EQ(picture.width(), 352);
  int mismatches = 0;
  for (int y = 0; y < 432; ++y) {
    for (int x = 0; x < 352; ++x) {
      const bool gridLine = (x % 16 == 0 && x > 0) || (y % 16 == 0 && y > 0);
      // The line colour is the ARGB value of the options: A and R 255, G and B 0.
      const QRgb expected = gridLine ? 0xFFFF0000 : (plain.Pixel(x / 2, y / 2) | 0xFF000000);
      mismatches += picture.pixel(x, y) != expected;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(CliCommandsTest, SetWritesTheStartingValues) {
  const Bytes before = ReadWholeFile(W("demo.nes"));
  const TRun run = Run({"set", "demo.nes", "--lives", "5", "--stage", "7", "--score", "012340",
                        "--start", "20,30", "--output", "set.nes"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(ReadWholeFile(W("demo.nes")), before);
  const auto rom = Open("set.nes");
  EXPECT_EQ(rom->StartingLives(), 5);
  EXPECT_EQ(rom->StartStage(), 7);
  // Digit 0 is the leftmost, and the leading zero of "012340" has to survive as a digit.
  const int digits[] = {0, 1, 2, 3, 4, 0};
  for (int d = 0; d < 6; ++d) EXPECT_EQ(rom->ScoreDigit(d), digits[d]);
  EXPECT_EQ(rom->StartPosition().X, 20);
  EXPECT_EQ(rom->StartPosition().Y, 30);
  // The palette routine was installed on the way, as opening in the window does.
  EXPECT_NE(Run({"info", "set.nes"}).Out.find("Palette routine: installed"), std::string::npos);
}

TEST_F(CliCommandsTest, IpsThenApplyGivesTheModifiedFile) {
  ASSERT_EQ(Run({"set", "demo.nes", "--lives", "4", "--output", "hack.nes"}).Status, 0);
  ASSERT_EQ(Run({"ips", "demo.nes", "hack.nes", "hack.ips"}).Status, 0);
  const Bytes patch = ReadWholeFile(W("hack.ips"));
  // An IPS patch records the bytes that differ, so few changes must give a small file.
  EXPECT_LT(patch.size(), 2000u);
  ASSERT_EQ(Run({"apply", "hack.ips", "demo.nes", "back.nes"}).Status, 0);
  EXPECT_EQ(ReadWholeFile(W("back.nes")), ReadWholeFile(W("hack.nes")));
  // Applies the same patch without the command, which tells a bad patch from a fault in apply.
  EXPECT_EQ(ApplyIPS(patch, ReadWholeFile(W("demo.nes"))), ReadWholeFile(W("hack.nes")));
}

TEST_F(CliCommandsTest, HelpAndVersion) {
  const TRun help = Run({"--help"});
  EXPECT_EQ(help.Status, 0);
  // A name has to appear in the general help and also have a help text of its own. The list is
  // kept by hand; bps has its help test beside its patch tests.
  for (const char* command :
       {"info", "export-level", "import-level", "extract", "render", "set", "ips", "apply"}) {
    EXPECT_NE(help.Out.find(command), std::string::npos) << command;
    const TRun commandHelp = Run({command, "--help"});
    EXPECT_EQ(commandHelp.Status, 0) << command;
    EXPECT_NE(commandHelp.Out.find(std::string("korvix-cli ") + command), std::string::npos);
  }
  const TRun version = Run({"--version"});
  EXPECT_EQ(version.Status, 0);
  // Compared whole, so a new version number has to be entered here too.
  EXPECT_EQ(version.Out, "korvix-cli 0.1\n");
}

}  // namespace
}  // namespace korvix::cli::test
