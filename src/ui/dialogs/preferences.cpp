/*
 * Shows the editor's settings on four tabs and writes them back into the shared configuration when
 * OK is pressed. The constructor builds the pages first, as they create the controls, then fills
 * the file lists, and only then copies the settings in, since that step selects entries of those
 * lists. The copy also records what was shown, and OK compares against it so that an untouched
 * file or colour keeps its stored value. Cancel has nothing to undo, because the controls are
 * separate from the configuration until OK; Restore Defaults, however, changes and saves the
 * configuration at once.
 */
#include "dialogs/preferences.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/data_file_list.h"
#include "common/exe_folder.h"
#include "common/play_key_map.h"
#include "common/prompt.h"
#include "config/editor_config.h"
#include "dialogs/colour_swatch.h"
#include "dialogs/file_chooser.h"
#include "dialogs/fitted_layout.h"
#include "patch/lunar_ips.h"
#include "rom/default_colours.h"

namespace korvix {
namespace {

// Full alpha in the top byte, added to a colour the user has changed.
constexpr QRgb kOpaque = 0xFF000000;

// Reads the text as UTF-8; toStdString in cmdOKClick writes UTF-8 too, so paths with other letters
// come back unchanged.
QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// The entry equal to `text` without regard to case, or -1.
int FindEntry(const QComboBox* list, const QString& text) {
  // Compares the text shown, which for a file list is the file name except in a "not found" entry;
  // SelectFile removes those before it searches.
  for (int i = 0; i < list->count(); ++i) {
    if (list->itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

// The role of a file list's entries that holds the file name itself, and the one
// that marks the entry standing for a stored name the folder lacks.
constexpr int kFileNameRole = Qt::UserRole;
// Set only on such an entry. On the others the role is unset and reads as false, so they need no
// mark.
constexpr int kMissingRole = Qt::UserRole + 1;

// The second argument of addItem is stored under Qt::UserRole, which is kFileNameRole, so each
// name serves both as caption and as data.
void AddFiles(QComboBox* list, const QStringList& names) {
  for (const QString& name : names) list->addItem(name, name);
}

// Selects the entry of `name` in a list of file names, without regard to case. A name
// the list lacks gets an entry of its own at the end that says what is used in its
// place, "<in use> (<name> not found)", with `why` as its tooltip, so that the
// setting shows as it is and OK keeps it; an empty name selects nothing.
void SelectFile(QComboBox* list, const QString& name, const QString& inUse = QString(),
                const QString& why = QString()) {
  // Clears the entry left by an earlier call, as Restore Defaults fills the controls a second
  // time. It runs from the end because removing an entry moves those after it down by one.
  for (int i = list->count() - 1; i >= 0; --i) {
    if (list->itemData(i, kMissingRole).toBool()) list->removeItem(i);
  }
  if (name.isEmpty()) {
    list->setCurrentIndex(-1);
    return;
  }
  int entry = FindEntry(list, name);
  if (entry < 0) {
    // For "my.pal" with the built-in colours in use, the caption is "Built-in colours (my.pal not
    // found)" while the data stays "my.pal". Both texts go in with one arg call, so a percent sign
    // and digit in the first are not taken for a place to fill.
    list->addItem(QStringLiteral("%1 (%2 not found)").arg(inUse, name), name);
    entry = list->count() - 1;
    list->setItemData(entry, true, kMissingRole);
    list->setItemData(entry, why, Qt::ToolTipRole);
  }
  list->setCurrentIndex(entry);
}

// Whether the palette file `path` gives the built-in colours: its first 64 colours
// (a shorter file reads as black beyond its end) are the built-in table.
bool HoldsBuiltInColours(const QString& path) {
  QFile file(path);
  // A file that can't be opened counts as no match, so the search in CopySettingsToControls goes
  // on to the next one.
  if (!file.open(QIODevice::ReadOnly)) return false;
  // Three bytes a colour, so 64 colours take 192 bytes; anything after them is not looked at.
  QByteArray bytes = file.read(3 * static_cast<qint64>(kDefaultNesColours.size()));
  // Brings a short file up to full length with zero bytes, which also keeps the indexing below
  // within the array. A file of 90 bytes holds 30 colours, and the rest compare as black.
  bytes.resize(3 * static_cast<qsizetype>(kDefaultNesColours.size()), '\0');
  for (size_t i = 0; i < kDefaultNesColours.size(); ++i) {
    const uint32_t colour = kDefaultNesColours[i];
    // Colour i starts at byte 3 * i, red first, then green and blue: 0x123456 matches the bytes 12
    // 34 56. The cast matters where char is signed, since a byte FF would otherwise compare as -1
    // and not as 255.
    const auto at = [&](size_t k) { return static_cast<uint8_t>(bytes[3 * i + k]); };
    if (at(0) != ((colour >> 16) & 0xFF) || at(1) != ((colour >> 8) & 0xFF) ||
        at(2) != (colour & 0xFF)) {
      return false;
    }
  }
  return true;
}

// The file name of the selected entry; empty with none.
std::string SelectedFile(const QComboBox* list) {
  // Reads the data and not the caption, so a "not found" entry gives the stored name and not the
  // sentence shown for it.
  return list->currentIndex() < 0 ? std::string()
                                  : list->currentData(kFileNameRole).toString().toStdString();
}

// The selected position of a list of numbered choices; a stored number that is no
// position selects nothing and is kept.
uint8_t Position(const QComboBox* list, uint8_t stored) {
  // A stored 7 in a list of three shows no selection, and OK writes 7 back; picking the second
  // entry writes 1.
  return list->currentIndex() < 0 ? stored : static_cast<uint8_t>(list->currentIndex());
}

// Serves lists of numbered choices, where an entry's position is the number stored, and file
// lists, which start empty and are filled by FillLists.
QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& entries = {}) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QLatin1String(name));
  list->setEditable(false);
  list->addItems(entries);
  return list;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& text) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

QPushButton* MakeBrowse(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  // Buttons in a dialog are auto-default unless told otherwise, and one with the focus would then
  // take the Enter key away from OK.
  button->setAutoDefault(false);
  button->setFixedWidth(TFittedLayout::ButtonWidth(button, 32));
  return button;
}

QLineEdit* MakeBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QLatin1String(name));
  box->setMinimumWidth(260);
  return box;
}

// The row has no parent yet: the caller must add it to another layout, which then owns it.
QHBoxLayout* Row(QWidget* a, QWidget* b) {
  auto* row = new QHBoxLayout;
  row->addWidget(a);
  row->addWidget(b);
  return row;
}

// Emulators on Windows are .exe programs; elsewhere a program has no extension.
QStringList EmulatorFilters() {
  const QString exe = QStringLiteral("NES Emulator (*.exe)");
  const QString any = AllFilesFilter();
#ifdef Q_OS_WIN
  return {exe, any};
#else
  return {any, exe};
#endif
}

}  // namespace

TfrmPreferences::TfrmPreferences(TEditorConfig& config, bool romOpen, QWidget* parent)
    : QDialog(parent), config_(config) {
  setWindowTitle(QStringLiteral("Preferences"));

  pgcPreferences_ = new QTabWidget(this);
  pgcPreferences_->setObjectName(QStringLiteral("pgcPreferences"));
  // Each page is made without a parent and handed to the tab widget, which takes ownership. The
  // calls also set the member pointers to the controls, so nothing below may use those before its
  // page exists.
  pgcPreferences_->addTab(MakeGeneralPage(), QStringLiteral("General"));
  pgcPreferences_->addTab(MakeDisplayPage(), QStringLiteral("Display Options"));
  pgcPreferences_->addTab(MakeEmulatorPage(), QStringLiteral("Emulator Settings"));
  pgcPreferences_->addTab(MakeIPSPage(), QStringLiteral("IPS and BPS"));
  pgcPreferences_->setCurrentIndex(0);

  cmdRestoreDefaults_ = new QPushButton(QStringLiteral("Restore Defaults"), this);
  cmdRestoreDefaults_->setObjectName(QStringLiteral("cmdRestoreDefaults"));
  cmdRestoreDefaults_->setAutoDefault(false);
  connect(cmdRestoreDefaults_, &QPushButton::clicked, this,
          &TfrmPreferences::cmdRestoreDefaultsClick);
  cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &TfrmPreferences::cmdOKClick);
  cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  // Goes straight to reject: what was typed lives only in the controls and is dropped with them.
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdRestoreDefaults_);
  buttons->addStretch();
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdCancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pgcPreferences_);
  layout->addLayout(buttons);

  // With a ROM open the data file can't be changed here. cmdOKClick asks the list itself whether
  // it is enabled, so this also decides whether that setting is written.
  cbDataFile_->setEnabled(!romOpen);
  lblDataFile_->setEnabled(!romOpen);
  // The lists must be filled before the settings are copied, or every stored file would count as
  // missing.
  FillLists();
  CopySettingsToControls();
  // Completes the label that MakePatchGroup created with the name alone.
  lblPatchVersion_->setText(QStringLiteral("%1 v%2").arg(
      QLatin1String(kPatchWriterName), Q(FormatPatchWriterVersion(LunarVersion()))));
}

QWidget* TfrmPreferences::MakeGeneralPage() {
  auto* page = new QWidget;
  cbDataFile_ = MakeList(page, "cbDataFile");
  cbPalette_ = MakeList(page, "cbPalette");
  chkBackup_ = MakeCheck(page, "chkBackup", QStringLiteral("Backup files when saving"));
  chkMazeErrorSaveWarning_ = MakeCheck(page, "chkMazeErrorSaveWarning",
                                       QStringLiteral("Ask before saving mazes with errors"));
  chkAutoCheck_ = MakeCheck(page, "chkAutoCheck",
                            QStringLiteral("Attempt to select correct data file for ROM"));
  chkClassicShortcuts_ =
      MakeCheck(page, "chkClassicShortcuts", QStringLiteral("Classic shortcuts (Ctrl+X exits)"));
  chkClassicShortcuts_->setToolTip(
      QStringLiteral("The keys of the older tool: Ctrl+X exits and Shift+Del cuts.\n"
                     "Otherwise Ctrl+X cuts and Ctrl+Q exits."));
  // The order is the stored value: 0 for "Don't Load ROM", 1 for "Prompt", 2 for "Ignore". A new
  // choice belongs at the end, together with the limit of 3 in CopySettingsToControls.
  cbMapperWarnings_ = MakeList(
      page, "cbMapperWarnings",
      {QStringLiteral("Don't Load ROM"), QStringLiteral("Prompt"), QStringLiteral("Ignore")});

  lblDataFile_ = new QLabel(QStringLiteral("Default Data File:"), page);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(lblDataFile_);
  layout->addWidget(cbDataFile_);
  layout->addWidget(new QLabel(QStringLiteral("Palette:"), page));
  layout->addWidget(cbPalette_);
  layout->addWidget(chkBackup_);
  layout->addWidget(chkMazeErrorSaveWarning_);
  layout->addWidget(chkAutoCheck_);
  layout->addWidget(chkClassicShortcuts_);
  layout->addWidget(new QLabel(QStringLiteral("When Mapper and PRG counts don't match:"), page));
  layout->addWidget(cbMapperWarnings_);
  // Where the settings, backups and resources of this run are.
  lblFolders_ = new QLabel(FoldersInUseText(), page);
  lblFolders_->setObjectName(QStringLiteral("lblFolders"));
  // Lets the user mark and copy the folder paths with the mouse.
  lblFolders_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(lblFolders_);
  layout->addStretch();
  return page;
}

QWidget* TfrmPreferences::MakeDisplayPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout;
  // The index means the same throughout the class: 0 left text, 1 middle text, 2 gridline. Labels,
  // names, swatches, buttons and the remembered colours all follow it, so a change of order has to
  // be made in each of them.
  const char* labels[] = {
      "Left selected tile colour:", "Middle selected tile colour:", "Gridline Colour:"};
  const char* names[] = {"cmdLeftTextColour", "cmdMidTextColour", "cmdGridlineColour"};
  for (int i = 0; i < 3; ++i) {
    swatches_[i] = new TColourSwatch(page);
    colourButtons_[i] = MakeBrowse(page, names[i], QStringLiteral("..."));
    // Captures i by value, because the click comes long after the loop has ended.
    connect(colourButtons_[i], &QPushButton::clicked, this, [this, i] { ChooseColour(i); });
    auto* row = Row(swatches_[i], colourButtons_[i]);
    row->addStretch();
    form->addRow(QLatin1String(labels[i]), row);
  }
  chkGridlines_ = MakeCheck(page, "chkGridlines", QStringLiteral("Show gridlines by default"));
  chkIconTrans_ = MakeCheck(page, "chkIconTrans", QStringLiteral("Draw transparent icons"));
  txtIconOpaque_ = new QSpinBox(page);
  txtIconOpaque_->setObjectName(QStringLiteral("txtIconOpaque"));
  // These limits let cmdOKClick narrow the value to eight bits without loss.
  txtIconOpaque_->setRange(0, 255);
  form->addRow(chkGridlines_);
  form->addRow(chkIconTrans_);
  form->addRow(QStringLiteral("Icon Transparency:"), txtIconOpaque_);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addStretch();
  return page;
}

QWidget* TfrmPreferences::MakeEmulatorPage() {
  auto* page = new QWidget;
  txtEmulatorPath_ = MakeBox(page, "txtEmulatorPath");
  cmdBrowseEmulator_ = MakeBrowse(page, "cmdBrowseEmulator", QStringLiteral(". . ."));
  connect(cmdBrowseEmulator_, &QPushButton::clicked, this, [this] {
    ChooseFileInto(this, {QStringLiteral("Please select a NES emulator"), EmulatorFilters()},
                   txtEmulatorPath_);
  });
  // Stored by position as well, 0 to 2, with the same limit of 3 when the setting is read back.
  cbEmuFileSettings_ = MakeList(page, "cbEmuFileSettings",
                                {QStringLiteral("Normal"), QStringLiteral("Use 8.3 DOS Filename"),
                                 QStringLiteral("Surround with quotes")});
  chkEmuDisplaySaveWarning_ =
      MakeCheck(page, "chkEmuDisplaySaveWarning", QStringLiteral("Display Emulator Save Warning"));
  // The three forms shaped the one command-line string a Windows emulator parses; a
  // program here gets its arguments as a list, so the path always arrives whole.
  const QString hint = QStringLiteral(
      "On this system the emulator always receives the ROM's path whole, as one argument,\n"
      "whichever form is chosen; the forms are for emulators on Windows.");
  cbEmuFileSettings_->setToolTip(hint);
  auto* filenameCaption = new QLabel(QStringLiteral("Emulator Filename Settings:"), page);
  filenameCaption->setToolTip(hint);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(QStringLiteral("Emulator Path:"), page));
  layout->addLayout(Row(txtEmulatorPath_, cmdBrowseEmulator_));
  layout->addWidget(filenameCaption);
  layout->addWidget(cbEmuFileSettings_);
  layout->addWidget(chkEmuDisplaySaveWarning_);
  layout->addWidget(MakePlayTestGroup());
  layout->addStretch();
  return page;
}

// The group is created without a parent and gets one when the emulator page adds it to its layout.
QGroupBox* TfrmPreferences::MakePlayTestGroup() {
  auto* group = new QGroupBox(QStringLiteral("Play Test"));
  txtPlayCore_ = MakeBox(group, "txtPlayCore");
  cmdBrowsePlayCore_ = MakeBrowse(group, "cmdBrowsePlayCore", QStringLiteral(". . ."));
  connect(cmdBrowsePlayCore_, &QPushButton::clicked, this, [this] {
    ChooseFileInto(this,
                   {QStringLiteral("Please select a libretro NES core"),
                    {QStringLiteral("libretro core (*_libretro.so)"), AllFilesFilter()}},
                   txtPlayCore_);
  });
  auto* keys = new QGridLayout;
  const auto& buttons = TPlayKeyMap::Buttons();
  for (int i = 0; i < TPlayKeyMap::kButtons; ++i) {
    auto* edit = new QKeySequenceEdit(group);
    edit->setObjectName(QStringLiteral("edtPlayKey") + TPlayKeyMap::ButtonName(buttons[i]));
    // One key a button: a chord typed after the first key is dropped.
    connect(edit, &QKeySequenceEdit::editingFinished, edit, [edit] {
      const QKeySequence typed = edit->keySequence();
      // A sequence can hold several key strokes; only the first stays. Its modifiers are still
      // shown here but are dropped when OK stores the key.
      if (typed.count() > 1) edit->setKeySequence(QKeySequence(typed[0]));
    });
    edtPlayKeys_[i] = edit;
    auto* label = new QLabel(TPlayKeyMap::ButtonName(buttons[i]) + QLatin1Char(':'), group);
    label->setBuddy(edit);
    // Four buttons to a column, each taking two grid columns for label and box: button 5 goes to
    // row 1 with its label in column 2 and its box in column 3.
    keys->addWidget(label, i % 4, 2 * (i / 4));
    keys->addWidget(edit, i % 4, 2 * (i / 4) + 1);
  }
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(new QLabel(QStringLiteral("Emulator core:"), group));
  layout->addLayout(Row(txtPlayCore_, cmdBrowsePlayCore_));
  layout->addWidget(new QLabel(QStringLiteral("Controller keys:"), group));
  layout->addLayout(keys);
  return group;
}

QWidget* TfrmPreferences::MakeIPSPage() {
  auto* page = new QWidget;
  // Both boxes may stay empty: OK stores their text as it is, without checking that the file
  // exists.
  txtIPSOriginal_ = MakeBox(page, "txtIPSOriginal");
  cmdBrowseIPSOriginal_ = MakeBrowse(page, "cmdBrowseIPSOriginal", QStringLiteral(". . ."));
  connect(cmdBrowseIPSOriginal_, &QPushButton::clicked, this, [this] {
    ChooseFileInto(this,
                   {QStringLiteral("Select an original unmodified ROM"),
                    {QStringLiteral("iNES Image (*.nes)")}},
                   txtIPSOriginal_);
  });
  txtIPSOutput_ = MakeBox(page, "txtIPSOutput");
  cmdBrowseIPSOutput_ = MakeBrowse(page, "cmdBrowseIPSOutput", QStringLiteral(". . ."));
  connect(cmdBrowseIPSOutput_, &QPushButton::clicked, this, [this] {
    ChooseFileInto(this,
                   {QStringLiteral("Please select the name of your patch"),
                    {QStringLiteral("IPS File (*.ips)"), QStringLiteral("BPS File (*.bps)")},
                    QStringLiteral("ips"),
                    true},
                   txtIPSOutput_);
  });
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(QStringLiteral("Unmodified ROM:"), page));
  layout->addLayout(Row(txtIPSOriginal_, cmdBrowseIPSOriginal_));
  layout->addWidget(new QLabel(QStringLiteral("Save patch as:"), page));
  layout->addLayout(Row(txtIPSOutput_, cmdBrowseIPSOutput_));
  layout->addWidget(
      new QLabel(QStringLiteral("(If left unspecified, the IPS or BPS patch is dumped to the same\n"
                                "directory and with same name as ROM)"),
                 page));
  layout->addWidget(MakePatchGroup());
  layout->addStretch();
  return page;
}

QGroupBox* TfrmPreferences::MakePatchGroup() {
  auto* group = new QGroupBox(QStringLiteral("Patching Facilities Provided By:"));
  auto* icon = new QLabel(group);
  icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
  // Holds only the name for now; the constructor adds the version once all pages are built.
  lblPatchVersion_ = new QLabel(QLatin1String(kPatchWriterName), group);
  lblPatchVersion_->setObjectName(QStringLiteral("lblPatchVersion"));
  auto* credit = new QLabel(
      QStringLiteral("Korvix's own IPS and BPS writers, by the Korvix developers"), group);
  auto* text = new QVBoxLayout;
  text->addWidget(lblPatchVersion_);
  text->addWidget(credit);
  auto* layout = new QHBoxLayout(group);
  layout->addWidget(icon);
  layout->addLayout(text);
  layout->addStretch();
  return group;
}

// Runs once, from the constructor. AddFiles only appends, so a second call would list every file
// twice.
void TfrmPreferences::FillLists() {
  // Palette files by name, so the list reads the same on every system.
  const QDir palettes(ResourcesFolder() + QStringLiteral("/Palettes"));
  // A missing folder gives an empty list and no error; the stored palette then appears as not
  // found.
  AddFiles(cbPalette_, palettes.entryList({QStringLiteral("*.pal")}, QDir::Files,
                                          QDir::Name | QDir::IgnoreCase));
  try {
    // The names are read completely before the first is added, so a failure leaves the list empty
    // and not half filled. The flag then stays false, which keeps cmdOKClick from writing the data
    // file setting.
    AddFiles(cbDataFile_, ReadDataFileList());
    dataFileListRead_ = true;
  } catch (const std::exception& e) {
    Prompt().Error(this, Q(e.what()));
  }
}

// Runs when the dialog is built and again after Restore Defaults, so it must set every control
// outright and can't count on a fresh state.
void TfrmPreferences::CopySettingsToControls() {
  // A stored file that is missing shows what is used instead: no default data file
  // (a ROM opens with the one its signature matches, or one chosen when opening), and
  // the built-in colours, named after the listed palette file that holds them.
  const QString dataFile = Q(config_.DataFile());
  SelectFile(cbDataFile_, dataFile, QStringLiteral("None"),
             QStringLiteral("%1 is not in the Resources folder: a ROM opens with the data file "
                            "that recognises its signature, or the one chosen in the Open ROM "
                            "dialog.")
                 .arg(dataFile));
  QString colours = QStringLiteral("Built-in colours");
  for (int i = 0; i < cbPalette_->count(); ++i) {
    // On a second run the list may still hold the entry of a missing file, which SelectFile
    // removes only further down; its name leads to no file that could be compared.
    if (cbPalette_->itemData(i, kMissingRole).toBool()) continue;
    if (HoldsBuiltInColours(ResourcesFolder() + QStringLiteral("/Palettes/") +
                            cbPalette_->itemData(i, kFileNameRole).toString())) {
      // The first listed file that matches gives its name to the caption, so a missing "my.pal"
      // might read "default.pal (my.pal not found)".
      colours = cbPalette_->itemText(i);
      break;
    }
  }
  const QString palette = Q(config_.Palette());
  SelectFile(cbPalette_, palette, colours,
             QStringLiteral("%1 is not in the Palettes folder: the built-in colours are used.")
                 .arg(palette));
  chkBackup_->setChecked(config_.Backup());
  chkMazeErrorSaveWarning_->setChecked(config_.MazeErrorSaveWarning());
  chkAutoCheck_->setChecked(config_.AutoCheck());
  chkClassicShortcuts_->setChecked(config_.ClassicShortcuts());
  // A stored number beyond the three entries selects nothing, and Position hands it back unchanged
  // on OK.
  cbMapperWarnings_->setCurrentIndex(config_.MapperWarnings() < 3 ? config_.MapperWarnings() : -1);
  swatches_[0]->SetColour(config_.LeftText());
  swatches_[1]->SetColour(config_.MidText());
  swatches_[2]->SetColour(config_.Gridline());
  chkGridlines_->setChecked(config_.Gridlines());
  chkIconTrans_->setChecked(config_.IconTrans());
  txtIconOpaque_->setValue(config_.IconOpaque());
  txtEmulatorPath_->setText(Q(config_.EmulatorPath()));
  cbEmuFileSettings_->setCurrentIndex(config_.EmuFileSettings() < 3 ? config_.EmuFileSettings()
                                                                    : -1);
  chkEmuDisplaySaveWarning_->setChecked(config_.EmuDisplaySaveWarning());
  txtPlayCore_->setText(Q(config_.PlayCore()));
  const TPlayKeyMap keys = TPlayKeyMap::FromText(Q(config_.PlayKeys()));
  for (int i = 0; i < TPlayKeyMap::kButtons; ++i) {
    edtPlayKeys_[i]->setKeySequence(QKeySequence(keys.Key(TPlayKeyMap::Buttons()[i])));
  }
  txtIPSOriginal_->setText(Q(config_.IPSOriginal()));
  txtIPSOutput_->setText(Q(config_.IPSOutput()));
  // What OK compares with, so that a setting the user leaves alone is stored as it was.
  shownDataFile_ = cbDataFile_->currentIndex();
  // The index is enough to tell a change, because the entries stay the same until the next run of
  // this method. It has to be read after SelectFile, which may add or remove an entry.
  shownPalette_ = cbPalette_->currentIndex();
  // Taken from the configuration and not from the swatches, so that the alpha is kept too.
  shownColours_ = {config_.LeftText(), config_.MidText(), config_.Gridline()};
}

// Changes only the swatch, and only if the chooser is accepted; the configuration gets the colour
// on OK.
void TfrmPreferences::ChooseColour(int index) {
  QColorDialog dialog(QColor(swatches_[index]->Colour()), this);
  dialog.setObjectName(QStringLiteral("ColourChooser"));
  if (dialog.exec() == QDialog::Accepted) swatches_[index]->SetColour(dialog.selectedColor().rgb());
}

void TfrmPreferences::cmdOKClick() {
  // A setting the user did not touch is stored exactly as it was: a colour keeps its
  // alpha, a file list left at its entry keeps the stored spelling (or a missing
  // file), and a disabled list, or one that could not be read, writes nothing.
  const auto colour = [this](int i) {
    const uint32_t shown = shownColours_[i];
    // Compares red, green and blue alone. A stored 80FF0000 whose swatch still shows FF0000 goes
    // back as 80FF0000; picking green stores FF00FF00.
    return (swatches_[i]->Colour() & 0xFFFFFF) == (shown & 0xFFFFFF)
               ? shown
               : swatches_[i]->Colour() | kOpaque;
  };
  config_.SetLeftText(colour(0));
  config_.SetMidText(colour(1));
  config_.SetGridline(colour(2));
  // All three must hold: the list was read, no ROM was open, and another entry was picked.
  // Otherwise the configuration isn't touched.
  if (dataFileListRead_ && cbDataFile_->isEnabled() &&
      cbDataFile_->currentIndex() != shownDataFile_) {
    config_.SetDataFile(SelectedFile(cbDataFile_));
  }
  // The palette list is never disabled, so the index alone decides. An unchanged entry writes the
  // stored text back and not the spelling of the file found.
  config_.SetPalette(cbPalette_->currentIndex() == shownPalette_ ? config_.Palette()
                                                                 : SelectedFile(cbPalette_));
  config_.SetGridlines(chkGridlines_->isChecked());
  config_.SetBackup(chkBackup_->isChecked());
  config_.SetMazeErrorSaveWarning(chkMazeErrorSaveWarning_->isChecked());
  config_.SetEmuDisplaySaveWarning(chkEmuDisplaySaveWarning_->isChecked());
  config_.SetEmuFileSettings(Position(cbEmuFileSettings_, config_.EmuFileSettings()));
  config_.SetEmulatorPath(txtEmulatorPath_->text().toStdString());
  config_.SetMapperWarnings(Position(cbMapperWarnings_, config_.MapperWarnings()));
  config_.SetAutoCheck(chkAutoCheck_->isChecked());
  config_.SetClassicShortcuts(chkClassicShortcuts_->isChecked());
  config_.SetPlayCore(txtPlayCore_->text().toStdString());
  // A key left empty keeps its button's default key.
  TPlayKeyMap keys;
  // The map starts out with the default keys, and only boxes with a key in them replace one.
  for (int i = 0; i < TPlayKeyMap::kButtons; ++i) {
    const QKeySequence sequence = edtPlayKeys_[i]->keySequence();
    // key() leaves the modifiers out, so Ctrl+Z is stored as plain Z.
    if (!sequence.isEmpty()) keys.SetKey(TPlayKeyMap::Buttons()[i], sequence[0].key());
  }
  // Keys equal to the defaults are stored as an empty text, so the setting names keys only when at
  // least one differs.
  config_.SetPlayKeys(keys.ToText() == TPlayKeyMap().ToText() ? std::string()
                                                              : keys.ToText().toStdString());
  config_.SetIPSOriginal(txtIPSOriginal_->text().toStdString());
  config_.SetIPSOutput(txtIPSOutput_->text().toStdString());
  config_.SetIconTrans(chkIconTrans_->isChecked());
  config_.SetIconOpaque(static_cast<uint8_t>(txtIconOpaque_->value()));
  // Comes last, when every setting has been handed over. This method itself makes no call to Save.
  accept();
}

// Takes effect without OK, and Cancel afterwards doesn't bring the old settings back.
void TfrmPreferences::cmdRestoreDefaultsClick() {
  config_.RestoreDefaults();
  try {
    config_.Save();
  } catch (const std::exception& e) {
    // A failed save is only reported: the defaults are already in the configuration, so the
    // controls are still refreshed below to match it.
    Prompt().Error(this, Q(e.what()));
  }
  CopySettingsToControls();
}

}  // namespace korvix
