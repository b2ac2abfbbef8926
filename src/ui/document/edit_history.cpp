#include "document/edit_history.h"

#include <QUndoStack>
#include <optional>
#include <vector>

#include "document/undo_commands.h"
#include "document/undo_target.h"
#include "model/rom_data.h"

namespace korvix {
namespace {

// The state an edit may change, noted before it runs.
struct TSnapshot {
  int Level = -1;
  TStartPosition Start;
  std::vector<uint8_t> Bytes;        // the level's cells, the image or the tile cache
  std::optional<TROMSnapshot> Game;  // everything, for a step that may change anything
};

TSnapshot Capture(TEditArea area, const TROMData& rom) {
  TSnapshot snapshot;
  snapshot.Level = rom.SelectedLevelIndex();
  snapshot.Start = rom.StartPosition();
  switch (area) {
    case TEditArea::Cells:
      if (const TLevel* level = rom.SelectedLevel()) {
        snapshot.Bytes.assign(level->Tiles.begin(), level->Tiles.end());
      }
      break;
    case TEditArea::Palettes:
    case TEditArea::Image:
      snapshot.Bytes.assign(rom.NESImage().Bytes().begin(), rom.NESImage().Bytes().end());
      break;
    case TEditArea::TileCache:
      snapshot.Bytes.assign(rom.TileCacheBytes().begin(), rom.TileCacheBytes().end());
      break;
    case TEditArea::Mazes:
      for (int i = 0; i < rom.LevelCount(); ++i) {
        const TLevel& level = rom.Level(i);
        snapshot.Bytes.insert(snapshot.Bytes.end(), level.Tiles.begin(), level.Tiles.end());
      }
      break;
    case TEditArea::Game:
      snapshot.Game = rom.Snapshot();
      break;
    case TEditArea::Start:
      break;
  }
  return snapshot;
}

// The step that leads from `before` to the model as it is now, or none when the
// edit changed nothing.
std::unique_ptr<QUndoCommand> MakeStep(TUndoTarget& target, TEditStep step, const TSnapshot& before,
                                       const TROMData& rom, int stroke) {
  switch (StepInfo(step).Area) {
    case TEditArea::Cells: {
      if (before.Bytes.empty() || before.Level < 0 || before.Level >= rom.LevelCount()) {
        return nullptr;
      }
      TCellChanges changes = DiffCells(before.Bytes, rom.Level(before.Level).Tiles);
      if (changes.empty()) return nullptr;
      return std::make_unique<TCellsCommand>(target, step, before.Level, std::move(changes),
                                             stroke);
    }
    case TEditArea::Start: {
      const TStartPosition after = rom.StartPosition();
      if (after == before.Start) return nullptr;
      return std::make_unique<TMoveStartCommand>(target, before.Start, after, stroke);
    }
    case TEditArea::Palettes:
    case TEditArea::Image: {
      TByteChanges changes = DiffBytes(before.Bytes, rom.NESImage().Bytes());
      if (changes.empty()) return nullptr;
      return std::make_unique<TBytesCommand>(target, step, before.Level, std::move(changes));
    }
    case TEditArea::Mazes: {
      std::vector<TLevelCellChanges> levels;
      for (int i = 0; i < rom.LevelCount(); ++i) {
        const size_t from = static_cast<size_t>(i) * kLevelCells;
        if (before.Bytes.size() < from + kLevelCells) break;
        TCellChanges changes =
            DiffCells(std::span(before.Bytes).subspan(from, kLevelCells), rom.Level(i).Tiles);
        if (!changes.empty()) levels.push_back({i, std::move(changes)});
      }
      if (levels.empty()) return nullptr;
      return std::make_unique<TMazesCommand>(target, step, before.Level, std::move(levels));
    }
    case TEditArea::TileCache: {
      TByteChanges changes = DiffBytes(before.Bytes, rom.TileCacheBytes());
      if (changes.empty()) return nullptr;
      return std::make_unique<TBytesCommand>(target, step, before.Level, std::move(changes));
    }
    case TEditArea::Game: {
      TROMSnapshot after = rom.Snapshot();
      if (!before.Game || SameGame(*before.Game, after)) return nullptr;
      return std::make_unique<TGameCommand>(target, step, *before.Game, std::move(after));
    }
  }
  return nullptr;
}

// Counts the edits running inside one another.
class TDepth {
 public:
  explicit TDepth(int& depth) : depth_(depth) { ++depth_; }
  ~TDepth() { --depth_; }
  TDepth(const TDepth&) = delete;
  TDepth& operator=(const TDepth&) = delete;

 private:
  int& depth_;
};

}  // namespace

TEditHistory::TEditHistory(TUndoTarget& target, QObject* parent)
    : QObject(parent), target_(target) {
  setObjectName(QStringLiteral("EditHistory"));
  stack_ = new QUndoStack(this);
}

TEditHistory::~TEditHistory() {
  // The steps refer to the target: they go first.
  stack_->clear();
}

bool TEditHistory::Run(TEditStep kind, const std::function<bool()>& change,
                       const QString& caption) {
  TROMData* rom = target_.RomData();
  if (!rom || depth_ > 0) return change();
  const TSnapshot before = Capture(StepInfo(kind).Area, *rom);
  auto record = [&] {
    // An edit that replaced the open ROM leaves nothing to record on this history.
    if (target_.RomData() != rom) return;
    if (std::unique_ptr<QUndoCommand> step = MakeStep(target_, kind, before, *rom, stroke_)) {
      if (!caption.isEmpty()) step->setText(caption);
      stack_->push(step.release());
      // A step exists only when the edit changed the game.
      target_.TellGameChanged();
    }
  };
  bool result = false;
  try {
    const TDepth depth(depth_);
    result = change();
  } catch (...) {
    // What changed before the failure can still be taken back.
    record();
    throw;
  }
  record();
  return result;
}

void TEditHistory::Clear() {
  stack_->clear();
  EndStroke();
}

void TEditHistory::EndStroke() {
  ++stroke_;
}

}  // namespace korvix
