/*
 * Sets the application's identity and turns escaped exceptions into error messages. Event delivery
 * is guarded in notify and direct calls in RunReporting, and both end in ReportError. Neither
 * rethrows, so the caller carries on after the report.
 */
#include "common/korvix_application.h"

#include <QIcon>
#include <exception>

#include "common/prompt.h"

namespace korvix {

TKorvixApplication::TKorvixApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Korvix"));
  // Ties the windows to the installed desktop entry, whose icon the desktop shows.
  setDesktopFileName(QStringLiteral("org.korvix.Korvix"));
  setWindowIcon(QIcon::fromTheme(QStringLiteral("org.korvix.Korvix")));
}

bool TKorvixApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ReportError(QString::fromUtf8(error.what()));
  } catch (...) {
    // Catches thrown values not derived from std::exception, which carry no text to show.
    ReportError(QStringLiteral("An unknown error occurred."));
  }
  // After a failure the event counts as not handled.
  return false;
}

void TKorvixApplication::RunReporting(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    ReportError(QString::fromUtf8(error.what()));
  } catch (...) {
    ReportError(QStringLiteral("An unknown error occurred."));
  }
}

void TKorvixApplication::ReportError(const QString& text) {
  Prompt().Error(QApplication::activeWindow(), text);
}

}  // namespace korvix
