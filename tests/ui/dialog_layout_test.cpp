// Every dialog shows all of its texts with the platform's font: no caption cut by
// its control or by the window's edge, no control running into its neighbour. Each
// dialog is checked with the default font and with a much larger one, so the fixed
// layouts are seen to grow from the font's metrics rather than to fit by luck, and
// with each of the common desktop families set by name (DejaVu's compact metrics and
// Noto's tall line spacing), so the result does not hang on which fonts this machine
// has or which one its font configuration picks. A family that is not installed is
// replaced by the font configuration's nearest match, which must fit as well.
//
// Set KORVIX_DIALOG_SHOTS to a folder to keep a picture of every dialog checked.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "common/exe_folder.h"
#include "config/editor_config.h"
#include "dialog_test_support.h"
#include "dialogs/about.h"
#include "dialogs/backup_management.h"
#include "dialogs/debug_rom_viewer.h"
#include "dialogs/distribution.h"
#include "dialogs/export_levels.h"
#include "dialogs/file_properties.h"
#include "dialogs/go_to_level.h"
#include "dialogs/import_levels.h"
#include "dialogs/keyboard_layout.h"
#include "dialogs/level_info.h"
#include "dialogs/mirror_editor.h"
#include "dialogs/palette_editor.h"
#include "dialogs/preferences.h"
#include "dialogs/starting_lives.h"
#include "dialogs/starting_stage.h"
#include "dialogs/tile_editor.h"
#include "fixtures/temp_dir.h"
#include "model/mirror_configuration.h"

using namespace korvix;

namespace {

QString Describe(const QWidget* w) {
  QString text;
  if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
  return QStringLiteral("%1 %2 '%3' at %4,%5 %6x%7")
      .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), text)
      .arg(w->x())
      .arg(w->y())
      .arg(w->width())
      .arg(w->height());
}

// A widget placed by its dialog (not a part inside a compound control).
bool IsPlacedControl(const QWidget* w) {
  const QWidget* parent = w->parentWidget();
  if (!parent || w->isWindow()) return false;
  if (qobject_cast<const QDialog*>(parent) || qobject_cast<const QGroupBox*>(parent)) return true;
  // A page of a tab widget, or a plain panel of the dialog's own.
  return parent->metaObject() == &QWidget::staticMetaObject &&
         !qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
}

// What `w` needs to show its text whole, or an empty string when it has it.
QString TextProblem(const QWidget* w) {
  const QFontMetrics fm = w->fontMetrics();
  if (auto* label = qobject_cast<const QLabel*>(w)) {
    if (label->text().isEmpty()) return {};
    if (label->wordWrap()) {
      if (label->heightForWidth(label->width()) > label->height()) return "wrapped text too tall";
    } else if (label->sizeHint().width() > label->width() ||
               label->sizeHint().height() > label->height()) {
      return QStringLiteral("needs %1x%2")
          .arg(label->sizeHint().width())
          .arg(label->sizeHint().height());
    }
    return {};
  }
  if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
    return w->sizeHint().width() > w->width()
               ? QStringLiteral("needs width %1").arg(w->sizeHint().width())
               : QString();
  }
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    const int needed = fm.horizontalAdvance(text) + 8;  // the text and a narrow frame
    if (!text.isEmpty() && (needed > button->width() || fm.height() > button->height())) {
      return QStringLiteral("caption needs %1x%2").arg(needed).arg(fm.height());
    }
    return {};
  }
  if (auto* group = qobject_cast<const QGroupBox*>(w)) {
    return fm.horizontalAdvance(group->title()) + 16 > group->width() ? "title cut" : QString();
  }
  if (auto* tabs = qobject_cast<const QTabWidget*>(w)) {
    return tabs->tabBar()->sizeHint().width() > tabs->width() ? "tabs do not fit" : QString();
  }
  if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
      qobject_cast<const QComboBox*>(w)) {
    return fm.height() + 2 > w->height() ? "too low for its text" : QString();
  }
  return {};
}

// Problems of the controls now shown in `root`: cut texts, controls outside their
// parent, and controls overlapping a sibling.
QStringList VisibleProblems(const QWidget* root) {
  QStringList problems;
  QList<const QWidget*> placed;
  for (const QWidget* w : root->findChildren<QWidget*>()) {
    if (w->isVisibleTo(root) && IsPlacedControl(w)) placed.append(w);
  }
  for (const QWidget* w : placed) {
    if (const QString problem = TextProblem(w); !problem.isEmpty()) {
      problems << Describe(w) + ": " + problem;
    }
    if (!w->parentWidget()->rect().contains(w->geometry())) {
      problems << Describe(w) + ": outside its parent";
    }
  }
  for (int i = 0; i < placed.size(); ++i) {
    for (int j = i + 1; j < placed.size(); ++j) {
      const QWidget* a = placed[i];
      const QWidget* b = placed[j];
      if (a->parentWidget() == b->parentWidget() && a->geometry().intersects(b->geometry())) {
        problems << Describe(a) + " overlaps " + Describe(b);
      }
    }
  }
  return problems;
}

// Every page of every tab widget in turn.
QStringList Problems(QDialog& dlg) {
  QStringList problems = VisibleProblems(&dlg);
  for (QTabWidget* tabs : dlg.findChildren<QTabWidget*>()) {
    for (int page = 0; page < tabs->count(); ++page) {
      tabs->setCurrentIndex(page);
      QCoreApplication::processEvents();
      problems << VisibleProblems(&dlg);
    }
  }
  problems.removeDuplicates();
  return problems;
}

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT

 private:
  fixtures::TTempDir exe_;
  test::TScriptedPrompt prompt_;  // the preferences report the missing Resources folder
  std::unique_ptr<TROMData> rom_;
  std::unique_ptr<TEditorConfig> config_;
  std::unique_ptr<TMirrorConfiguration> mirror_;
  QFont defaultFont_;

  std::unique_ptr<QDialog> Make(const QString& name) {
    if (name == "values") return std::make_unique<TfrmStartingLives>(*rom_);
    if (name == "stage") return std::make_unique<TfrmStartingStage>(*rom_);
    if (name == "mirror") return std::make_unique<TfrmMirrorEditor>(*mirror_);
    if (name == "properties") return std::make_unique<TfrmFileProperties>(*rom_);
    if (name == "level info") return std::make_unique<TfrmLevelInfo>(*rom_);
    if (name == "go to level") return std::make_unique<TfrmGoToLevel>(2, 0);
    if (name == "palette") return std::make_unique<TfrmPaletteEditor>(*rom_);
    if (name == "tile") return std::make_unique<Tfrm16x16TileEditor>(*rom_, *config_, 5);
    if (name == "export") return std::make_unique<TfrmExportLevels>(*rom_);
    if (name == "import") return std::make_unique<TfrmImportLevels>(*rom_);
    if (name == "distribution") return std::make_unique<TfrmDistribution>(*config_, rom_.get());
    if (name == "backups") return std::make_unique<TfrmBackupManagement>();
    if (name == "preferences") return std::make_unique<TfrmPreferences>(*config_, true);
    if (name == "about") return std::make_unique<TfrmAbout>();
    if (name == "keyboard") return std::make_unique<TfrmKeyboardLayout>(QList<QAction*>{});
    return nullptr;
  }

 private slots:
  void initTestCase() {
    SetExeFolder(QString::fromStdString(exe_.Path().string()));
    QVERIFY(QDir().mkpath(QString::fromStdString(exe_.File("Backups"))));
    rom_ = test::MakeRom(test::TwoMazeFixture(), exe_.File("game.nes"));
    config_ = std::make_unique<TEditorConfig>(exe_.File("options.ini"), exe_.Path().string());
    mirror_ = std::make_unique<TMirrorConfiguration>(exe_.File("MirrorSetup.ini"));
    defaultFont_ = QApplication::font();
  }
  void cleanupTestCase() { SetExeFolder({}); }
  void cleanup() { QApplication::setFont(defaultFont_); }

  void everyTextShowsWhole_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("scale");
    for (const char* name :
         {"values", "stage", "mirror", "properties", "level info", "go to level", "palette", "tile",
          "export", "import", "distribution", "backups", "preferences", "about", "keyboard"}) {
      // An empty family keeps the platform's own default font.
      for (const char* family : {"", "DejaVu Sans", "Noto Sans"}) {
        const char* shown = *family ? family : "platform";
        QTest::addRow("%s, %s font", name, shown)
            << QString::fromLatin1(name) << QString::fromLatin1(family) << 1.0;
        QTest::addRow("%s, large %s font", name, shown)
            << QString::fromLatin1(name) << QString::fromLatin1(family) << 1.25;
      }
    }
  }
  void everyTextShowsWhole() {
    QFETCH(QString, dialog);
    QFETCH(QString, family);
    QFETCH(qreal, scale);
    QFont font = defaultFont_;
    if (!family.isEmpty()) font.setFamilies({family});
    font.setPointSizeF(defaultFont_.pointSizeF() * scale);
    QApplication::setFont(font);
    std::unique_ptr<QDialog> dlg = Make(dialog);
    QVERIFY(dlg);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    const QStringList problems = Problems(*dlg);
    if (const QByteArray shots = qgetenv("KORVIX_DIALOG_SHOTS"); !shots.isEmpty()) {
      dlg->grab().save(QDir(QString::fromLocal8Bit(shots))
                           .filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png"));
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
  }

  // The fixed layouts keep their designed sizes as the least they get.
  void fixedLayoutsKeepTheirDesignedSize_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QSize>("designed");
    QTest::newRow("values") << "values" << QSize(288, 108);
    QTest::newRow("stage") << "stage" << QSize(201, 75);
    QTest::newRow("mirror") << "mirror" << QSize(327, 336);
    QTest::newRow("properties") << "properties" << QSize(399, 168);
  }
  void fixedLayoutsKeepTheirDesignedSize() {
    QFETCH(QString, dialog);
    QFETCH(QSize, designed);
    std::unique_ptr<QDialog> dlg = Make(dialog);
    QVERIFY(dlg->width() >= designed.width());
    QVERIFY(dlg->height() >= designed.height());
    QCOMPARE(dlg->minimumSize(), dlg->maximumSize());  // the user cannot resize it
  }
};

QTEST_MAIN(LayoutTest)
#include "dialog_layout_test.moc"
