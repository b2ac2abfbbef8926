#include "main/edit_history.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolBar>
#include <QUndoStack>
#include <cstring>
#include <vector>

#include "common/korvix_application.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/maze_view.h"
#include "main/undo_commands.h"
#include "main/undo_target.h"
#include "model/level_list.h"
#include "model/rom_data.h"

namespace korvix {
namespace {

enum class TStep {
  Paint,
  MoveStart,
  CreateGhostTrap,
  IndentLevel,
  EraseBlank,
  ErasePellets,
  ImportLevel,
  EditPalettes,
  EditTile,
  EditValues,
  EditStartingStage,
  RestoreHeader,
};

// What a kind of edit can change, and so what is noted before it runs.
enum class TArea { Cells, Start, Image, TileCache };

struct TStepKind {
  const char* Name;
  TStep Step;
  TArea Area;
};

// The names under which the window's edit operations run their changes. Whole
// image copies are taken only around dialogs, never around a mouse move.
constexpr TStepKind kSteps[] = {
    {"paint", TStep::Paint, TArea::Cells},
    {"move start", TStep::MoveStart, TArea::Start},
    {"create ghost trap", TStep::CreateGhostTrap, TArea::Cells},
    {"indent level", TStep::IndentLevel, TArea::Cells},
    {"erase level (blank)", TStep::EraseBlank, TArea::Cells},
    {"erase level (pellets)", TStep::ErasePellets, TArea::Cells},
    {"import level", TStep::ImportLevel, TArea::Cells},
    {"palette", TStep::EditPalettes, TArea::Image},
    {"tile", TStep::EditTile, TArea::TileCache},
    {"values", TStep::EditValues, TArea::Image},
    {"starting stage", TStep::EditStartingStage, TArea::Image},
    {"file properties", TStep::RestoreHeader, TArea::Image},
};

const TStepKind* FindStep(const char* name) {
  for (const TStepKind& kind : kSteps) {
    if (name && std::strcmp(kind.Name, name) == 0) return &kind;
  }
  return nullptr;
}

// The state an edit may change, noted before it runs.
struct TSnapshot {
  int Level = -1;
  TStartPoint Start;
  std::vector<uint8_t> Bytes;  // the level's cells, the image or the tile cache
};

TSnapshot Capture(TArea area, const TROMData& rom) {
  TSnapshot snapshot;
  snapshot.Level = rom.CurrentLevelIndex;
  snapshot.Start = {rom.StartX, rom.StartY};
  switch (area) {
    case TArea::Cells:
      if (rom.CurrentLevel) {
        snapshot.Bytes.assign(rom.CurrentLevel->Tiles.begin(), rom.CurrentLevel->Tiles.end());
      }
      break;
    case TArea::Image:
      snapshot.Bytes.assign(rom.Image->Bytes().begin(), rom.Image->Bytes().end());
      break;
    case TArea::TileCache:
      snapshot.Bytes.assign(rom.TileCache.begin(), rom.TileCache.end());
      break;
    case TArea::Start:
      break;
  }
  return snapshot;
}

std::unique_ptr<QUndoCommand> CellsStep(TUndoTarget& target, TStep step, const TSnapshot& before,
                                        const TROMData& rom, int stroke) {
  if (before.Bytes.empty() || before.Level < 0 || before.Level >= rom.Levels->Count()) {
    return nullptr;
  }
  const int level = before.Level;
  TCellChanges changes = DiffCells(before.Bytes, rom.Levels->Items(level)->Tiles);
  if (changes.empty()) return nullptr;
  switch (step) {
    case TStep::Paint:
      return std::make_unique<TPaintCommand>(target, level, std::move(changes), stroke);
    case TStep::CreateGhostTrap:
      return std::make_unique<TCreateGhostTrapCommand>(target, level, std::move(changes));
    case TStep::IndentLevel:
      return std::make_unique<TIndentLevelCommand>(target, level, std::move(changes));
    case TStep::EraseBlank:
      return std::make_unique<TEraseLevelBlankCommand>(target, level, std::move(changes));
    case TStep::ErasePellets:
      return std::make_unique<TEraseLevelPelletsCommand>(target, level, std::move(changes));
    default:
      return std::make_unique<TImportLevelCommand>(target, level, std::move(changes));
  }
}

std::unique_ptr<QUndoCommand> ImageStep(TUndoTarget& target, TStep step, const TSnapshot& before,
                                        const TROMData& rom) {
  TByteChanges changes = DiffBytes(before.Bytes, rom.Image->Bytes());
  if (changes.empty()) return nullptr;
  switch (step) {
    case TStep::EditPalettes:
      return std::make_unique<TEditPalettesCommand>(target, before.Level, std::move(changes));
    case TStep::EditValues:
      return std::make_unique<TEditValuesCommand>(target, std::move(changes));
    case TStep::EditStartingStage:
      return std::make_unique<TEditStartingStageCommand>(target, std::move(changes));
    default:
      return std::make_unique<TRestoreHeaderCommand>(target, std::move(changes));
  }
}

// The step that leads from `before` to the model as it is now, or none when the
// edit changed nothing.
std::unique_ptr<QUndoCommand> MakeStep(TUndoTarget& target, const TStepKind& kind,
                                       const TSnapshot& before, const TROMData& rom, int stroke) {
  switch (kind.Area) {
    case TArea::Cells:
      return CellsStep(target, kind.Step, before, rom, stroke);
    case TArea::Start: {
      const TStartPoint after{rom.StartX, rom.StartY};
      if (after == before.Start) return nullptr;
      return std::make_unique<TMoveStartCommand>(target, before.Start, after, stroke);
    }
    case TArea::Image:
      return ImageStep(target, kind.Step, before, rom);
    case TArea::TileCache: {
      TByteChanges changes = DiffBytes(before.Bytes, rom.TileCache);
      if (changes.empty()) return nullptr;
      return std::make_unique<TEditTileCommand>(target, std::move(changes));
    }
  }
  return nullptr;
}

// The window as the steps see it.
class TWindowUndoTarget final : public TUndoTarget {
 public:
  explicit TWindowUndoTarget(TfrmEditorMain& window) : window_(window) {}
  TROMData& RomData() override { return *window_.ROM(); }
  void SelectLevelShown(int Index) override { window_.GoToLevel(Index); }
  void MarkChanged() override {
    window_.ROM()->SetChanged(true);
    window_.UpdateCaption();
  }
  void RefreshView() override { window_.RefreshView(); }

 private:
  TfrmEditorMain& window_;
};

// A curved arrow pointing left (undo) or right (redo).
QIcon ArrowIcon(bool redo) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  if (redo) {
    painter.translate(16, 0);
    painter.scale(-1, 1);
  }
  const QColor ink(40, 90, 200);
  QPainterPath body;
  body.moveTo(5, 6);
  body.lineTo(9, 6);
  body.arcTo(QRectF(5, 6, 8, 8), 90, -180);
  body.lineTo(5, 14);
  painter.setPen(QPen(ink, 2));
  painter.drawPath(body);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  painter.drawPolygon(QPolygonF({QPointF(1, 6), QPointF(6, 2), QPointF(6, 10)}));
  painter.end();
  return QIcon(pixmap);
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

TEditHistory::TEditHistory(TfrmEditorMain& Window)
    : QObject(&Window), window_(Window), target_(std::make_unique<TWindowUndoTarget>(Window)) {
  setObjectName(QStringLiteral("EditHistory"));
  stack_ = new QUndoStack(this);
  InstallCommands();
  // A stroke or a marker drag lasts from the press until the release.
  connect(window_.imgScreen(), &TMazeView::MouseReleased, this, &TEditHistory::EndStroke);
}

TEditHistory::~TEditHistory() {
  // The steps refer to the target: they go first.
  stack_->clear();
}

QAction* TEditHistory::MakeCommand(const char* objectName, const QString& verb, bool redo,
                                   const QList<QKeySequence>& shortcuts) {
  auto* action = new QAction(verb, &window_);
  action->setObjectName(QString::fromLatin1(objectName));
  action->setShortcuts(shortcuts);
  action->setIcon(ArrowIcon(redo));
  action->setEnabled(false);
  // The caption names the step: "Undo Paint", or just "Undo" with none.
  auto caption = [action, verb](const QString& step) {
    action->setText(step.isEmpty() ? verb : verb + QLatin1Char(' ') + step);
  };
  if (redo) {
    connect(stack_, &QUndoStack::canRedoChanged, action, &QAction::setEnabled);
    connect(stack_, &QUndoStack::redoTextChanged, action, caption);
  } else {
    connect(stack_, &QUndoStack::canUndoChanged, action, &QAction::setEnabled);
    connect(stack_, &QUndoStack::undoTextChanged, action, caption);
  }
  // No error may travel through Qt's signal frames: it is reported here and the
  // event loop goes on.
  connect(action, &QAction::triggered, this, [this, redo] {
    TKorvixApplication::RunReporting([this, redo] { redo ? stack_->redo() : stack_->undo(); });
  });
  window_.addAction(action);
  return action;
}

void TEditHistory::InstallCommands() {
  actUndo_ = MakeCommand("actUndo", QStringLiteral("Undo"), false,
                         {QKeySequence(QStringLiteral("Ctrl+Z"))});
  actRedo_ = MakeCommand(
      "actRedo", QStringLiteral("Redo"), true,
      {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});

  TEditorCommands& commands = window_.Commands();
  QMenu* edit = commands.mnuEdit;
  QAction* first = edit->actions().value(0);
  edit->insertAction(first, actUndo_);
  edit->insertAction(first, actRedo_);
  edit->insertSeparator(first);

  // On the toolbar they follow the ROM buttons, in a group of their own.
  QToolBar* toolbar = commands.tlbToolbar;
  const QList<QAction*> buttons = toolbar->actions();
  const qsizetype close = buttons.indexOf(commands.actCloseROM);
  QAction* next = close >= 0 ? buttons.value(close + 1) : nullptr;
  toolbar->insertSeparator(next);
  toolbar->insertAction(next, actUndo_);
  toolbar->insertAction(next, actRedo_);
}

bool TEditHistory::Run(const char* Name, const std::function<bool()>& Change) {
  TROMData* rom = window_.ROM();
  const TStepKind* kind = FindStep(Name);
  if (!rom || !kind || depth_ > 0) return Change();
  const TSnapshot before = Capture(kind->Area, *rom);
  auto record = [&] {
    // An edit that replaced the open ROM leaves nothing to record on this history.
    if (window_.ROM() != rom) return;
    if (std::unique_ptr<QUndoCommand> step = MakeStep(*target_, *kind, before, *rom, stroke_)) {
      stack_->push(step.release());
    }
  };
  bool result = false;
  try {
    const TDepth depth(depth_);
    result = Change();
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
