/*
 * Runs a game in a console helper and shows it in a window with sound, keyboard input and a
 * message bar for failures. Play opens the game in the client and Boot brings it to its level;
 * from there a single-shot timer drives Tick, which runs the frames that are due and sets the
 * timer again. A slower timer checks that the helper is alive and follows the level in the
 * console's RAM. The flags playing_ and paused_ gate all of this: frames run only while the first
 * is set and the second is not. The console errors caught here end in ShowFailure, which stops
 * play and offers Restart.
 */
#include "play/play_test.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "config/play_defaults.h"
#include "console/console_client.h"
#include "console/console_defaults.h"
#include "console/console_error.h"
#include "console/level_boot.h"
#include "play/play_screen.h"
#include "play/play_sound.h"

namespace korvix {

namespace {

// How often a helper that is not being asked anything (a paused game) is looked at.
constexpr int kWatchIntervalMs = 250;
// Edits come in bursts (a drag paints many cells): one reload after the last of them.
constexpr int kReloadDelayMs = 150;

}  // namespace

// The client's file name is read from settings_, as the parameter has been moved from by then.
// Members are initialised in the order of their declaration, so settings_ has to be declared
// before client_.
TfrmPlayTest::TfrmPlayTest(TSettings settings, QWidget* parent)
    : QMainWindow(parent),
      settings_(std::move(settings)),
      client_(std::make_unique<TConsoleClient>(settings_.HelperFileName.toStdString())),
      pacer_(kNESFramesPerSecond) {
  setWindowTitle(QStringLiteral("Play Test"));
  // Closing the window also deletes it, so a pointer to it must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);
  screen_ = new TPlayScreen(this);
  setCentralWidget(screen_);
  sound_ = new TPlaySound(this);

  // The message bar lies over the foot of the picture, outside every layout: a
  // message never takes room from the picture, which keeps its whole scale.
  message_ = new QFrame(screen_);
  message_->setObjectName(QStringLiteral("frmMessage"));
  message_->setAutoFillBackground(true);
  message_->setFrameShape(QFrame::StyledPanel);
  lblStatus_ = new QLabel(message_);
  lblStatus_->setObjectName(QStringLiteral("lblStatus"));
  lblStatus_->setWordWrap(true);
  cmdRestart_ = new QPushButton(QStringLiteral("Restart"), message_);
  cmdRestart_->setObjectName(QStringLiteral("cmdRestart"));
  // The buttons refuse the focus so that a click on them does not take the keyboard away from the
  // game.
  cmdRestart_->setFocusPolicy(Qt::NoFocus);
  cmdRestart_->hide();
  connect(cmdRestart_, &QPushButton::clicked, this, &TfrmPlayTest::Restart);
  cmdPreferences_ = new QPushButton(QStringLiteral("Preferences..."), message_);
  cmdPreferences_->setObjectName(QStringLiteral("cmdPreferences"));
  cmdPreferences_->setFocusPolicy(Qt::NoFocus);
  cmdPreferences_->hide();
  connect(cmdPreferences_, &QPushButton::clicked, this, &TfrmPlayTest::PreferencesRequested);
  auto* row = new QHBoxLayout(message_);
  row->addWidget(lblStatus_, 1);
  row->addWidget(cmdPreferences_, 0, Qt::AlignVCenter);
  row->addWidget(cmdRestart_, 0, Qt::AlignVCenter);
  message_->hide();
  screen_->installEventFilter(this);

  frameTimer_ = new QTimer(this);
  frameTimer_->setSingleShot(true);
  frameTimer_->setTimerType(Qt::PreciseTimer);
  connect(frameTimer_, &QTimer::timeout, this, &TfrmPlayTest::Tick);
  watchTimer_ = new QTimer(this);
  watchTimer_->setInterval(kWatchIntervalMs);
  connect(watchTimer_, &QTimer::timeout, this, &TfrmPlayTest::Watch);
  reloadTimer_ = new QTimer(this);
  reloadTimer_->setSingleShot(true);
  reloadTimer_->setInterval(kReloadDelayMs);
  connect(reloadTimer_, &QTimer::timeout, this, &TfrmPlayTest::ReloadRequested);

  BuildMenus();
  // Comes after the menus, so that the size worked out for the window includes the menu bar.
  SetScale(settings_.Scale);
}

TfrmPlayTest::~TfrmPlayTest() = default;

void TfrmPlayTest::BuildMenus() {
  QMenu* game = menuBar()->addMenu(QStringLiteral("&Game"));
  actPause_ = game->addAction(QStringLiteral("&Pause"));
  actPause_->setObjectName(QStringLiteral("actPause"));
  actPause_->setCheckable(true);
  actPause_->setShortcut(QKeySequence(Qt::Key_P));
  connect(actPause_, &QAction::toggled, this, &TfrmPlayTest::SetPaused);
  QAction* reset = game->addAction(QStringLiteral("&Reset"));
  reset->setObjectName(QStringLiteral("actReset"));
  reset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  connect(reset, &QAction::triggered, this, &TfrmPlayTest::Reset);
  QAction* reload = game->addAction(QStringLiteral("Re&load"));
  reload->setObjectName(QStringLiteral("actReload"));
  reload->setShortcut(QKeySequence(Qt::Key_F5));
  connect(reload, &QAction::triggered, this, &TfrmPlayTest::ReloadRequested);
  actReloadOnEdit_ = game->addAction(QStringLiteral("Reload on edit"));
  actReloadOnEdit_->setObjectName(QStringLiteral("actReloadOnEdit"));
  actReloadOnEdit_->setCheckable(true);
  game->addSeparator();
  QAction* close = game->addAction(QStringLiteral("&Close"));
  close->setShortcut(QKeySequence::Close);
  connect(close, &QAction::triggered, this, &QWidget::close);

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  auto* scales = new QActionGroup(this);
  for (int scale : {2, 3, 4}) {
    QAction* item = view->addAction(QStringLiteral("%1x").arg(scale));
    item->setObjectName(QStringLiteral("actScale%1").arg(scale));
    item->setCheckable(true);
    item->setChecked(scale == settings_.Scale);
    // The digit keys have consecutive codes, so scale 3 gets Ctrl+3.
    item->setShortcut(QKeySequence(Qt::CTRL | (Qt::Key_0 + scale)));
    scales->addAction(item);
    connect(item, &QAction::triggered, this, [this, scale] { SetScale(scale); });
  }
  // The window's keys work whatever has the focus inside it.
  for (QAction* a : game->actions()) addAction(a);
  for (QAction* a : view->actions()) addAction(a);
}

void TfrmPlayTest::SetScale(int scale) {
  settings_.Scale = std::clamp(scale, 2, 4);
  screen_->SetScale(settings_.Scale);
  // The window takes the size that shows the frame at exactly that scale.
  const QSize chrome = size() - screen_->size();
  // A visible window grows by what surrounds the picture. With a 512 by 480 picture in a 512 by
  // 510 window the surroundings take 0 by 30, so 3x asks for 768 by 750. Before the window is
  // shown its layout has no settled sizes to subtract, and adjustSize works from the size hints
  // instead.
  if (isVisible()) {
    resize(screen_->sizeHint() + chrome);
  } else {
    adjustSize();
  }
}

bool TfrmPlayTest::ReloadOnEdit() const {
  return actReloadOnEdit_->isChecked();
}

void TfrmPlayTest::SetReloadOnEdit(bool on) {
  actReloadOnEdit_->setChecked(on);
}

void TfrmPlayTest::GameChanged() {
  // Starting a running timer begins its delay anew. Edits at 0, 100 and 200 ms therefore give one
  // reload, at 350 ms.
  if (ReloadOnEdit()) reloadTimer_->start();
}

uint64_t TfrmPlayTest::FrameNumber() const {
  return client_->LastFrame().Number;
}

QString TfrmPlayTest::StatusText() const {
  return lblStatus_->text();
}

bool TfrmPlayTest::RestartOffered() const {
  // Asks whether the button itself was hidden, not whether it is on screen, so the answer also
  // holds while the window is not shown.
  return !cmdRestart_->isHidden();
}

// Also serves to load a changed game into an open window. The pause state is left as it was, and
// the title names the requested level until the game's RAM gives another.
bool TfrmPlayTest::Play(const TPlayGame& game) {
  frameTimer_->stop();
  playing_ = false;
  level_ = game.Level;
  levelAddress_ = game.LevelAddress;
  ShowTitle();
  TConsoleSetup setup;
  setup.CoreFileName = settings_.CoreFileName.toStdString();
  setup.Palette = game.Palette;
  try {
    client_->Open(setup, game.ROM);
  } catch (const EKorvixError& e) {
    ShowFailure(QString::fromStdString(e.what()), true);
    return false;
  }
  return Boot();
}

// The common last step of Play, Restart and Reset. It expects the client to have its game open,
// and takes down an earlier failure message once the boot has succeeded.
bool TfrmPlayTest::Boot() {
  try {
    screen_->SetFrame(TLevelBoot::Run(*client_).Picture);
  } catch (const EConsoleError& e) {
    ShowFailure(QString::fromStdString(e.what()));
    return false;
  }
  ClearFailure();
  // An output that is still open from before a reload or reset is kept rather than reopened.
  if (!sound_->Playing()) sound_->Start(client_->SampleRate());
  playing_ = true;
  FollowLevel();
  watchTimer_->start();
  if (!paused_) StartPacing();
  return true;
}

// The clock and the pacer are set back to zero together, since the pacer is given times read from
// this clock. Starting afresh keeps the time spent paused or booting from counting as frames that
// are due.
void TfrmPlayTest::StartPacing() {
  clock_.start();
  pacer_.Start(0);
  ScheduleNext();
}

void TfrmPlayTest::ScheduleNext() {
  if (!playing_ || paused_) return;
  frameTimer_->start(pacer_.MillisecondsToNext(clock_.nsecsElapsed()));
}

void TfrmPlayTest::Tick() {
  if (!playing_ || paused_) return;
  const int due = pacer_.FramesDue(clock_.nsecsElapsed());
  // The timer can fire a little early, with no frame due yet; then nothing is run and the timer is
  // simply set again.
  if (due > 0) RunFrames(due);
  // If RunFrames failed, playing_ is now false and this call leaves the timer stopped.
  ScheduleNext();
}

void TfrmPlayTest::RunFrames(int count) {
  try {
    // All the frames due go into one request with the buttons held at this moment, and one picture
    // is shown for them. The last argument tells the client whether a sound output is open.
    const TConsoleFrame& frame = client_->Run(count, pad_, sound_->Playing());
    screen_->SetFrame(frame.Picture);
    sound_->Push(frame.Audio);
  } catch (const EConsoleError& e) {
    ShowFailure(QString::fromStdString(e.what()));
  }
}

void TfrmPlayTest::Watch() {
  // Catches a helper that ended while no frame was being requested, as during a pause, when Tick
  // does not run.
  if (playing_ && !client_->Running()) {
    ShowFailure(QString::fromStdString(client_->EndReason()));
    return;
  }
  FollowLevel();
}

void TfrmPlayTest::FollowLevel() {
  if (!playing_ || levelAddress_ < 0) return;
  try {
    const std::vector<uint8_t> ram = client_->ReadRAM();
    // An address at or past the end of the RAM is ignored, and the title keeps the level it has.
    if (static_cast<size_t>(levelAddress_) >= ram.size()) return;
    const int level = ram[static_cast<size_t>(levelAddress_)];
    if (level != level_) {
      level_ = level;
      ShowTitle();
    }
  } catch (const EConsoleError& e) {
    ShowFailure(QString::fromStdString(e.what()));
  }
}

// Play has to be marked as stopped before anything else can ask for a frame. The pause state is
// not touched, so a game that was paused comes back paused after Restart.
void TfrmPlayTest::ShowFailure(const QString& text, bool coreFailed) {
  playing_ = false;
  frameTimer_->stop();
  watchTimer_->stop();
  sound_->Stop();
  lblStatus_->setText(text + QStringLiteral(" The editor and its edits are unaffected."));
  cmdRestart_->show();
  // A core that cannot be loaded fails again on Restart: another one is chosen in the
  // preferences.
  cmdPreferences_->setVisible(coreFailed);
  PlaceMessage();
}

// Shows a message without stopping the game or changing which buttons are offered.
void TfrmPlayTest::ShowNotice(const QString& text) {
  lblStatus_->setText(text);
  PlaceMessage();
}

void TfrmPlayTest::ClearFailure() {
  lblStatus_->clear();
  cmdRestart_->hide();
  cmdPreferences_->hide();
  PlaceMessage();
}

// Only stores the name. Play passes it to the client on its next call; Restart hands over no
// setup.
void TfrmPlayTest::SetCoreFileName(const QString& fileName) {
  settings_.CoreFileName = fileName;
}

bool TfrmPlayTest::PreferencesOffered() const {
  return !cmdPreferences_->isHidden();
}

void TfrmPlayTest::PlaceMessage() {
  // Text or an offered Restart is enough to show the bar, so ClearFailure has to clear both before
  // it calls this.
  const bool shown = !lblStatus_->text().isEmpty() || !cmdRestart_->isHidden();
  message_->setVisible(shown);
  if (!shown) return;
  const int width = screen_->width();
  // The label wraps, so the height depends on the width given to it. The cap keeps a long message
  // inside the picture: on one 480 high, a bar of 40 starts at 440.
  const int height = std::min(message_->layout()->hasHeightForWidth()
                                  ? message_->layout()->totalHeightForWidth(width)
                                  : message_->sizeHint().height(),
                              screen_->height());
  message_->setGeometry(0, screen_->height() - height, width, height);
  message_->raise();
}

bool TfrmPlayTest::eventFilter(QObject* watched, QEvent* event) {
  // The bar is in no layout, so it has to be placed again whenever the picture changes size. The
  // event is only observed and goes on as usual.
  if (watched == screen_ && event->type() == QEvent::Resize) PlaceMessage();
  return QMainWindow::eventFilter(watched, event);
}

// Restarts through the client and boots again, without needing the game from the caller. A failure
// here offers the preferences as well.
void TfrmPlayTest::Restart() {
  frameTimer_->stop();
  playing_ = false;
  try {
    client_->Restart();
  } catch (const EKorvixError& e) {
    ShowFailure(QString::fromStdString(e.what()), true);
    return;
  }
  Boot();
}

void TfrmPlayTest::Reset() {
  if (!playing_) return;
  try {
    client_->Reset();
  } catch (const EConsoleError& e) {
    ShowFailure(QString::fromStdString(e.what()));
    return;
  }
  // A reset shows the title again; the player is taken to the level as at the start.
  frameTimer_->stop();
  Boot();
}

void TfrmPlayTest::SetPaused(bool paused) {
  // Setting the menu item below emits toggled, which calls this method again; by then paused_
  // already has the new value, so the second call ends here.
  if (paused_ == paused) return;
  paused_ = paused;
  if (actPause_->isChecked() != paused) actPause_->setChecked(paused);
  ShowTitle();
  if (paused_) {
    frameTimer_->stop();
  } else if (playing_) {
    StartPacing();
  }
}

void TfrmPlayTest::ShowTitle() {
  // A game loaded while paused stays paused: the title says so too. The level is the
  // one the game shows, where the game says which; without that, none is named.
  QString title = QStringLiteral("Play Test");
  if (levelAddress_ >= 0) title += QStringLiteral(" - Level %1").arg(level_ + 1);
  if (paused_) title += QStringLiteral(" (paused)");
  setWindowTitle(title);
}

void TfrmPlayTest::keyPressEvent(QKeyEvent* event) {
  const auto button = settings_.Keys.ButtonFor(*event);
  if (!button) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  // Repeats of a held key change nothing but are still accepted. The button stays down in pad_
  // until its release, and the next RunFrames passes it on.
  if (!event->isAutoRepeat()) pad_.Set(*button, true);
  event->accept();
}

void TfrmPlayTest::keyReleaseEvent(QKeyEvent* event) {
  const auto button = settings_.Keys.ButtonFor(*event);
  if (!button) {
    QMainWindow::keyReleaseEvent(event);
    return;
  }
  // Some platforms send a release with each repeat of a held key; acting on those would make the
  // button flicker.
  if (!event->isAutoRepeat()) pad_.Set(*button, false);
  event->accept();
}

void TfrmPlayTest::focusOutEvent(QFocusEvent* event) {
  // A key let go in another window never arrives here: nothing stays held.
  pad_ = TJoypad();
  QMainWindow::focusOutEvent(event);
}

void TfrmPlayTest::changeEvent(QEvent* event) {
  // The window can lose activation without this widget losing the focus itself, so held buttons
  // are dropped here too.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) pad_ = TJoypad();
  QMainWindow::changeEvent(event);
}

void TfrmPlayTest::closeEvent(QCloseEvent* event) {
  // The timers stop before the client does, so that none of them asks it for anything afterwards.
  frameTimer_->stop();
  watchTimer_->stop();
  reloadTimer_->stop();
  playing_ = false;
  sound_->Stop();
  client_->Stop();
  event->accept();
}

}  // namespace korvix
