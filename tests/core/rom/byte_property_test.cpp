/*
 * Reads and writes single bytes of a four-byte image through T1ByteProperty, then looks such
 * properties up by name in a T1BytePropertyList. A property works on the image it was given and
 * not on a copy, so the tests check its effect with ReadByte and Changed. The list either takes
 * over its properties or merely refers to them, depending on the constructor argument.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "rom/byte_property.h"
#include "rom/byte_property_list.h"
#include "rom/errors.h"
#include "rom/property_not_exist_error.h"
#include "rom/rom_image.h"

namespace korvix {
namespace {

// The values lie on both sides of the sign change: 0, 127, -128 and -1 when read as signed.
TROMImage MakeImage() {
  return TROMImage(std::vector<uint8_t>{0x00, 0x7F, 0x80, 0xFF}, "x.nes");
}

TEST(ByteProperty, ReadsAndWritesTheByteAtItsOffset) {
  TROMImage image = MakeImage();
  T1ByteProperty p(image, "StartingLives", 1);
  EXPECT_EQ(p.Name(), "StartingLives");
  EXPECT_EQ(p.Offset(), 1);
  EXPECT_EQ(&p.Image(), &image);
  EXPECT_EQ(p.GetValue(), 0x7F);
  p.SetValue(300);  // only the low 8 bits count
  // 300 - 256 = 44.
  EXPECT_EQ(image.ReadByte(1), 44);
  EXPECT_EQ(p.GetValue(), 44);
}

TEST(ByteProperty, ChangedFollowsTheImagesByteWrite) {
  TROMImage image = MakeImage();
  T1ByteProperty p(image, "StartStage", 3);
  p.SetValue(0xFF);
  EXPECT_FALSE(image.Changed());
  // 0x1FF is cut to 0xFF, which the byte already holds, so this does not count as a change either.
  p.SetValue(0x1FF);
  EXPECT_FALSE(image.Changed());
  p.SetValue(0);
  EXPECT_TRUE(image.Changed());
}

TEST(ByteProperty, SignedValueIsTwosComplement) {
  TROMImage image = MakeImage();
  struct Case {
    int offset;
    int expected;
  };
  for (const Case c : {Case{0, 0}, Case{1, 127}, Case{2, -128}, Case{3, -1}}) {
    EXPECT_EQ(T1ByteProperty(image, "P", c.offset).GetSignedValue(), c.expected);
  }
  T1ByteProperty p(image, "P", 0);
  p.SetSignedValue(-11);
  // 256 - 11 = 245 = 0xF5.
  EXPECT_EQ(image.ReadByte(0), 0xF5);
  EXPECT_EQ(p.GetSignedValue(), -11);
}

TEST(ByteProperty, AnOffsetOutsideTheImageIsARangeError) {
  TROMImage image = MakeImage();
  // Offset 4 is the first one past the end. Constructing the property is allowed; the error comes
  // on access.
  T1ByteProperty p(image, "LevelPointers", 4);
  EXPECT_THROW(p.GetValue(), ERangeError);
  EXPECT_THROW(p.SetValue(1), ERangeError);
  EXPECT_THROW(T1ByteProperty(image, "P", -1).GetValue(), ERangeError);
}

TEST(BytePropertyList, KeepsNamesBesideThePropertiesInOrder) {
  TROMImage image = MakeImage();
  // With true the list owns what is added, so the raw pointer from new below is handed over as
  // well.
  T1BytePropertyList list(true);
  list.Add(std::make_unique<T1ByteProperty>(image, "LevelPointers", 0));
  list.Add(new T1ByteProperty(image, "StartStage", 2));
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"LevelPointers", "StartStage"}));
  EXPECT_EQ(list.Items(1).Offset(), 2);
  EXPECT_THROW(list.Items(2), ERangeError);
}

TEST(BytePropertyList, ByNameIgnoresCaseButNotSpacesAndFindsTheFirst) {
  TROMImage image = MakeImage();
  T1BytePropertyList list(true);
  list.Add(std::make_unique<T1ByteProperty>(image, "LevelPointers", 1));
  list.Add(std::make_unique<T1ByteProperty>(image, "LEVELPOINTERS", 2));
  EXPECT_EQ(list.ByName("levelpointers").Offset(), 1);
  EXPECT_EQ(list.ByName("LevelPointers").Name(), "LevelPointers");
  try {
    list.ByName("Level Pointers");
    ADD_FAILURE() << "no error";
  } catch (const EPROPERTYNOTEXIST& e) {
    EXPECT_STREQ(e.what(), "Property does not exist.");
  }
  EXPECT_THROW(list.ByName(""), EKorvixError);
  EXPECT_THROW(T1BytePropertyList().ByName("LevelPointers"), EPROPERTYNOTEXIST);
}

TEST(BytePropertyList, ANonOwningListLeavesItsPropertiesAlive) {
  TROMImage image = MakeImage();
  T1ByteProperty outside(image, "StartingPosX", 3);
  {
    // The property lives on the stack and must not be deleted by the list, hence false. It is read
    // again after the list is gone.
    T1BytePropertyList list(false);
    list.Add(&outside);
    EXPECT_EQ(&list.ByName("startingposx"), &outside);
  }
  EXPECT_EQ(outside.GetValue(), 0xFF);
}

}  // namespace
}  // namespace korvix
