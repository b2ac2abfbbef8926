/*
 * Builds a modal file chooser from two file system models, one feeding the folder tree and one,
 * through a filter, the file list. The folder requests made in code (place buttons, drive box,
 * first showing, refresh) go through ShowFolder, which picks the volume, points the tree at it and
 * fills the file list. The tree loads in the background, so ShowFolder leaves the target in
 * pendingFolder_ and RevealFolder runs again as rows arrive, until the user touches the tree.
 * currentFolder_ tells a click in the tree from a selection made by the code. Accept checks the
 * selected file and stores the results before it closes the dialog.
 */
#include "dialogs/open_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <exception>

#include "common/data_file_list.h"
#include "common/exe_folder.h"
#include "common/prompt.h"
#include "dialogs/file_list_filter.h"

namespace korvix {
namespace {

// Kernel and virtual file systems hold no ROMs; they are left out of the volume list.
bool IsPseudoFileSystem(const QByteArray& type) {
  // The list is built once, on the first call. The match is exact, so a type that is not named
  // here, such as tmpfs, passes this test.
  static const QList<QByteArray> pseudo = {
      "proc",    "sysfs",       "devpts", "cgroup",   "cgroup2",  "securityfs", "debugfs",
      "tracefs", "mqueue",      "pstore", "bpf",      "configfs", "fusectl",    "hugetlbfs",
      "autofs",  "binfmt_misc", "nsfs",   "efivarfs", "devtmpfs", "rpc_pipefs"};
  return pseudo.contains(type);
}

// Gives the first location Qt reports, or an empty string when there is none. ShowFolder ignores
// an empty path, so the place button then does nothing.
QString StandardFolder(QStandardPaths::StandardLocation location) {
  const QStringList folders = QStandardPaths::standardLocations(location);
  return folders.isEmpty() ? QString() : folders.first();
}

// The parent owns the button and lends its style for the icon. The size is left open here, because
// SizePlaceButtons needs the hints of the three buttons together.
QToolButton* PlaceButton(QWidget* parent, const char* name, const QString& caption,
                         QStyle::StandardPixmap picture) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(caption);
  button->setIcon(parent->style()->standardIcon(picture));
  button->setIconSize(QSize(32, 32));
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  return button;
}

}  // namespace

// The controls must exist before the models, since CreateModels reads the filter box and attaches
// itself to both views. Folders and lists wait for the first showing, so the caller can still set
// InitialDirectory after construction.
TfrmOpenDialog::TfrmOpenDialog(QWidget* parent, bool autoCheck, const QString& dataFile)
    : QDialog(parent), autoCheck_(autoCheck), dataFile_(dataFile) {
  setObjectName(QStringLiteral("frmOpenDialog"));
  setWindowTitle(QStringLiteral("Open Dialog"));
  BuildControls();
  CreateModels();
}

void TfrmOpenDialog::BuildControls() {
  cmdDesktop = PlaceButton(this, "cmdDesktop", "Desktop", QStyle::SP_DesktopIcon);
  cmdMyDocuments = PlaceButton(this, "cmdMyDocuments", "My Documents", QStyle::SP_DirHomeIcon);
  cmdApplicationDirectory = PlaceButton(this, "cmdApplicationDirectory", "Application\nDirectory",
                                        QStyle::SP_ComputerIcon);
  cmdApplicationDirectory->setToolTip(QStringLiteral("Application's Directory"));
  SizePlaceButtons();

  cbDrive = new QComboBox(this);
  cbDrive->setObjectName(QStringLiteral("cbDrive"));
  tvwFolders = new QTreeView(this);
  tvwFolders->setObjectName(QStringLiteral("tvwFolders"));
  tvwFolders->setHeaderHidden(true);
  // Any use of the tree by the user ends the showing of the folder chosen for it.
  const QList<QObject*> treeParts = {tvwFolders, tvwFolders->viewport(),
                                     tvwFolders->verticalScrollBar(),
                                     tvwFolders->horizontalScrollBar()};
  // Presses and wheel turns over the rows go to the viewport, and the scroll bars receive their
  // own, so a filter on the tree alone would miss them.
  for (QObject* part : treeParts) part->installEventFilter(this);
  lvwFiles = new QListView(this);
  lvwFiles->setObjectName(QStringLiteral("lvwFiles"));
  lvwFiles->setSelectionMode(QAbstractItemView::SingleSelection);

  cbFilter = new QComboBox(this);
  cbFilter->setObjectName(QStringLiteral("cbFilter"));
  // The item data is the pattern CreateModels hands to the file model. This entry must stay first,
  // because FilterChosen takes index 0 to mean *.nes.
  cbFilter->addItem(QStringLiteral("iNES Images (*.nes)"), QStringLiteral("*.nes"));
  cbFilter->addItem(QStringLiteral("All Files (*.*)"), QStringLiteral("*"));
  cbDataFile = new QComboBox(this);
  cbDataFile->setObjectName(QStringLiteral("cbDataFile"));
  chkAutoSelect =
      new QCheckBox(QStringLiteral("Attempt to select correct data file for ROM?"), this);
  chkAutoSelect->setObjectName(QStringLiteral("chkAutoSelect"));
  cmdOK = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

  auto* places = new QVBoxLayout;
  places->addWidget(cmdDesktop);
  places->addWidget(cmdMyDocuments);
  places->addWidget(cmdApplicationDirectory);
  places->addStretch();

  auto* lists = new QHBoxLayout;
  lists->addWidget(tvwFolders, 1);
  lists->addWidget(lvwFiles, 1);

  auto* options = new QGridLayout;
  options->addWidget(new QLabel(QStringLiteral("Filter:"), this), 0, 0);
  options->addWidget(cbFilter, 0, 1);
  options->addWidget(new QLabel(QStringLiteral("Open With Data File:"), this), 1, 0);
  options->addWidget(cbDataFile, 1, 1);
  options->addWidget(chkAutoSelect, 2, 0, 1, 2);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);

  auto* right = new QVBoxLayout;
  right->addWidget(cbDrive);
  right->addLayout(lists, 1);
  right->addLayout(options);
  right->addLayout(buttons);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(places);
  layout->addLayout(right, 1);
  resize(640, 420);

  // The lambdas read the folder members at the click, because these are still empty here and are
  // filled by PrepareShowing.
  connect(cmdDesktop, &QToolButton::clicked, this, [this] { ShowFolder(desktopFolder_); });
  connect(cmdMyDocuments, &QToolButton::clicked, this, [this] { ShowFolder(documentsFolder_); });
  connect(cmdApplicationDirectory, &QToolButton::clicked, this,
          [this] { ShowFolder(ExeFolder()); });
  // activated fires for a choice by the user and not for setCurrentIndex, so ShowFolder can move
  // the box to a volume without being called again from here.
  connect(cbDrive, &QComboBox::activated, this, &TfrmOpenDialog::DriveChosen);
  // Connected after the entries were added: the first addItem changes the index from -1 to 0, and
  // FilterChosen would then use files_ before CreateModels has made it.
  connect(cbFilter, &QComboBox::currentIndexChanged, this, &TfrmOpenDialog::FilterChosen);
  connect(lvwFiles, &QListView::activated, this, &TfrmOpenDialog::Accept);
  connect(cmdOK, &QPushButton::clicked, this, &TfrmOpenDialog::Accept);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

  // The dialog sees these keys before any of its controls.
  auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
  connect(refresh, &QShortcut::activated, this, &TfrmOpenDialog::Refresh);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QDialog::reject);
}

void TfrmOpenDialog::SizePlaceButtons() {
  const QList<QToolButton*> buttons = {cmdDesktop, cmdMyDocuments, cmdApplicationDirectory};
  // The size hint holds the caption in the button's own font; a little room on
  // each side keeps it clear of the frame in every style.
  const int room = fontMetrics().averageCharWidth() * 2;
  QSize size;
  // expandedTo takes the larger width and the larger height separately. Hints of 70 x 60 and 90 x
  // 55 give 90 x 60, and with a room of 14 the buttons become 104 x 74.
  for (QToolButton* button : buttons) size = size.expandedTo(button->sizeHint());
  size += QSize(room, room);
  for (QToolButton* button : buttons) button->setFixedSize(size);
}

// Runs once at construction and again for each Refresh, which replaces the models to get a fresh
// listing. The filter goes before its source model; on the first run the pointers are null and
// delete does nothing. The views have no root folder afterwards until ShowFolder sets one.
void TfrmOpenDialog::CreateModels() {
  delete fileList_;
  delete folders_;
  delete files_;
  folders_ = new QFileSystemModel(this);
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  files_ = new QFileSystemModel(this);
  files_->setFilter(QDir::Files);
  // Files that do not match the name filter are hidden; by default the model would show them
  // greyed out.
  files_->setNameFilterDisables(false);
  files_->setNameFilters({cbFilter->currentData().toString()});
  tvwFolders->setModel(folders_);
  // Column 0 is the name; the size, type and date columns of the model are hidden.
  for (int column = 1; column < folders_->columnCount(); ++column) tvwFolders->hideColumn(column);
  fileList_ = new TFileListFilter(this);
  fileList_->setSourceModel(files_);
  lvwFiles->setModel(fileList_);
  // A loaded folder, new rows and a new sort order can each make the target reachable or move it
  // out of view. RevealFolder returns at once when nothing is pending.
  connect(folders_, &QFileSystemModel::directoryLoaded, this, &TfrmOpenDialog::RevealFolder);
  connect(folders_, &QFileSystemModel::rowsInserted, this, &TfrmOpenDialog::RevealFolder);
  connect(folders_, &QFileSystemModel::layoutChanged, this, &TfrmOpenDialog::RevealFolder);
  // setModel gives the tree a new selection model, so this connection has to follow it and be made
  // again for each new folder model.
  connect(tvwFolders->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TfrmOpenDialog::FolderChosen);
}

// Remembers the chosen volume by its root path, since clear() drops the selection and positions
// may shift when volumes come or go. A volume that is gone gives way to the first entry.
void TfrmOpenDialog::FillDrives() {
  const QString chosen = cbDrive->currentData().toString();
  cbDrive->clear();
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    if (IsPseudoFileSystem(volume.fileSystemType())) continue;
    if (!QFileInfo(volume.rootPath()).isDir()) continue;  // a file mounted on its own
    const QString name = volume.displayName();
    // A volume "DATA" at /media/usb reads "/media/usb  [DATA]". Without a label the display name
    // is the path itself, which is then shown once.
    const QString text =
        name == volume.rootPath() ? name : QStringLiteral("%1  [%2]").arg(volume.rootPath(), name);
    cbDrive->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), text, volume.rootPath());
  }
  // Makes sure the root is offered even if the tests above dropped it, so the box is never empty
  // and index 0 below exists.
  if (cbDrive->findData(QDir::rootPath()) < 0)
    cbDrive->insertItem(0, QDir::rootPath(), QDir::rootPath());
  const int index = cbDrive->findData(chosen);
  cbDrive->setCurrentIndex(index >= 0 ? index : 0);
}

void TfrmOpenDialog::FillDataFiles() {
  cbDataFile->clear();
  try {
    // The list is read in full before anything is added, so a failure adds no entries.
    cbDataFile->addItems(ReadDataFileList());
  } catch (const std::exception& error) {
    // Without data.dat the list stays empty; the ROM can still be opened with a
    // data file chosen from its contents.
    Prompt().Error(this, QString::fromUtf8(error.what()));
  }
  // Filling an empty box selects its first entry. Clearing that first means a preference that
  // matches no entry leaves nothing chosen.
  cbDataFile->setCurrentIndex(-1);
  for (int i = 0; i < cbDataFile->count(); ++i) {
    if (cbDataFile->itemText(i).compare(dataFile_, Qt::CaseInsensitive) == 0) {
      cbDataFile->setCurrentIndex(i);
      break;
    }
  }
}

// Show events come again when a hidden dialog is shown again, and refilling would discard the
// user's choices. The flag is set before the call, so a show event during an error prompt does not
// start it twice.
void TfrmOpenDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!prepared_) {
    prepared_ = true;
    PrepareShowing();
  }
}

void TfrmOpenDialog::PrepareShowing() {
  documentsFolder_ = StandardFolder(QStandardPaths::DocumentsLocation);
  desktopFolder_ = StandardFolder(QStandardPaths::DesktopLocation);
  FillDrives();
  chkAutoSelect->setChecked(autoCheck_);
  FillDataFiles();
  // ShowFolder ignores a path that is not a folder and would leave both views without content, so
  // the fallback is chosen here.
  ShowFolder(QFileInfo(InitialDirectory).isDir() && !InitialDirectory.isEmpty()
                 ? InitialDirectory
                 : DefaultFileFolder());
}

// Finds the volume with the longest root that contains the folder, or -1. With "/" and "/home"
// mounted, "/home/ann/roms" lies in both and gets "/home", while "/homework" gets "/" because it
// does not start with "/home/".
int TfrmOpenDialog::DriveIndexFor(const QString& folder) const {
  int best = -1;
  int bestLength = -1;
  for (int i = 0; i < cbDrive->count(); ++i) {
    const QString root = cbDrive->itemData(i).toString();
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    const bool inside = folder == root || folder.startsWith(prefix);
    if (inside && root.length() > bestLength) {
      best = i;
      bestLength = root.length();
    }
  }
  return best;
}

// Anything but an existing folder is ignored and leaves the dialog as it was. The path is made
// absolute and cleaned of "..", doubled and trailing slashes, because it is later compared as text
// with the paths from the model.
void TfrmOpenDialog::ShowFolder(const QString& folder) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  // A caller may show a folder before the dialog's first showing, when the volumes have not been
  // listed yet.
  if (cbDrive->count() == 0) FillDrives();
  const int drive = DriveIndexFor(path);
  QString root = QDir::rootPath();
  if (drive >= 0) {
    cbDrive->setCurrentIndex(drive);
    root = cbDrive->itemData(drive).toString();
  }
  folders_->setRootPath(root);
  tvwFolders->setRootIndex(folders_->index(root));
  // Must be set before RevealFolder. Selecting the target there calls FolderChosen, which returns
  // when the path equals currentFolder_; otherwise it would clear pendingFolder_ and stop the
  // revealing halfway.
  currentFolder_ = path;
  pendingFolder_ = path;
  RevealFolder();
  ListFolder(path);
}

void TfrmOpenDialog::RevealFolder() {
  const QString target = pendingFolder_;
  if (target.isEmpty()) return;
  const QModelIndex rootIndex = tvwFolders->rootIndex();
  const QString top = folders_->filePath(rootIndex);
  if (target == top) {
    pendingFolder_.clear();  // the tree's top shows it already
    return;
  }
  // Open the folders between the top and the target, so that the tree loads each
  // of them; the target becomes selectable once its parent has been listed.
  QStringList way;
  // For the top "/" and the target "/home/ann/roms" this collects "/home" and "/home/ann", the
  // upper one first, since a folder is opened after its parent. The parent of the root is the root
  // itself, so the contains test ends the loop if the top is never met.
  for (QString path = QFileInfo(target).absolutePath(); path != top && !way.contains(path);
       path = QFileInfo(path).absolutePath()) {
    way.prepend(path);
  }
  for (const QString& path : way) {
    const QModelIndex index = folders_->index(path);
    // Not known to the model yet. The target stays pending and the next signal from the model
    // tries again.
    if (!index.isValid()) return;
    if (!tvwFolders->isExpanded(index)) tvwFolders->expand(index);
    if (pendingFolder_ != target) return;  // changed by a nested call
  }
  const QModelIndex index = folders_->index(target);
  if (!index.isValid()) return;
  if (tvwFolders->currentIndex() != index) tvwFolders->setCurrentIndex(index);
  // Folders listed later land above it and push it down, so this runs again on
  // each change of the tree until the user takes the tree over.
  tvwFolders->scrollTo(index);
}

// Clears the pending folder and passes the event on, so the tree still handles the click, key or
// wheel as usual.
bool TfrmOpenDialog::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
      pendingFolder_.clear();
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmOpenDialog::ListFolder(const QString& path) {
  fileList_->SetFolder(path);
  files_->setRootPath(path);
  // The view works on the filter's indexes, so the folder's index in files_ has to be mapped
  // first.
  lvwFiles->setRootIndex(fileList_->mapFromSource(files_->index(path)));
}

void TfrmOpenDialog::DriveChosen(int index) {
  if (index >= 0) ShowFolder(cbDrive->itemData(index).toString());
}

// Runs for each change of the tree's current row, whether by the user or by RevealFolder; the
// comparison with currentFolder_ sorts out the latter.
void TfrmOpenDialog::FolderChosen() {
  const QModelIndex index = tvwFolders->currentIndex();
  if (!index.isValid()) return;
  const QString path = folders_->filePath(index);
  if (path == currentFolder_) return;
  // The user's choice wins over a folder still waiting to be shown.
  pendingFolder_.clear();
  currentFolder_ = path;
  ListFolder(path);
}

QString TfrmOpenDialog::CurrentFolder() const {
  return currentFolder_;
}

void TfrmOpenDialog::FilterChosen(int index) {
  files_->setNameFilters({index == 0 ? QStringLiteral("*.nes") : QStringLiteral("*")});
}

void TfrmOpenDialog::Refresh() {
  // A copy, because currentFolder_ is cleared before ShowFolder gets the path.
  const QString folder = currentFolder_;
  FillDrives();
  CreateModels();
  currentFolder_.clear();
  ShowFolder(folder);
}

void TfrmOpenDialog::Accept() {
  const QModelIndex index = lvwFiles->currentIndex();
  // A list can keep a current row that is no longer selected, so both are tested.
  const bool selected = index.isValid() && lvwFiles->selectionModel()->isSelected(index);
  const QString path = selected ? files_->filePath(fileList_->mapToSource(index)) : QString();
  // Looks at the disk again, as the file may have gone since it was listed. On an error the dialog
  // stays open.
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    Prompt().Error(this, QStringLiteral("Please select a valid file."));
    return;
  }
  // The results are set here alone, so after Cancel they keep their initial values. With no data
  // file chosen, the second one is the Resources folder with a trailing slash.
  romFileName_ = path;
  dataFileName_ = ResourcesFolder() + QLatin1Char('/') + cbDataFile->currentText();
  autoSelect_ = chkAutoSelect->isChecked();
  accept();
}

}  // namespace korvix
