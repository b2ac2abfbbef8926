// On a screen of twice the density the maze stays sharp: it is composed at the zoom
// times the device pixel ratio and drawn pixel for pixel, while the window keeps the
// logical size of the zoom.
#include <QApplication>
#include <QtTest>

#include "main/editor_main.h"
#include "main/maze_view.h"
#include "main_test_support.h"

using namespace korvix;
using namespace korvix::test;

class MainHiDpiTest : public QObject, public TMainWindowFixture {
  Q_OBJECT

  TMazeView* Screen() { return W().imgScreen(); }

 private slots:
  void init() {
    StartWithDemo(false);
  }
  void cleanup() { Close(); }

  void theMazeIsDrawnPixelForPixelAtTheDeviceRatio() {
    QCOMPARE(Screen()->devicePixelRatioF(), 2.0);
    for (const int zoom : {1, 2, 3}) {
      W().SetZoom(zoom);
      QCOMPARE(Screen()->size(), QSize(176 * zoom, 216 * zoom));
      QCOMPARE(Screen()->PictureScale(), 2 * zoom);
      const TBitmap32& picture = Screen()->Picture();
      QCOMPARE(QSize(picture.Width(), picture.Height()), QSize(352 * zoom, 432 * zoom));
      const QImage shown = Screen()->grab().toImage().convertToFormat(QImage::Format_RGB32);
      QCOMPARE(shown.size(), QSize(352 * zoom, 432 * zoom));
      // Every device pixel is the picture's own: nothing smoothed, nothing stretched.
      for (int y = 0; y < shown.height(); y += 3) {
        for (int x = 0; x < shown.width(); x += 5) {
          if ((shown.pixel(x, y) & 0xFFFFFF) != (picture.Pixel(x, y) & 0xFFFFFF)) {
            QFAIL(qPrintable(
                QStringLiteral("zoom %1: pixel (%2, %3) differs").arg(zoom).arg(x).arg(y)));
          }
        }
      }
    }
  }
};

int main(int argc, char** argv) {
  // The density of the screen, set before the application starts.
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  MainHiDpiTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_hidpi_test.moc"
