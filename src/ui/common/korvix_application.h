#pragma once

#include <QApplication>
#include <functional>

namespace korvix {

// The application object of the editor. It is the one place where an error that
// no handler caught is reported: the exception's text is shown in an error box
// and the event loop goes on, so a failed command stops where it failed and the
// program stays usable.
class TKorvixApplication : public QApplication {
  Q_OBJECT
 public:
  TKorvixApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Shows `text` as the report of an uncaught error; also used by code that runs
  // outside the event loop (the start of the program).
  static void ReportError(const QString& text);

  // Runs `action` and reports an error it raises instead of letting it travel on.
  // Handlers called from Qt's signal frames use it: those frames are built without
  // exception support, so an error must not pass through them.
  static void RunReporting(const std::function<void()>& action);
};

}  // namespace korvix
