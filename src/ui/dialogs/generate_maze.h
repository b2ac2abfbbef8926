#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "generate/level_generator.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace korvix {

class TBitmapView;
class TROMData;

// Tools > Generate Maze...: the generator's options with a seed box and New Seed, a
// live preview of the maze in the level's colours, and its figures (pellets, power
// pellets, junctions, dead ends, the longest corridor, the packed size against the room
// left). Apply closes it with the maze for the shown level; Generate All Levels with a
// maze for every level, all different. The dialog changes nothing itself.
class TfrmGenerateMaze : public QDialog {
  Q_OBJECT

 public:
  // Keep: the cells of the shown level that keep their tiles (the selection).
  TfrmGenerateMaze(const TROMData& rom, const std::array<bool, kLevelCells>& keep,
                   QWidget* parent = nullptr);
  ~TfrmGenerateMaze() override;

  QLineEdit* edtSeed() const { return edtSeed_; }
  QPushButton* cmdNewSeed() const { return cmdNewSeed_; }
  QCheckBox* chkMirror() const { return chkMirror_; }
  QSpinBox* spnTunnels() const { return spnTunnels_; }
  QSpinBox* spnMinPellets() const { return spnMinPellets_; }
  QSpinBox* spnMaxPellets() const { return spnMaxPellets_; }
  QCheckBox* chkPowerPellets() const { return chkPowerPellets_; }
  QCheckBox* chkNoDeadEnds() const { return chkNoDeadEnds_; }
  QSpinBox* spnLongestCorridor() const { return spnLongestCorridor_; }
  TBitmapView* imgPreview() const { return imgPreview_; }
  QLabel* lblFigures() const { return lblFigures_; }
  QLabel* lblStatus() const { return lblStatus_; }
  QPushButton* cmdApply() const { return cmdApply_; }
  QPushButton* cmdGenerateAll() const { return cmdGenerateAll_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }

  // The options as the controls set them.
  TMazeGeneratorOptions Options() const;
  // The maze the preview shows (after Apply, the one to write), or an error.
  const TGenerateResult& Preview() const { return preview_; }
  // After Generate All Levels: a maze for every level; empty otherwise.
  const std::vector<TGeneratedMaze>& AllLevels() const { return all_; }

  // Makes the preview anew from the controls now (the controls do it a moment after
  // every change).
  void Regenerate();

 private:
  void NewSeed();
  void Apply();
  void GenerateAll();
  void ShowFigures(const TGeneratedMaze& maze);

  const TROMData& rom_;
  std::array<bool, kLevelCells> keep_;
  TLevelGenerator generator_;
  TGenerateResult preview_;
  std::vector<TGeneratedMaze> all_;

  QLineEdit* edtSeed_ = nullptr;
  QPushButton* cmdNewSeed_ = nullptr;
  QCheckBox* chkMirror_ = nullptr;
  QSpinBox* spnTunnels_ = nullptr;
  QSpinBox* spnMinPellets_ = nullptr;
  QSpinBox* spnMaxPellets_ = nullptr;
  QCheckBox* chkPowerPellets_ = nullptr;
  QCheckBox* chkNoDeadEnds_ = nullptr;
  QSpinBox* spnLongestCorridor_ = nullptr;
  TBitmapView* imgPreview_ = nullptr;
  QLabel* lblFigures_ = nullptr;
  QLabel* lblStatus_ = nullptr;
  QPushButton* cmdApply_ = nullptr;
  QPushButton* cmdGenerateAll_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QTimer* regenerate_ = nullptr;
};

}  // namespace korvix
