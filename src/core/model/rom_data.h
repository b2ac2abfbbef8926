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
  TROMData(const std::string& romFileName, const std::string& dataFileName);
  // The same from memory: the bytes of an iNES file and the text of a data file.
  // Nothing is read from disk; ROMFileName only names the file Save writes to
  // (an empty name makes Save fail with WriteFailed); dataFileName only names the
  // data file.
  TROMData(std::vector<uint8_t> romBytes, const std::string& dataFileText,
           const std::string& romFileName = {}, const std::string& dataFileName = {});
  // The bytes of an iNES file read once by the caller (ROMFileName names the file
  // Save writes to) with a data file already read.
  TROMData(std::vector<uint8_t> romBytes, TGameLayout layout, const std::string& romFileName,
           const std::string& dataFileName);
  ~TROMData();
  TROMData(const TROMData&) = delete;
  TROMData& operator=(const TROMData&) = delete;

  // Packs and places every maze, writes the palettes and the start position, then
  // writes the file. The result says why it failed: NoRoom when a maze did not fit
  // (the image is then exactly as before), WriteFailed with the file error's text
  // when the file could not be written (the image then holds what was to be written
  // and the changed flag stays set).
  [[nodiscard]] TSaveResult Save();
  // The same, written to fileName instead of the ROM's own file.
  [[nodiscard]] TSaveResult SaveTo(const std::string& fileName);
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
  TWrittenImage WriteOut(std::span<const uint8_t> routine = {}, int startLevel = -1) const;

  // --- What the game holds --------------------------------------------------------
  // The ROM image and the path of the data file it was opened with.
  TiNESImage& NESImage() { return *image_; }
  const TiNESImage& NESImage() const { return *image_; }
  const std::string& DataFilePath() const { return dataFileName_; }
  // The data file as it was read, once, when the game was opened.
  const TGameLayout& Layout() const { return layout_; }
  // The named bytes of the data file and its other values.
  T1BytePropertyList& ByteProperties() { return *properties_; }
  const T1BytePropertyList& ByteProperties() const { return *properties_; }
  TDataFileValues DataFileValues() const { return layout_.Values; }
  // The mazes: level Index counts from 0 (ERangeError when there is no such level).
  int LevelCount() const;
  TLevel& Level(int index);
  const TLevel& Level(int index) const;
  // The level SelectLevel made current: -1 and nullptr before the first SelectLevel.
  int SelectedLevelIndex() const { return currentLevelIndex_; }
  TLevel* SelectedLevel() { return currentLevel_; }
  const TLevel* SelectedLevel() const { return currentLevel_; }
  // The lists themselves, for the packer's own functions (TLevelStore).
  const TLevelList& LevelList() const { return *levels_; }
  const TFreeSpaceList& FreeSpaceList() const { return *freeSpaces_; }
  // The free space ranges in the order of the data file (Index below FreeSpaceCount).
  int FreeSpaceCount() const;
  const TFreeSpace& FreeSpaceRange(int index) const;
  // The player's start; the image takes it on Save.
  TStartPosition StartPosition() const { return {startX_, startY_}; }
  void SetStartPosition(TStartPosition position);
  // The starting values the game begins with, read from and written to the image.
  int StartingLives() const;
  void SetStartingLives(int lives);
  int StartStage() const;
  void SetStartStage(int stage);
  // The caches: the tile graphics and the two palettes as 32-byte blocks (sub-palette
  // Pal, entry Idx at 4 Pal + Idx). Setting them touches only the caches.
  const TTileCache& TileCacheBytes() const { return tileCache_; }
  void SetTileCacheBytes(const TTileCache& bytes) { tileCache_ = bytes; }
  const TPaletteBlock& LevelPaletteBlock() const { return levelPalette_; }
  void SetLevelPaletteBlock(const TPaletteBlock& block) { levelPalette_ = block; }
  const TPaletteBlock& TitlePaletteBlock() const { return titlePalette_; }
  void SetTitlePaletteBlock(const TPaletteBlock& block) { titlePalette_ = block; }
  // The rendered tiles (2040 x 8, tile t at x = 8 t); nullptr before the first SelectLevel.
  const TBitmap32* TileBitmapImage() const { return tileBitmap_.get(); }

  // Everything an edit can change, and a return to it: the image's bytes, every
  // maze, the start, the caches, the selected level (whose tiles are rendered anew)
  // and the changed flag. A snapshot of another game (other size or level count)
  // throws ERangeError and changes nothing.
  TROMSnapshot Snapshot() const;
  void Restore(const TROMSnapshot& state);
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
  // pal 0..7, idx 0..3; these touch only the caches (ERangeError outside).
  uint8_t LevelPaletteEntry(int pal, int idx) const;
  void SetLevelPaletteEntry(int pal, int idx, uint8_t value);
  uint8_t TitlePaletteEntry(int pal, int idx) const;
  void SetTitlePaletteEntry(int pal, int idx, uint8_t value);

  // Makes level index current (ERangeError when there is no such level), creates the
  // tile bitmap on first use, reads the tile cache and level palette and renders
  // the tiles.
  void SelectLevel(int index);
  // Cells of the current level; SetTile always sets the changed flag.
  uint8_t GetTile(int x, int y) const;
  void SetTile(int x, int y, uint8_t tile);
  // The column that mirror painting writes for a cell in column x: the data file's
  // MirrorColumnSum - x, or -1 when that lies outside the maze or is column x itself
  // (nothing to mirror).
  int MirrorColumn(int x) const;

  void SetChanged(bool value);
  bool Changed() const;

  // Forwarders to the image.
  std::string FileName() const;
  int FileSize() const;
  int PRGCount() const;
  int CHRCount() const;
  int MapperNumber() const;
  std::string MapperName() const;
  bool HasDiskDudeTag() const;

  // Colours and the tile codec on the tile cache (index 0..255, pixel values 0..3).
  TColor32 Colour(int index) const;
  void LoadPaletteFile(const std::string& fileName);
  void LoadDefaultPalette();
  void GetTilePixels(int index, TTilePixels& pixels) const;
  void SetTilePixels(int index, const TTilePixels& pixels);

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
  int LevelOffset(int index) const;

  // Drawing (TLevelRenderer). RenderTile(index 0..63) draws one tile of the tile
  // cache into the tile bitmap through sub-palette 0 of the level palette;
  // RenderTiles and RefreshTiles draw all 64 (slots 64..254 black). The rest copy
  // blocks of the tile bitmap: the current level with, when ShowStart is true, the
  // start marker of Icons in its own draw mode; any 594 cells; the 4 x 16 tile sheet.
  // Without a tile bitmap (before the first SelectLevel) they draw nothing.
  void RenderTile(int index);
  void RenderTiles();
  void RefreshTiles();
  void DrawLevel(TBitmap32& bitmap, bool showStart, const TIconList& icons) const;
  void DrawTiles(TBitmap32& bitmap, std::span<const uint8_t> cells) const;
  void DrawTileSheet(TBitmap32& bitmap) const;
  static TRect TileSheetRect(uint8_t tile);
  // Sub-palette 0 of level index, the colours its maze is drawn in: the cache's for the
  // selected level (which may hold edits not yet written), the per-level table's in
  // the image for the others (ERangeError for a level or an entry that is not there).
  std::array<uint8_t, 4> LevelOwnSubPalette(int index) const;
  // Draws level index into a maze bitmap in its own colours, without the start marker,
  // whichever level is selected; the selected level and the tile bitmap stay as they are.
  void DrawLevelInOwnColours(int index, TBitmap32& bitmap) const;

  // Level files (their bytes by TLevelFile). Texts are UTF-8, stored as Windows-1252
  // (at most 255 characters each). ImportLevel gives 0 (accepted, and read into level
  // levelIndex when that is 0 or more, which marks the game changed), 1 (no level file)
  // or 2 (other version).
  void ExportLevel(const std::string& fileName, int levelIndex, const std::string& name,
                   const std::string& description, const std::string& author,
                   const std::string& homepage) const;
  void ExportLevel(const std::string& fileName, int levelIndex,
                   const TLevelHeaderInfo& header) const;
  int ImportLevel(const std::string& fileName, int levelIndex);
  static TLevelHeaderInfo ReadLevelHeader(const std::string& fileName);
  void DrawLevelFile(TBitmap32& bitmap, const std::string& fileName) const;
  // Writes the maze packed at offset to fileName, or to extract.pac in the current
  // working directory.
  void ExportLevelAtOffset(int64_t offset, const std::string& fileName) const;
  void ExportLevelAtOffset(int64_t offset) const;

  // Installs the palette routine read from routineFileName unless it is there
  // already (TPaletteHack): true when found, false when just installed.
  bool InstallPaletteHack(const std::string& routineFileName);

  // Start position and starting score.
  void ReadStartPosition();
  void WriteStartPosition();
  TStartHit HitTestStart(int x, int y) const;
  // digit 0..5, 0 the leftmost (ERangeError outside).
  uint8_t ScoreDigit(int digit) const;
  void SetScoreDigit(int digit, int value);

 private:
  // What the game holds; callers reach it through the accessors above.
  std::unique_ptr<TiNESImage> image_;
  // 2040 x 8, created by the first SelectLevel; tile t at x = 8 t.
  std::unique_ptr<TBitmap32> tileBitmap_;
  std::string dataFileName_;
  std::array<uint8_t, kTileCacheSize> tileCache_{};
  std::array<uint8_t, kPaletteSize> levelPalette_{};
  std::array<uint8_t, kPaletteSize> titlePalette_{};
  int32_t currentLevelIndex_ = -1;
  TGameLayout layout_;
  // Start marker's top-left corner in maze-bitmap pixels.
  int32_t startX_ = 0;
  int32_t startY_ = 0;
  std::unique_ptr<T1BytePropertyList> properties_;
  std::unique_ptr<TLevelList> levels_;
  TLevel* currentLevel_ = nullptr;  // into levels_, not owned
  std::unique_ptr<TFreeSpaceList> freeSpaces_;

  void Open();
  TLevel& LevelInFile(int index) const;
  // The 32-byte palette block that the pointer at pointer names in target.
  static int64_t PaletteBlockOffset(const TiNESImage& target, int64_t pointer);
  // The caches Save writes (the level palette while a level is selected, the title
  // palette, the start position) written into target.
  void WriteCachesTo(TiNESImage& target) const;
  // WriteOut, applied to the image (only the bytes that differ), then the image
  // written to fileName.
  TSaveResult SaveImageTo(const std::string& fileName, TWrittenImage written);
};

}  // namespace korvix
