#pragma once

#include <QDialog>
#include <QStringList>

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
