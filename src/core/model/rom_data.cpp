/*
 * Keeps an opened game in two forms: the bytes of the ROM image, and working copies of the mazes,
 * tile graphics, palettes and start position taken from it at places the data file's layout names.
 * Opening checks the layout against the image before decoding anything. Edits of mazes, palettes,
 * tiles and the start go to the working copies, while lives, stage and score digits go straight to
 * the image. SelectLevel fills the tile and level palette caches and makes the tile bitmap that
 * most drawing copies from. Saving packs the mazes into a separate image, adds the palettes and
 * start, and only then brings the differing blocks back and writes the file. Tile graphics are not
 * on that path: they need WriteTileCache first.
 */
#include "model/rom_data.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "model/game_layout_check.h"
#include "model/homepage.h"
#include "model/layout_check.h"
#include "model/level_file.h"
#include "model/level_renderer.h"
#include "model/level_store.h"
#include "model/palette_hack.h"
#include "model/windows_1252.h"
#include "rom/atomic_write.h"
#include "rom/errors.h"
#include "rom/mem_ini_hex_file.h"

namespace korvix {

namespace {

constexpr int kStartHitSize = 16;  // the hit box reaches 16 pixels past the corner

}  // namespace

// Members are initialised in the order the class declares them, so the ROM is loaded before the
// data file is read. Inside the initialisers DataFileName means the parameter, not the member.
TROMData::TROMData(const std::string& ROMFileName, const std::string& DataFileName)
    : Image(std::make_unique<TiNESImage>(ROMFileName)),
      DataFileName(DataFileName),
      layout_(TGameLayout::Read(TMemINIHexFile(DataFileName), DataFileName)) {
  Open();
}

TROMData::TROMData(std::vector<uint8_t> ROMBytes, const std::string& DataFileText,
                   const std::string& ROMFileName, const std::string& DataFileName)
    : Image(std::make_unique<TiNESImage>(std::move(ROMBytes), ROMFileName)),
      DataFileName(DataFileName),
      layout_(TGameLayout::FromText(DataFileText, DataFileName)) {
  Open();
}

TROMData::TROMData(std::vector<uint8_t> ROMBytes, TGameLayout Layout,
                   const std::string& ROMFileName, const std::string& DataFileName)
    : Image(std::make_unique<TiNESImage>(std::move(ROMBytes), ROMFileName)),
      DataFileName(DataFileName),
      layout_(std::move(Layout)) {
  Open();
}

TROMData::~TROMData() = default;

// The order matters. LoadDataFile makes the empty levels that DecodeLevels fills, and the layout
// check stands before the first read through a pointer. The title palette can be read here
// because, unlike the level palette, it does not depend on a selected level.
void TROMData::Open() {
  LoadDataFile();
  TGameLayoutCheck::Check(*Image, DataFileName, layout_);
  DecodeLevels();
  ReadStartPosition();
  CurrentLevelIndex = -1;
  ReadTitlePalette();
}

// A level named by a level file operation; its message speaks of the ROM.
TLevel& TROMData::LevelInFile(int Index) const {
  if (!Levels || Index < 0 || Index >= Levels->Count()) {
    throw ERangeError("There is no level " + std::to_string(Index + 1) + " in this ROM.");
  }
  return *Levels->Items(Index);
}

// --- What the game holds -----------------------------------------------------------

int TROMData::LevelCount() const {
  return Levels ? Levels->Count() : 0;
}

TLevel& TROMData::Level(int Index) {
  // The cast is sound because this overload runs on a non-const game; the range check stays in one
  // place, the const overload.
  return const_cast<TLevel&>(std::as_const(*this).Level(Index));
}

const TLevel& TROMData::Level(int Index) const {
  // LevelCount gives 0 while there is no list, so the check also keeps Levels from being used when
  // it is null.
  if (Index < 0 || Index >= LevelCount()) {
    throw ERangeError("Level " + std::to_string(Index + 1) + " does not exist: the data file " +
                      "gives " + std::to_string(LevelCount()) + " levels.");
  }
  return *Levels->Items(Index);
}

int TROMData::FreeSpaceCount() const {
  return FreeSpaces ? FreeSpaces->Count() : 0;
}

const TFreeSpace& TROMData::FreeSpaceRange(int Index) const {
  if (Index < 0 || Index >= FreeSpaceCount()) {
    throw ERangeError("Free space range " + std::to_string(Index) + " does not exist.");
  }
  return *FreeSpaces->Items(Index);
}

void TROMData::SetStartPosition(TStartPosition Position) {
  StartX = Position.X;
  StartY = Position.Y;
}

int TROMData::StartingLives() const {
  return Image->ReadByte(layout_.StartingLives);
}
void TROMData::SetStartingLives(int Lives) {
  // Lives and stage have no cache: they are in the image at once, and Save carries them along with
  // the rest of its bytes. Only the low byte is kept, so 256 is stored as 0 and 300 as 44.
  Image->WriteByte(layout_.StartingLives, static_cast<uint8_t>(Lives & 0xFF));
}
int TROMData::StartStage() const {
  return Image->ReadByte(layout_.StartStage);
}
void TROMData::SetStartStage(int Stage) {
  Image->WriteByte(layout_.StartStage, static_cast<uint8_t>(Stage & 0xFF));
}

// Everything is copied by value, so later edits do not reach the snapshot. The selected level is
// kept as an index, because a pointer into this game's list would mean nothing in the copy that
// Copy makes.
TROMSnapshot TROMData::Snapshot() const {
  TROMSnapshot state;
  const std::span<const uint8_t> bytes = Image->Bytes();
  state.Image.assign(bytes.begin(), bytes.end());
  state.Levels.reserve(static_cast<size_t>(LevelCount()));
  for (int i = 0; i < LevelCount(); ++i) state.Levels.push_back(Levels->Items(i)->Tiles);
  state.Start = StartPosition();
  state.TileCache = TileCache;
  state.LevelPalette = LevelPalette;
  state.TitlePalette = TitlePalette;
  state.SelectedLevel = CurrentLevelIndex;
  state.Changed = Changed();
  return state;
}

void TROMData::Restore(const TROMSnapshot& State) {
  // All conditions are tested before the first assignment, which is what leaves the game unchanged
  // on a mismatch. A negative SelectedLevel passes and means that no level is selected.
  if (static_cast<int64_t>(State.Image.size()) != Image->Size() ||
      static_cast<int>(State.Levels.size()) != LevelCount() ||
      State.SelectedLevel >= LevelCount()) {
    throw ERangeError("The saved state belongs to another game than \"" + Image->FileName() +
                      "\".");
  }
  Image->LoadFromBytes(State.Image);
  for (int i = 0; i < LevelCount(); ++i) Levels->Items(i)->Tiles = State.Levels[i];
  SetStartPosition(State.Start);
  CurrentLevelIndex = State.SelectedLevel;
  // The pointer is found again from the index, so that it points into this game's own list.
  CurrentLevel = State.SelectedLevel >= 0 ? Levels->Items(State.SelectedLevel) : nullptr;
  TileCache = State.TileCache;
  LevelPalette = State.LevelPalette;
  TitlePalette = State.TitlePalette;
  // Rendering reads the image, the tile cache and the level palette, so it waits until all three
  // are restored. A game that has no bitmap yet does not get one here.
  if (TileBitmap) RenderTiles();
  // The flag comes last, so that it ends as the snapshot has it whatever the steps above did to
  // it.
  Image->SetChanged(State.Changed);
}

std::unique_ptr<TROMData> TROMData::Copy() const {
  // The copy takes the layout read at opening: the data file is not read again.
  const std::span<const uint8_t> image = Image->Bytes();
  // The constructor checks and decodes the image as it stands, where mazes edited since the last
  // packing are still in their old form. Restore below puts the edited mazes, caches and start
  // over that.
  auto copy = std::make_unique<TROMData>(std::vector<uint8_t>(image.begin(), image.end()), layout_,
                                         Image->FileName(), DataFileName);
  copy->Image->SetColours(Image->Colours());
  // Restore renders only into a bitmap that exists, so the level is selected first to create one.
  // The caches this reads from the image are then replaced by those of the snapshot.
  if (CurrentLevelIndex >= 0) copy->SelectLevel(CurrentLevelIndex);
  copy->Restore(Snapshot());
  return copy;
}

// --- Data file ---------------------------------------------------------------------

void TROMData::LoadDataFile() {
  // The three lists are built in locals and moved in at the end, so an exception on the way leaves
  // the members as they were.
  auto properties = std::make_unique<T1BytePropertyList>(true);
  for (const auto& [key, offset] : layout_.NamedBytes()) {
    properties->Add(
        std::make_unique<T1ByteProperty>(*Image, std::string(TGameLayout::KeyName(key)), offset));
  }
  auto levels = std::make_unique<TLevelList>();
  for (int i = 0; i < layout_.Values.NumberOfLevels; ++i)
    levels->Add(std::make_unique<TLevel>(static_cast<uint8_t>(i)));
  auto freeSpaces = std::make_unique<TFreeSpaceList>();
  for (const TFreeSpace& range : layout_.FreeSpaces)
    freeSpaces->Add(std::make_unique<TFreeSpace>(range));

  // CurrentLevel points into the list that the assignment to Levels destroys, so it is cleared
  // first.
  CurrentLevel = nullptr;
  Properties = std::move(properties);
  Levels = std::move(levels);
  FreeSpaces = std::move(freeSpaces);
}

bool TROMData::MapperMatchesDataFile() const {
  return layout_.MapperMatches(*Image);
}

void TROMData::RestoreHeader() {
  Image->WriteBytes(0, layout_.Header());
}

// --- Mazes -------------------------------------------------------------------------

void TROMData::DecodeLevels() {
  TLevelStore::Decode(*Image, layout_.LevelPointers, *Levels, DataFileName);
}

TSaveResult TROMData::PackLevels() {
  // Pack takes the image as const and returns the packed bytes in its result. Nothing of this game
  // has changed when the mazes do not fit.
  TLevelStore::TPackResult result =
      TLevelStore::Pack(*Image, layout_.LevelPointers, *Levels, *FreeSpaces);
  if (!result.Fits) {
    // Judged by the packer's own rules the shortfall is at least one byte, also when
    // the mazes would fit in total but the free space is in pieces.
    return TSaveResult::NoRoom(result.FailedLevel, result.FailedSize,
                               static_cast<int>(std::max(PackingSpace().Missing, int64_t{1})));
  }
  // Only bytes that differ are written, so the changed flag follows the content.
  // Packing touches a few kilobytes of an image that may hold megabytes: blocks that
  // are equal are passed over whole.
  const std::span<const uint8_t> now = Image->Bytes();
  constexpr size_t kBlock = 256;
  // The last block may be shorter: 40976 bytes make 160 full blocks and one of 16. The comparison
  // reads the image at the same offsets, so it relies on the packed bytes being no longer than the
  // image.
  for (size_t from = 0; from < result.Bytes.size(); from += kBlock) {
    const size_t count = std::min(kBlock, result.Bytes.size() - from);
    if (std::memcmp(now.data() + from, result.Bytes.data() + from, count) == 0) continue;
    Image->WriteBytes(static_cast<int64_t>(from), std::span(result.Bytes).subspan(from, count));
  }
  // Sizes are taken over only after a successful packing, so they keep describing the mazes that
  // are in the image.
  for (int i = 0; i < Levels->Count(); ++i) Levels->Items(i)->PackedSize = result.PackedSizes[i];
  return TSaveResult::Saved();
}

TPackingSpace TROMData::PackingSpace() const {
  return TLevelStore::Space(*Image, layout_.LevelPointers, *Levels, *FreeSpaces);
}

int TROMData::LevelOffset(int Index) const {
  if (Index < 0 || Index >= Levels->Count()) {
    throw ERangeError("Level " + std::to_string(Index + 1) + " does not exist.");
  }
  return static_cast<int>(TLevelStore::LevelOffset(*Image, layout_.LevelPointers, Index));
}

TSaveResult TROMData::Save() {
  return SaveImageTo(Image->FileName(), WriteOut());
}

TSaveResult TROMData::SaveTo(const std::string& FileName) {
  return SaveImageTo(FileName, WriteOut());
}

TSaveResult TROMData::Save(TWrittenImage written) {
  return SaveImageTo(Image->FileName(), std::move(written));
}

TSaveResult TROMData::SaveImageTo(const std::string& FileName, TWrittenImage written) {
  // A write-out that found no room ends here with its own result, before the image or the file is
  // touched.
  if (!written.Result) return written.Result;
  // The loops below read both buffers at the same offsets and take one packed size for each level,
  // so the sizes must agree. This tells another game's write-out only by its sizes, not by its
  // content.
  if (written.Bytes.size() != Image->Bytes().size() ||
      written.PackedSizes.size() != static_cast<size_t>(Levels->Count())) {
    throw ERangeError("The image to save was not written out of this game.");
  }
  // Only bytes that differ are written, so the changed flag follows the content.
  // Saving touches a few kilobytes of an image that may hold megabytes: blocks that
  // are equal are passed over whole.
  const std::span<const uint8_t> now = Image->Bytes();
  constexpr size_t kBlock = 256;
  for (size_t from = 0; from < written.Bytes.size(); from += kBlock) {
    const size_t count = std::min(kBlock, written.Bytes.size() - from);
    if (std::memcmp(now.data() + from, written.Bytes.data() + from, count) == 0) continue;
    Image->WriteBytes(static_cast<int64_t>(from), std::span(written.Bytes).subspan(from, count));
  }
  for (int i = 0; i < Levels->Count(); ++i) Levels->Items(i)->PackedSize = written.PackedSizes[i];
  // The file is written from the image after the blocks are in place, so a failure here loses no
  // edit: the image already holds what another attempt would write.
  return Image->SaveToFile(FileName);
}

// Works on packed bytes of its own, so the method can be const and a caller may drop the result. A
// negative StartLevel leaves the starting stage alone; one past the last level is refused before
// the packing is done.
TWrittenImage TROMData::WriteOut(std::span<const uint8_t> Routine, int StartLevel) const {
  if (StartLevel >= LevelCount()) {
    throw ERangeError("Level " + std::to_string(StartLevel + 1) + " does not exist.");
  }
  TLevelStore::TPackResult packed =
      TLevelStore::Pack(*Image, layout_.LevelPointers, *Levels, *FreeSpaces);
  TWrittenImage written;
  // The space figures are filled in before the test for room, so a caller also gets them with a
  // NoRoom result, where Bytes and PackedSizes stay empty.
  written.Space = packed.Space;
  if (!packed.Fits) {
    // Judged by the packer's own rules the shortfall is at least one byte, also when
    // the mazes would fit in total but the free space is in pieces.
    written.Result =
        TSaveResult::NoRoom(packed.FailedLevel, packed.FailedSize,
                            static_cast<int>(std::max(packed.Space.Missing, int64_t{1})));
    return written;
  }
  TiNESImage image(std::move(packed.Bytes), Image->FileName());
  if (!Routine.empty()) {
    // The routine carries the initial per-level palette table behind it. Installed after the
    // caches, it would put the initial colours over the selected level's edited sub-palette 0.
    TPaletteHack::Install(image, Routine, "palhack.bin", layout_.ASMHackInstallOffset,
                          layout_.Values.ASMHackCodeSize, layout_.Values.ASMHackJSR);
  }
  WriteCachesTo(image);
  // The game shows stage n as level n - 1 (stages count from 1).
  if (StartLevel >= 0) image.WriteByte(layout_.StartStage, static_cast<uint8_t>(StartLevel + 1));
  written.Result = TSaveResult::Saved();
  // The bytes are taken out of the local image, so this has to follow the last write to it.
  written.Bytes = image.ReleaseBytes();
  written.PackedSizes = std::move(packed.PackedSizes);
  return written;
}

// --- Caches ------------------------------------------------------------------------

namespace {

// CHR data follows the header and all PRG banks: with two banks of 16384 bytes it begins at 16 +
// 32768 = 32784.
int64_t TileCacheStart(const TiNESImage& image) {
  return TiNESImage::kHeaderSize + TiNESImage::kPRGBankSize * image.PRGCount();
}

// Both indices are checked on their own, because a check of the combined index would let wrong
// pairs through: 0/5 gives 5, which is really entry 1 of sub-palette 1.
void CheckPaletteEntry(int Pal, int Idx) {
  if (Pal < 0 || Pal >= kSubPalettes || Idx < 0 || Idx >= kSubPaletteSize) {
    throw ERangeError("Palette entry " + std::to_string(Pal) + "/" + std::to_string(Idx) +
                      " does not exist.");
  }
}

}  // namespace

void TROMData::ReadTileCache() {
  const std::span<const uint8_t> chr = Image->ReadBytes(TileCacheStart(*Image), kTileCacheSize);
  std::copy(chr.begin(), chr.end(), TileCache.begin());
}

// WriteCachesTo leaves the tile graphics out, so edited tiles get into the image, and from there
// into a saved file, through this call.
void TROMData::WriteTileCache() {
  Image->WriteBytes(TileCacheStart(*Image), TileCache);
}

// The pointer is read from Target itself, so a write-out follows the pointers in its own bytes.
int64_t TROMData::PaletteBlockOffset(const TiNESImage& Target, int64_t Pointer) {
  return Target.ReadPointer(Pointer, 0, TLevelStore::kPointerBase);
}

// Sub-palette 0 comes from the current level's entry of the per-level table, so both
// directions wait for a selected level: before one, the cache holds nothing read from
// the image, and writing it would overwrite the game's palettes with zeros.
void TROMData::ReadLevelPalette() {
  if (CurrentLevelIndex < 0) return;
  const int64_t own = layout_.OwnPaletteOffset(CurrentLevelIndex);
  const int64_t shared = PaletteBlockOffset(*Image, layout_.PalettePointer);
  const std::span<const uint8_t> first = Image->ReadBytes(own, kSubPaletteSize);
  const std::span<const uint8_t> rest =
      Image->ReadBytes(shared + kSubPaletteSize, kPaletteSize - kSubPaletteSize);
  // Both places have been read by now, so a failing read leaves the cache whole. Bytes 0 to 3 come
  // from the level's own entry and 4 to 31 from the shared block at the same positions; the shared
  // block's first four bytes are skipped here and also when writing.
  std::copy(first.begin(), first.end(), LevelPalette.begin());
  std::copy(rest.begin(), rest.end(), LevelPalette.begin() + kSubPaletteSize);
}

void TROMData::WriteCachesTo(TiNESImage& Target) const {
  // Without a selected level only the title palette and the start position are written, and the
  // level palettes in Target stay as they are.
  if (CurrentLevelIndex >= 0) {
    const int64_t own = layout_.OwnPaletteOffset(CurrentLevelIndex);
    const int64_t shared = PaletteBlockOffset(Target, layout_.PalettePointer);
    const std::span<const uint8_t> palette(LevelPalette);
    // Both places are checked before either is written.
    Target.ReadBytes(own, kSubPaletteSize);
    Target.ReadBytes(shared + kSubPaletteSize, kPaletteSize - kSubPaletteSize);
    Target.WriteBytes(own, palette.first(kSubPaletteSize));
    Target.WriteBytes(shared + kSubPaletteSize, palette.subspan(kSubPaletteSize));
  }
  Target.WriteBytes(PaletteBlockOffset(Target, layout_.TitlePalettePointer), TitlePalette);
  Target.WriteByte(layout_.StartingPosX, static_cast<uint8_t>(StartX & 0xFF));
  // Adds back the bias that ReadStartPosition took off, so an unmoved start writes the byte it was
  // read from.
  Target.WriteByte(layout_.StartingPosY, static_cast<uint8_t>((StartY + kStartYBias) & 0xFF));
}

// Puts the palette into the game's own image at once, by the same steps WriteCachesTo uses for a
// write-out. Changes to sub-palettes 1 to 7 show in the other levels too, since they read the same
// shared block.
void TROMData::WriteLevelPalette() {
  if (CurrentLevelIndex < 0) return;
  const int64_t own = layout_.OwnPaletteOffset(CurrentLevelIndex);
  const int64_t shared = PaletteBlockOffset(*Image, layout_.PalettePointer);
  const std::span<const uint8_t> palette(LevelPalette);
  // Both places are checked before either is written.
  Image->ReadBytes(own, kSubPaletteSize);
  Image->ReadBytes(shared + kSubPaletteSize, kPaletteSize - kSubPaletteSize);
  Image->WriteBytes(own, palette.first(kSubPaletteSize));
  Image->WriteBytes(shared + kSubPaletteSize, palette.subspan(kSubPaletteSize));
}

void TROMData::ReadTitlePalette() {
  const int64_t at = PaletteBlockOffset(*Image, layout_.TitlePalettePointer);
  const std::span<const uint8_t> bytes = Image->ReadBytes(at, kPaletteSize);
  std::copy(bytes.begin(), bytes.end(), TitlePalette.begin());
}

void TROMData::WriteTitlePalette() {
  const int64_t at = PaletteBlockOffset(*Image, layout_.TitlePalettePointer);
  Image->WriteBytes(at, TitlePalette);
}

uint8_t TROMData::LevelPaletteEntry(int Pal, int Idx) const {
  CheckPaletteEntry(Pal, Idx);
  // Entries lie four to a sub-palette, so 2/3 is byte 4 * 2 + 3 = 11.
  return LevelPalette[kSubPaletteSize * Pal + Idx];
}

void TROMData::SetLevelPaletteEntry(int Pal, int Idx, uint8_t Value) {
  CheckPaletteEntry(Pal, Idx);
  // The tile bitmap keeps its old colours until RefreshTiles. Only sub-palette 0 matters to it, as
  // the tiles are rendered with the first four bytes.
  LevelPalette[kSubPaletteSize * Pal + Idx] = Value;
}

uint8_t TROMData::TitlePaletteEntry(int Pal, int Idx) const {
  CheckPaletteEntry(Pal, Idx);
  return TitlePalette[kSubPaletteSize * Pal + Idx];
}

void TROMData::SetTitlePaletteEntry(int Pal, int Idx, uint8_t Value) {
  CheckPaletteEntry(Pal, Idx);
  TitlePalette[kSubPaletteSize * Pal + Idx] = Value;
}

// --- Current level -----------------------------------------------------------------

void TROMData::SelectLevel(int Index) {
  // Checked before anything is assigned, so a refused index leaves the selected level and the
  // caches in place.
  if (Index < 0 || Index >= Levels->Count()) {
    throw ERangeError("Level " + std::to_string(Index + 1) + " does not exist: the data file " +
                      "gives " + std::to_string(Levels->Count()) + " levels.");
  }
  // The index has to be set before ReadLevelPalette, which uses it to find the level's palette
  // entry and does nothing while it is negative.
  CurrentLevelIndex = Index;
  CurrentLevel = Levels->Items(Index);
  if (!TileBitmap) TileBitmap = std::make_unique<TBitmap32>();
  TileBitmap->SetSize(kTileBitmapWidth, kTileBitmapHeight);
  // Both caches are read anew from the image. Tile and level palette edits that were not written
  // with WriteTileCache and WriteLevelPalette are replaced here, also when the same level is
  // selected again.
  ReadTileCache();
  ReadLevelPalette();
  RenderTiles();
}

// Redraws a single tile after an edit of its pixels; a changed colour of sub-palette 0 touches
// every tile and needs RenderTiles.
void TROMData::RenderTile(int Index) {
  TLevelRenderer::RenderTile(*Image, TileCache, std::span(LevelPalette).first(4), TileBitmap.get(),
                             Index);
}

void TROMData::RenderTiles() {
  TLevelRenderer::RenderTiles(*Image, TileCache, std::span(LevelPalette).first(4),
                              TileBitmap.get());
}

void TROMData::RefreshTiles() {
  RenderTiles();
}

void TROMData::DrawLevel(TBitmap32& Bitmap, bool ShowStart, const TIconList& Icons) const {
  TLevelRenderer::DrawLevel(TileBitmap.get(), CurrentLevel, StartX, StartY, ShowStart, Icons,
                            Bitmap);
}

void TROMData::DrawTiles(TBitmap32& Bitmap, std::span<const uint8_t> Cells) const {
  TLevelRenderer::DrawTiles(TileBitmap.get(), Cells, Bitmap);
}

std::array<uint8_t, 4> TROMData::LevelOwnSubPalette(int Index) const {
  std::array<uint8_t, kSubPaletteSize> palette{};
  if (Index == CurrentLevelIndex) {
    std::copy_n(LevelPalette.begin(), kSubPaletteSize, palette.begin());
    return palette;
  }
  if (Index < 0 || Index >= Levels->Count()) {
    throw ERangeError("Level " + std::to_string(Index + 1) + " does not exist.");
  }
  const int64_t at = layout_.OwnPaletteOffset(Index);
  const std::span<const uint8_t> bytes = Image->ReadBytes(at, kSubPaletteSize);
  std::copy(bytes.begin(), bytes.end(), palette.begin());
  return palette;
}

void TROMData::DrawLevelInOwnColours(int Index, TBitmap32& Bitmap) const {
  const std::array<uint8_t, kSubPaletteSize> palette = LevelOwnSubPalette(Index);
  // A strip of its own takes the place of TileBitmap, which stays in the selected level's colours.
  // The graphics come from the tile cache, so a level must have been selected or ReadTileCache
  // called before, and tile edits not yet written show here too.
  TBitmap32 strip(kTileBitmapWidth, kTileBitmapHeight);
  TLevelRenderer::RenderTiles(*Image, TileCache, palette, &strip);
  TLevelRenderer::DrawLevel(&strip, &Level(Index), 0, 0, false, {}, Bitmap);
}

void TROMData::DrawTileSheet(TBitmap32& Bitmap) const {
  TLevelRenderer::DrawTileSheet(TileBitmap.get(), Bitmap);
}

TRect TROMData::TileSheetRect(uint8_t Tile) {
  return TLevelRenderer::TileSheetRect(Tile);
}

void TROMData::ExportLevel(const std::string& FileName, int LevelIndex, const std::string& Name,
                           const std::string& Description, const std::string& Author,
                           const std::string& Homepage) const {
  ExportLevel(FileName, LevelIndex, TLevelHeaderInfo{Name, Description, Author, Homepage});
}

void TROMData::ExportLevel(const std::string& FileName, int LevelIndex,
                           const TLevelHeaderInfo& Header) const {
  // The cells are copied, so masking them for the file does not alter the maze in the game.
  std::array<uint8_t, kLevelCells> cells = LevelInFile(LevelIndex).Tiles;
  for (uint8_t& cell : cells) cell &= kTileMask;
  // The file's name leads the message of a text that cannot be stored, before
  // anything is written.
  std::vector<uint8_t> bytes;
  try {
    bytes = TLevelFile::Compose(Header, cells);
  } catch (const ETextEncodingError& e) {
    throw ETextEncodingError("\"" + FileName + "\": " + e.what());
  } catch (const ERangeError& e) {
    throw ERangeError("\"" + FileName + "\": " + e.what());
  }
  WriteFileAtomic(FileName, bytes);
}

int TROMData::ImportLevel(const std::string& FileName, int LevelIndex) {
  const TLevelFile file = TLevelFile::Parse(ReadWholeFile(FileName));
  // A negative LevelIndex only asks what kind of file this is: the result is returned and no maze
  // is touched, just as for a file that is not accepted.
  if (!file.Accepted() || LevelIndex < 0) return file.Result();
  LevelInFile(LevelIndex).Tiles = file.Cells();
  // An imported maze is an unsaved change like any other edit of a maze.
  SetChanged(true);
  return TLevelFile::kAccepted;
}

TLevelHeaderInfo TROMData::ReadLevelHeader(const std::string& FileName) {
  return TLevelFile::Parse(ReadWholeFile(FileName)).Header();
}

void TROMData::DrawLevelFile(TBitmap32& Bitmap, const std::string& FileName) const {
  const TLevelFile file = TLevelFile::Parse(ReadWholeFile(FileName));
  // The maze appears in the colours and tiles of the selected level, as these are what the tile
  // bitmap holds. A file that is not accepted leaves Bitmap as it was.
  if (file.Accepted()) TLevelRenderer::DrawTiles(TileBitmap.get(), file.Cells(), Bitmap);
}

void TROMData::ExportLevelAtOffset(int64_t Offset) const {
  ExportLevelAtOffset(Offset, TLevelFile::kOffsetExportFileName);
}

void TROMData::ExportLevelAtOffset(int64_t Offset, const std::string& FileName) const {
  const TLevelHeaderInfo header{"Offset Export", "n/a", "Korvix", kKorvixHomepage};
  // Unpacking and composing are finished before WriteFileAtomic is called, so if either throws, an
  // existing file of that name is not touched.
  WriteFileAtomic(FileName, TLevelFile::Compose(header, TLevelFile::UnpackAt(*Image, Offset)));
}

bool TROMData::InstallPaletteHack(const std::string& RoutineFileName) {
  // Installs into the game's own image, unlike WriteOut, which puts the routine only into the
  // bytes it returns.
  return TPaletteHack::InstallFromFile(*Image, RoutineFileName, layout_.ASMHackInstallOffset,
                                       layout_.Values.ASMHackCodeSize, layout_.Values.ASMHackJSR);
}

namespace {

// Turns a missing selection into an error the caller can report, where GetTile and SetTile would
// otherwise go through a null pointer.
TLevel& Selected(TLevel* level) {
  if (level == nullptr) throw EKorvixError("No level is selected.");
  return *level;
}

}  // namespace

uint8_t TROMData::GetTile(int X, int Y) const {
  // Cells are stored row after row. X has to stay below kLevelColumns: X = kLevelColumns in row 0
  // gives the same cell index as X = 0 in row 1.
  return Selected(CurrentLevel).GetTile(X + kLevelColumns * Y);
}

void TROMData::SetTile(int X, int Y, uint8_t Tile) {
  Selected(CurrentLevel).SetTile(X + kLevelColumns * Y, Tile);
  // The edit is in the maze and not yet in the image's bytes, so the flag must be set by hand. It
  // is set after the cell, so an error for a missing selection leaves it alone.
  Image->SetChanged(true);
}

int TROMData::MirrorColumn(int X) const {
  const int partner = layout_.Values.MirrorColumnSum - X;
  // With a sum of 9, column 2 pairs with 7 and 7 with 2, while column 10 would give -1 and has no
  // partner. With a sum of 10, column 5 is its own partner and also gives -1.
  return partner >= 0 && partner < kLevelColumns && partner != X ? partner : -1;
}

void TROMData::SetChanged(bool Value) {
  Image->SetChanged(Value);
}
bool TROMData::Changed() const {
  return Image->Changed();
}

// --- Image forwarders --------------------------------------------------------------

std::string TROMData::FileName() const {
  return Image->FileName();
}
int TROMData::FileSize() const {
  return static_cast<int>(Image->Size());
}
int TROMData::PRGCount() const {
  return Image->PRGCount();
}
int TROMData::CHRCount() const {
  return Image->CHRCount();
}
int TROMData::MapperNumber() const {
  return Image->MapperNumber();
}
std::string TROMData::MapperName() const {
  return Image->MapperName();
}
bool TROMData::HasDiskDudeTag() const {
  return Image->HasDiskDudeTag();
}

TColor32 TROMData::Colour(int Index) const {
  return Image->Colour(Index);
}
void TROMData::LoadPaletteFile(const std::string& FileName) {
  // Only the image's colours change here; the tile bitmap shows them after RefreshTiles.
  Image->LoadColoursFromFile(FileName);
}
void TROMData::LoadDefaultPalette() {
  Image->LoadDefaultColours();
}

// --- Tile codec --------------------------------------------------------------------

namespace {

// Where tile Index's 16 bytes begin in the tile cache.
size_t TileStart(int index) {
  // 4096 bytes at 16 for each tile make 256 tiles; tile 3 begins at byte 48.
  if (index < 0 || index >= kTileCacheSize / TiNESImage::kTileBytes) {
    throw ERangeError("Tile " + std::to_string(index) + " does not exist.");
  }
  return static_cast<size_t>(TiNESImage::kTileBytes * index);
}

}  // namespace

void TROMData::GetTilePixels(int Index, TTilePixels& Pixels) const {
  const uint8_t* tile = TileCache.data() + TileStart(Index);
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      // A tile is stored as two bit planes: bytes 0 to 7 hold the low bit of each row and bytes 8
      // to 15 the high bit, with the leftmost pixel in bit 7. If both bytes of a row are 0x80, its
      // first pixel is 3 and the others are 0.
      const int lo = (tile[r] >> (7 - c)) & 1;
      const int hi = (tile[r + 8] >> (7 - c)) & 1;
      Pixels[r * 8 + c] = static_cast<uint8_t>(lo + 2 * hi);
    }
  }
}

// The reverse of GetTilePixels. Only the two low bits of a value count, so 5 is stored as 1. The
// change stays in the tile cache: RenderTile shows it and WriteTileCache puts it into the image.
void TROMData::SetTilePixels(int Index, const TTilePixels& Pixels) {
  uint8_t* tile = TileCache.data() + TileStart(Index);
  for (int r = 0; r < 8; ++r) {
    uint8_t lo = 0;
    uint8_t hi = 0;
    for (int c = 0; c < 8; ++c) {
      lo |= static_cast<uint8_t>((Pixels[r * 8 + c] & 1) << (7 - c));
      hi |= static_cast<uint8_t>(((Pixels[r * 8 + c] >> 1) & 1) << (7 - c));
    }
    tile[r] = lo;
    tile[r + 8] = hi;
  }
}

// --- Start position and starting score ---------------------------------------------

void TROMData::ReadStartPosition() {
  StartX = Image->ReadByte(layout_.StartingPosX);
  // StartY is kept in maze-bitmap pixels, which is why the bias comes off here. A byte smaller
  // than the bias gives a negative StartY, which the signed member can hold.
  StartY = Image->ReadByte(layout_.StartingPosY) - kStartYBias;
}

// Puts a moved start into the image without saving. Save does not depend on this call, since
// WriteCachesTo stores the same two bytes.
void TROMData::WriteStartPosition() {
  Image->WriteByte(layout_.StartingPosX, static_cast<uint8_t>(StartX & 0xFF));
  Image->WriteByte(layout_.StartingPosY, static_cast<uint8_t>((StartY + kStartYBias) & 0xFF));
}

TStartHit TROMData::HitTestStart(int X, int Y) const {
  // Both edges belong to the box: with StartX at 100, X from 100 to 116 hits and 117 does not.
  if (X >= StartX && X <= StartX + kStartHitSize && Y >= StartY && Y <= StartY + kStartHitSize) {
    return TStartHit{1, 0};
  }
  return TStartHit{-1, -1};
}

namespace {

void CheckDigit(int Digit) {
  if (Digit < 0 || Digit >= kScoreDigits) {
    throw ERangeError("Score digit " + std::to_string(Digit) + " does not exist.");
  }
}

}  // namespace

uint8_t TROMData::ScoreDigit(int Digit) const {
  CheckDigit(Digit);
  // Each digit has a byte of its own, returned just as the image holds it.
  return Image->ReadByte(layout_.StartingScore + Digit);
}

void TROMData::SetScoreDigit(int Digit, int Value) {
  CheckDigit(Digit);
  // Goes straight into the image, with no cache between. The value is cut to a byte but not
  // limited to 0 to 9, so -1 is stored as 255.
  Image->WriteByte(layout_.StartingScore + Digit, static_cast<uint8_t>(Value & 0xFF));
}

}  // namespace korvix
