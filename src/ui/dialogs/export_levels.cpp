/*
 * Collects a file name and four descriptive texts and has the ROM write its selected level with
 * them. The file name comes from the chooser behind the browse button, while the texts are typed.
 * On Export the texts are checked first, then the path, and then TROMData::ExportLevel does the
 * writing. A text that cannot be encoded keeps the dialog open; after that point it closes
 * whatever the outcome.
 */
#include "dialogs/export_levels.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/prompt.h"
#include "dialogs/fitted_layout.h"
#include "dialogs/level_file_choosers.h"
#include "model/level_file.h"
#include "model/rom_data.h"
#include "model/windows_1252.h"
#include "rom/errors.h"

namespace korvix {
namespace {

// QLineEdit limits characters, not bytes. The two agree here because Windows-1252 uses one byte
// per character, which cmdExportClick makes sure of before the texts are passed on.
QLineEdit* MakeTextBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QLatin1String(name));
  // A level file counts each text's length in one byte.
  box->setMaxLength(static_cast<int>(TLevelFile::kMaxTextLength));
  return box;
}

}  // namespace

TfrmExportLevels::TfrmExportLevels(const TROMData& rom, QWidget* parent)
    : QDialog(parent), rom_(rom) {
  setWindowTitle(QStringLiteral("Export Levels"));

  txtFilename_ = new QLineEdit(this);
  txtFilename_->setObjectName(QStringLiteral("txtFilename"));
  // The path is not typed but set by the chooser, so it stays empty until a file has been
  // confirmed there.
  txtFilename_->setReadOnly(true);
  txtFilename_->setMinimumWidth(280);
  cmdBrowse_ = new QPushButton(QStringLiteral("..."), this);
  cmdBrowse_->setObjectName(QStringLiteral("cmdBrowse"));
  // Keeps Enter on Export: an auto-default button would become the default while it has the focus.
  cmdBrowse_->setAutoDefault(false);
  cmdBrowse_->setFixedWidth(TFittedLayout::ButtonWidth(cmdBrowse_, 32));
  connect(cmdBrowse_, &QPushButton::clicked, this,
          [this] { ChooseFileInto(this, LevelExportChooser(), txtFilename_); });

  txtName_ = MakeTextBox(this, "txtName");
  txtDescription_ = MakeTextBox(this, "txtDescription");
  txtAuthor_ = MakeTextBox(this, "txtAuthor");
  txtHomepage_ = MakeTextBox(this, "txtHomepage");

  cmdExport_ = new QPushButton(QStringLiteral("&Export"), this);
  cmdExport_->setObjectName(QStringLiteral("cmdExport"));
  cmdExport_->setDefault(true);
  connect(cmdExport_, &QPushButton::clicked, this, &TfrmExportLevels::cmdExportClick);
  cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Filename:"), this), 0, 0);
  grid->addWidget(txtFilename_, 0, 1);
  grid->addWidget(cmdBrowse_, 0, 2);
  const QString labels[] = {QStringLiteral("Level Name:"), QStringLiteral("Level Description:"),
                            QStringLiteral("Level Author:"), QStringLiteral("Homepage:")};
  QLineEdit* boxes[] = {txtName_, txtDescription_, txtAuthor_, txtHomepage_};
  // Labels and boxes are paired by index and fill rows 1 to 4, between the filename in row 0 and
  // the buttons in row 5. A further text needs the count, both arrays and the button row changed
  // together.
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(labels[i], this), i + 1, 0);
    grid->addWidget(boxes[i], i + 1, 1, 1, 2);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdExport_);
  buttons->addWidget(cmdCancel_);
  grid->addLayout(buttons, 5, 0, 1, 3);
  // Typing can start at the name, as the filename box above it is read-only.
  txtName_->setFocus();
}

void TfrmExportLevels::cmdExportClick() {
  // A text the level file cannot hold is refused before anything is written, and the
  // dialog stays open on its box so the user can mend it.
  const char* captions[] = {"Level Name", "Level Description", "Level Author", "Homepage"};
  QLineEdit* boxes[] = {txtName_, txtDescription_, txtAuthor_, txtHomepage_};
  std::string texts[4];
  for (int i = 0; i < 4; ++i) {
    texts[i] = boxes[i]->text().toStdString();
    try {
      // Called only for the exception it throws; the result is dropped and the text goes on to
      // ExportLevel as UTF-8. "é" passes, while a Cyrillic letter, which Windows-1252 lacks, is
      // refused. The first box that fails ends the check.
      TWindows1252::FromUtf8(texts[i]);
    } catch (const ETextEncodingError& e) {
      Prompt().Error(this, QStringLiteral("%1: %2. A level file keeps its texts in Windows-1252; "
                                          "please replace the character.")
                               .arg(QLatin1String(captions[i]), QString::fromStdString(e.what())));
      boxes[i]->setFocus();
      return;
    }
  }
  const QString path = txtFilename_->text();
  const TLevelHeaderInfo header{texts[0], texts[1], texts[2], texts[3]};
  try {
    // A missing path is thrown so that it takes the same route as a failed export: one error
    // message, then the dialog closes.
    if (path.isEmpty()) throw EFileError("Please choose the level file to export to.");
    rom_.ExportLevel(path.toStdString(), rom_.SelectedLevelIndex(), header);
    Prompt().Plain(this, QStringLiteral("Level exported to: \n") + path);
  } catch (const std::exception& e) {
    Prompt().Error(this, QString::fromStdString(e.what()));
  }
  accept();
}

}  // namespace korvix
