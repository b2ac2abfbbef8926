/*
 * Checks how a tile number gets its class: from nothing at all, from a 64-byte table in the ROM
 * image, or from the [Tiles] section of a data file. The first tests build the classes directly
 * through FromTable and FromTilesSection. The later ones go through Read, which chooses between
 * those two by the keys it finds and puts the data file's name into its range error. The tests
 * share no state, since each makes its own ini text or byte image in memory.
 */
#include "check/tile_classes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "rom/errors.h"
#include "rom/mem_ini_hex_file.h"

namespace korvix {
namespace {

TEST(TileClassesTest, WithoutAnyClassesOnlyTile3IsKnownAsAPellet) {
  const TTileClasses classes;
  EXPECT_FALSE(classes.Complete());
  EXPECT_EQ(classes.Source(), TTileClasses::TSource::PelletOnly);
  EXPECT_EQ(classes.Of(3), TTileClass::Pellet);
  EXPECT_TRUE(classes.IsPellet(3));
  EXPECT_FALSE(classes.IsPellet(4));
  EXPECT_FALSE(classes.Walkable(0));
}

TEST(TileClassesTest, TableCodesAboveTunnelAndTilesBeyond63AreWalls) {
  std::array<uint8_t, 64> table{};
  // Codes 1 to 5 stand for Path, Pellet, PowerPellet, Door and Tunnel, in that order.
  table[0] = 1;
  table[3] = 2;
  table[4] = 3;
  table[9] = 4;
  table[7] = 5;
  table[10] = 6;  // not a class code
  table[11] = 0xFF;
  const TTileClasses classes = TTileClasses::FromTable(table, 0x7F40);
  EXPECT_TRUE(classes.Complete());
  EXPECT_EQ(classes.Of(0), TTileClass::Path);
  EXPECT_EQ(classes.Of(3), TTileClass::Pellet);
  EXPECT_EQ(classes.Of(4), TTileClass::PowerPellet);
  EXPECT_EQ(classes.Of(9), TTileClass::Door);
  EXPECT_EQ(classes.Of(7), TTileClass::Tunnel);
  EXPECT_EQ(classes.Of(10), TTileClass::Wall);
  EXPECT_EQ(classes.Of(11), TTileClass::Wall);
  // The table covers tiles 0 to 63, so 64 is the first number past it and 255 the last a byte can
  // hold.
  EXPECT_EQ(classes.Of(64), TTileClass::Wall);
  EXPECT_EQ(classes.Of(255), TTileClass::Wall);
  EXPECT_TRUE(classes.Walkable(7));
  // A door has a class of its own but does not count as walkable, while a tunnel does.
  EXPECT_FALSE(classes.Walkable(9));
  EXPECT_EQ(classes.SourceText(), "the ROM's tile-class table at 7F40");
}

TEST(TileClassesTest, TilesSectionListsHexNumbersPerClass) {
  // The numbers are hexadecimal, so 2A is tile 42. The powerpellet line also shows that key case
  // and blanks around the equals sign and the comma do not matter.
  const auto ini = TMemINIHexFile::FromText(
      "[Tiles]\nPath=00\nPellet=03\npowerpellet = 04 , 2A\nDoor=09\nTunnel=07,08\nWall=01,03\n");
  const TTileClasses classes = TTileClasses::FromTilesSection(ini);
  EXPECT_EQ(classes.Source(), TTileClasses::TSource::TilesSection);
  EXPECT_EQ(classes.Of(0), TTileClass::Path);
  EXPECT_EQ(classes.Of(0x2A), TTileClass::PowerPellet);
  EXPECT_EQ(classes.Of(8), TTileClass::Tunnel);
  EXPECT_EQ(classes.Of(5), TTileClass::Wall);  // not listed
  // Wall is read before the other keys, so a tile listed twice takes the other class.
  EXPECT_EQ(classes.Of(3), TTileClass::Pellet);
  EXPECT_EQ(classes.Of(1), TTileClass::Wall);
}

// Tile 3 is the pellet whenever the section names no pellet tiles and no key names
// tile 3 itself; a section that names its pellets, or gives tile 3 a class, is taken
// as it is written.
TEST(TileClassesTest, Tile3IsThePelletUnlessTheSectionSaysOtherwise) {
  struct TCase {
    const char* section;
    uint8_t tile;
    TTileClass expected;
  };
  const TCase cases[] = {
      {"[Tiles]\nPath=00\nDoor=09\n", 3, TTileClass::Pellet},
      {"[Tiles]\nPath=00\nDoor=09\n", 5, TTileClass::Wall},
      {"[Tiles]\nPath=00\nPellet=\n", 3, TTileClass::Pellet},
      {"[Tiles]\n", 3, TTileClass::Pellet},
      {"[Tiles]\nPath=00\nPellet=05\n", 5, TTileClass::Pellet},
      {"[Tiles]\nPath=00\nPellet=05\n", 3, TTileClass::Wall},
      {"[Tiles]\nPellet=05\nPowerPellet=03\n", 3, TTileClass::PowerPellet},
      {"[Tiles]\nPath=00,03\n", 3, TTileClass::Path},
      {"[Tiles]\nTunnel=03\n", 3, TTileClass::Tunnel},
      {"[Tiles]\nWall=03\nPath=00\n", 3, TTileClass::Wall},
      {"[Tiles]\nWall=01\nPath=00\n", 3, TTileClass::Pellet},
  };
  for (const TCase& c : cases) {
    const TTileClasses classes =
        TTileClasses::FromTilesSection(TMemINIHexFile::FromText(c.section));
    EXPECT_EQ(classes.Of(c.tile), c.expected) << c.section << "tile " << int(c.tile);
    // Even a bare [Tiles] header makes the classes complete, unlike a default-constructed object.
    EXPECT_TRUE(classes.Complete()) << c.section;
  }
}

TEST(TileClassesTest, ATilesEntryThatIsNoTileNumberNamesKeyAndText) {
  // Each value breaks in its own way: G is no hex digit, 100 is 256 and does not fit a byte, the $
  // prefix is not taken, and two commas leave an empty item.
  for (const char* value : {"03,3G", "100", "$03", "03,,04"}) {
    const auto ini = TMemINIHexFile::FromText(std::string("[Tiles]\nPellet=") + value + "\n");
    try {
      TTileClasses::FromTilesSection(ini);
      ADD_FAILURE() << value << " was accepted";
    } catch (const EConvertError& e) {
      EXPECT_NE(std::string(e.what()).find("key Pellet of section Tiles"), std::string::npos)
          << e.what();
    }
  }
}

TEST(TileClassesTest, TheRomTableWinsOverTheTilesSection) {
  std::vector<uint8_t> image(0x200, 0);
  // The offset in the key is hexadecimal: the table covers 0x100 to 0x13F, which puts tile 5 at
  // 0x105.
  image[0x100 + 5] = 5;  // tile 5 a tunnel in the ROM's table
  const auto both = TMemINIHexFile::FromText("[General]\nTileClasses=100\n[Tiles]\nPath=05\n");
  const TTileClasses fromRom = TTileClasses::Read(both, image, "game.ini");
  EXPECT_EQ(fromRom.Source(), TTileClasses::TSource::RomTable);
  EXPECT_EQ(fromRom.Of(5), TTileClass::Tunnel);

  const auto tilesOnly = TMemINIHexFile::FromText("[Tiles]\nPath=05\n");
  EXPECT_EQ(TTileClasses::Read(tilesOnly, image, "game.ini").Of(5), TTileClass::Path);

  // A [General] section without TileClasses, and no [Tiles] section, leaves the classes incomplete
  // instead of raising an error.
  const auto neither = TMemINIHexFile::FromText("[General]\nLevelPointers=100\n");
  EXPECT_FALSE(TTileClasses::Read(neither, image, "game.ini").Complete());
}

TEST(TileClassesTest, ATableOutsideTheRomIsARangeErrorNamingTheDataFile) {
  std::vector<uint8_t> image(0x200, 0);
  // The last offset that fits: 0x1C0 plus 64 bytes ends at 0x200, exactly the image size. One
  // further, 1C1, would need a byte at 0x200.
  EXPECT_NO_THROW(
      TTileClasses::Read(TMemINIHexFile::FromText("[General]\nTileClasses=1C0\n"), image, "g.ini"));
  try {
    TTileClasses::Read(TMemINIHexFile::FromText("[General]\nTileClasses=1C1\n"), image, "g.ini");
    ADD_FAILURE() << "a table past the end was accepted";
  } catch (const ERangeError& e) {
    EXPECT_EQ(std::string(e.what()),
              "g.ini: the tile-class table (key TileClasses, offset 1C1) does not lie inside the "
              "ROM");
  }
  // An offset that is no number fails as a conversion error, before any range can be judged.
  EXPECT_THROW(
      TTileClasses::Read(TMemINIHexFile::FromText("[General]\nTileClasses=x\n"), image, "g.ini"),
      EConvertError);
}

}  // namespace
}  // namespace korvix
