#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QListView;
class QPushButton;
class QToolButton;
class QTreeView;

namespace korvix {

class TFileListFilter;

// The editor's own chooser for ROMs. Besides the ROM it asks for the data file to
// open it with (from Resources/data.dat) and whether that data file should rather
// be chosen from the ROM's contents. Shown modal; the caller reads ROMFileName,
// DataFileName and AutoSelect afterwards.
//
// Mounted volumes stand for the drives of the chooser; the folder tree shows the
// chosen volume and the file list the chosen folder.
class TfrmOpenDialog : public QDialog {
  Q_OBJECT
 public:
  // autoCheck and dataFile are the preferences the dialog starts from (AutoCheck
  // and DataFile); it never changes them.
  TfrmOpenDialog(QWidget* parent, bool autoCheck, const QString& dataFile);

  // Folder to show first; the executable's folder when it names no folder.
  QString InitialDirectory;

  // The chosen ROM (full path), empty unless the dialog closed with OK.
  const QString& ROMFileName() const { return romFileName_; }
  // Resources folder + the chosen data file entry (the folder alone when none).
  const QString& DataFileName() const { return dataFileName_; }
  bool AutoSelect() const { return autoSelect_; }

  // The folder the file list shows.
  QString CurrentFolder() const;
  // Shows `folder`: picks its volume, selects it in the folder tree, lists its files.
  void ShowFolder(const QString& folder);
  // The three places of the buttons.
  const QString& DesktopFolder() const { return desktopFolder_; }
  const QString& DocumentsFolder() const { return documentsFolder_; }

  QToolButton* cmdDesktop;
  QToolButton* cmdMyDocuments;
  QToolButton* cmdApplicationDirectory;
  QComboBox* cbDrive;
  QTreeView* tvwFolders;
  QListView* lvwFiles;
  QComboBox* cbFilter;
  QComboBox* cbDataFile;
  QCheckBox* chkAutoSelect;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void CreateModels();
  void FillDrives();
  void FillDataFiles();
  void PrepareShowing();
  void DriveChosen(int index);
  void FolderChosen();
  // Lists the files of `path` in the file list.
  void ListFolder(const QString& path);
  // Opens the way to the folder waiting to be shown in the folder tree, selects it
  // and scrolls it into view, as far as the tree has loaded the folders on its way
  // (it loads them in the background).
  void RevealFolder();
  // Gives the three place buttons one size that holds the widest caption.
  void SizePlaceButtons();
  void FilterChosen(int index);
  void Refresh();
  void Accept();
  int DriveIndexFor(const QString& folder) const;

  bool autoCheck_;
  QString dataFile_;
  QString desktopFolder_;
  QString documentsFolder_;
  QString romFileName_;
  QString dataFileName_;
  bool autoSelect_ = false;
  bool prepared_ = false;
  QString currentFolder_;
  // The folder the tree keeps selected and in view while it loads; empty once the
  // user has used the tree.
  QString pendingFolder_;
  QFileSystemModel* folders_ = nullptr;
  QFileSystemModel* files_ = nullptr;
  TFileListFilter* fileList_ = nullptr;
};

}  // namespace korvix
