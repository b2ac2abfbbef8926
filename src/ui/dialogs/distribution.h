#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace korvix {

class TEditorConfig;
class TROMData;

// Makes the IPS patch that turns an unpatched ROM into the ROM being edited. It
// starts from the IPS paths of the preferences and never writes them back.
class TfrmDistribution : public QDialog {
  Q_OBJECT

 public:
  TfrmDistribution(const TEditorConfig& config, TROMData* rom, QWidget* parent = nullptr);

  // Where OK writes the patch: the output box, or the ROM's path with ".ips".
  QString PatchPath() const;

  QLineEdit* txtOriginalROM() const { return txtOriginalROM_; }
  QPushButton* cmdBrowseOriginal() const { return cmdBrowseOriginal_; }
  QLineEdit* txtOutputPatch() const { return txtOutputPatch_; }
  QPushButton* cmdBrowseOutput() const { return cmdBrowseOutput_; }
  QComboBox* cbPatchFormat() const { return cbPatchFormat_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }

 private:
  void cmdOKClick();

  TROMData* rom_;
  QLineEdit* txtOriginalROM_ = nullptr;
  QPushButton* cmdBrowseOriginal_ = nullptr;
  QLineEdit* txtOutputPatch_ = nullptr;
  QPushButton* cmdBrowseOutput_ = nullptr;
  QComboBox* cbPatchFormat_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace korvix
