#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace korvix {

class TEditorCommands;
class TRomDocument;
class TToolBox;

// The commands that draw a maze as walls and paths: the class strip beside the
// drawing tools (Wall, Pellets, Path (no pellet), Power Pellet, Door) and Edit >
// Retile Maze. A class chosen on the strip is what the tools paint until it is
// unchecked or a tile is chosen on the tile sheet. A game without tile classes has no
// wall tiler: the commands are disabled and their tooltips say which key to add.
class TClassStrip : public QObject {
  Q_OBJECT
 public:
  TClassStrip(TEditorCommands& commands, TToolBox& tools, TRomDocument& document, QWidget* window);

  // The strip and Retile Maze follow the open game (its tiler) and the class at hand.
  void Follow();
  // Says how many cells would change and how many tiles are guesses; OK retiles the
  // shown level as one step.
  void RetileMaze();
  // The tiler's figures and the guesses in the shown maze, or why there is no tiler,
  // for Level Information.
  QString WallTilerText() const;

 private:
  TEditorCommands& commands_;
  TToolBox& tools_;
  TRomDocument& document_;
  QWidget* window_;
};

}  // namespace korvix
