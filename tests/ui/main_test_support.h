#pragma once

// Helpers shared by the main window tests: a temporary program folder holding a
// copy of the built Resources and of the demo cartridge, and small drivers for
// mouse events that QTest has no form for (a move with modifiers), and the fixture
// of a test that drives the main window on such a folder.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <memory>

#include "common/exe_folder.h"
#include "dialog_test_support.h"
#include "dialogs/open_dialog.h"
#include "document/rom_document.h"
#include "document_test_support.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/maze_view.h"
#include "model/rom_data.h"
#include "tools/start_marker_tool.h"
#include "tools/tool_box.h"

namespace korvix::test {

// Where the build put the demo cartridge and Resources (the test runs from there).
inline QString BuildFolder() {
  const QString fromEnv = qEnvironmentVariable("KORVIX_BUILD_DIR");
  return fromEnv.isEmpty() ? QCoreApplication::applicationDirPath() : fromEnv;
}

inline bool CopyTree(const QString& from, const QString& to) {
  QDir source(from);
  if (!QDir().mkpath(to)) return false;
  for (const QFileInfo& entry :
       source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString target = to + QLatin1Char('/') + entry.fileName();
    if (entry.isDir() ? !CopyTree(entry.filePath(), target)
                      : !QFile::copy(entry.filePath(), target)) {
      return false;
    }
  }
  return true;
}

// A fresh program folder for one test: Resources copied from the build, a copy of
// the demo cartridge at Rom(), and the working folder moved there so that
// extract.pac lands inside it. Nothing is written next to the test binary.
class TProgramFolder {
 public:
  TProgramFolder() {
    ok_ = dir_.isValid() && CopyTree(BuildFolder() + "/Resources", dir_.filePath("Resources")) &&
          QFile::copy(BuildFolder() + "/korvix-demo.nes", Rom());
    previousCwd_ = QDir::currentPath();
    SetExeFolder(dir_.path());
    QDir::setCurrent(dir_.path());
  }
  ~TProgramFolder() {
    QDir::setCurrent(previousCwd_);
    SetExeFolder(QString());
  }
  bool Ok() const { return ok_; }
  QString Path() const { return dir_.path(); }
  QString File(const QString& name) const { return dir_.filePath(name); }
  QString Rom() const { return dir_.filePath("korvix-demo.nes"); }
  QString DataFile() const { return dir_.filePath("Resources/Korvix Demo.ini"); }
  // A second copy of the demo cartridge under another name.
  QString CopyRom(const QString& name) const {
    const QString path = dir_.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::copy(Rom(), path);
    return path;
  }

 private:
  QTemporaryDir dir_;
  QString previousCwd_;
  bool ok_ = false;
};

inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names in the open dialog's file list, sorted, as the user sees them.
inline QStringList Listed(TfrmOpenDialog& dialog) {
  QStringList names;
  const QModelIndex root = dialog.lvwFiles->rootIndex();
  for (int r = 0; r < dialog.lvwFiles->model()->rowCount(root); ++r)
    names << dialog.lvwFiles->model()->index(r, 0, root).data().toString();
  names.sort();
  return names;
}

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint point, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent event(type, QPointF(point), QPointF(widget->mapToGlobal(point)), button, buttons,
                    modifiers);
  QApplication::sendEvent(widget, &event);
}

inline void Press(QWidget* widget, QPoint point, Qt::MouseButton button,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  SendMouse(widget, QEvent::MouseButtonPress, point, button, button, modifiers);
}
inline void Move(QWidget* widget, QPoint point, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  SendMouse(widget, QEvent::MouseMove, point, Qt::NoButton, buttons, modifiers);
}
inline void Release(QWidget* widget, QPoint point, Qt::MouseButton button,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  SendMouse(widget, QEvent::MouseButtonRelease, point, button, Qt::NoButton, modifiers);
}

// What a main window test holds: its program folder, the seam that answers message
// boxes, and the window. A test class derives from this beside QObject, builds
// what it needs in init() and calls Close() in cleanup().
class TMainWindowFixture {
 protected:
  std::unique_ptr<TProgramFolder> folder_;
  std::unique_ptr<TScriptedPrompt> prompt_;
  std::unique_ptr<TfrmEditorMain> window_;

  TfrmEditorMain& W() { return *window_; }
  TEditorCommands& C() { return window_->Commands(); }
  TROMData& R() { return *window_->ROM(); }

  // A fresh program folder and message box seam; false when the folder could not
  // be filled.
  bool StartFolder() {
    folder_ = std::make_unique<TProgramFolder>();
    if (!folder_->Ok()) return false;
    prompt_ = std::make_unique<TScriptedPrompt>();
    return true;
  }
  // The window shown and active, so that its shortcuts take keys; false when it
  // never became active.
  bool ShowActiveWindow() {
    window_ = std::make_unique<TfrmEditorMain>();
    window_->show();
    QApplication::setActiveWindow(window_.get());
    return QTest::qWaitForWindowActive(window_.get());
  }
  // Writes a file into the program folder, making its folders.
  void WriteFile(const QString& name, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(folder_->File(name)).absolutePath());
    QFile file(folder_->File(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  void OpenDemo() {
    W().OpenROM(folder_->Rom(), folder_->DataFile(), false);
    QVERIFY(W().ROM());
  }
  // A fresh program folder and an active window with the demo open, what most tests
  // start from; with Unchanged, its changes (the palette routine put in at opening)
  // forgotten. A failure fails the test: callers look at QTest::currentTestFailed().
  void StartWithDemo(bool unchanged) {
    QVERIFY(StartFolder());
    QVERIFY(ShowActiveWindow());
    OpenDemo();
    if (QTest::currentTestFailed() || !unchanged) return;
    Unchanged();
  }
  // In the reverse order of their making: the window goes before the folder it uses.
  void Close() {
    window_.reset();
    prompt_.reset();
    folder_.reset();
  }

  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&W(), key, modifiers);
  }
  // Paints cell (6, 2) with a tile it does not hold, so that the ROM has changes.
  void Paint() {
    W().Tools().Tiles().Left = (R().GetTile(6, 2) + 1) & 0x3F;
    QTest::mouseClick(W().imgScreen(), Qt::LeftButton, {}, QPoint(100, 40));
    QVERIFY(R().Changed());
  }
  // The changed flag cleared through the document, whose signal the title follows.
  void Unchanged() { W().Document().SetChanged(false); }
  bool TitleMarked() { return W().windowTitle().endsWith(" *"); }
};

}  // namespace korvix::test
