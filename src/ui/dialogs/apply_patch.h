#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace korvix {

// Applies an IPS or BPS patch (told apart by its first bytes) to a ROM file and writes
// the result to a third file, as `korvix-cli apply` does. A BPS patch made for another
// ROM is refused with its text and applied only when the user answers Yes to the
// question that follows it. The ROM being edited is never overwritten: it is the
// default input, never an output. On success the dialog names the file written and
// closes; on any refusal or error nothing is written and it stays open.
class TfrmApplyPatch : public QDialog {
  Q_OBJECT

 public:
  // `openRom` is the file of the ROM being edited, empty when none is open.
  explicit TfrmApplyPatch(const QString& openRom, QWidget* parent = nullptr);

  // Where the patched copy of `rom` goes unless the user says otherwise: the same
  // folder and name with "-patched" before the extension ("game.nes" gives
  // "game-patched.nes"); empty for an empty path.
  static QString PatchedName(const QString& rom);

  QLineEdit* txtPatch() const { return txtPatch_; }
  QPushButton* cmdBrowsePatch() const { return cmdBrowsePatch_; }
  QLineEdit* txtInputROM() const { return txtInputROM_; }
  QPushButton* cmdBrowseInput() const { return cmdBrowseInput_; }
  QLineEdit* txtOutputROM() const { return txtOutputROM_; }
  QPushButton* cmdBrowseOutput() const { return cmdBrowseOutput_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }

 private:
  void cmdOKClick();
  // The first box left empty, as the message that asks for it; empty when all are filled.
  QString MissingBox() const;
  bool IsOpenRom(const QString& path) const;
  // Applies the patch; true when the output was written. Shows the refusal or error
  // itself.
  bool Apply(const QString& patch, const QString& input, const QString& output);

  QString openRom_;
  // Set once the user types in the output box or chooses its file: the box then no
  // longer follows the ROM box.
  bool outputChosen_ = false;
  QLineEdit* txtPatch_ = nullptr;
  QPushButton* cmdBrowsePatch_ = nullptr;
  QLineEdit* txtInputROM_ = nullptr;
  QPushButton* cmdBrowseInput_ = nullptr;
  QLineEdit* txtOutputROM_ = nullptr;
  QPushButton* cmdBrowseOutput_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace korvix
