/*
 * Saves the ROM being edited and makes an IPS patch, a BPS patch or both from the difference to an
 * original ROM. The format box decides which patches are made, which file filters are offered and
 * whether the name and author boxes can be used. OK stores the format, checks the original, works
 * out the output paths and saves the ROM before any patch is made. Each patch reports its own
 * failure, and a closing message names those that were written.
 */
#include "dialogs/distribution.h"

#include <algorithm>

#include <QApplication>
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
#include "model/rom_data.h"
#include "patch/bps_writer.h"
#include "patch/lunar_ips.h"
#include "patch/patch_file.h"
#include "rom/errors.h"

namespace korvix {
namespace {

// `path` with the extension `extension` (".ips"): in place of one of the two patch
// extensions, else added when `add` is set, else the path as it is.
QString WithExtension(const QString& path, const QString& extension, bool add) {
  // The comparison ignores case, so "hack.BPS" becomes "hack.ips" when the IPS name is wanted.
  for (const char* known : {".ips", ".bps"}) {
    if (path.endsWith(QLatin1String(known), Qt::CaseInsensitive)) {
      // Both known extensions are four characters long, dot included; a longer one added to the
      // list would need a different cut.
      return path.left(path.size() - 4) + extension;
    }
  }
  // Other endings are kept as part of the name: "hack.v1" becomes "hack.v1.ips" when adding, and
  // stays "hack.v1" otherwise.
  return add ? path + extension : path;
}

// A failure to make a patch: the file and the reason, without the wait cursor.
void ShowError(QWidget* parent, const std::string& fileName, const std::string& reason) {
  // Override cursors form a stack. The wait cursor is taken off for the message box and put back
  // below, so the caller's final restore still finds its match. This must therefore be called only
  // while the wait cursor is set.
  QApplication::restoreOverrideCursor();
  QString text = QString::fromStdString(reason);
  // The file name goes on a line of its own in front, unless the reason already contains it.
  if (reason.find(fileName) == std::string::npos) {
    text = QString::fromStdString(fileName) + QStringLiteral("\n") + text;
  }
  Prompt().Error(parent, text);
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

}  // namespace

// The configuration is held by reference and must outlive the dialog. The ROM may be null; OK then
// only stores the format.
TfrmDistribution::TfrmDistribution(TEditorConfig& config, TROMData* rom, QWidget* parent)
    : QDialog(parent), config_(config), rom_(rom) {
  setWindowTitle(QStringLiteral("Hack Distribution"));
  setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);

  txtOriginalROM_ =
      MakePathBox(this, "txtOriginalROM", QString::fromStdString(config.IPSOriginal()));
  cmdBrowseOriginal_ = MakeBrowseButton(this, "cmdBrowseOriginal");
  connect(cmdBrowseOriginal_, &QPushButton::clicked, this, [this] {
    ChooseFileInto(this,
                   {QStringLiteral("Please select the original unmodified ROM"),
                    {QStringLiteral("iNES Image (*.nes)"), AllFilesFilter()}},
                   txtOriginalROM_);
  });
  txtOutputPatch_ = MakePathBox(this, "txtOutputPatch", QString::fromStdString(config.IPSOutput()));
  txtOutputPatch_->setToolTip(
      QStringLiteral("(If left unspecified, patch is dumped to the same directory and\n"
                     "with same name as ROM)"));
  cmdBrowseOutput_ = MakeBrowseButton(this, "cmdBrowseOutput");
  connect(cmdBrowseOutput_, &QPushButton::clicked, this, [this] {
    // The filters are built at each click, so they follow the format chosen at that moment. For
    // both formats the chooser's default suffix is "ips", and PatchPaths derives the BPS name from
    // the same text.
    QStringList filters;
    if (MakesIPS()) filters << QStringLiteral("IPS File (*.ips)");
    if (MakesBPS()) filters << QStringLiteral("BPS File (*.bps)");
    ChooseFileInto(this,
                   {QStringLiteral("Please enter the name of your patch"), filters,
                    MakesIPS() ? QStringLiteral("ips") : QStringLiteral("bps"), true},
                   txtOutputPatch_);
  });
  cbPatchFormat_ = new QComboBox(this);
  cbPatchFormat_->setObjectName(QStringLiteral("cbPatchFormat"));
  cbPatchFormat_->addItems(
      {QStringLiteral("IPS"), QStringLiteral("BPS"), QStringLiteral("IPS and BPS")});
  // A stored value above the last entry is limited to it: 7 selects "IPS and BPS". OK then finds
  // that the preference differs from the box and stores 2.
  cbPatchFormat_->setCurrentIndex(std::min<int>(config.PatchFormat(), kIPSAndBPS));
  txtHackName_ = MakePathBox(this, "txtHackName", {});
  txtAuthor_ = MakePathBox(this, "txtAuthor", {});
  for (QLineEdit* box : {txtHackName_, txtAuthor_}) {
    box->setToolTip(QStringLiteral("Kept in the BPS patch for patching tools to show"));
  }
  connect(cbPatchFormat_, &QComboBox::currentIndexChanged, this, &TfrmDistribution::FormatChanged);
  // The signal was connected after the index was set, so the initial state of the two text boxes
  // has to be set by a direct call.
  FormatChanged();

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
  grid->addWidget(new QLabel(QStringLiteral("Hack Name:"), this), 3, 0);
  grid->addWidget(txtHackName_, 3, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Author:"), this), 4, 0);
  grid->addWidget(txtAuthor_, 4, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdCancel_);
  grid->addLayout(buttons, 5, 0, 1, 3);
}

// Asking for "not BPS" makes the combined entry count here, just as it does in MakesBPS.
bool TfrmDistribution::MakesIPS() const {
  return cbPatchFormat_->currentIndex() != kBPS;
}

bool TfrmDistribution::MakesBPS() const {
  return cbPatchFormat_->currentIndex() != kIPS;
}

void TfrmDistribution::FormatChanged() {
  // Only a BPS patch has room for the name and the author.
  txtHackName_->setEnabled(MakesBPS());
  txtAuthor_->setEnabled(MakesBPS());
}

// Both paths come from one base. With both formats, "out/hack.ips" gives "out/hack.ips" and
// "out/hack.bps". With IPS alone, a typed "hack" stays "hack".
QStringList TfrmDistribution::PatchPaths() const {
  QString base = txtOutputPatch_->text();
  // Two patches need two names, so an extension is added even where the typed name has none;
  // otherwise both would be written to "hack".
  bool add = MakesIPS() && MakesBPS();
  if (base.isEmpty()) {
    if (!rom_) return {};
    const QFileInfo romFile(QString::fromStdString(rom_->FileName()));
    base = QDir(romFile.path()).filePath(romFile.completeBaseName());
    // The base taken from the ROM has lost its extension, so a single format needs one added too:
    // "roms/game.nes" leads to "roms/game.ips".
    add = true;
  }
  QStringList paths;
  if (MakesIPS()) paths << WithExtension(base, QStringLiteral(".ips"), add);
  if (MakesBPS()) paths << WithExtension(base, QStringLiteral(".bps"), add);
  return paths;
}

QString TfrmDistribution::PatchPath() const {
  const QStringList paths = PatchPaths();
  return paths.isEmpty() ? QString() : paths.first();
}

void TfrmDistribution::cmdOKClick() {
  // This comes before the checks below, so the chosen format is kept even when OK stops at a
  // missing original.
  if (config_.PatchFormat() != cbPatchFormat_->currentIndex()) {
    config_.SetPatchFormat(uint8_t(cbPatchFormat_->currentIndex()));
  }
  if (!rom_) {
    accept();
    return;
  }
  const QString original = txtOriginalROM_->text();
  // isFile is false for an empty name, a folder and a missing file alike; the message then tells
  // the three apart. The dialog stays open for another try, and the ROM has not been saved yet.
  if (!QFileInfo(original).isFile()) {
    // An empty box asks for a name; a typed one that names no file says so.
    Prompt().Plain(
        this, original.trimmed().isEmpty()
                  ? QStringLiteral("Please enter the original ROM filename to base the patch off.")
              : QFileInfo(original).isDir()
                  ? QStringLiteral("The original ROM \"%1\" is a folder, not a file.").arg(original)
                  : QStringLiteral("The original ROM \"%1\" does not exist.").arg(original));
    return;
  }
  // With a ROM present the list is never empty: it has one path for each format being made, IPS
  // first.
  const QStringList patches = PatchPaths();
  // The patch is made from the file on disk, so it holds the latest edits only
  // when they were saved.
  if (const TSaveResult saved = save_ ? save_() : rom_->Save(); !saved) {
    // A failed save ends the dialog after the message, before the wait cursor is set or any patch
    // is begun.
    Prompt().Error(this, QStringLiteral("The ROM could not be saved, so no patch was made.\n") +
                             QString::fromStdString(saved.Cause()));
    accept();
    return;
  }
  // A BPS patch of a 4 MiB ROM takes a moment to find the moved data.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Counts through the paths in the order PatchPaths lists them. The BPS patch takes index 1 when
  // an IPS patch is made too, and index 0 when it is alone.
  qsizetype next = 0;
  QStringList written;
  if (MakesIPS()) {
    const QString patch = patches[next++];
    // A nonzero result counts as written. Failures arrive through the callback, which gets the
    // dialog back as its window handle and uses it as the parent of the message.
    if (LunarIPSCreate(
            this, patch.toStdString(), original.toStdString(), rom_->FileName(), 0,
            [](TWindowHandle window, const std::string& fileName, const std::string& reason) {
              ShowError(static_cast<QWidget*>(window), fileName, reason);
            }) != 0) {
      written << patch;
    }
  }
  if (MakesBPS()) {
    const QString patch = patches[next++];
    try {
      CreateBPSFile(
          patch.toStdString(), original.toStdString(), rom_->FileName(),
          BPSMetadataXML(txtHackName_->text().toStdString(), txtAuthor_->text().toStdString()));
      written << patch;
    } catch (const EKorvixError& error) {
      // The exception is caught here, so an IPS patch already written stays in the list and is
      // still named at the end.
      ShowError(this, patch.toStdString(), error.what());
    }
  }
  // Undoes the override set before the patches, so the closing message appears with the normal
  // cursor.
  QApplication::restoreOverrideCursor();
  // What came of it: the ROM is saved in any case, and the patches that were written
  // are named (a failed one has had its own message).
  const QString rom = QString::fromStdString(rom_->FileName());
  if (!written.isEmpty()) {
    // The three texts are filled in by one call to arg, so a "%2" inside a file name is not taken
    // for a placeholder.
    Prompt().Information(this, QStringLiteral("The ROM \"%1\" was saved, and the %2 written:\n%3")
                                   .arg(rom,
                                        written.size() == 1 ? QStringLiteral("patch was")
                                                            : QStringLiteral("patches were"),
                                        written.join(QLatin1Char('\n'))));
  } else {
    Prompt().Information(
        this, QStringLiteral("The ROM \"%1\" was saved, but no patch was written.").arg(rom));
  }
  accept();
}

}  // namespace korvix
