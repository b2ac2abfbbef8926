#include "dialogs/mirror_editor.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include "common/prompt.h"
#include "model/mirror_configuration.h"

namespace korvix {
namespace {

constexpr int kHighestTile = TMirrorConfiguration::kTileCount - 1;

QString Hex2(int value) {
  return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QLineEdit* MakeIdBox(QWidget* parent, const char* name, int left) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QLatin1String(name));
  box->setGeometry(left, 248, 75, 21);
  box->setMaxLength(2);
  return box;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, const char* name, int left, int top) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(left, top, 75, 25);
  return button;
}

}  // namespace

TfrmMirrorEditor::TfrmMirrorEditor(TMirrorConfiguration& mirror, QWidget* parent)
    : QDialog(parent), mirror_(mirror) {
  setWindowTitle(QStringLiteral("Mirror Editor"));
  setFixedSize(327, 336);

  lstMirrorSettings_ = new QListWidget(this);
  lstMirrorSettings_->setObjectName(QStringLiteral("lstMirrorSettings"));
  lstMirrorSettings_->setGeometry(8, 8, 313, 233);
  connect(lstMirrorSettings_, &QListWidget::itemSelectionChanged, this,
          &TfrmMirrorEditor::lstMirrorSettingsClick);

  (new QLabel(QStringLiteral("Tile ID:"), this))->move(8, 248);
  txtTileID_ = MakeIdBox(this, "txtTileID", 88);
  (new QLabel(QStringLiteral("Mirror Tile ID:"), this))->move(168, 248);
  txtMirrorTileID_ = MakeIdBox(this, "txtMirrorTileID", 248);

  btnApply_ = MakeButton(this, QStringLiteral("&Apply"), "btnApply", 248, 272);
  btnApply_->setDefault(true);
  connect(btnApply_, &QPushButton::clicked, this, &TfrmMirrorEditor::btnApplyClick);
  btnOK_ = MakeButton(this, QStringLiteral("&OK"), "btnOK", 168, 304);
  connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
  btnCancel_ = MakeButton(this, QStringLiteral("&Cancel"), "btnCancel", 248, 304);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Enter anywhere presses Apply, not whichever button last had the focus.
  btnOK_->setAutoDefault(false);
  btnCancel_->setAutoDefault(false);

  FillMirrorList();
}

void TfrmMirrorEditor::FillMirrorList() {
  lstMirrorSettings_->setUpdatesEnabled(false);
  lstMirrorSettings_->blockSignals(true);
  lstMirrorSettings_->clear();
  for (int t = 0; t < TMirrorConfiguration::kTileCount; ++t) {
    lstMirrorSettings_->addItem(Hex2(t) + QStringLiteral(" : ") + Hex2(mirror_.MirrorOf[t]));
  }
  lstMirrorSettings_->setCurrentRow(-1);
  lstMirrorSettings_->blockSignals(false);
  lstMirrorSettings_->setUpdatesEnabled(true);
}

void TfrmMirrorEditor::lstMirrorSettingsClick() {
  const QList<QListWidgetItem*> selected = lstMirrorSettings_->selectedItems();
  if (selected.isEmpty()) return;
  const int t = lstMirrorSettings_->row(selected.first());
  txtTileID_->setText(Hex2(t));
  txtMirrorTileID_->setText(Hex2(mirror_.MirrorOf[t]));
}

std::optional<int> TfrmMirrorEditor::HexValue(const QLineEdit* box) {
  static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]+$"));
  const QString text = box->text();
  if (hexDigits.match(text).hasMatch()) return text.toInt(nullptr, 16);
  Prompt().Error(this,
                 QStringLiteral("'%1' is not a valid integer value").arg(QLatin1Char('$') + text));
  return std::nullopt;
}

void TfrmMirrorEditor::btnApplyClick() {
  const std::optional<int> partner = HexValue(txtMirrorTileID_);
  if (!partner) return;
  const std::optional<int> tile = HexValue(txtTileID_);
  if (!tile) return;
  // The table has 64 entries, and a maze cell holds only tile numbers 0..3F.
  if (*tile > kHighestTile) {
    Prompt().Error(this, QStringLiteral("Tile ID must be a tile number from 00 to 3F."));
    return;
  }
  if (*partner > kHighestTile) {
    Prompt().Error(this, QStringLiteral("Mirror Tile ID must be a tile number from 00 to 3F."));
    return;
  }
  mirror_.MirrorOf[*tile] = static_cast<uint8_t>(*partner);
  FillMirrorList();
}

}  // namespace korvix
