#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace korvix {

class TColourSwatch;
class TEditorConfig;

// Edits the preferences. The settings are copied into the controls when the
// dialog is built and back through the store's setters only on OK; the owner then
// saves the store and applies it. "Restore Defaults" resets and saves at once.
class TfrmPreferences : public QDialog {
  Q_OBJECT

 public:
  // With a ROM open the default data file is shown but can't be changed.
  TfrmPreferences(TEditorConfig& config, bool romOpen, QWidget* parent = nullptr);

  QTabWidget* pgcPreferences() const { return pgcPreferences_; }
  QLabel* lblDataFile() const { return lblDataFile_; }
  QComboBox* cbDataFile() const { return cbDataFile_; }
  QComboBox* cbPalette() const { return cbPalette_; }
  QCheckBox* chkBackup() const { return chkBackup_; }
  QCheckBox* chkMazeErrorSaveWarning() const { return chkMazeErrorSaveWarning_; }
  QCheckBox* chkAutoCheck() const { return chkAutoCheck_; }
  QCheckBox* chkClassicShortcuts() const { return chkClassicShortcuts_; }
  QComboBox* cbMapperWarnings() const { return cbMapperWarnings_; }
  TColourSwatch* LeftTextSwatch() const { return swatches_[0]; }
  TColourSwatch* MidTextSwatch() const { return swatches_[1]; }
  TColourSwatch* GridlineSwatch() const { return swatches_[2]; }
  QPushButton* LeftTextButton() const { return colourButtons_[0]; }
  QPushButton* MidTextButton() const { return colourButtons_[1]; }
  QPushButton* GridlineButton() const { return colourButtons_[2]; }
  QCheckBox* chkGridlines() const { return chkGridlines_; }
  QCheckBox* chkIconTrans() const { return chkIconTrans_; }
  QSpinBox* txtIconOpaque() const { return txtIconOpaque_; }
  QLineEdit* txtEmulatorPath() const { return txtEmulatorPath_; }
  QPushButton* cmdBrowseEmulator() const { return cmdBrowseEmulator_; }
  QComboBox* cbEmuFileSettings() const { return cbEmuFileSettings_; }
  QCheckBox* chkEmuDisplaySaveWarning() const { return chkEmuDisplaySaveWarning_; }
  QLineEdit* txtPlayCore() const { return txtPlayCore_; }
  QPushButton* cmdBrowsePlayCore() const { return cmdBrowsePlayCore_; }
  // The Play Test keys in the order of TPlayKeyMap::Buttons().
  QKeySequenceEdit* edtPlayKey(int index) const { return edtPlayKeys_[index]; }
  QLineEdit* txtIPSOriginal() const { return txtIPSOriginal_; }
  QPushButton* cmdBrowseIPSOriginal() const { return cmdBrowseIPSOriginal_; }
  QLineEdit* txtIPSOutput() const { return txtIPSOutput_; }
  QPushButton* cmdBrowseIPSOutput() const { return cmdBrowseIPSOutput_; }
  QLabel* lblPatchVersion() const { return lblPatchVersion_; }
  // On the General page: where the program keeps its files.
  QLabel* lblFolders() const { return lblFolders_; }
  QPushButton* cmdRestoreDefaults() const { return cmdRestoreDefaults_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  QPushButton* cmdCancel() const { return cmdCancel_; }

 private:
  QWidget* MakeGeneralPage();
  QWidget* MakeDisplayPage();
  QWidget* MakeEmulatorPage();
  QWidget* MakeIPSPage();
  QGroupBox* MakePatchGroup();
  QGroupBox* MakePlayTestGroup();
  void FillLists();
  void CopySettingsToControls();
  void ChooseColour(int index);
  void cmdOKClick();
  void cmdRestoreDefaultsClick();

  TEditorConfig& config_;
  bool dataFileListRead_ = false;
  // The entries and colours shown for the settings, to tell what the user changed.
  int shownDataFile_ = -1;
  int shownPalette_ = -1;
  std::array<uint32_t, 3> shownColours_{};

  QTabWidget* pgcPreferences_ = nullptr;
  QLabel* lblDataFile_ = nullptr;
  QComboBox* cbDataFile_ = nullptr;
  QComboBox* cbPalette_ = nullptr;
  QCheckBox* chkBackup_ = nullptr;
  QCheckBox* chkMazeErrorSaveWarning_ = nullptr;
  QCheckBox* chkAutoCheck_ = nullptr;
  QCheckBox* chkClassicShortcuts_ = nullptr;
  QComboBox* cbMapperWarnings_ = nullptr;
  TColourSwatch* swatches_[3] = {};
  QPushButton* colourButtons_[3] = {};
  QCheckBox* chkGridlines_ = nullptr;
  QCheckBox* chkIconTrans_ = nullptr;
  QSpinBox* txtIconOpaque_ = nullptr;
  QLineEdit* txtEmulatorPath_ = nullptr;
  QPushButton* cmdBrowseEmulator_ = nullptr;
  QComboBox* cbEmuFileSettings_ = nullptr;
  QCheckBox* chkEmuDisplaySaveWarning_ = nullptr;
  QLineEdit* txtPlayCore_ = nullptr;
  QPushButton* cmdBrowsePlayCore_ = nullptr;
  std::array<QKeySequenceEdit*, 8> edtPlayKeys_{};
  QLineEdit* txtIPSOriginal_ = nullptr;
  QPushButton* cmdBrowseIPSOriginal_ = nullptr;
  QLineEdit* txtIPSOutput_ = nullptr;
  QPushButton* cmdBrowseIPSOutput_ = nullptr;
  QLabel* lblPatchVersion_ = nullptr;
  QLabel* lblFolders_ = nullptr;
  QPushButton* cmdRestoreDefaults_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace korvix
