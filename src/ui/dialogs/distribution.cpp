#include "dialogs/distribution.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/prompt.h"
#include "config/editor_config.h"
#include "dialogs/file_chooser.h"
#include "dialogs/fitted_layout.h"
#include "model/rom_data.h"
#include "patch/lunar_ips.h"

namespace korvix {
namespace {

QPushButton* MakeBrowse(QWidget* parent, const char* name) {
  auto* button = new QPushButton(QStringLiteral("..."), parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  button->setFixedWidth(TFittedLayout::ButtonWidth(button, 32));
  return button;
}

QLineEdit* MakeBox(QWidget* parent, const char* name, const std::string& text) {
  auto* box = new QLineEdit(QString::fromStdString(text), parent);
  box->setObjectName(QLatin1String(name));
  box->setMinimumWidth(300);
  return box;
}

}  // namespace

TfrmDistribution::TfrmDistribution(const TEditorConfig& config, TROMData* rom, QWidget* parent)
    : QDialog(parent), rom_(rom) {
  setWindowTitle(QStringLiteral("Hack Distribution"));
  setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);

  txtOriginalROM_ = MakeBox(this, "txtOriginalROM", config.IPSOriginal());
  cmdBrowseOriginal_ = MakeBrowse(this, "cmdBrowseOriginal");
  connect(cmdBrowseOriginal_, &QPushButton::clicked, this, [this] {
    ChooseFileInto(this,
                   {QStringLiteral("Please select the original unmodified ROM"),
                    {QStringLiteral("iNES Image (*.nes)"), AllFilesFilter()}},
                   txtOriginalROM_);
  });
  txtOutputPatch_ = MakeBox(this, "txtOutputPatch", config.IPSOutput());
  txtOutputPatch_->setToolTip(
      QStringLiteral("(If left unspecified, patch is dumped to the same directory and\n"
                     "with same name as ROM)"));
  cmdBrowseOutput_ = MakeBrowse(this, "cmdBrowseOutput");
  connect(cmdBrowseOutput_, &QPushButton::clicked, this, [this] {
    ChooseFileInto(this,
                   {QStringLiteral("Please enter the name of your patch"),
                    {QStringLiteral("IPS File (*.ips)")},
                    QStringLiteral("ips"),
                    true},
                   txtOutputPatch_);
  });
  cbPatchFormat_ = new QComboBox(this);
  cbPatchFormat_->setObjectName(QStringLiteral("cbPatchFormat"));
  cbPatchFormat_->addItem(QStringLiteral("IPS"));
  cbPatchFormat_->setCurrentIndex(0);

  cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &TfrmDistribution::cmdOKClick);
  cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Original ROM:"), this), 0, 0);
  grid->addWidget(txtOriginalROM_, 0, 1);
  grid->addWidget(cmdBrowseOriginal_, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Output Patch:"), this), 1, 0);
  grid->addWidget(txtOutputPatch_, 1, 1);
  grid->addWidget(cmdBrowseOutput_, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Patch Format:"), this), 2, 0);
  grid->addWidget(cbPatchFormat_, 2, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdCancel_);
  grid->addLayout(buttons, 3, 0, 1, 3);
}

QString TfrmDistribution::PatchPath() const {
  if (!txtOutputPatch_->text().isEmpty()) return txtOutputPatch_->text();
  if (!rom_) return {};
  const QFileInfo romFile(QString::fromStdString(rom_->FileName()));
  return QDir(romFile.path()).filePath(romFile.completeBaseName() + QStringLiteral(".ips"));
}

void TfrmDistribution::cmdOKClick() {
  if (!rom_) {
    accept();
    return;
  }
  const QString original = txtOriginalROM_->text();
  if (!QFileInfo(original).isFile()) {
    Prompt().Plain(this,
                   QStringLiteral("Please enter the original ROM filename to base the patch off."));
    return;
  }
  const QString patch = PatchPath();
  // The patch is made from the file on disk, so it holds the latest edits only
  // when they were saved.
  if (!rom_->Save()) {
    Prompt().Error(this, QStringLiteral("The ROM could not be saved, so no patch was made."));
    accept();
    return;
  }
  LunarIPSCreate(this, patch.toStdString(), original.toStdString(), rom_->FileName(), 0,
                 [](TWindowHandle window, const std::string& fileName, const std::string& reason) {
                   Prompt().Error(static_cast<QWidget*>(window),
                                  QString::fromStdString(fileName) + QStringLiteral("\n") +
                                      QString::fromStdString(reason));
                 });
  accept();
}

}  // namespace korvix
