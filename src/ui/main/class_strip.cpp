/*
 * Keeps the five class actions and Retile Maze in step with the open game and the tool box, and
 * retiles the shown level once the user agrees. The constructor wires the actions and calls
 * Follow, which runs again on TilesAtHandChanged and works out enabled state, tooltip and check
 * mark afresh from the document and the tool box. A click on a class goes the other way and sets
 * the class in the tool box. Action i stands for kStripClasses[i], so the two orders must agree.
 */
#include "main/class_strip.h"

#include <QAction>
#include <QToolBar>
#include <array>

#include "check/game_tiler.h"
#include "common/prompt.h"
#include "document/rom_document.h"
#include "main/editor_commands.h"
#include "model/rom_data.h"
#include "tools/tool_box.h"

namespace korvix {
namespace {

// The classes of the strip, in the order of its commands.
constexpr std::array<TTileClass, 5> kStripClasses = {TTileClass::Wall, TTileClass::Pellet,
                                                     TTileClass::Path, TTileClass::PowerPellet,
                                                     TTileClass::Door};

// Only 1 takes the singular: 1 gives "1 cell", 0 gives "0 cells".
QString Plural(int n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

}  // namespace

TClassStrip::TClassStrip(TEditorCommands& commands, TToolBox& tools, TRomDocument& document,
                         QWidget* window)
    : QObject(window), commands_(commands), tools_(tools), document_(document), window_(window) {
  const std::array<QAction*, 5> actions = commands_.ClassActions();
  for (size_t i = 0; i < actions.size(); ++i) {
    QAction* action = actions[i];
    const TTileClass cls = kStripClasses[i];
    // Its hint, kept for when the game has a tiler.
    action->setData(action->toolTip());
    // triggered, unlike toggled, does not fire on setChecked, so the check marks set in Follow do
    // not write back to the tool box.
    connect(action, &QAction::triggered, this, [this, cls](bool checked) {
      tools_.SetClass(checked ? std::optional<TTileClass>(cls) : std::nullopt);
    });
  }
  // Has to come before the first Follow, which overwrites the tooltip and reads the hint back from
  // data.
  commands_.actRetileMaze->setData(commands_.actRetileMaze->toolTip());
  connect(commands_.actRetileMaze, &QAction::triggered, this, [this] { RetileMaze(); });
  connect(&tools_, &TToolBox::TilesAtHandChanged, this, [this] { Follow(); });
  Follow();
}

void TClassStrip::Follow() {
  const bool open = document_.IsOpen();
  const TWallTiler* tiler = document_.Tiler();
  const QString missing = document_.NoTilerReason();
  const std::array<QAction*, 5> actions = commands_.ClassActions();
  for (size_t i = 0; i < actions.size(); ++i) {
    QAction* action = actions[i];
    const bool usable = tiler && tiler->HasTile(kStripClasses[i]);
    action->setEnabled(open && usable);
    QString tip = action->data().toString();
    // With no game open the action is disabled but keeps its own hint.
    if (open && !tiler) {
      tip = missing;
    } else if (open && !usable) {
      tip = QStringLiteral("No tile of the game has this class.");
    }
    action->setToolTip(tip);
    action->setStatusTip(tip);
    // Without a tiler no class is checked, whatever the tool box still holds.
    action->setChecked(tiler && tools_.Class() == kStripClasses[i]);
  }
  QAction* retile = commands_.actRetileMaze;
  retile->setEnabled(open && tiler);
  const QString tip = open && !tiler ? missing : retile->data().toString();
  retile->setToolTip(tip);
  retile->setStatusTip(tip);
  commands_.tlbClasses->setVisible(open);
}

// The preview supplies the counts for the question; the document is told to retile only after OK.
void TClassStrip::RetileMaze() {
  if (!document_.IsOpen() || !document_.Tiler()) return;
  const TWallTiler::TTiling tiling = document_.RetileMazePreview();
  if (tiling.Changed == 0) {
    Prompt().Information(window_,
                         QStringLiteral("Every wall of this level already has the tile the "
                                        "game's own mazes use there: nothing to change."));
    return;
  }
  QString text = QStringLiteral("Retile Maze changes %1 of this level")
                     .arg(Plural(tiling.Changed, "cell", "cells"));
  // With 3 changes and 1 guess the text ends "changes 3 cells of this level; 1 wall's surroundings
  // no maze of the game shows, so their tiles are guesses."
  text += tiling.Guesses == 0
              ? QStringLiteral("; every wall's surroundings are known from the game's mazes.")
              : QStringLiteral("; %1 no maze of the game shows, so their tiles are guesses.")
                    .arg(Plural(tiling.Guesses, "wall's surroundings", "walls' surroundings"));
  if (Prompt().ConfirmOkCancel(window_, text) != TPromptAnswer::Ok) return;
  document_.RetileMaze();
}

QString TClassStrip::WallTilerText() const {
  const TWallTiler* tiler = document_.Tiler();
  if (!tiler) return QStringLiteral("Wall tiler: none. ") + document_.NoTilerReason();
  QString text = QStringLiteral("Wall tiler: ") +
                 QString::fromStdString(TGameTiler::Summary(tiler->Figures()));
  if (const TROMData* rom = document_.ROM(); rom && rom->SelectedLevel()) {
    // Only the number of guesses is used; the tiling itself is dropped.
    const int guesses = tiler->RetileWalls(rom->SelectedLevel()->Tiles).Guesses;
    text += QStringLiteral(". Guesses in this maze: %1.").arg(guesses);
  }
  return text;
}

}  // namespace korvix
