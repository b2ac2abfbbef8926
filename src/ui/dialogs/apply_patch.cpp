/*
 * Lets the user name a patch, a ROM and an output file, then applies the patch. The constructor
 * builds the boxes and keeps the output name in step with the ROM box until the user takes it
 * over. OK checks for empty boxes, then for an output that is the open ROM, and only then applies
 * the patch. A BPS refusal becomes a question, and a Yes leads to a second, forced run.
 */
#include "dialogs/apply_patch.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

#include "common/prompt.h"
#include "dialogs/file_chooser.h"
#include "patch/bps_reader.h"
#include "patch/patch_file.h"
#include "rom/errors.h"

namespace korvix {
namespace {

QString Quoted(const QString& path) {
  return QLatin1Char('"') + path + QLatin1Char('"');
}

}  // namespace

// The path is cut into folder, base name and last suffix. For "roms/game.v1.nes" the base is
// "game.v1" and the suffix "nes"; the folder part is the first 13 - 8... characters before the
// file name, "roms/", giving "roms/game.v1-patched.nes".
QString TfrmApplyPatch::PatchedName(const QString& rom) {
  if (rom.isEmpty()) return {};
  const QFileInfo file(rom);
  const QString suffix = file.suffix();
  QString name = file.completeBaseName() + QStringLiteral("-patched");
  // A name without a suffix gets no trailing dot: "game" gives "game-patched".
  if (!suffix.isEmpty()) name += QLatin1Char('.') + suffix;
  // The folder stays as it was written, so a relative path stays relative.
  return rom.left(rom.size() - file.fileName().size()) + name;
}

TfrmApplyPatch::TfrmApplyPatch(const QString& openRom, QWidget* parent)
    : QDialog(parent), openRom_(openRom) {
  setWindowTitle(QStringLiteral("Apply Patch"));

  txtPatch_ = MakePathBox(this, "txtPatch", {});
  txtPatch_->setToolTip(QStringLiteral("An IPS or a BPS patch; its first bytes tell which"));
  cmdBrowsePatch_ = MakeBrowseButton(this, "cmdBrowsePatch");
  connect(cmdBrowsePatch_, &QPushButton::clicked, this, [this] {
    ChooseFileInto(this,
                   {QStringLiteral("Please select the patch to apply"),
                    {QStringLiteral("Patch (*.ips *.bps)"), QStringLiteral("IPS File (*.ips)"),
                     QStringLiteral("BPS File (*.bps)"), AllFilesFilter()},
                    {},
                    false},
                   txtPatch_);
  });
  txtInputROM_ = MakePathBox(this, "txtInputROM", openRom);
  cmdBrowseInput_ = MakeBrowseButton(this, "cmdBrowseInput");
  connect(cmdBrowseInput_, &QPushButton::clicked, this, [this] {
    ChooseFileInto(this,
                   {QStringLiteral("Please select the ROM to patch"),
                    {QStringLiteral("iNES Image (*.nes)"), AllFilesFilter()},
                    {},
                    false},
                   txtInputROM_);
  });
  txtOutputROM_ = MakePathBox(this, "txtOutputROM", PatchedName(openRom));
  cmdBrowseOutput_ = MakeBrowseButton(this, "cmdBrowseOutput");
  connect(cmdBrowseOutput_, &QPushButton::clicked, this, [this] {
    // A save chooser: it asks before it lets the user pick a file that exists.
    if (ChooseFileInto(this,
                       {QStringLiteral("Please enter the name of the patched ROM"),
                        {QStringLiteral("iNES Image (*.nes)"), AllFilesFilter()},
                        QStringLiteral("nes"),
                        true},
                       txtOutputROM_)) {
      // Text put into the box by code does not emit textEdited, so a file picked in the chooser
      // has to set the flag here.
      outputChosen_ = true;
    }
  });
  // Until the user gives the output a name of their own, it follows the ROM box.
  connect(txtOutputROM_, &QLineEdit::textEdited, this, [this] { outputChosen_ = true; });
  // textChanged also fires when code sets the text, so a ROM picked with the browse button counts
  // as well as a typed one. The setText on the output box does not emit textEdited, so following
  // the ROM box never sets outputChosen_ by itself. Clearing the ROM box clears an output that
  // still follows it.
  connect(txtInputROM_, &QLineEdit::textChanged, this, [this](const QString& rom) {
    if (!outputChosen_) txtOutputROM_->setText(PatchedName(rom));
  });

  cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &TfrmApplyPatch::cmdOKClick);
  cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Patch:"), this), 0, 0);
  grid->addWidget(txtPatch_, 0, 1);
  grid->addWidget(cmdBrowsePatch_, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("ROM to Patch:"), this), 1, 0);
  grid->addWidget(txtInputROM_, 1, 1);
  grid->addWidget(cmdBrowseInput_, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Output ROM:"), this), 2, 0);
  grid->addWidget(txtOutputROM_, 2, 1);
  grid->addWidget(cmdBrowseOutput_, 2, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdCancel_);
  // The row of buttons spans all three columns of the grid.
  grid->addLayout(buttons, 3, 0, 1, 3);
}

// The boxes are checked from top to bottom, so a user who left several empty is asked for one at a
// time.
QString TfrmApplyPatch::MissingBox() const {
  if (txtPatch_->text().isEmpty()) return QStringLiteral("Please choose the patch to apply.");
  if (txtInputROM_->text().isEmpty()) return QStringLiteral("Please choose the ROM to patch.");
  if (txtOutputROM_->text().isEmpty()) {
    return QStringLiteral("Please enter the name of the patched ROM to write.");
  }
  return {};
}

bool TfrmApplyPatch::IsOpenRom(const QString& path) const {
  // With no ROM open there is nothing to protect, and an empty path must not reach the comparisons
  // below.
  if (openRom_.isEmpty()) return false;
  const QFileInfo output(path);
  const QFileInfo open(openRom_);
  // Either path may run through a link; a file not yet there is not the open ROM.
  if (output.exists() && open.exists()) {
    // canonicalFilePath resolves links, but gives an empty string for a file that does not exist.
    // Without the check that both exist, two missing files would compare as equal.
    return output.canonicalFilePath() == open.canonicalFilePath();
  }
  // With one of the files missing only the paths can be compared. Making them absolute lets a
  // relative and a full spelling of the same place match.
  return output.absoluteFilePath() == open.absoluteFilePath();
}

// The first run verifies the source and returns at once on success. The inner handlers turn the
// two BPS refusals into questions; the outer ones report every other standard exception, including
// one thrown by the forced run, since that run lies outside the inner try.
bool TfrmApplyPatch::Apply(const QString& patch, const QString& input, const QString& output) {
  const std::string patchFile = patch.toStdString();
  const std::string inputFile = input.toStdString();
  const std::string outputFile = output.toStdString();
  // An error must not leave this slot: Qt's frames around it are built without
  // exception support.
  try {
    try {
      ApplyPatchFile(patchFile, inputFile, outputFile, TBPSSourceCheck::Verify);
      return true;
    } catch (const EBPSWrongSourceError& refusal) {
      // Going on makes a ROM the patch was not made for: only when the user says so.
      const QString question = QString::fromStdString(refusal.what()) +
                               QStringLiteral("\nApply it to ") + Quoted(input) +
                               QStringLiteral(" anyway?");
      // No, or closing the box, ends the attempt without a further message, because the question
      // already told the user the reason.
      if (Prompt().ConfirmAnyway(this, question) != TPromptAnswer::Yes) return false;
    } catch (const EBPSDamagedPatchError& refusal) {
      // The ROM is the right one, the patch is not: its result is written only when the
      // user, told so, still wants it.
      const QString question = QString::fromStdString(refusal.what()) +
                               QStringLiteral("\nWrite its result to ") + Quoted(output) +
                               QStringLiteral(" anyway?");
      if (Prompt().ConfirmAnyway(this, question) != TPromptAnswer::Yes) return false;
    }
    // Reached only after a Yes to one of the two questions: success and every other answer have
    // returned by now. The whole patch is applied again from the files, this time with Force.
    ApplyPatchFile(patchFile, inputFile, outputFile, TBPSSourceCheck::Force);
    return true;
  } catch (const EKorvixError& error) {
    // The core's errors name the file they are about.
    Prompt().Error(this, QString::fromStdString(error.what()));
  } catch (const std::exception& error) {
    // This text is read in the local 8-bit encoding, not as UTF-8 like the core's messages, and
    // the patch is named in front of it because a general library error need not mention a file.
    Prompt().Error(this, Quoted(patch) + QStringLiteral(": The patch could not be applied: ") +
                             QString::fromLocal8Bit(error.what()));
  }
  return false;
}

// Each early return leaves the dialog open with its boxes as they were, so the user can correct
// one and press OK again.
void TfrmApplyPatch::cmdOKClick() {
  if (const QString missing = MissingBox(); !missing.isEmpty()) {
    Prompt().Plain(this, missing);
    return;
  }
  const QString output = txtOutputROM_->text();
  // Only the output is compared with the open ROM; using that ROM as the input is allowed.
  if (IsOpenRom(output)) {
    Prompt().Error(
        this, Quoted(output) + QStringLiteral(" is the ROM being edited; the patched ROM would "
                                              "overwrite it. Please choose another output file."));
    return;
  }
  // Apply has already shown its error or question, so nothing is added here.
  if (!Apply(txtPatch_->text(), txtInputROM_->text(), output)) return;
  Prompt().Information(
      this, QStringLiteral("The patched ROM was written to ") + Quoted(output) + QLatin1Char('.'));
  accept();
}

}  // namespace korvix
