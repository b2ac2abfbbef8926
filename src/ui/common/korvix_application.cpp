#include "common/korvix_application.h"

#include <exception>

#include "common/prompt.h"

namespace korvix {

TKorvixApplication::TKorvixApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Korvix"));
}

bool TKorvixApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ReportError(QString::fromUtf8(error.what()));
  } catch (...) {
    ReportError(QStringLiteral("An unknown error occurred."));
  }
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
