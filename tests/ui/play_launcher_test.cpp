// The Play Test command: no core, mazes that do not fit, and a game played at the level
// on screen with its unsaved edits, reloaded on edit.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <filesystem>
#include <memory>

#include "common/exe_folder.h"
#include "common/prompt.h"
#include "common/save_failure_message.h"
#include "config/editor_config.h"
#include "console/console_client.h"
#include "dialog_test_support.h"
#include "fixtures/temp_dir.h"
#include "model/level.h"
#include "model/level_list.h"
#include "model/rom_data.h"
#include "play/play_screen.h"
#include "play/play_test.h"
#include "play/play_test_launcher.h"
#include "rom/atomic_write.h"

namespace korvix {

class PlayLauncherTest : public QObject {
  Q_OBJECT

 private:
  // Declared first and so destroyed last: the folder outlives the config and the game that were
  // opened from it.
  std::unique_ptr<fixtures::TTempDir> exe_;
  std::unique_ptr<TEditorConfig> config_;
  std::unique_ptr<TROMData> game_;
  std::string romPath_;

 private slots:
  void init() {
    namespace fs = std::filesystem;
    exe_ = std::make_unique<fixtures::TTempDir>();
    const fs::path resources = exe_->Path() / "Resources";
    fs::create_directories(resources);
    for (const char* name : {"palhack.bin", "Korvix Demo.ini"}) {
      fs::copy_file(fs::path(KORVIX_RESOURCES) / name, resources / name);
    }
    // Set before OptionsPath() is asked on the next line, so the preferences belong to this
    // folder.
    SetExeFolder(QString::fromStdString(exe_->Path().string()));
    config_ = std::make_unique<TEditorConfig>(OptionsPath().toStdString(), exe_->Path().string());
    config_->SetPlayCore(KORVIX_NES_CORE);
    romPath_ = exe_->File("game.nes");
    fs::copy_file(KORVIX_DEMO_ROM, romPath_);
    game_ = std::make_unique<TROMData>(romPath_, (resources / "Korvix Demo.ini").string());
    game_->InstallPaletteHack((resources / "palhack.bin").string());
    game_->LoadPaletteFile(std::string(KORVIX_RESOURCES) + "/Palettes/Korvix Default.pal");
    game_->SelectLevel(0);
  }
  void cleanup() {
    // Taken down in the reverse order of init(): the game and config go before the exe folder
    // setting is cleared and the directory object is destroyed.
    game_.reset();
    config_.reset();
    SetExeFolder({});
    exe_.reset();
  }

  void withoutACoreItSaysWhichPackageToInstall() {
    test::TScriptedPrompt prompt;
    // Nothing creates this file in the fresh folder, so the core is missing; the message has to
    // quote this very path as well as the package.
    config_->SetPlayCore(exe_->File("missing_libretro.so"));
    QWidget editor;
    TPlayTestLauncher launcher(
        *config_, [this] { return game_.get(); }, &editor);
    QVERIFY(!launcher.PlayTest());
    QCOMPARE(prompt.errors.size(), 1);
    QVERIFY(prompt.errors[0].contains(QStringLiteral("libretro-nestopia")));
    QVERIFY(prompt.errors[0].contains(QString::fromStdString(exe_->File("missing_libretro.so"))));
    QVERIFY(!launcher.Window());
  }

  void theNoCoreMessageKeepsThePackageNameWhole_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::newRow("default font") << QString() << 0;
    QTest::newRow("DejaVu Sans, large") << QStringLiteral("DejaVu Sans") << 16;
    QTest::newRow("Noto Sans, large") << QStringLiteral("Noto Sans") << 16;
  }
  void theNoCoreMessageKeepsThePackageNameWhole() {
    QFETCH(QString, family);
    QFETCH(int, points);
    const QFont was = QApplication::font();
    QFont font = was;
    if (!family.isEmpty()) font.setFamily(family);
    if (points > 0) font.setPointSize(points);
    QApplication::setFont(font);
    // A long path, as the default core's is.
    const QString text = TPlayTestLauncher::NoCoreMessage(
        QStringLiteral("/usr/lib/x86_64-linux-gnu/libretro/nestopia_libretro.so"));
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    // The command fits the label's width, so word wrap never breaks the package name
    // (at its hyphen or anywhere else); the rest of the box may wrap.
    const QString command = QStringLiteral("sudo apt-get install libretro-nestopia");
    QVERIFY(text.contains(QStringLiteral("white-space:pre\">") + command + QStringLiteral("</p>")));
    QVERIFY2(label->fontMetrics().horizontalAdvance(command) <= label->contentsRect().width(),
             qPrintable(QStringLiteral("%1 > %2")
                            .arg(label->fontMetrics().horizontalAdvance(command))
                            .arg(label->contentsRect().width())));
    QVERIFY(box.frameGeometry().width() <= box.screen()->availableGeometry().width());
    QApplication::setFont(was);
  }

  void aFileThatIsNotACoreOffersPreferencesBesideRestart() {
    test::TScriptedPrompt prompt;
    const std::string notACore = exe_->File("not_a_core_libretro.so");
    WriteFileAtomic(notACore, std::vector<uint8_t>{'t', 'e', 'x', 't', '\n'});
    config_->SetPlayCore(notACore);
    QWidget editor;
    TPlayTestLauncher launcher(
        *config_, [this] { return game_.get(); }, &editor);
    int asked = 0;
    // The editor's preferences, where the user picks the real core.
    connect(&launcher, &TPlayTestLauncher::PreferencesRequested, this, [&] {
      ++asked;
      config_->SetPlayCore(KORVIX_NES_CORE);
    });
    QVERIFY(!launcher.PlayTest());
    TfrmPlayTest* window = launcher.Window();
    QVERIFY(window);
    // The real core's start below may take longer than the editor's one-second watchdog
    // on a loaded machine or in the sanitizer build.
    window->Client().SetReplyTimeout(30000);
    QVERIFY(window->RestartOffered());
    QVERIFY(window->PreferencesOffered());
    QVERIFY2(window->StatusText().contains(QString::fromStdString(notACore)),
             qPrintable(window->StatusText()));
    auto* preferences = window->findChild<QPushButton*>(QStringLiteral("cmdPreferences"));
    QVERIFY(preferences && preferences->isVisible());
    QCOMPARE(preferences->text(), QStringLiteral("Preferences..."));
    QTest::mouseClick(preferences, Qt::LeftButton);
    QCOMPARE(asked, 1);
    // The core the preferences now name plays the game.
    QVERIFY(!window->RestartOffered());
    QVERIFY(!window->PreferencesOffered());
    QVERIFY(window->StatusText().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(window->FrameNumber() > 0, 10000);
    QVERIFY(prompt.errors.isEmpty());
    launcher.Close();
  }

  void mazesThatDoNotFitGiveSavesMessageAndNoPlay() {
    test::TScriptedPrompt prompt;
    for (int level = 0; level < game_->LevelCount(); ++level) {
      // 594 cells are 22 columns by 27 rows, the whole maze.
      for (int cell = 0; cell < 594; ++cell) {
        // Consecutive cells never match, and the even cells differ from level to level: level 0
        // holds 16, 3, 16, 3 and level 4 holds 20, 3, 20, 3. That leaves little repetition to
        // pack, so the mazes outgrow the free space.
        game_->Level(level).SetTile(cell, static_cast<uint8_t>(cell % 2 ? 3 : 16 + level));
      }
    }
    QWidget editor;
    TPlayTestLauncher launcher(
        *config_, [this] { return game_.get(); }, &editor);
    QVERIFY(!launcher.PlayTest());
    QCOMPARE(prompt.errors.size(), 1);
    // Save's own message, cause line included.
    const TSaveResult saved = game_->Save();
    // The save has to fail too, or there would be no message to compare the launcher's with.
    QVERIFY(!saved);
    QCOMPARE(prompt.errors[0], SaveFailureMessage(saved));
    QVERIFY(prompt.errors[0].startsWith(
        QStringLiteral("The mazes do not fit into the free space of this ROM: %1 more bytes "
                       "are needed.\nLevel ")
            .arg(game_->PackingSpace().Missing)));
    QVERIFY(!launcher.Window());
  }

  void playsTheLevelOnScreenWithItsEditsAndReloadsOnEdit() {
    test::TScriptedPrompt prompt;
    const std::vector<uint8_t> onDisk = ReadWholeFile(romPath_);
    QWidget editor;
    TPlayTestLauncher launcher(
        *config_, [this] { return game_.get(); }, &editor);
    game_->SelectLevel(4);
    game_->SetTile(1, 1, 16);
    QVERIFY(launcher.PlayTest());
    TfrmPlayTest* window = launcher.Window();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Play Test - Level 5"));
    const QImage first = window->Screen().Frame();
    // Cell (1, 1) is at frame pixel (8, 24): the edit's tile is drawn there.
    TBitmap32 maze(176, 216);
    game_->DrawLevel(maze, false, {});
    QCOMPARE(QRgb(first.pixel(8, 24)) & 0xFFFFFF, maze.Pixel(8, 8));

    // The reload must not meet the one-second watchdog on a loaded machine either.
    window->Client().SetReplyTimeout(30000);
    window->SetReloadOnEdit(true);
    game_->SetTile(1, 1, 3);
    launcher.GameChanged();
    // The helper restarts the level with the edit; a sanitizer build on a busy machine
    // can take many seconds for that, so the wait is long and ends as soon as it shows.
    QTRY_VERIFY_WITH_TIMEOUT(window->Screen().Frame() != first, 30000);
    game_->DrawLevel(maze, false, {});
    QTRY_COMPARE_WITH_TIMEOUT(QRgb(window->Screen().Frame().pixel(12, 28)) & 0xFFFFFF,
                              maze.Pixel(12, 12), 30000);
    QCOMPARE(ReadWholeFile(romPath_), onDisk);
    QVERIFY(prompt.errors.isEmpty());

    // The same window plays again on the next command; closing ends it.
    QVERIFY(launcher.PlayTest());
    QCOMPARE(launcher.Window(), window);
    launcher.Close();
    QTRY_VERIFY(!launcher.Window());
  }
};

}  // namespace korvix

QTEST_MAIN(korvix::PlayLauncherTest)
#include "play_launcher_test.moc"
