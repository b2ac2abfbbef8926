#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/data_file_values.h"
#include "model/free_space.h"
#include "model/free_space_list.h"
#include "model/game_layout.h"
#include "model/level.h"
#include "model/level_header_info.h"
#include "model/level_list.h"
#include "model/maze_geometry.h"
#include "model/packing_space.h"
#include "model/rom_snapshot.h"
#include "model/start_marker.h"
#include "model/start_position.h"
#include "model/written_image.h"
#include "rom/bitmap32.h"
#include "rom/byte_property_list.h"
#include "rom/ines_image.h"
#include "rom/rect.h"
#include "rom/save_result.h"

namespace korvix {

inline constexpr int kTileBitmapWidth = 2040;
inline constexpr int kTileBitmapHeight = 8;

// 64 pixel values 0..3 of one 8x8 tile, row-major.
using TTilePixels = std::array<uint8_t, 64>;

// Result of HitTestStart: Kind 1 / Index 0 for the start position, -1 / -1 for nothing.
struct TStartHit {
  int32_t Kind = -1;
  int32_t Index = -1;
};

// The opened game: the ROM image, the values its data file gives, the decoded mazes,
// the free space, caches of the tile graphics and palettes, and the tile bitmap.
//
// Creating a model checks every place that the data file and the ROM's pointers
// name against the image before anything is read: a place outside the image throws
// ERangeError naming the data file key (or level) and the offset, and no model
// results. A data file value that does not convert throws EConvertError.
class TROMData {
 public:
  // Loads the ROM file and the data file, decodes every maze, reads the start
  // position and the title palette. No level is selected yet.
  TROMData(const std::string& ROMFileName, const std::string& DataFileName);
  // The same from memory: the bytes of an iNES file and the text of a data file.
  // Nothing is read from disk; ROMFileName only names the file Save writes to
  // (an empty name makes Save fail with WriteFailed); DataFileName only names the
  // data file.
  TROMData(std::vector<uint8_t> ROMBytes, const std::string& DataFileText,
           const std::string& ROMFileName = {}, const std::string& DataFileName = {});
  // The bytes of an iNES file read once by the caller (ROMFileName names the file
  // Save writes to) with a data file already read.
  TROMData(std::vector<uint8_t> ROMBytes, TGameLayout Layout, const std::string& ROMFileName,
           const std::string& DataFileName);
  ~TROMData();
  TROMData(const TROMData&) = delete;
  TROMData& operator=(const TROMData&) = delete;

  // Packs and places every maze, writes the palettes and the start position, then
  // writes the file. The result says why it failed: NoRoom when a maze did not fit
  // (the image is then exactly as before), WriteFailed with the file error's text
  // when the file could not be written (the image then holds what was to be written
  // and the changed flag stays set).
  [[nodiscard]] TSaveResult Save();
  // The same, written to FileName instead of the ROM's own file.
  [[nodiscard]] TSaveResult SaveTo(const std::string& FileName);
  // Save with the write-out made of the game as it is now (WriteOut() without a
  // routine or start level), so that what asked about its packing space first does
  // not pack the mazes a second time. A write-out of a game that changed since is
  // the caller's fault: it would be written as it is.
  [[nodiscard]] TSaveResult Save(TWrittenImage written);
  // What the mazes need and what the free space gives them, by the rules PackLevels
  // follows; after a NoRoom failure Missing tells at least how many bytes more the
  // free space would need. Nothing is changed.
  TPackingSpace PackingSpace() const;
  // The image as Save writes it, the game itself untouched: every maze packed and
  // placed (one packing run), then the level palette (while a level is selected), the
  // title palette and the start position written into the copy. A copy made for
  // playing adds two things in the same pass: the palette Routine installed when it
  // is missing (before the palettes are written, as opening installs it), and, with a
  // StartLevel of 0 or more, the starting stage that begins the game at that level.
  // ERangeError for a StartLevel that does not exist.
  // WriteOut's bytes alone: empty when a maze finds no room.
  std::vector<uint8_t> PackedImageBytes() const { return WriteOut().Bytes; }
  TWrittenImage WriteOut(std::span<const uint8_t> Routine = {}, int StartLevel = -1) const;

  // --- What the game holds --------------------------------------------------------
  // The ROM image and the path of the data file it was opened with.
  TiNESImage& NESImage() { return *Image; }
  const TiNESImage& NESImage() const { return *Image; }
  const std::string& DataFilePath() const { return DataFileName; }
  // The data file as it was read, once, when the game was opened.
  const TGameLayout& Layout() const { return layout_; }
  // The named bytes of the data file and its other values.
  T1BytePropertyList& ByteProperties() { return *Properties; }
  const T1BytePropertyList& ByteProperties() const { return *Properties; }
  TDataFileValues DataFileValues() const { return layout_.Values; }
  // The mazes: level Index counts from 0 (ERangeError when there is no such level).
  int LevelCount() const;
  TLevel& Level(int Index);
  const TLevel& Level(int Index) const;
  // The level SelectLevel made current: -1 and nullptr before the first SelectLevel.
  int SelectedLevelIndex() const { return CurrentLevelIndex; }
  TLevel* SelectedLevel() { return CurrentLevel; }
  const TLevel* SelectedLevel() const { return CurrentLevel; }
  // The lists themselves, for the packer's own functions (TLevelStore).
  const TLevelList& LevelList() const { return *Levels; }
  const TFreeSpaceList& FreeSpaceList() const { return *FreeSpaces; }
  // The free space ranges in the order of the data file (Index below FreeSpaceCount).
  int FreeSpaceCount() const;
  const TFreeSpace& FreeSpaceRange(int Index) const;
  // The player's start; the image takes it on Save.
  TStartPosition StartPosition() const { return {StartX, StartY}; }
  void SetStartPosition(TStartPosition Position);
  // The starting values the game begins with, read from and written to the image.
  int StartingLives() const;
  void SetStartingLives(int Lives);
  int StartStage() const;
  void SetStartStage(int Stage);
  // The caches: the tile graphics and the two palettes as 32-byte blocks (sub-palette
  // Pal, entry Idx at 4 Pal + Idx). Setting them touches only the caches.
  const TTileCache& TileCacheBytes() const { return TileCache; }
  void SetTileCacheBytes(const TTileCache& Bytes) { TileCache = Bytes; }
  const TPaletteBlock& LevelPaletteBlock() const { return LevelPalette; }
  void SetLevelPaletteBlock(const TPaletteBlock& Block) { LevelPalette = Block; }
  const TPaletteBlock& TitlePaletteBlock() const { return TitlePalette; }
  void SetTitlePaletteBlock(const TPaletteBlock& Block) { TitlePalette = Block; }
  // The rendered tiles (2040 x 8, tile t at x = 8 t); nullptr before the first SelectLevel.
  const TBitmap32* TileBitmapImage() const { return TileBitmap.get(); }

  // Everything an edit can change, and a return to it: the image's bytes, every
  // maze, the start, the caches, the selected level (whose tiles are rendered anew)
  // and the changed flag. A snapshot of another game (other size or level count)
  // throws ERangeError and changes nothing.
  TROMSnapshot Snapshot() const;
  void Restore(const TROMSnapshot& State);
  // A game of its own holding everything this one holds (the state of Snapshot, the
  // colours, the same file names), for work on the side that must not touch this
  // one. The data file is not read again: the copy has this one's layout.
  std::unique_ptr<TROMData> Copy() const;

  // Tile cache: the first 4096 bytes of the CHR data.
  void ReadTileCache();
  void WriteTileCache();
  // Level palette: sub-palette 0 from the current level's entry of the per-level
  // table, sub-palettes 1..7 from the shared block; title palette: 32 bytes.
  // The level palette is read and written only while a level is selected (before
  // that the cache holds nothing from the image; both calls then do nothing).
  void ReadLevelPalette();
  void WriteLevelPalette();
  void ReadTitlePalette();
  void WriteTitlePalette();
  // Pal 0..7, Idx 0..3; these touch only the caches (ERangeError outside).
  uint8_t LevelPaletteEntry(int Pal, int Idx) const;
  void SetLevelPaletteEntry(int Pal, int Idx, uint8_t Value);
  uint8_t TitlePaletteEntry(int Pal, int Idx) const;
  void SetTitlePaletteEntry(int Pal, int Idx, uint8_t Value);

  // Makes level Index current (ERangeError when there is no such level), creates the
  // tile bitmap on first use, reads the tile cache and level palette and renders
  // the tiles.
  void SelectLevel(int Index);
  // Cells of the current level; SetTile always sets the changed flag.
  uint8_t GetTile(int X, int Y) const;
  void SetTile(int X, int Y, uint8_t Tile);
  // The column that mirror painting writes for a cell in column X: the data file's
  // MirrorColumnSum - X, or -1 when that lies outside the maze or is column X itself
  // (nothing to mirror).
  int MirrorColumn(int X) const;

  void SetChanged(bool Value);
  bool Changed() const;

  // Forwarders to the image.
  std::string FileName() const;
  int FileSize() const;
  int PRGCount() const;
  int CHRCount() const;
  int MapperNumber() const;
  std::string MapperName() const;
  bool HasDiskDudeTag() const;

  // Colours and the tile codec on the tile cache (Index 0..255, pixel values 0..3).
  TColor32 Colour(int Index) const;
  void LoadPaletteFile(const std::string& FileName);
  void LoadDefaultPalette();
  void GetTilePixels(int Index, TTilePixels& Pixels) const;
  void SetTilePixels(int Index, const TTilePixels& Pixels);

  // Data file: properties, empty levels and free space from the layout (run by the
  // constructor); the mapper check and the header restore read the same layout.
  void LoadDataFile();
  bool MapperMatchesDataFile() const;
  void RestoreHeader();

  // Mazes: decode all (run by the constructor); pack and place all (true when every
  // maze found room; on false the image and every PackedSize are as before);
  // the file offset at which level Index's packed data begins.
  void DecodeLevels();
  [[nodiscard]] TSaveResult PackLevels();
  int LevelOffset(int Index) const;

  // Drawing (TLevelRenderer). RenderTile(Index 0..63) draws one tile of the tile
  // cache into the tile bitmap through sub-palette 0 of the level palette;
  // RenderTiles and RefreshTiles draw all 64 (slots 64..254 black). The rest copy
  // blocks of the tile bitmap: the current level with, when ShowStart is true, the
  // start marker of Icons in its own draw mode; any 594 cells; the 4 x 16 tile sheet.
  // Without a tile bitmap (before the first SelectLevel) they draw nothing.
  void RenderTile(int Index);
  void RenderTiles();
  void RefreshTiles();
  void DrawLevel(TBitmap32& Bitmap, bool ShowStart, const TIconList& Icons) const;
  void DrawTiles(TBitmap32& Bitmap, std::span<const uint8_t> Cells) const;
  void DrawTileSheet(TBitmap32& Bitmap) const;
  static TRect TileSheetRect(uint8_t Tile);
  // Sub-palette 0 of level Index, the colours its maze is drawn in: the cache's for the
  // selected level (which may hold edits not yet written), the per-level table's in
  // the image for the others (ERangeError for a level or an entry that is not there).
  std::array<uint8_t, 4> LevelOwnSubPalette(int Index) const;
  // Draws level Index into a maze bitmap in its own colours, without the start marker,
  // whichever level is selected; the selected level and the tile bitmap stay as they are.
  void DrawLevelInOwnColours(int Index, TBitmap32& Bitmap) const;

  // Level files (their bytes by TLevelFile). Texts are UTF-8, stored as Windows-1252
  // (at most 255 characters each). ImportLevel gives 0 (accepted, and read into level
  // LevelIndex when that is 0 or more, which marks the game changed), 1 (no level file)
  // or 2 (other version).
  void ExportLevel(const std::string& FileName, int LevelIndex, const std::string& Name,
                   const std::string& Description, const std::string& Author,
                   const std::string& Homepage) const;
  void ExportLevel(const std::string& FileName, int LevelIndex,
                   const TLevelHeaderInfo& Header) const;
  int ImportLevel(const std::string& FileName, int LevelIndex);
  static TLevelHeaderInfo ReadLevelHeader(const std::string& FileName);
  void DrawLevelFile(TBitmap32& Bitmap, const std::string& FileName) const;
  // Writes the maze packed at Offset to FileName, or to extract.pac in the current
  // working directory.
  void ExportLevelAtOffset(int64_t Offset, const std::string& FileName) const;
  void ExportLevelAtOffset(int64_t Offset) const;

  // Installs the palette routine read from RoutineFileName unless it is there
  // already (TPaletteHack): true when found, false when just installed.
  bool InstallPaletteHack(const std::string& RoutineFileName);

  // Start position and starting score.
  void ReadStartPosition();
  void WriteStartPosition();
  TStartHit HitTestStart(int X, int Y) const;
  // Digit 0..5, 0 the leftmost (ERangeError outside).
  uint8_t ScoreDigit(int Digit) const;
  void SetScoreDigit(int Digit, int Value);

 private:
  // What the game holds; callers reach it through the accessors above.
  std::unique_ptr<TiNESImage> Image;
  // 2040 x 8, created by the first SelectLevel; tile t at x = 8 t.
  std::unique_ptr<TBitmap32> TileBitmap;
  std::string DataFileName;
  std::array<uint8_t, kTileCacheSize> TileCache{};
  std::array<uint8_t, kPaletteSize> LevelPalette{};
  std::array<uint8_t, kPaletteSize> TitlePalette{};
  int32_t CurrentLevelIndex = -1;
  TGameLayout layout_;
  // Start marker's top-left corner in maze-bitmap pixels.
  int32_t StartX = 0;
  int32_t StartY = 0;
  std::unique_ptr<T1BytePropertyList> Properties;
  std::unique_ptr<TLevelList> Levels;
  TLevel* CurrentLevel = nullptr;  // into Levels, not owned
  std::unique_ptr<TFreeSpaceList> FreeSpaces;

  void Open();
  TLevel& LevelInFile(int Index) const;
  // The 32-byte palette block that the pointer at Pointer names in Target.
  static int64_t PaletteBlockOffset(const TiNESImage& Target, int64_t Pointer);
  // The caches Save writes (the level palette while a level is selected, the title
  // palette, the start position) written into Target.
  void WriteCachesTo(TiNESImage& Target) const;
  // WriteOut, applied to the image (only the bytes that differ), then the image
  // written to FileName.
  TSaveResult SaveImageTo(const std::string& FileName, TWrittenImage written);
};

}  // namespace korvix
