// What `info` and a failing save tell about room for the mazes: the packer's own
// figures, not a plain sum of the data file's ranges.
#include <QJsonDocument>
#include <QJsonObject>

#include "cli_test_support.h"
#include "fixtures/rom_fixture.h"
#include "model/level_packer.h"

namespace korvix::cli::test {
namespace {

using fixtures::TCells;
using fixtures::TGameFixture;

int PackedSize(const TCells& cells) {
  return static_cast<int>(PackLevelCells(cells).size());
}

class CliPackingSpaceTest : public CliTest {
 protected:
  void WriteFixture(const TGameFixture& game) {
    WriteFileAtomic(W("fixture.nes"), game.Image());
    WriteFileAtomic(W("fixture.ini"), game.DataFileText());
    WriteFileAtomic((Home() / "Resources" / "palhack.bin").string(), Bytes(64, 0x60));
  }
};

TEST_F(CliPackingSpaceTest, InfoCountsWhatPackingUses) {
  const TCells base = fixtures::PatternMaze(1);
  const TCells twin = fixtures::SameChecksumAs(base);  // other cells, same checksum
  TGameFixture game;
  game.Mazes = {base, twin, base};
  // The second range lies in bank 1, where no pointer of the table in bank 0 reaches.
  game.FreeSpace = {{0x2000, 0x3FFF}, {0x4900, 0x4FFF}};
  WriteFixture(game);
  const int needed = PackedSize(base) + PackedSize(twin);

  const TRun json = Run({"info", "fixture.nes", "--data", "fixture.ini", "--json"});
  ASSERT_EQ(json.Status, 0) << json.Err;
  const QJsonObject info = QJsonDocument::fromJson(QByteArray::fromStdString(json.Out)).object();
  EXPECT_EQ(info["bytesNeeded"].toInt(), needed);
  EXPECT_EQ(info["bytesAvailable"].toInt(), 0x2000);

  const TRun text = Run({"info", "fixture.nes", "--data", "fixture.ini"});
  ASSERT_EQ(text.Status, 0) << text.Err;
  EXPECT_NE(text.Out.find("Bytes needed when packed now: " + std::to_string(needed) + "\n"),
            std::string::npos)
      << text.Out;
  EXPECT_NE(text.Out.find("Bytes available: 8192\n"), std::string::npos) << text.Out;
}

struct TNoRoomCase {
  std::string Name;
  std::vector<std::pair<int32_t, int32_t>> FreeSpace;
  std::vector<TCells> Mazes;
  int Missing;
};

void PrintTo(const TNoRoomCase& c, std::ostream* out) {
  *out << c.Name;
}

class CliNoRoomTest : public CliPackingSpaceTest,
                      public ::testing::WithParamInterface<TNoRoomCase> {};

TEST_P(CliNoRoomTest, ASaveThatDoesNotFitTellsTheExactShortfall) {
  TGameFixture game;
  game.FreeSpace = GetParam().FreeSpace;
  game.Mazes = GetParam().Mazes;
  WriteFixture(game);
  const auto before = Snapshot();
  const TRun run = Run({"set", "fixture.nes", "--lives", "2", "--data", "fixture.ini"});
  ExpectOneLineError(run, "fixture.nes");
  EXPECT_NE(run.Err.find(": " + std::to_string(GetParam().Missing) + " bytes missing."),
            std::string::npos)
      << run.Err;
  EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CliNoRoomTest,
    ::testing::Values(
        // 256 bytes for two mazes: the total shortfall.
        TNoRoomCase{"TooSmall",
                    {{0x2000, 0x20FF}},
                    {fixtures::WorstCaseMaze(), fixtures::PatternMaze(3)},
                    594 + PackedSize(fixtures::PatternMaze(3)) - 256},
        // 712 bytes would hold 756, but after the blank maze the longest run is 350.
        TNoRoomCase{"InPieces",
                    {{0x2000, 0x21FF}, {0x2800, 0x28C7}},
                    {fixtures::UniformMaze(0), fixtures::WorstCaseMaze()},
                    594 - 350},
        // Of 0x3F00-0x4800 only the 272 bytes up to the end of bank 0 can be used.
        TNoRoomCase{"BeyondTheBank", {{0x3F00, 0x4800}}, {fixtures::WorstCaseMaze()}, 594 - 272}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
}  // namespace korvix::cli::test
