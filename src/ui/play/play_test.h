#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>

#include <memory>

#include "common/play_key_map.h"
#include "console/frame_pacer.h"
#include "console/joypad.h"
#include "play/play_game.h"

class QAction;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace korvix {

class TConsoleClient;
class TPlayScreen;
class TPlaySound;

// The Play Test window: the game being edited, running on the emulator core in the
// helper process, paced to the console's 60.1 frames a second from the elapsed time
// (TFramePacer: late frames are caught up, so the pace never drifts), with the keyboard as the
// first controller and the sound through Qt Multimedia where there is any.
//
// Its own keys: P pauses, Ctrl+R resets the console, F5 asks the editor for the game
// as it is now (ReloadRequested), and with "Reload on edit" on, every GameChanged does
// the same. A helper that dies or stops answering is reported in the window with a
// Restart button; the editor goes on. Closing the window ends the helper.
class TfrmPlayTest : public QMainWindow {
  Q_OBJECT

 public:
  struct TSettings {
    QString CoreFileName;
    QString HelperFileName;
    TPlayKeyMap Keys;
    int Scale = 2;  // 2, 3 or 4
  };

  explicit TfrmPlayTest(TSettings settings, QWidget* parent = nullptr);
  ~TfrmPlayTest() override;

  // Loads the game and shows its level at once. False, with the reason shown in the
  // window, when the core or the helper fails.
  bool Play(const TPlayGame& game);
  // The editor's game changed: with "Reload on edit" on, asks for it again (once for a
  // burst of changes).
  void GameChanged();

  bool ReloadOnEdit() const;
  void SetReloadOnEdit(bool on);
  bool Paused() const { return paused_; }
  void SetPaused(bool paused);
  void SetScale(int scale);
  void SetKeys(const TPlayKeyMap& keys) { settings_.Keys = keys; }

  TJoypad Joypad() const { return pad_; }
  uint64_t FrameNumber() const;
  // The message line (empty while all is well) and whether Restart is offered.
  QString StatusText() const;
  bool RestartOffered() const;
  // Whether Preferences is offered beside Restart (the core could not be loaded).
  bool PreferencesOffered() const;
  // The core the next Restart or Play loads.
  void SetCoreFileName(const QString& fileName);
  // A message on the window's line that leaves the game as it runs.
  void ShowNotice(const QString& text);
  TConsoleClient& Client() { return *client_; }
  TPlayScreen& Screen() { return *screen_; }

 signals:
  void ReloadRequested();
  // The user asked for the preferences, to choose another core.
  void PreferencesRequested();

 public slots:
  void Restart();
  void Reset();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void Tick();
  void Watch();
  void StartPacing();
  void ScheduleNext();
  void RunFrames(int count);
  // coreFailed: the core (or the game on it) could not be loaded, so Preferences is
  // offered beside Restart.
  void ShowFailure(const QString& text, bool coreFailed = false);
  // The message bar over the foot of the picture, as high as its text needs.
  void PlaceMessage();
  void ClearFailure();
  // "Play Test - Level n" (the level the game shows, where it names the RAM byte that
  // holds it; else "Play Test"), with " (paused)" while paused.
  void ShowTitle();
  // Reads the level being played from the console's RAM; the title follows it.
  void FollowLevel();
  bool Boot();

  TSettings settings_;
  std::unique_ptr<TConsoleClient> client_;
  TPlayScreen* screen_ = nullptr;
  TPlaySound* sound_ = nullptr;
  QLabel* lblStatus_ = nullptr;
  QFrame* message_ = nullptr;
  QPushButton* cmdRestart_ = nullptr;
  QPushButton* cmdPreferences_ = nullptr;
  QAction* actPause_ = nullptr;
  QAction* actReloadOnEdit_ = nullptr;
  QTimer* frameTimer_ = nullptr;
  QTimer* watchTimer_ = nullptr;
  QTimer* reloadTimer_ = nullptr;
  QElapsedTimer clock_;
  TFramePacer pacer_;
  bool playing_ = false;
  bool paused_ = false;
  TJoypad pad_;
  int level_ = 0;
  int levelAddress_ = -1;
};

}  // namespace korvix
