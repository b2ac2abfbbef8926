/*
 * Lets the user browse for a level file, shows its four texts and a drawing of its maze, and
 * imports it into the selected level of the ROM. Browsing runs cmdBrowseClick and then ShowFile,
 * which checks the file before it shows anything. Import takes the path from the file name box and
 * hands it to the ROM again, so the box is the only link between the two steps. The ROM object is
 * held by reference and must outlive the dialog.
 */
#include "dialogs/import_levels.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/bitmap_view.h"
#include "common/prompt.h"
#include "dialogs/fitted_layout.h"
#include "dialogs/level_file_choosers.h"
#include "model/level_file.h"
#include "model/level_renderer.h"
#include "model/rom_data.h"

namespace korvix {
TfrmImportLevels::TfrmImportLevels(TROMData& rom, QWidget* parent) : QDialog(parent), rom_(rom) {
  setWindowTitle(QStringLiteral("Import Level"));

  txtFilename_ = new QLineEdit(this);
  txtFilename_->setObjectName(QStringLiteral("txtFilename"));
  txtFilename_->setReadOnly(true);
  cmdBrowse_ = new QPushButton(QStringLiteral("..."), this);
  cmdBrowse_->setObjectName(QStringLiteral("cmdBrowse"));
  // Push buttons in a dialog are auto-default, so with the focus here Enter would press Browse
  // instead of Import.
  cmdBrowse_->setAutoDefault(false);
  cmdBrowse_->setFixedWidth(TFittedLayout::ButtonWidth(cmdBrowse_, 32));
  connect(cmdBrowse_, &QPushButton::clicked, this, &TfrmImportLevels::cmdBrowseClick);

  imgPreview_ = new TBitmapView(TBitmapView::TScaling::Stretch, this);
  imgPreview_->setObjectName(QStringLiteral("imgPreview"));
  imgPreview_->setFixedSize(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
  // The bitmap gets the maze's size at once, so the view has a full-size picture before a file is
  // chosen.
  imgPreview_->Bitmap().SetSize(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);

  // Name, description, author, homepage: this index order is shared by both arrays here, the label
  // accessors in the header and the texts in ShowFile, so a change of order has to be made in all
  // of them.
  const QString captions[] = {QStringLiteral("Level Name:"), QStringLiteral("Level Description:"),
                              QStringLiteral("Level Author:"), QStringLiteral("Homepage:")};
  const char* names[] = {"lblName", "lblDescription", "lblAuthor", "lblHomepage"};
  auto* texts = new QVBoxLayout;
  for (int i = 0; i < 4; ++i) {
    captions_[i] = new QLabel(captions[i], this);
    QFont bold = captions_[i]->font();
    bold.setBold(true);
    captions_[i]->setFont(bold);
    values_[i] = new QLabel(this);
    values_[i]->setObjectName(QLatin1String(names[i]));
    // The text comes from the level file, and a label left to detect the format itself would
    // render a name containing tags as rich text.
    values_[i]->setTextFormat(Qt::PlainText);
    // A fixed width keeps a long text from widening the dialog, whose size follows its layout.
    values_[i]->setFixedWidth(220);
    texts->addWidget(captions_[i]);
    texts->addWidget(values_[i]);
    // Hidden until a file is chosen, but their room is kept, so the dialog has its
    // final size from the start and does not grow under the user's hand.
    for (QLabel* label : {captions_[i], values_[i]}) {
      QSizePolicy policy = label->sizePolicy();
      policy.setRetainSizeWhenHidden(true);
      label->setSizePolicy(policy);
      label->hide();
    }
  }
  // The description wraps within a fixed area.
  values_[1]->setWordWrap(true);
  values_[1]->setFixedHeight(64);
  values_[1]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  texts->addStretch();

  cmdImport_ = new QPushButton(QStringLiteral("&Import"), this);
  cmdImport_->setObjectName(QStringLiteral("cmdImport"));
  cmdImport_->setDefault(true);
  connect(cmdImport_, &QPushButton::clicked, this, &TfrmImportLevels::cmdImportClick);
  cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* file = new QHBoxLayout;
  file->addWidget(new QLabel(QStringLiteral("Filename:"), this));
  file->addWidget(txtFilename_);
  file->addWidget(cmdBrowse_);
  auto* middle = new QHBoxLayout;
  middle->addWidget(imgPreview_, 0, Qt::AlignTop);
  middle->addLayout(texts);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdImport_);
  buttons->addWidget(cmdCancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(file);
  layout->addLayout(middle);
  layout->addLayout(buttons);
  // The dialog takes the layout's size hint and the user cannot resize it, which is why the hidden
  // labels have to keep their room.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Asks isHidden rather than isVisible, because isVisible is also false for a shown label while the
// dialog itself is not on screen.
bool TfrmImportLevels::TextsShown() const {
  for (int i = 0; i < 4; ++i) {
    if (captions_[i]->isHidden() || values_[i]->isHidden()) return false;
  }
  return true;
}

void TfrmImportLevels::cmdBrowseClick() {
  // A cancelled choice ends here, with the labels and the preview as they were.
  if (!ChooseFileInto(this, LevelImportChooser(), txtFilename_)) return;
  // Qt does not support exceptions leaving a slot, so reading errors are turned into a message
  // here.
  try {
    ShowFile(txtFilename_->text());
  } catch (const std::exception& e) {
    Prompt().Error(this, QString::fromStdString(e.what()));
  }
}

void TfrmImportLevels::ShowFile(const QString& path) {
  const std::string file = path.toStdString();
  // Only the verdict is used here, and -1 stands where cmdImportClick passes a real level index.
  // Any result but kAccepted returns before a label or the preview is touched.
  if (rom_.ImportLevel(file, -1) != TLevelFile::kAccepted) {
    Prompt().Plain(this, QStringLiteral("The file that has been specified has a problem with it."));
    return;
  }
  const TLevelHeaderInfo header = TROMData::ReadLevelHeader(file);
  // Pointers into the local header, which outlives the loop that reads them.
  const std::string* texts[] = {&header.Name, &header.Description, &header.Author,
                                &header.Homepage};
  for (int i = 0; i < 4; ++i) {
    values_[i]->setText(QString::fromStdString(*texts[i]));
    captions_[i]->show();
    values_[i]->show();
  }
  TBitmap32& preview = imgPreview_->Bitmap();
  preview.SetSize(TLevelRenderer::kMazeWidth, TLevelRenderer::kMazeHeight);
  rom_.DrawLevelFile(preview, file);
  imgPreview_->update();
}

void TfrmImportLevels::cmdImportClick() {
  // Nothing chosen yet: say what to do, and leave the dialog open for the choice.
  if (txtFilename_->text().isEmpty()) {
    Prompt().Information(this, QStringLiteral("Choose a level file first."));
    cmdBrowse_->setFocus();
    return;
  }
  try {
    // The path is checked anew here, since nothing from ShowFile is kept. An accepted file takes
    // the default branch and gives no message.
    switch (rom_.ImportLevel(txtFilename_->text().toStdString(), rom_.SelectedLevelIndex())) {
      case TLevelFile::kWrongMagic:
        Prompt().Plain(this, QStringLiteral("This is not a valid PAC file."));
        break;
      case TLevelFile::kWrongVersion:
        Prompt().Plain(
            this,
            QStringLiteral(
                "The PAC file uses a version that is unsupported by this version of Korvix."));
        break;
      default:
        break;
    }
  } catch (const std::exception& e) {
    Prompt().Error(this, QString::fromStdString(e.what()));
  }
  accept();
}

}  // namespace korvix
