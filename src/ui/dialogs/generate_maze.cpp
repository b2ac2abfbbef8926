/*
 * Turns the dialog's controls into generator options and shows the resulting maze before anything
 * is accepted. A changed control starts a timer, the timer runs Regenerate, and Regenerate stores
 * its outcome, maze or error, in preview_, from which the picture, the figures, the status text
 * and Apply's state all follow. Apply closes the dialog with preview_ as the result and all_
 * empty. Generate All Levels skips the preview, runs the generator by itself and closes with the
 * mazes in all_.
 */
#include "dialogs/generate_maze.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "common/bitmap_view.h"
#include "model/level_renderer.h"
#include "model/rom_data.h"

namespace korvix {
namespace {

// Scales the widget, not the drawing: the bitmap keeps the maze's own size and the view stretches
// it, so each maze pixel covers 2 by 2 on screen.
constexpr int kPreviewZoom = 2;

// The seed as typed: a decimal number of up to 20 digits below 2^64.
std::optional<uint64_t> SeedOf(const QString& text) {
  // The conversion reports failure for an empty box and for a number too large, such as twenty
  // nines. The box's validator lets both stand, so this is the real range check.
  bool ok = false;
  const qulonglong seed = text.toULongLong(&ok);
  if (!ok) return std::nullopt;
  return static_cast<uint64_t>(seed);
}

}  // namespace

// The ROM is held by reference and must outlive the dialog, while keep is copied, so a later
// change of the selection does not reach an open dialog.
TfrmGenerateMaze::TfrmGenerateMaze(const TROMData& rom, const std::array<bool, kLevelCells>& keep,
                                   QWidget* parent)
    : QDialog(parent), rom_(rom), keep_(keep), generator_(rom) {
  setWindowTitle(QStringLiteral("Generate Maze"));
  const TMazeGeneratorOptions defaults = generator_.DefaultOptions();

  edtSeed_ = new QLineEdit(QString::number(defaults.Seed), this);
  edtSeed_->setObjectName(QStringLiteral("edtSeed"));
  // Limits the typing to digits but not to the range, since 20 digits can exceed 64 bits; SeedOf
  // catches that.
  edtSeed_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,20}")), this));
  cmdNewSeed_ = new QPushButton(QStringLiteral("&New Seed"), this);
  cmdNewSeed_->setObjectName(QStringLiteral("cmdNewSeed"));
  // A push button in a dialog is auto-default unless told otherwise and would take Enter over from
  // Apply once it has the focus.
  cmdNewSeed_->setAutoDefault(false);
  chkMirror_ = new QCheckBox(QStringLiteral("&Mirror the left half"), this);
  chkMirror_->setObjectName(QStringLiteral("chkMirror"));
  chkMirror_->setChecked(defaults.Mirror);
  spnTunnels_ = new QSpinBox(this);
  spnTunnels_->setObjectName(QStringLiteral("spnTunnels"));
  spnTunnels_->setRange(0, TMazeGeneratorOptions::kMaxTunnels);
  spnTunnels_->setValue(defaults.Tunnels);
  spnMinPellets_ = new QSpinBox(this);
  spnMinPellets_->setObjectName(QStringLiteral("spnMinPellets"));
  spnMaxPellets_ = new QSpinBox(this);
  spnMaxPellets_->setObjectName(QStringLiteral("spnMaxPellets"));
  // The range has to be set before the value: a new spin box ends at 99 and would cut a larger
  // default down to that.
  for (QSpinBox* box : {spnMinPellets_, spnMaxPellets_}) box->setRange(1, kLevelCells);
  spnMinPellets_->setValue(defaults.MinPellets);
  spnMaxPellets_->setValue(defaults.MaxPellets);
  chkPowerPellets_ = new QCheckBox(QStringLiteral("&Power pellets near the corners"), this);
  chkPowerPellets_->setObjectName(QStringLiteral("chkPowerPellets"));
  chkPowerPellets_->setChecked(defaults.PowerPellets);
  chkNoDeadEnds_ = new QCheckBox(QStringLiteral("No &dead ends"), this);
  chkNoDeadEnds_->setObjectName(QStringLiteral("chkNoDeadEnds"));
  chkNoDeadEnds_->setChecked(defaults.NoDeadEnds);
  spnLongestCorridor_ = new QSpinBox(this);
  spnLongestCorridor_->setObjectName(QStringLiteral("spnLongestCorridor"));
  spnLongestCorridor_->setRange(0, kLevelRows);
  // A spin box shows this text in place of its minimum, so the user reads "no limit" where
  // Options() passes 0.
  spnLongestCorridor_->setSpecialValueText(QStringLiteral("no limit"));
  spnLongestCorridor_->setValue(defaults.LongestCorridor);

  imgPreview_ = new TBitmapView(TBitmapView::TScaling::Stretch, this);
  imgPreview_->setObjectName(QStringLiteral("imgPreview"));
  imgPreview_->setFixedSize(TLevelRenderer::kMazeWidth * kPreviewZoom,
                            TLevelRenderer::kMazeHeight * kPreviewZoom);
  imgPreview_->Bitmap().SetSize(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
  lblFigures_ = new QLabel(this);
  lblFigures_->setObjectName(QStringLiteral("lblFigures"));
  lblFigures_->setTextFormat(Qt::PlainText);
  lblFigures_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblStatus_ = new QLabel(this);
  lblStatus_->setObjectName(QStringLiteral("lblStatus"));
  lblStatus_->setTextFormat(Qt::PlainText);
  lblStatus_->setWordWrap(true);
  // With a fixed width, a long error wraps and makes the label taller instead of stretching the
  // dialog sideways.
  lblStatus_->setFixedWidth(260);

  cmdApply_ = new QPushButton(QStringLiteral("&Apply"), this);
  cmdApply_->setObjectName(QStringLiteral("cmdApply"));
  cmdApply_->setDefault(true);
  cmdGenerateAll_ = new QPushButton(QStringLiteral("Generate A&ll Levels"), this);
  cmdGenerateAll_->setObjectName(QStringLiteral("cmdGenerateAll"));
  cmdGenerateAll_->setAutoDefault(false);
  cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel_->setAutoDefault(false);

  auto* seed = new QHBoxLayout;
  seed->addWidget(edtSeed_);
  seed->addWidget(cmdNewSeed_);
  auto* pellets = new QHBoxLayout;
  pellets->addWidget(spnMinPellets_);
  pellets->addWidget(new QLabel(QStringLiteral("to"), this));
  pellets->addWidget(spnMaxPellets_);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Seed:"), seed);
  form->addRow(chkMirror_);
  form->addRow(QStringLiteral("&Tunnels:"), spnTunnels_);
  form->addRow(QStringLiteral("P&ellets:"), pellets);
  form->addRow(chkPowerPellets_);
  form->addRow(chkNoDeadEnds_);
  form->addRow(QStringLiteral("Longest c&orridor:"), spnLongestCorridor_);
  for (QWidget* field :
       {static_cast<QWidget*>(edtSeed_), static_cast<QWidget*>(spnTunnels_),
        static_cast<QWidget*>(spnMinPellets_), static_cast<QWidget*>(spnLongestCorridor_)}) {
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(field))) label->setBuddy(field);
  }
  auto* side = new QVBoxLayout;
  side->addLayout(form);
  side->addWidget(lblFigures_);
  side->addWidget(lblStatus_);
  side->addStretch();
  auto* middle = new QHBoxLayout;
  middle->addWidget(imgPreview_, 0, Qt::AlignTop);
  middle->addLayout(side);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdGenerateAll_);
  buttons->addStretch();
  buttons->addWidget(cmdApply_);
  buttons->addWidget(cmdCancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(middle);
  layout->addLayout(buttons);
  // Ties the window to the layout's size hint: it follows the labels as their text grows or
  // shrinks, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Every change of an option makes a new preview once the event loop is idle, so
  // that typing a seed makes one maze, not one per key.
  regenerate_ = new QTimer(this);
  regenerate_->setSingleShot(true);
  regenerate_->setInterval(0);
  connect(regenerate_, &QTimer::timeout, this, &TfrmGenerateMaze::Regenerate);
  auto later = [this] { regenerate_->start(); };
  connect(edtSeed_, &QLineEdit::textChanged, this, later);
  for (QCheckBox* box : {chkMirror_, chkPowerPellets_, chkNoDeadEnds_}) {
    connect(box, &QCheckBox::toggled, this, later);
  }
  for (QSpinBox* box : {spnTunnels_, spnMinPellets_, spnMaxPellets_, spnLongestCorridor_}) {
    connect(box, &QSpinBox::valueChanged, this, later);
  }
  connect(cmdNewSeed_, &QPushButton::clicked, this, &TfrmGenerateMaze::NewSeed);
  connect(cmdApply_, &QPushButton::clicked, this, &TfrmGenerateMaze::Apply);
  connect(cmdGenerateAll_, &QPushButton::clicked, this, &TfrmGenerateMaze::GenerateAll);
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
  // The defaults were set before the signals were connected, so no preview is due yet. Making one
  // here gives Preview() a result as soon as the constructor returns.
  Regenerate();
}

// The widgets, layouts and timer belong to the dialog as their parent, and Qt deletes them with
// it.
TfrmGenerateMaze::~TfrmGenerateMaze() = default;

// Starts from the generator's defaults, so an option without a control keeps its default. A seed
// that does not parse becomes 0 here; Regenerate and GenerateAll test the seed before they call
// this, so neither runs on that substitute.
TMazeGeneratorOptions TfrmGenerateMaze::Options() const {
  TMazeGeneratorOptions options = generator_.DefaultOptions();
  options.Seed = SeedOf(edtSeed_->text()).value_or(0);
  options.Mirror = chkMirror_->isChecked();
  options.Tunnels = spnTunnels_->value();
  options.MinPellets = spnMinPellets_->value();
  options.MaxPellets = spnMaxPellets_->value();
  options.PowerPellets = chkPowerPellets_->isChecked();
  options.NoDeadEnds = chkNoDeadEnds_->isChecked();
  options.LongestCorridor = spnLongestCorridor_->value();
  options.Keep = keep_;
  return options;
}

void TfrmGenerateMaze::Regenerate() {
  // Drops a run still waiting, since this one already reads the controls as they are now.
  regenerate_->stop();
  if (!SeedOf(edtSeed_->text())) {
    // The bad seed is stored as a failed result, so the code below treats it like an error from
    // the generator. The upper bound is 2^64 - 1.
    preview_ = {{}, "The seed must be a number from 0 to 18446744073709551615"};
  } else {
    preview_ = generator_.Generate(rom_.SelectedLevelIndex(), Options());
  }
  TBitmap32& bitmap = imgPreview_->Bitmap();
  bitmap.SetSize(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
  if (preview_.Ok()) {
    rom_.DrawTiles(bitmap, preview_.Mazes.front().Tiles);
    ShowFigures(preview_.Mazes.front());
    lblStatus_->clear();
  } else {
    // Wipes the previous maze and its figures, so that nothing outdated stands beside the error.
    bitmap.Clear(0xFF000000);
    lblFigures_->clear();
    lblStatus_->setText(QString::fromStdString(preview_.Error));
  }
  imgPreview_->update();
  cmdApply_->setEnabled(preview_.Ok());
}

void TfrmGenerateMaze::ShowFigures(const TGeneratedMaze& maze) {
  const TMazeFigures& f = maze.Figures;
  // Each arg() fills the lowest marker still open, so the calls must keep the order of the numbers
  // in the text: Pellets takes %1, PowerPellets then takes %2.
  lblFigures_->setText(QStringLiteral("Pellets: %1\nPower pellets: %2\n3-way junctions: %3\n"
                                      "4-way junctions: %4\nDead ends: %5\nLongest corridor: %6\n"
                                      "Packed size: %7 of %8 bytes left")
                           .arg(f.Pellets)
                           .arg(f.PowerPellets)
                           .arg(f.Junctions3)
                           .arg(f.Junctions4)
                           .arg(f.DeadEnds)
                           .arg(f.LongestCorridor)
                           .arg(maze.PackedSize)
                           .arg(maze.Room));
}

void TfrmGenerateMaze::NewSeed() {
  // Any 64-bit number has at most 20 digits and passes SeedOf. Setting the text also starts the
  // timer, which the direct call to Regenerate stops again, so one maze is made.
  edtSeed_->setText(QString::number(QRandomGenerator::global()->generate64()));
  Regenerate();
}

void TfrmGenerateMaze::Apply() {
  // A running timer means a control changed after the preview was made. Catching up first makes
  // the accepted maze match the controls; if that fails, the dialog stays open with the error.
  if (regenerate_->isActive()) Regenerate();
  if (!preview_.Ok()) return;
  all_.clear();
  accept();
}

void TfrmGenerateMaze::GenerateAll() {
  // Options() would quietly use seed 0 here, so a bad seed is turned away first, and Regenerate
  // shows the message.
  if (!SeedOf(edtSeed_->text())) {
    Regenerate();
    return;
  }
  const TGenerateResult result = generator_.GenerateAll(Options());
  if (!result.Ok()) {
    // A failure changes the status text alone: preview_ and its picture stay, and Apply can still
    // be used if it was enabled.
    lblStatus_->setText(QString::fromStdString(result.Error));
    return;
  }
  // Filled on success only, just before closing, so a non-empty all_ tells this outcome from
  // Apply's.
  all_ = result.Mazes;
  accept();
}

}  // namespace korvix
