// The editor of an installed program: the shipped files under a prefix it never
// writes to, the user's files in the XDG folders.
#include <QDateTime>
#include <QDirIterator>
#include <QtTest>

#include <QPushButton>

#include "dialogs/file_chooser.h"
#include "dialogs/level_info.h"
#include "main_test_support.h"
#include "model/mirror_configuration.h"
#include "tools/tool_box.h"

namespace korvix::test {
namespace {

// An installation under <tmp>/prefix (bin/ and share/korvix/Resources copied from the
// build), the demo ROM outside it, and the XDG folders under <tmp>.
class TInstalledLayout {
 public:
  TInstalledLayout() {
    // The steps are joined with && so the first failure skips the rest. A constructor cannot fail
    // a test by itself, so the result is kept for init() to verify.
    ok_ = dir_.isValid() && QDir().mkpath(Bin()) &&
          CopyTree(BuildFolder() + "/Resources", Shipped()) &&
          QDir().mkpath(dir_.filePath("roms")) &&
          QFile::copy(BuildFolder() + "/korvix-demo.nes", Rom());
    TProgramFolders::TInputs inputs;
    inputs.ExecutableFolder = Bin().toStdString();
    inputs.Home = dir_.filePath("home").toStdString();
    inputs.ConfigHome = dir_.filePath("config").toStdString();
    inputs.DataHome = dir_.filePath("data").toStdString();
    inputs.StateHome = dir_.filePath("state").toStdString();
    // Names a folder this class never creates, so the machine's own data folders play no part in
    // the test.
    inputs.DataDirs = dir_.filePath("no-data-dirs").toStdString();
    SetProgramFolders(TProgramFolders(inputs));
  }
  // Runs before dir_ is destroyed and its tree deleted, so the program folders stop pointing there
  // while the paths still exist.
  ~TInstalledLayout() { SetProgramFolders(std::nullopt); }

  bool Ok() const { return ok_; }
  QString Bin() const { return dir_.filePath("prefix/bin"); }
  QString Home() const { return dir_.filePath("home"); }
  QString Shipped() const { return dir_.filePath("prefix/share/korvix/Resources"); }
  QString Rom() const { return dir_.filePath("roms/korvix-demo.nes"); }
  QString Config(const QString& name) const { return dir_.filePath("config/korvix/" + name); }
  QString Data(const QString& name) const { return dir_.filePath("data/korvix/" + name); }

  // Every file and folder under the prefix with its size and time of change.
  QStringList PrefixListing() const {
    QStringList lines;
    // Hidden entries are listed too, so a stray dot file under the prefix also shows up as a
    // difference.
    QDirIterator it(dir_.filePath("prefix"), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QFileInfo info(it.next());
      // The time in milliseconds catches a file rewritten with the same size.
      lines << info.filePath() + QLatin1Char(' ') + QString::number(info.size()) +
                   QLatin1Char(' ') + QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    // QDirIterator promises no order; without sorting, two listings of an unchanged tree could
    // differ.
    lines.sort();
    return lines;
  }

 private:
  QTemporaryDir dir_;
  bool ok_ = false;
};

}  // namespace

// Each test gets a fresh installation. The tests compare the prefix before and after the window's
// work, and look for what was written under the config and data folders.
class InstalledFoldersTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TInstalledLayout> layout_;
  std::unique_ptr<TScriptedPrompt> prompt_;
  std::unique_ptr<TfrmEditorMain> window_;
  QStringList prefixBefore_;

  TfrmEditorMain& W() { return *window_; }

  // Key clicks such as Ctrl+S need an active window, hence the wait. A failed QVERIFY here leaves
  // only this helper, not the test that called it.
  void StartWindow() {
    window_ = std::make_unique<TfrmEditorMain>();
    window_->show();
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

 private slots:
  void init() {
    layout_ = std::make_unique<TInstalledLayout>();
    QVERIFY(layout_->Ok());
    // Taken before any window exists, so writes made during startup would count as changes too.
    prefixBefore_ = layout_->PrefixListing();
    prompt_ = std::make_unique<TScriptedPrompt>();
  }
  void cleanup() {
    // The window goes first, while the scripted prompt and the temporary folders are still in
    // place for whatever it does on the way out.
    window_.reset();
    prompt_.reset();
    layout_.reset();
  }

  void settingsBackupAndLevelInfoGoToTheXdgFolders() {
    StartWindow();
    // size() is 0 for a missing file, so this checks both that the file exists and that it has
    // content.
    QVERIFY(QFileInfo(layout_->Config("options.ini")).size() > 0);

    // The shipped data file and palette routine open the ROM.
    W().OpenROM(layout_->Rom(), layout_->Shipped() + "/Korvix Demo.ini", false);
    QVERIFY(W().ROM());
    // One more than the present tile, wrapped to 0..0x3F, always differs from it (0x3F gives 0),
    // so the click below is a real change.
    W().Tools().Tiles().Left = (W().ROM()->GetTile(6, 2) + 1) & 0x3F;
    // With cells of 16 pixels, x 100 / 16 is column 6 and y 40 / 16 is row 2: the cell read above.
    QTest::mouseClick(W().imgScreen(), Qt::LeftButton, {}, QPoint(100, 40));
    QVERIFY(W().ROM()->Changed());
    QTest::keyClick(&W(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(prompt_->messages, QStringList{"Changes saved."});
    QCOMPARE(QDir(layout_->Data("Backups")).entryList(QDir::Files).size(), 1);

    {
      // The dialog holds a reference to the open ROM, so the block ends it before the window
      // closes.
      TfrmLevelInfo info(*W().ROM());
      info.show();
      QTest::mouseClick(info.cmdCopyToClip(), Qt::LeftButton);
    }
    QVERIFY(QFileInfo(layout_->Data("levelinfo.txt")).size() > 0);
    QVERIFY(prompt_->errors.isEmpty());

    // An unchanged mirror table stays the shipped one: no copy is made.
    QVERIFY(W().close());
    QVERIFY(!QFileInfo::exists(layout_->Config("MirrorSetup.ini")));
    QCOMPARE(layout_->PrefixListing(), prefixBefore_);
  }

  void choosersStartInTheHomeFolderNotBesideTheExecutable() {
    // Has to come before SetExeFolder below, which changes the answer for an empty box.
    QCOMPARE(ChooserStartFolder(QString()), layout_->Home());
    // A box naming an existing folder still wins.
    QCOMPARE(ChooserStartFolder(layout_->Rom()), QFileInfo(layout_->Rom()).absolutePath());
    SetExeFolder(layout_->Bin());
    QCOMPARE(ChooserStartFolder(QString()), layout_->Bin());
  }

  void theFirstMirrorChangeMakesTheUsersCopy() {
    const QString shipped = layout_->Shipped() + "/MirrorSetup.ini";
    const TMirrorConfiguration original(shipped.toStdString());
    // Derived from the shipped value so that it differs whatever the table holds: 5 would become
    // 6, and 0x3F becomes 0.
    const uint8_t changed = static_cast<uint8_t>((original.MirrorOf[5] + 1) & 0x3F);

    StartWindow();
    QCOMPARE(QString::fromStdString(W().Mirror().FileName()), shipped);
    W().Mirror().MirrorOf[5] = changed;
    // The change above is only in memory; the copy read below from disk exists once the window has
    // closed.
    QVERIFY(W().close());
    window_.reset();

    const TMirrorConfiguration copy(layout_->Config("MirrorSetup.ini").toStdString());
    // Checks the whole table: the copy must carry the untouched entries as well, not just entry 5.
    for (int t = 0; t < TMirrorConfiguration::kTileCount; ++t) {
      QCOMPARE(copy.MirrorOf[t], t == 5 ? changed : original.MirrorOf[t]);
    }
    QCOMPARE(layout_->PrefixListing(), prefixBefore_);

    // The next start reads the user's copy, and saves go there.
    StartWindow();
    QCOMPARE(QString::fromStdString(W().Mirror().FileName()), layout_->Config("MirrorSetup.ini"));
    QCOMPARE(W().Mirror().MirrorOf[5], changed);
  }
};

}  // namespace korvix::test

QTEST_MAIN(korvix::test::InstalledFoldersTest)
#include "main_installed_folders_test.moc"
