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

TROMData::TROMData(const std::string& romFileName, const std::string& dataFileName)
    : image_(std::make_unique<TiNESImage>(romFileName)),
      dataFileName_(dataFileName),
      layout_(TGameLayout::Read(TMemINIHexFile(dataFileName), dataFileName)) {
  Open();
}

TROMData::TROMData(std::vector<uint8_t> romBytes, const std::string& dataFileText,
                   const std::string& romFileName, const std::string& dataFileName)
    : image_(std::make_unique<TiNESImage>(std::move(romBytes), romFileName)),
      dataFileName_(dataFileName),
      layout_(TGameLayout::FromText(dataFileText, dataFileName)) {
  Open();
}

TROMData::TROMData(std::vector<uint8_t> romBytes, TGameLayout layout,
                   const std::string& romFileName, const std::string& dataFileName)
    : image_(std::make_unique<TiNESImage>(std::move(romBytes), romFileName)),
      dataFileName_(dataFileName),
      layout_(std::move(layout)) {
  Open();
}

TROMData::~TROMData() = default;

void TROMData::Open() {
  LoadDataFile();
  TGameLayoutCheck::Check(*image_, dataFileName_, layout_);
  DecodeLevels();
  ReadStartPosition();
  currentLevelIndex_ = -1;
  ReadTitlePalette();
}

// A level named by a level file operation; its message speaks of the ROM.
TLevel& TROMData::LevelInFile(int index) const {
  if (!levels_ || index < 0 || index >= levels_->Count()) {
    throw ERangeError("There is no level " + std::to_string(index + 1) + " in this ROM.");
  }
  return *levels_->Items(index);
}

// --- What the game holds -----------------------------------------------------------

int TROMData::LevelCount() const {
  return levels_ ? levels_->Count() : 0;
}

TLevel& TROMData::Level(int index) {
  return const_cast<TLevel&>(std::as_const(*this).Level(index));
}

const TLevel& TROMData::Level(int index) const {
  if (index < 0 || index >= LevelCount()) {
    throw ERangeError("Level " + std::to_string(index + 1) + " does not exist: the data file " +
                      "gives " + std::to_string(LevelCount()) + " levels.");
  }
  return *levels_->Items(index);
}

int TROMData::FreeSpaceCount() const {
  return freeSpaces_ ? freeSpaces_->Count() : 0;
}

const TFreeSpace& TROMData::FreeSpaceRange(int index) const {
  if (index < 0 || index >= FreeSpaceCount()) {
    throw ERangeError("Free space range " + std::to_string(index) + " does not exist.");
  }
  return *freeSpaces_->Items(index);
}

void TROMData::SetStartPosition(TStartPosition position) {
  startX_ = position.X;
  startY_ = position.Y;
}

int TROMData::StartingLives() const {
  return image_->ReadByte(layout_.StartingLives);
}
void TROMData::SetStartingLives(int lives) {
  image_->WriteByte(layout_.StartingLives, static_cast<uint8_t>(lives & 0xFF));
}
int TROMData::StartStage() const {
  return image_->ReadByte(layout_.StartStage);
}
void TROMData::SetStartStage(int stage) {
  image_->WriteByte(layout_.StartStage, static_cast<uint8_t>(stage & 0xFF));
}

TROMSnapshot TROMData::Snapshot() const {
  TROMSnapshot state;
  const std::span<const uint8_t> bytes = image_->Bytes();
  state.Image.assign(bytes.begin(), bytes.end());
  state.Levels.reserve(static_cast<size_t>(LevelCount()));
  for (int i = 0; i < LevelCount(); ++i) state.Levels.push_back(levels_->Items(i)->Tiles);
  state.Start = StartPosition();
  state.TileCache = tileCache_;
  state.LevelPalette = levelPalette_;
  state.TitlePalette = titlePalette_;
  state.SelectedLevel = currentLevelIndex_;
  state.Changed = Changed();
  return state;
}

void TROMData::Restore(const TROMSnapshot& state) {
  if (static_cast<int64_t>(state.Image.size()) != image_->Size() ||
      static_cast<int>(state.Levels.size()) != LevelCount() ||
      state.SelectedLevel >= LevelCount()) {
    throw ERangeError("The saved state belongs to another game than \"" + image_->FileName() +
                      "\".");
  }
  image_->LoadFromBytes(state.Image);
  for (int i = 0; i < LevelCount(); ++i) levels_->Items(i)->Tiles = state.Levels[i];
  SetStartPosition(state.Start);
  currentLevelIndex_ = state.SelectedLevel;
  currentLevel_ = state.SelectedLevel >= 0 ? levels_->Items(state.SelectedLevel) : nullptr;
  tileCache_ = state.TileCache;
  levelPalette_ = state.LevelPalette;
  titlePalette_ = state.TitlePalette;
  if (tileBitmap_) RenderTiles();
  image_->SetChanged(state.Changed);
}

std::unique_ptr<TROMData> TROMData::Copy() const {
  // The copy takes the layout read at opening: the data file is not read again.
  const std::span<const uint8_t> image = image_->Bytes();
  auto copy = std::make_unique<TROMData>(std::vector<uint8_t>(image.begin(), image.end()), layout_,
                                         image_->FileName(), dataFileName_);
  copy->image_->SetColours(image_->Colours());
  if (currentLevelIndex_ >= 0) copy->SelectLevel(currentLevelIndex_);
  copy->Restore(Snapshot());
  return copy;
}

// --- Data file ---------------------------------------------------------------------

void TROMData::LoadDataFile() {
  auto properties = std::make_unique<T1BytePropertyList>(true);
  for (const auto& [key, offset] : layout_.NamedBytes()) {
    properties->Add(
        std::make_unique<T1ByteProperty>(*image_, std::string(TGameLayout::KeyName(key)), offset));
  }
  auto levels = std::make_unique<TLevelList>();
  for (int i = 0; i < layout_.Values.NumberOfLevels; ++i)
    levels->Add(std::make_unique<TLevel>(static_cast<uint8_t>(i)));
  auto freeSpaces = std::make_unique<TFreeSpaceList>();
  for (const TFreeSpace& range : layout_.FreeSpaces)
    freeSpaces->Add(std::make_unique<TFreeSpace>(range));

  currentLevel_ = nullptr;
  properties_ = std::move(properties);
  levels_ = std::move(levels);
  freeSpaces_ = std::move(freeSpaces);
}

bool TROMData::MapperMatchesDataFile() const {
  return layout_.MapperMatches(*image_);
}

void TROMData::RestoreHeader() {
  image_->WriteBytes(0, layout_.Header());
}

// --- Mazes -------------------------------------------------------------------------

void TROMData::DecodeLevels() {
  TLevelStore::Decode(*image_, layout_.LevelPointers, *levels_, dataFileName_);
}

TSaveResult TROMData::PackLevels() {
  TLevelStore::TPackResult result =
      TLevelStore::Pack(*image_, layout_.LevelPointers, *levels_, *freeSpaces_);
  if (!result.Fits) {
    // Judged by the packer's own rules the shortfall is at least one byte, also when
    // the mazes would fit in total but the free space is in pieces.
    return TSaveResult::NoRoom(result.FailedLevel, result.FailedSize,
                               static_cast<int>(std::max(PackingSpace().Missing, int64_t{1})));
  }
  // Only bytes that differ are written, so the changed flag follows the content.
  // Packing touches a few kilobytes of an image that may hold megabytes: blocks that
  // are equal are passed over whole.
  const std::span<const uint8_t> now = image_->Bytes();
  constexpr size_t kBlock = 256;
  for (size_t from = 0; from < result.Bytes.size(); from += kBlock) {
    const size_t count = std::min(kBlock, result.Bytes.size() - from);
    if (std::memcmp(now.data() + from, result.Bytes.data() + from, count) == 0) continue;
    image_->WriteBytes(static_cast<int64_t>(from), std::span(result.Bytes).subspan(from, count));
  }
  for (int i = 0; i < levels_->Count(); ++i) levels_->Items(i)->PackedSize = result.PackedSizes[i];
  return TSaveResult::Saved();
}

TPackingSpace TROMData::PackingSpace() const {
  return TLevelStore::Space(*image_, layout_.LevelPointers, *levels_, *freeSpaces_);
}

int TROMData::LevelOffset(int index) const {
  if (index < 0 || index >= levels_->Count()) {
    throw ERangeError("Level " + std::to_string(index + 1) + " does not exist.");
  }
  return static_cast<int>(TLevelStore::LevelOffset(*image_, layout_.LevelPointers, index));
}

TSaveResult TROMData::Save() {
  return SaveImageTo(image_->FileName(), WriteOut());
}

TSaveResult TROMData::SaveTo(const std::string& fileName) {
  return SaveImageTo(fileName, WriteOut());
}

TSaveResult TROMData::Save(TWrittenImage written) {
  return SaveImageTo(image_->FileName(), std::move(written));
}

TSaveResult TROMData::SaveImageTo(const std::string& fileName, TWrittenImage written) {
  if (!written.Result) return written.Result;
  if (written.Bytes.size() != image_->Bytes().size() ||
      written.PackedSizes.size() != static_cast<size_t>(levels_->Count())) {
    throw ERangeError("The image to save was not written out of this game.");
  }
  // Only bytes that differ are written, so the changed flag follows the content.
  // Saving touches a few kilobytes of an image that may hold megabytes: blocks that
  // are equal are passed over whole.
  const std::span<const uint8_t> now = image_->Bytes();
  constexpr size_t kBlock = 256;
  for (size_t from = 0; from < written.Bytes.size(); from += kBlock) {
    const size_t count = std::min(kBlock, written.Bytes.size() - from);
    if (std::memcmp(now.data() + from, written.Bytes.data() + from, count) == 0) continue;
    image_->WriteBytes(static_cast<int64_t>(from), std::span(written.Bytes).subspan(from, count));
  }
  for (int i = 0; i < levels_->Count(); ++i) levels_->Items(i)->PackedSize = written.PackedSizes[i];
  return image_->SaveToFile(fileName);
}

TWrittenImage TROMData::WriteOut(std::span<const uint8_t> routine, int startLevel) const {
  if (startLevel >= LevelCount()) {
    throw ERangeError("Level " + std::to_string(startLevel + 1) + " does not exist.");
  }
  TLevelStore::TPackResult packed =
      TLevelStore::Pack(*image_, layout_.LevelPointers, *levels_, *freeSpaces_);
  TWrittenImage written;
  written.Space = packed.Space;
  if (!packed.Fits) {
    // Judged by the packer's own rules the shortfall is at least one byte, also when
    // the mazes would fit in total but the free space is in pieces.
    written.Result =
        TSaveResult::NoRoom(packed.FailedLevel, packed.FailedSize,
                            static_cast<int>(std::max(packed.Space.Missing, int64_t{1})));
    return written;
  }
  TiNESImage image(std::move(packed.Bytes), image_->FileName());
  if (!routine.empty()) {
    TPaletteHack::Install(image, routine, "palhack.bin", layout_.ASMHackInstallOffset,
                          layout_.Values.ASMHackCodeSize, layout_.Values.ASMHackJSR);
  }
  WriteCachesTo(image);
  // The game shows stage n as level n - 1 (stages count from 1).
  if (startLevel >= 0) image.WriteByte(layout_.StartStage, static_cast<uint8_t>(startLevel + 1));
  written.Result = TSaveResult::Saved();
  written.Bytes = image.ReleaseBytes();
  written.PackedSizes = std::move(packed.PackedSizes);
  return written;
}

// --- Caches ------------------------------------------------------------------------

namespace {

int64_t TileCacheStart(const TiNESImage& image) {
  return TiNESImage::kHeaderSize + TiNESImage::kPRGBankSize * image.PRGCount();
}

void CheckPaletteEntry(int pal, int idx) {
  if (pal < 0 || pal >= kSubPalettes || idx < 0 || idx >= kSubPaletteSize) {
    throw ERangeError("Palette entry " + std::to_string(pal) + "/" + std::to_string(idx) +
                      " does not exist.");
  }
}

}  // namespace

void TROMData::ReadTileCache() {
  const std::span<const uint8_t> chr = image_->ReadBytes(TileCacheStart(*image_), kTileCacheSize);
  std::copy(chr.begin(), chr.end(), tileCache_.begin());
}

void TROMData::WriteTileCache() {
  image_->WriteBytes(TileCacheStart(*image_), tileCache_);
}

int64_t TROMData::PaletteBlockOffset(const TiNESImage& target, int64_t pointer) {
  return target.ReadPointer(pointer, 0, TLevelStore::kPointerBase);
}

// Sub-palette 0 comes from the current level's entry of the per-level table, so both
// directions wait for a selected level: before one, the cache holds nothing read from
// the image, and writing it would overwrite the game's palettes with zeros.
void TROMData::ReadLevelPalette() {
  if (currentLevelIndex_ < 0) return;
  const int64_t own = layout_.OwnPaletteOffset(currentLevelIndex_);
  const int64_t shared = PaletteBlockOffset(*image_, layout_.PalettePointer);
  const std::span<const uint8_t> first = image_->ReadBytes(own, kSubPaletteSize);
  const std::span<const uint8_t> rest =
      image_->ReadBytes(shared + kSubPaletteSize, kPaletteSize - kSubPaletteSize);
  std::copy(first.begin(), first.end(), levelPalette_.begin());
  std::copy(rest.begin(), rest.end(), levelPalette_.begin() + kSubPaletteSize);
}

void TROMData::WriteCachesTo(TiNESImage& target) const {
  if (currentLevelIndex_ >= 0) {
    const int64_t own = layout_.OwnPaletteOffset(currentLevelIndex_);
    const int64_t shared = PaletteBlockOffset(target, layout_.PalettePointer);
    const std::span<const uint8_t> palette(levelPalette_);
    // Both places are checked before either is written.
    target.ReadBytes(own, kSubPaletteSize);
    target.ReadBytes(shared + kSubPaletteSize, kPaletteSize - kSubPaletteSize);
    target.WriteBytes(own, palette.first(kSubPaletteSize));
    target.WriteBytes(shared + kSubPaletteSize, palette.subspan(kSubPaletteSize));
  }
  target.WriteBytes(PaletteBlockOffset(target, layout_.TitlePalettePointer), titlePalette_);
  target.WriteByte(layout_.StartingPosX, static_cast<uint8_t>(startX_ & 0xFF));
  target.WriteByte(layout_.StartingPosY, static_cast<uint8_t>((startY_ + kStartYBias) & 0xFF));
}

void TROMData::WriteLevelPalette() {
  if (currentLevelIndex_ < 0) return;
  const int64_t own = layout_.OwnPaletteOffset(currentLevelIndex_);
  const int64_t shared = PaletteBlockOffset(*image_, layout_.PalettePointer);
  const std::span<const uint8_t> palette(levelPalette_);
  // Both places are checked before either is written.
  image_->ReadBytes(own, kSubPaletteSize);
  image_->ReadBytes(shared + kSubPaletteSize, kPaletteSize - kSubPaletteSize);
  image_->WriteBytes(own, palette.first(kSubPaletteSize));
  image_->WriteBytes(shared + kSubPaletteSize, palette.subspan(kSubPaletteSize));
}

void TROMData::ReadTitlePalette() {
  const int64_t at = PaletteBlockOffset(*image_, layout_.TitlePalettePointer);
  const std::span<const uint8_t> bytes = image_->ReadBytes(at, kPaletteSize);
  std::copy(bytes.begin(), bytes.end(), titlePalette_.begin());
}

void TROMData::WriteTitlePalette() {
  const int64_t at = PaletteBlockOffset(*image_, layout_.TitlePalettePointer);
  image_->WriteBytes(at, titlePalette_);
}

uint8_t TROMData::LevelPaletteEntry(int pal, int idx) const {
  CheckPaletteEntry(pal, idx);
  return levelPalette_[kSubPaletteSize * pal + idx];
}

void TROMData::SetLevelPaletteEntry(int pal, int idx, uint8_t value) {
  CheckPaletteEntry(pal, idx);
  levelPalette_[kSubPaletteSize * pal + idx] = value;
}

uint8_t TROMData::TitlePaletteEntry(int pal, int idx) const {
  CheckPaletteEntry(pal, idx);
  return titlePalette_[kSubPaletteSize * pal + idx];
}

void TROMData::SetTitlePaletteEntry(int pal, int idx, uint8_t value) {
  CheckPaletteEntry(pal, idx);
  titlePalette_[kSubPaletteSize * pal + idx] = value;
}

// --- Current level -----------------------------------------------------------------

void TROMData::SelectLevel(int index) {
  if (index < 0 || index >= levels_->Count()) {
    throw ERangeError("Level " + std::to_string(index + 1) + " does not exist: the data file " +
                      "gives " + std::to_string(levels_->Count()) + " levels.");
  }
  currentLevelIndex_ = index;
  currentLevel_ = levels_->Items(index);
  if (!tileBitmap_) tileBitmap_ = std::make_unique<TBitmap32>();
  tileBitmap_->SetSize(kTileBitmapWidth, kTileBitmapHeight);
  ReadTileCache();
  ReadLevelPalette();
  RenderTiles();
}

void TROMData::RenderTile(int index) {
  TLevelRenderer::RenderTile(*image_, tileCache_, std::span(levelPalette_).first(4),
                             tileBitmap_.get(), index);
}

void TROMData::RenderTiles() {
  TLevelRenderer::RenderTiles(*image_, tileCache_, std::span(levelPalette_).first(4),
                              tileBitmap_.get());
}

void TROMData::RefreshTiles() {
  RenderTiles();
}

void TROMData::DrawLevel(TBitmap32& bitmap, bool showStart, const TIconList& icons) const {
  TLevelRenderer::DrawLevel(tileBitmap_.get(), currentLevel_, startX_, startY_, showStart, icons,
                            bitmap);
}

void TROMData::DrawTiles(TBitmap32& bitmap, std::span<const uint8_t> cells) const {
  TLevelRenderer::DrawTiles(tileBitmap_.get(), cells, bitmap);
}

std::array<uint8_t, 4> TROMData::LevelOwnSubPalette(int index) const {
  std::array<uint8_t, kSubPaletteSize> palette{};
  if (index == currentLevelIndex_) {
    std::copy_n(levelPalette_.begin(), kSubPaletteSize, palette.begin());
    return palette;
  }
  if (index < 0 || index >= levels_->Count()) {
    throw ERangeError("Level " + std::to_string(index + 1) + " does not exist.");
  }
  const int64_t at = layout_.OwnPaletteOffset(index);
  const std::span<const uint8_t> bytes = image_->ReadBytes(at, kSubPaletteSize);
  std::copy(bytes.begin(), bytes.end(), palette.begin());
  return palette;
}

void TROMData::DrawLevelInOwnColours(int index, TBitmap32& bitmap) const {
  const std::array<uint8_t, kSubPaletteSize> palette = LevelOwnSubPalette(index);
  TBitmap32 strip(kTileBitmapWidth, kTileBitmapHeight);
  TLevelRenderer::RenderTiles(*image_, tileCache_, palette, &strip);
  TLevelRenderer::DrawLevel(&strip, &Level(index), 0, 0, false, {}, bitmap);
}

void TROMData::DrawTileSheet(TBitmap32& bitmap) const {
  TLevelRenderer::DrawTileSheet(tileBitmap_.get(), bitmap);
}

TRect TROMData::TileSheetRect(uint8_t tile) {
  return TLevelRenderer::TileSheetRect(tile);
}

void TROMData::ExportLevel(const std::string& fileName, int levelIndex, const std::string& name,
                           const std::string& description, const std::string& author,
                           const std::string& homepage) const {
  ExportLevel(fileName, levelIndex, TLevelHeaderInfo{name, description, author, homepage});
}

void TROMData::ExportLevel(const std::string& fileName, int levelIndex,
                           const TLevelHeaderInfo& header) const {
  std::array<uint8_t, kLevelCells> cells = LevelInFile(levelIndex).Tiles;
  for (uint8_t& cell : cells) cell &= kTileMask;
  // The file's name leads the message of a text that cannot be stored, before
  // anything is written.
  std::vector<uint8_t> bytes;
  try {
    bytes = TLevelFile::Compose(header, cells);
  } catch (const ETextEncodingError& e) {
    throw ETextEncodingError("\"" + fileName + "\": " + e.what());
  } catch (const ERangeError& e) {
    throw ERangeError("\"" + fileName + "\": " + e.what());
  }
  WriteFileAtomic(fileName, bytes);
}

int TROMData::ImportLevel(const std::string& fileName, int levelIndex) {
  const TLevelFile file = TLevelFile::Parse(ReadWholeFile(fileName));
  if (!file.Accepted() || levelIndex < 0) return file.Result();
  LevelInFile(levelIndex).Tiles = file.Cells();
  // An imported maze is an unsaved change like any other edit of a maze.
  SetChanged(true);
  return TLevelFile::kAccepted;
}

TLevelHeaderInfo TROMData::ReadLevelHeader(const std::string& fileName) {
  return TLevelFile::Parse(ReadWholeFile(fileName)).Header();
}

void TROMData::DrawLevelFile(TBitmap32& bitmap, const std::string& fileName) const {
  const TLevelFile file = TLevelFile::Parse(ReadWholeFile(fileName));
  if (file.Accepted()) TLevelRenderer::DrawTiles(tileBitmap_.get(), file.Cells(), bitmap);
}

void TROMData::ExportLevelAtOffset(int64_t offset) const {
  ExportLevelAtOffset(offset, TLevelFile::kOffsetExportFileName);
}

void TROMData::ExportLevelAtOffset(int64_t offset, const std::string& fileName) const {
  const TLevelHeaderInfo header{"Offset Export", "n/a", "Korvix", kKorvixHomepage};
  WriteFileAtomic(fileName, TLevelFile::Compose(header, TLevelFile::UnpackAt(*image_, offset)));
}

bool TROMData::InstallPaletteHack(const std::string& routineFileName) {
  return TPaletteHack::InstallFromFile(*image_, routineFileName, layout_.ASMHackInstallOffset,
                                       layout_.Values.ASMHackCodeSize, layout_.Values.ASMHackJSR);
}

namespace {

TLevel& Selected(TLevel* level) {
  if (level == nullptr) throw EKorvixError("No level is selected.");
  return *level;
}

}  // namespace

uint8_t TROMData::GetTile(int x, int y) const {
  return Selected(currentLevel_).GetTile(x + kLevelColumns * y);
}

void TROMData::SetTile(int x, int y, uint8_t tile) {
  Selected(currentLevel_).SetTile(x + kLevelColumns * y, tile);
  image_->SetChanged(true);
}

int TROMData::MirrorColumn(int x) const {
  const int partner = layout_.Values.MirrorColumnSum - x;
  return partner >= 0 && partner < kLevelColumns && partner != x ? partner : -1;
}

void TROMData::SetChanged(bool value) {
  image_->SetChanged(value);
}
bool TROMData::Changed() const {
  return image_->Changed();
}

// --- Image forwarders --------------------------------------------------------------

std::string TROMData::FileName() const {
  return image_->FileName();
}
int TROMData::FileSize() const {
  return static_cast<int>(image_->Size());
}
int TROMData::PRGCount() const {
  return image_->PRGCount();
}
int TROMData::CHRCount() const {
  return image_->CHRCount();
}
int TROMData::MapperNumber() const {
  return image_->MapperNumber();
}
std::string TROMData::MapperName() const {
  return image_->MapperName();
}
bool TROMData::HasDiskDudeTag() const {
  return image_->HasDiskDudeTag();
}

TColor32 TROMData::Colour(int index) const {
  return image_->Colour(index);
}
void TROMData::LoadPaletteFile(const std::string& fileName) {
  image_->LoadColoursFromFile(fileName);
}
void TROMData::LoadDefaultPalette() {
  image_->LoadDefaultColours();
}

// --- Tile codec --------------------------------------------------------------------

namespace {

// Where tile Index's 16 bytes begin in the tile cache.
size_t TileStart(int index) {
  if (index < 0 || index >= kTileCacheSize / TiNESImage::kTileBytes) {
    throw ERangeError("Tile " + std::to_string(index) + " does not exist.");
  }
  return static_cast<size_t>(TiNESImage::kTileBytes * index);
}

}  // namespace

void TROMData::GetTilePixels(int index, TTilePixels& pixels) const {
  const uint8_t* tile = tileCache_.data() + TileStart(index);
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const int lo = (tile[r] >> (7 - c)) & 1;
      const int hi = (tile[r + 8] >> (7 - c)) & 1;
      pixels[r * 8 + c] = static_cast<uint8_t>(lo + 2 * hi);
    }
  }
}

void TROMData::SetTilePixels(int index, const TTilePixels& pixels) {
  uint8_t* tile = tileCache_.data() + TileStart(index);
  for (int r = 0; r < 8; ++r) {
    uint8_t lo = 0;
    uint8_t hi = 0;
    for (int c = 0; c < 8; ++c) {
      lo |= static_cast<uint8_t>((pixels[r * 8 + c] & 1) << (7 - c));
      hi |= static_cast<uint8_t>(((pixels[r * 8 + c] >> 1) & 1) << (7 - c));
    }
    tile[r] = lo;
    tile[r + 8] = hi;
  }
}

// --- Start position and starting score ---------------------------------------------

void TROMData::ReadStartPosition() {
  startX_ = image_->ReadByte(layout_.StartingPosX);
  startY_ = image_->ReadByte(layout_.StartingPosY) - kStartYBias;
}

void TROMData::WriteStartPosition() {
  image_->WriteByte(layout_.StartingPosX, static_cast<uint8_t>(startX_ & 0xFF));
  image_->WriteByte(layout_.StartingPosY, static_cast<uint8_t>((startY_ + kStartYBias) & 0xFF));
}

TStartHit TROMData::HitTestStart(int x, int y) const {
  if (x >= startX_ && x <= startX_ + kStartHitSize && y >= startY_ &&
      y <= startY_ + kStartHitSize) {
    return TStartHit{1, 0};
  }
  return TStartHit{-1, -1};
}

namespace {

void CheckDigit(int digit) {
  if (digit < 0 || digit >= kScoreDigits) {
    throw ERangeError("Score digit " + std::to_string(digit) + " does not exist.");
  }
}

}  // namespace

uint8_t TROMData::ScoreDigit(int digit) const {
  CheckDigit(digit);
  return image_->ReadByte(layout_.StartingScore + digit);
}

void TROMData::SetScoreDigit(int digit, int value) {
  CheckDigit(digit);
  image_->WriteByte(layout_.StartingScore + digit, static_cast<uint8_t>(value & 0xFF));
}

}  // namespace korvix
