// The maze's zoom in the main window: the window's size at each zoom, the commands,
// Ctrl+wheel, the cell under a mouse point through the real tool path, the start
// marker drag, the grid lines, the stored setting, the scrolled maze on a screen too
// small for the window, and the status panel of the cell under the pointer.
//
// The offscreen platform runs with screens of its own (a configuration file written
// before the application starts): a large one where the window fits at every zoom, a
// small one beside it, and two of the common sizes, 1600 x 1200 and 1024 x 768.
#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QUndoStack>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "config/editor_config.h"
#include "main/editor_commands.h"
#include "main/editor_main.h"
#include "main/maze_view.h"
#include "main/tile_sheet_view.h"
#include "main_test_support.h"
#include "model/level_packer.h"
#include "model/rom_data.h"
#include "tools/start_marker_tool.h"
#include "tools/tool_box.h"

using namespace korvix;
using namespace korvix::test;

namespace {

// The screens by their names in the configuration (Qt need not keep its order).
constexpr int kLargeScreen = 0;
constexpr int kSmallScreen = 1;
constexpr int kMediumScreen = 2;
constexpr int kXgaScreen = 3;
constexpr const char* kScreenNames[] = {"large", "small", "medium", "xga"};

std::array<uint8_t, kLevelCells> Cells(const TROMData& rom) {
  return rom.SelectedLevel()->Tiles;
}

void Wheel(QWidget* widget, QPoint point, int delta, Qt::KeyboardModifiers modifiers) {
  QWheelEvent event(QPointF(point), QPointF(widget->mapToGlobal(point)), QPoint(), QPoint(0, delta),
                    Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

}  // namespace

class MainZoomTest : public QObject, public TMainWindowFixture {
  Q_OBJECT

  TMazeView* Screen() { return W().imgScreen(); }
  int MenuHeight() { return W().menuBar()->sizeHint().height(); }
  // The window on one of the two screens, at its top-left corner.
  void PutOn(int index) {
    QScreen* target = nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
      if (screen->name() == QLatin1String(kScreenNames[index])) target = screen;
    }
    QVERIFY(target);
    W().windowHandle()->setScreen(target);
    W().move(target->availableGeometry().topLeft());
    QTRY_COMPARE(W().screen(), target);
  }
  // Closes the window as the user does (the preferences are written) and starts anew.
  void Restart() {
    QVERIFY(W().close());
    window_.reset();
    QVERIFY(ShowActiveWindow());
    PutOn(kLargeScreen);
    OpenDemo();
  }

 private slots:
  void initTestCase() { QCOMPARE(QGuiApplication::screens().size(), 4); }
  void init() {
    QVERIFY(StartFolder());
    QVERIFY(ShowActiveWindow());
    PutOn(kLargeScreen);
    OpenDemo();
    if (QTest::currentTestFailed()) return;
    Unchanged();
  }
  void cleanup() { Close(); }

  void theWindowTakesTheSizeOfEachZoom_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QSize>("client");
    // The maze 176 z x 216 z with the tile sheet beside it and the status bar under
    // it; never narrower than the toolbar and the four status panels, nor shorter
    // than the tile sheet.
    QTest::newRow("1x") << 1 << QSize(427, 305);
    QTest::newRow("2x") << 2 << QSize(427, 481);
    QTest::newRow("3x") << 3 << QSize(603, 697);
    QTest::newRow("4x") << 4 << QSize(779, 913);
    QTest::newRow("5x") << 5 << QSize(955, 1129);
    QTest::newRow("6x") << 6 << QSize(1131, 1345);
  }
  void theWindowTakesTheSizeOfEachZoom() {
    QFETCH(int, zoom);
    QFETCH(QSize, client);
    W().SetZoom(zoom);
    QCOMPARE(W().Zoom(), zoom);
    QCOMPARE(Screen()->size(), QSize(176 * zoom, 216 * zoom));
    QCOMPARE(W().ScreenArea()->size(), Screen()->size());
    QVERIFY(!W().ScreenArea()->horizontalScrollBar()->isVisible());
    QVERIFY(!W().ScreenArea()->verticalScrollBar()->isVisible());
    QCOMPARE(W().centralWidget()->size(), client);
    QCOMPARE(W().size(), client + QSize(0, MenuHeight()));
    QCOMPARE(W().minimumSize(), W().maximumSize());
    // The tile sheet beside the maze, the status bar under both.
    QCOMPARE(W().imgTiles()->pos(), QPoint(176 * zoom + 6, 26));
    QWidget* status = W().findChild<QWidget*>("StatusBar");
    QCOMPARE(status->geometry(), QRect(0, client.height() - 19, client.width(), 19));
    // The drawing tools under the tile sheet, or beside it at 1x, clear of the rest.
    const QRect tools = C().tlbDrawing->geometry();
    QVERIFY(C().tlbDrawing->isVisible());
    QVERIFY(W().centralWidget()->rect().contains(tools));
    for (const QWidget* other :
         {static_cast<QWidget*>(W().imgTiles()), status, static_cast<QWidget*>(W().ScreenArea())}) {
      QVERIFY(!tools.intersects(other->geometry()));
    }
    // The picture is the zoom's, with the grid lines on the first pixel of each cell.
    QCOMPARE(Screen()->Picture().Width(), 176 * zoom);
    const uint32_t grid = W().Config().Gridline() & 0xFFFFFF;
    QVERIFY(W().Config().ShowGridlines());
    for (int i = 1; i < 22; ++i) {
      QCOMPARE(Screen()->Picture().Pixel(8 * zoom * i, 3) & 0xFFFFFF, grid);
    }
    for (int i = 1; i < 27; ++i) {
      QCOMPARE(Screen()->Picture().Pixel(3, 8 * zoom * i) & 0xFFFFFF, grid);
    }
    QVERIFY((Screen()->Picture().Pixel(8 * zoom + 1, 8 * zoom + 1) & 0xFFFFFF) != grid ||
            (Screen()->Picture().Pixel(8 * zoom - 1, 8 * zoom - 1) & 0xFFFFFF) != grid);
  }

  void theCommandsZoomStepByStepWithinOneToSix() {
    QCOMPARE(W().Zoom(), 2);  // the default
    Key(Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(W().Zoom(), 3);
    Key(Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(W().Zoom(), 4);
    Key(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(W().Zoom(), 3);
    Key(Qt::Key_0, Qt::ControlModifier);  // Actual Size: one screen pixel a maze pixel
    QCOMPARE(W().Zoom(), 1);
    QVERIFY(!C().actZoomOut->isEnabled());
    QVERIFY(!C().actActualSize->isEnabled());
    for (int i = 0; i < 8; ++i) C().actZoomIn->trigger();
    QCOMPARE(W().Zoom(), 6);
    QVERIFY(!C().actZoomIn->isEnabled());
    QVERIFY(C().actZoomOut->isEnabled());
    QCOMPARE(C().actZoomIn->shortcut(), QKeySequence("Ctrl++"));
    QCOMPARE(C().actZoomOut->shortcut(), QKeySequence("Ctrl+-"));
    QCOMPARE(C().actActualSize->shortcut(), QKeySequence("Ctrl+0"));
    // With no ROM open there is no maze to zoom.
    W().CloseROM();
    QVERIFY(!C().actZoomIn->isEnabled() && !C().actZoomOut->isEnabled());
  }

  void controlAndTheWheelZoomAndTheWheelAloneDoesNot() {
    const QPoint point(100, 40);
    Wheel(Screen(), point, 120, Qt::ControlModifier);
    QCOMPARE(W().Zoom(), 3);
    Wheel(Screen(), point, -240, Qt::ControlModifier);
    QCOMPARE(W().Zoom(), 1);
    Wheel(Screen(), point, 120, Qt::NoModifier);
    QCOMPARE(W().Zoom(), 1);
    // A touchpad's small turns make a notch together.
    Wheel(Screen(), point, 60, Qt::ControlModifier);
    QCOMPARE(W().Zoom(), 1);
    Wheel(Screen(), point, 60, Qt::ControlModifier);
    QCOMPARE(W().Zoom(), 2);
  }

  void aClickPaintsTheCellUnderThePointAtEveryZoom_data() {
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("1x, inside") << 1 << QPoint(50, 20) << 6 << 2;
    QTest::newRow("1x, first column") << 1 << QPoint(0, 1) << 0 << 0;
    QTest::newRow("1x, last pixel") << 1 << QPoint(175, 215) << 21 << 26;
    QTest::newRow("3x, inside") << 3 << QPoint(150, 60) << 6 << 2;
    QTest::newRow("3x, last of a cell") << 3 << QPoint(23, 47) << 0 << 1;
    QTest::newRow("3x, first of the next") << 3 << QPoint(24, 48) << 1 << 2;
    QTest::newRow("6x, inside") << 6 << QPoint(300, 120) << 6 << 2;
    QTest::newRow("6x, last of a cell") << 6 << QPoint(47, 95) << 0 << 1;
    QTest::newRow("6x, last pixel") << 6 << QPoint(1055, 1295) << 21 << 26;
  }
  void aClickPaintsTheCellUnderThePointAtEveryZoom() {
    QFETCH(int, zoom);
    QFETCH(QPoint, point);
    QFETCH(int, column);
    QFETCH(int, row);
    W().SetZoom(zoom);
    std::array<uint8_t, kLevelCells> expected = Cells(R());
    const uint8_t tile = (expected[row * kLevelColumns + column] + 1) & 0x3F;
    expected[row * kLevelColumns + column] = tile;
    W().Tools().Tiles().Left = tile;
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, point);
    QCOMPARE(Cells(R()), expected);
    QCOMPARE(W().Document().UndoStack()->count(), 1);
  }

  void theStartMarkerDragsAtThreeTimes() {
    W().SetZoom(3);
    Key(Qt::Key_F3);
    R().SetStartPosition({80, 100});
    Press(Screen(), QPoint(3 * 97, 3 * 100), Qt::LeftButton);  // beside the marker
    QCOMPARE(W().Tools().StartMarker().GrabKind(), -1);
    Release(Screen(), QPoint(3 * 97, 3 * 100), Qt::LeftButton);
    Press(Screen(), QPoint(3 * 95 + 2, 3 * 115 + 2), Qt::LeftButton);  // on its last pixel
    QCOMPARE(W().Tools().StartMarker().GrabKind(), 1);
    Move(Screen(), QPoint(3 * 90 + 1, 3 * 110 + 2), Qt::LeftButton);  // (90, 110) snaps to 88
    QCOMPARE(R().StartPosition().X, 88);
    QCOMPARE(R().StartPosition().Y, 110);
    Move(Screen(), QPoint(3 * 101, 3 * 111), Qt::LeftButton, Qt::ControlModifier);
    QCOMPARE(R().StartPosition().X, 101);
    QCOMPARE(R().StartPosition().Y, 111);
    Release(Screen(), QPoint(3 * 101, 3 * 111), Qt::LeftButton);
  }

  void theZoomIsStoredAndReadBack() {
    QCOMPARE(W().Config().Zoom(), 2);
    W().SetZoom(4);
    QVERIFY(W().Config().Changed());
    Restart();
    QCOMPARE(W().Config().Zoom(), 4);
    QCOMPARE(W().Zoom(), 4);
    QCOMPARE(Screen()->size(), QSize(704, 864));
    QCOMPARE(W().Tools().Zoom(), 4);
    QVERIFY(ReadAll(folder_->File("options.ini")).contains("\r\nZoom=4\r\n"));
  }

  void aWindowTooLargeForItsScreenScrollsTheMaze() {
    // The small screen is 800 x 600: from 3x on, the window would not fit.
    W().SetZoom(2);
    PutOn(kSmallScreen);
    QCOMPARE(W().ScreenArea()->size(), Screen()->size());
    W().SetZoom(6);
    const QRect available = W().screen()->availableGeometry();
    QVERIFY(W().frameGeometry().width() <= available.width());
    QVERIFY(W().frameGeometry().height() <= available.height());
    QVERIFY(available.contains(W().frameGeometry()));
    QCOMPARE(Screen()->size(), QSize(1056, 1296));
    QVERIFY(W().ScreenArea()->width() < 1056);
    QVERIFY(W().ScreenArea()->verticalScrollBar()->isVisible());
    QVERIFY(W().ScreenArea()->horizontalScrollBar()->isVisible());
    // The tile sheet and the status bar keep their places beside and under it.
    QCOMPARE(W().imgTiles()->x(), W().ScreenArea()->width() + 6);
    // A scrolled maze still paints the cell under the point.
    W().ScreenArea()->verticalScrollBar()->setValue(400);
    W().ScreenArea()->horizontalScrollBar()->setValue(300);
    std::array<uint8_t, kLevelCells> expected = Cells(R());
    expected[10 * kLevelColumns + 8] = (expected[10 * kLevelColumns + 8] + 1) & 0x3F;
    W().Tools().Tiles().Left = expected[10 * kLevelColumns + 8];
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, QPoint(8 * 48 + 5, 10 * 48 + 5));
    QCOMPARE(Cells(R()), expected);
    // Back on the large screen the window shows all of the maze again.
    PutOn(kLargeScreen);
    QCOMPARE(W().ScreenArea()->size(), Screen()->size());
  }

  void theWindowFitsItsScreenAtEveryZoomWithTheOverviewDocked() {
    PutOn(kXgaScreen);
    Key(Qt::Key_L, Qt::ControlModifier);  // View > Level Overview
    QVERIFY(!W().LevelOverviewDock()->isHidden());
    QVERIFY(!W().LevelOverviewDock()->isFloating());
    const QRect available = W().screen()->availableGeometry();
    for (int zoom = 1; zoom <= 6; ++zoom) {
      W().SetZoom(zoom);
      const QString at = QStringLiteral("at %1x").arg(zoom);
      QVERIFY2(available.contains(W().frameGeometry()), qPrintable(at));
      // The dock beside the client area, inside the window, and the maze beside both.
      const QRect dock(W().LevelOverviewDock()->mapToGlobal(QPoint()),
                       W().LevelOverviewDock()->size());
      QVERIFY2(available.contains(dock), qPrintable(at));
      QVERIFY2(W().geometry().contains(dock), qPrintable(at));
      QVERIFY2(W().centralWidget()->width() + dock.width() <= W().width(), qPrintable(at));
      // What does not fit scrolls; what fits shows whole.
      const bool whole = W().ScreenArea()->size() == Screen()->size();
      if (!whole) {
        QVERIFY2(W().ScreenArea()->verticalScrollBar()->isVisible() ||
                     W().ScreenArea()->horizontalScrollBar()->isVisible(),
                 qPrintable(at));
      }
    }
    // 6x does not fit 1024 x 768 even without the overview: it scrolls both ways.
    QVERIFY(W().ScreenArea()->horizontalScrollBar()->isVisible());
    QVERIFY(W().ScreenArea()->verticalScrollBar()->isVisible());
    // Closing the dock gives its room back to the maze.
    const int scrolled = W().ScreenArea()->width();
    Key(Qt::Key_L, Qt::ControlModifier);
    QVERIFY(W().LevelOverviewDock()->isHidden());
    QVERIFY(W().ScreenArea()->width() > scrolled);
    QVERIFY(available.contains(W().frameGeometry()));
  }

  void controlAndTheWheelKeepThePointedCellUnderThePointer_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<bool>("overview");
    // The window grows and moves; at the top-left corner it cannot move and the maze
    // scrolls; on the small screen both.
    QTest::newRow("1600 x 1200, centred") << kMediumScreen << true << false;
    QTest::newRow("1600 x 1200, centred, overview") << kMediumScreen << true << true;
    QTest::newRow("large, in the corner") << kLargeScreen << false << false;
    QTest::newRow("800 x 600") << kSmallScreen << false << false;
    QTest::newRow("1024 x 768, overview") << kXgaScreen << true << true;
  }
  void controlAndTheWheelKeepThePointedCellUnderThePointer() {
    QFETCH(int, screen);
    QFETCH(bool, centred);
    QFETCH(bool, overview);
    PutOn(screen);
    if (overview) Key(Qt::Key_L, Qt::ControlModifier);
    const QRect available = W().screen()->availableGeometry();
    if (centred) {
      const QRect frame = W().frameGeometry();
      W().move(available.center() - QPoint(frame.width() / 2, frame.height() / 2));
    }
    QCOMPARE(W().Zoom(), 2);
    // The middle of cell (15, 20) at 2x.
    const QPoint pointer = Screen()->mapToGlobal(QPoint(15 * 16 + 8, 20 * 16 + 8));
    auto cellUnderPointer = [&] {
      const QPoint at = Screen()->mapFromGlobal(pointer);
      const int size = 8 * W().Zoom();
      return QPoint(at.x() / size, at.y() / size);
    };
    QCOMPARE(cellUnderPointer(), QPoint(15, 20));
    // Four notches in, one at a time, and four out.
    for (int notch : {120, 120, 120, 120, -120, -120, -120, -120}) {
      const int before = W().Zoom();
      Wheel(Screen(), Screen()->mapFromGlobal(pointer), notch, Qt::ControlModifier);
      const QString at = QStringLiteral("at %1x").arg(W().Zoom());
      QCOMPARE(W().Zoom(), before + notch / 120);
      QVERIFY2(available.contains(W().frameGeometry()), qPrintable(at));
      QCOMPARE(cellUnderPointer(), QPoint(15, 20));
      // The pointer is still over the shown part of the maze.
      QVERIFY2(W().ScreenArea()->viewport()->rect().contains(
                   W().ScreenArea()->viewport()->mapFromGlobal(pointer)),
               qPrintable(at));
    }
    QCOMPARE(W().Zoom(), 2);
  }

  void theFourthPanelShowsTheCellUnderThePointer() {
    const QString mode = W().StatusPanel(0)->text();
    const QString level = W().StatusPanel(1)->text();
    const QString pellets = W().StatusPanel(2)->text();
    QVERIFY(W().StatusPanel(3)->isVisible());
    QCOMPARE(W().StatusPanel(3)->text(), QString());
    W().Tools().Tiles().Left = 0x2A;
    const uint8_t was = R().GetTile(6, 2);
    QVERIFY(was != 0x2A);
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, QPoint(100, 40));  // (6, 2)
    QCOMPARE(W().StatusPanel(3)->text(), QStringLiteral("(6, 2): 2A"));
    // An undo and a redo with the pointer at rest show the tile the cell has again.
    const QString wasText = QStringLiteral("(6, 2): ") +
                            QStringLiteral("%1").arg(was, 2, 16, QLatin1Char('0')).toUpper();
    QTest::keyClick(&W(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(W().StatusPanel(3)->text(), wasText);
    QTest::keyClick(&W(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(W().StatusPanel(3)->text(), QStringLiteral("(6, 2): 2A"));
    const uint8_t far = R().GetTile(21, 26);
    Move(Screen(), QPoint(351, 431), Qt::NoButton);
    const QString farHex = QStringLiteral("%1").arg(far, 2, 16, QLatin1Char('0')).toUpper();
    QCOMPARE(W().StatusPanel(3)->text(), QStringLiteral("(21, 26): ") + farHex);
    QCOMPARE(W().StatusPanel(3)->toolTip(), QStringLiteral("Column 21, row 26: tile ") + farHex);
    W().SetZoom(3);
    Move(Screen(), QPoint(150, 60), Qt::NoButton);  // (6, 2) at 3x
    QCOMPARE(W().StatusPanel(3)->text(), QStringLiteral("(6, 2): 2A"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Screen(), &leave);
    QCOMPARE(W().StatusPanel(3)->text(), QString());
    // The three panels of before keep their texts.
    QCOMPARE(W().StatusPanel(0)->text(), mode);
    QCOMPARE(W().StatusPanel(1)->text(), level);
    QCOMPARE(W().StatusPanel(2)->text().left(13), pellets.left(13));
    W().CloseROM();
    QVERIFY(!W().StatusPanel(3)->isVisible());
  }
};

int main(int argc, char** argv) {
  // The offscreen platform's screens, from a file written before the application starts.
  const QString config = QDir::temp().filePath(
      QStringLiteral("korvix-zoom-screens-%1.json").arg(QCoreApplication::applicationPid()));
  {
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 2;
    file.write(R"({"screens": [
      {"name": "large", "x": 0, "y": 0, "width": 3000, "height": 2000, "logicalDpi": 96},
      {"name": "small", "x": 3000, "y": 0, "width": 800, "height": 600, "logicalDpi": 96},
      {"name": "medium", "x": 0, "y": 2000, "width": 1600, "height": 1200, "logicalDpi": 96},
      {"name": "xga", "x": 1600, "y": 2000, "width": 1024, "height": 768, "logicalDpi": 96}]})");
  }
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  int result = 0;
  {
    QApplication app(argc, argv);
    MainZoomTest test;
    result = QTest::qExec(&test, argc, argv);
  }
  QFile::remove(config);
  return result;
}

#include "main_zoom_test.moc"
