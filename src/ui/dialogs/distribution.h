#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <utility>

#include "rom/save_result.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace korvix {

class TEditorConfig;
class TROMData;

// Makes the IPS patch, the BPS patch or both that turn an unpatched ROM into the ROM
// being edited. It starts from the IPS paths of the preferences and never writes them
// back; the patch format chosen is remembered in the preferences (PatchFormat) on OK.
// The BPS patch carries the hack's name and author as its metadata (BPSMetadataXML).
class TfrmDistribution : public QDialog {
  Q_OBJECT

 public:
  // The entries of cbPatchFormat, in the order of the PatchFormat preference.
  enum TFormatChoice { kIPS = 0, kBPS = 1, kIPSAndBPS = 2 };

  TfrmDistribution(TEditorConfig& config, TROMData* rom, QWidget* parent = nullptr);

  // Where OK writes the patches, IPS first: the output box, or the ROM's path, with its
  // extension made ".ips" or ".bps". A box whose name ends in neither is taken as it is
  // for a single format, and gets the extension added for both.
  QStringList PatchPaths() const;
  // The first of PatchPaths().
  QString PatchPath() const;
  // How OK saves the ROM before it makes the patch: the ROM's own Save unless set. The
  // window saves through its document, so that what follows a save (the title, the
  // recovery file and the fingerprint of the file on disk) follows this one too.
  void SetSave(std::function<TSaveResult()> save) { save_ = std::move(save); }

  QLineEdit* txtOriginalROM() const { return txtOriginalROM_; }
  QPushButton* cmdBrowseOriginal() const { return cmdBrowseOriginal_; }
  QLineEdit* txtOutputPatch() const { return txtOutputPatch_; }
  QPushButton* cmdBrowseOutput() const { return cmdBrowseOutput_; }
  QComboBox* cbPatchFormat() const { return cbPatchFormat_; }
  QLineEdit* txtHackName() const { return txtHackName_; }
  QLineEdit* txtAuthor() const { return txtAuthor_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }

 private:
  void cmdOKClick();
  void FormatChanged();
  bool MakesIPS() const;
  bool MakesBPS() const;

  TEditorConfig& config_;
  TROMData* rom_;
  std::function<TSaveResult()> save_;
  QLineEdit* txtOriginalROM_ = nullptr;
  QPushButton* cmdBrowseOriginal_ = nullptr;
  QLineEdit* txtOutputPatch_ = nullptr;
  QPushButton* cmdBrowseOutput_ = nullptr;
  QComboBox* cbPatchFormat_ = nullptr;
  QLineEdit* txtHackName_ = nullptr;
  QLineEdit* txtAuthor_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace korvix
