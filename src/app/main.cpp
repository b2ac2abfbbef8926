// The editor: the application object with its error report, the main window, and
// the command line handed to it once the event loop runs.
#include <QStringList>
#include <QTimer>
#include <exception>

#include "common/korvix_application.h"
#include "main/editor_main.h"

int main(int argc, char** argv) {
  korvix::TKorvixApplication app(argc, argv);
  std::unique_ptr<korvix::TfrmEditorMain> window;
  try {
    window = std::make_unique<korvix::TfrmEditorMain>();
  } catch (const std::exception& error) {
    // Without its settings the window cannot start; say why.
    korvix::TKorvixApplication::ReportError(QString::fromUtf8(error.what()));
    return 1;
  }
  window->show();
  const QStringList arguments = app.arguments().mid(1);
  // Run from the event loop, so that an error while opening is reported like that
  // of any command and the program goes on.
  QTimer::singleShot(0, window.get(), [&window, arguments] {
    // Edits that a crash left unsaved are offered first, then the command line runs.
    korvix::TKorvixApplication::RunReporting([&] { window->OfferRecovery(); });
    korvix::TKorvixApplication::RunReporting([&] { window->ProcessCommandLine(arguments); });
  });
  return app.exec();
}
