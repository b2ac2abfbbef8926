// The picture the window recomposes on every mouse move that paints (at the default
// zoom and at the largest), a fill of the whole maze with its redraw, and the
// selection of a level, each beside a memcpy of the bytes it produces.
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_files.h"
#include "benchmarks.h"
#include "model/cell_shapes.h"
#include "model/level.h"
#include "model/level_renderer.h"
#include "model/rom_data.h"
#include "model/start_marker.h"
#include "ratio_reporter.h"
#include "session/screen_composer.h"

namespace korvix::bench {
namespace {

constexpr int kScreenWidth = 2 * TLevelRenderer::kMazeWidth;
constexpr int kScreenHeight = 2 * TLevelRenderer::kMazeHeight;
constexpr size_t kFrameBytes = size_t{kScreenWidth} * kScreenHeight * sizeof(TColor32);
constexpr int kLargestZoom = 6;
constexpr size_t kLargestFrameBytes = size_t{kLargestZoom} * kLargestZoom *
                                      TLevelRenderer::kMazeWidth * TLevelRenderer::kMazeHeight *
                                      sizeof(TColor32);
constexpr size_t kStripBytes = size_t{kTileBitmapWidth} * kTileBitmapHeight * sizeof(TColor32);
constexpr TColor32 kGridline = 0x00404040;
constexpr TColor32 kLeftText = 0x00FF0000;
constexpr TColor32 kMidText = 0x000000FF;
constexpr uint8_t kIconOpaque = 200;  // the preferences' default opacity

std::unique_ptr<TROMData> OpenDemo() {
  auto rom = std::make_unique<TROMData>(DemoROMPath(), DemoDataFilePath());
  rom->SelectLevel(0);
  return rom;
}

// One redraw as the window makes it: a fresh maze bitmap with the level and its start
// marker, scaled to the zoom with grid lines, and the tile sheet with the frames of
// two different tiles at hand.
void RedrawFrame(benchmark::State& state, bool blended, int zoom) {
  if (!DemoBuilt(state)) return;
  const std::unique_ptr<TROMData> rom = OpenDemo();
  TIconList icons = TStartMarker::MakeIconList();
  TStartMarker::ApplyDrawMode(icons, blended, kIconOpaque);
  for (auto _ : state) {
    TBitmap32 maze(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
    rom->DrawLevel(maze, true, icons);
    TBitmap32 screen = TScreenComposer::ComposeScreen(maze, zoom, true, kGridline);
    TBitmap32 sheet(TLevelRenderer::kSheetWidth, TLevelRenderer::kSheetHeight);
    rom->DrawTileSheet(sheet);
    TScreenComposer::DrawTileFrames(sheet, 0, 5, kLeftText, kMidText);
    benchmark::DoNotOptimize(screen.Bits());
    benchmark::DoNotOptimize(sheet.Bits());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations() * zoom * zoom * TLevelRenderer::kMazeWidth *
                           TLevelRenderer::kMazeHeight * sizeof(TColor32)));
}

// A click of the Fill tool on a maze of one tile: the 594-cell region found, every
// cell written (alternating between two tiles so each fill changes all of them), and
// the redraw at the default zoom that follows.
void FillWholeMaze(benchmark::State& state) {
  if (!DemoBuilt(state)) return;
  const std::unique_ptr<TROMData> rom = OpenDemo();
  TLevel& level = *rom->SelectedLevel();
  level.Fill(0);
  TIconList icons = TStartMarker::MakeIconList();
  TStartMarker::ApplyDrawMode(icons, false, kIconOpaque);
  uint8_t tile = 2;
  size_t filled = 0;
  for (auto _ : state) {
    const std::vector<TCellPos> region =
        TCellShapes::Fill(std::span<const uint8_t, kLevelCells>(level.Tiles), {10, 13});
    for (const TCellPos cell : region) rom->SetTile(cell.Column, cell.Row, tile);
    filled = region.size();
    tile ^= 2;
    TBitmap32 maze(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
    rom->DrawLevel(maze, true, icons);
    TBitmap32 screen = TScreenComposer::ComposeScreen(maze, true, kGridline);
    benchmark::DoNotOptimize(screen.Bits());
    benchmark::ClobberMemory();
  }
  state.counters["cells"] = static_cast<double>(filled);
}

void MemcpyFloor(benchmark::State& state, size_t bytes) {
  std::vector<uint8_t> from(bytes, 0x5A);
  std::vector<uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The tile cache, the level palette and 64 tiles rendered into the strip.
void SelectLevel(benchmark::State& state) {
  if (!DemoBuilt(state)) return;
  const std::unique_ptr<TROMData> rom = OpenDemo();
  int level = 0;
  for (auto _ : state) {
    rom->SelectLevel(level);
    level = (level + 1) % rom->LevelCount();
    benchmark::DoNotOptimize(rom->TileBitmapImage()->Bits());
    benchmark::ClobberMemory();
  }
}

}  // namespace

void RegisterRedrawBenchmarks() {
  benchmark::RegisterBenchmark("Redraw/OpaqueMarker", RedrawFrame, false, 2);
  benchmark::RegisterBenchmark("Redraw/BlendedMarker", RedrawFrame, true, 2);
  benchmark::RegisterBenchmark("Floor/MemcpyFrame", MemcpyFloor, kFrameBytes);
  benchmark::RegisterBenchmark("Redraw/Zoom6", RedrawFrame, false, kLargestZoom);
  benchmark::RegisterBenchmark("Floor/MemcpyFrame6x", MemcpyFloor, kLargestFrameBytes);
  benchmark::RegisterBenchmark("Fill/WholeMazeAndRedraw", FillWholeMaze);
  benchmark::RegisterBenchmark("SelectLevel/Demo", SelectLevel);
  benchmark::RegisterBenchmark("Floor/MemcpyTileStrip", MemcpyFloor, kStripBytes);
  CompareWithFloor(
      {"Redraw/OpaqueMarker", "Floor/MemcpyFrame", "Redraw, opaque marker", "memcpy 352x432x4"});
  CompareWithFloor(
      {"Redraw/BlendedMarker", "Floor/MemcpyFrame", "Redraw, blended marker", "memcpy 352x432x4"});
  CompareWithFloor({"Redraw/Zoom6", "Floor/MemcpyFrame6x", "Redraw at 6x", "memcpy 1056x1296x4"});
  CompareWithFloor({"Fill/WholeMazeAndRedraw", "Floor/MemcpyFrame", "Fill of 594 cells, redraw",
                    "memcpy 352x432x4"});
  CompareWithFloor(
      {"SelectLevel/Demo", "Floor/MemcpyTileStrip", "SelectLevel (demo)", "memcpy 2040x8x4 strip"});
}

}  // namespace korvix::bench
