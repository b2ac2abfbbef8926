#pragma once

// Helpers shared by the dialog tests: a prompt that records every message and
// answers questions from a script, installed for the lifetime of the object.

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QListView>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "common/prompt.h"

namespace korvix::test {

class TScriptedPrompt final : public TPrompt {
 public:
  TScriptedPrompt() : previous_(SetPrompt(this)) {}
  ~TScriptedPrompt() override { SetPrompt(previous_); }

  void Information(QWidget*, const QString& text) override { messages.append(text); }
  void Error(QWidget*, const QString& text) override { errors.append(text); }
  TPromptAnswer Confirm(QWidget*, const QString& text, bool) override {
    questions.append(text);
    return answers.isEmpty() ? TPromptAnswer::No : answers.takeFirst();
  }

  // Plain boxes and warning confirmations are also kept in messages and questions,
  // so a test that only counts those sees every box.
  void Plain(QWidget* parent, const QString& text) override {
    plainMessages.append(text);
    Information(parent, text);
  }
  TPromptAnswer ConfirmWarning(QWidget* parent, const QString& text, bool withCancel) override {
    warningQuestions.append(text);
    return Confirm(parent, text, withCancel);
  }
  // Questions whose default button is No; kept in warningQuestions and questions too.
  TPromptAnswer ConfirmAnyway(QWidget* parent, const QString& text) override {
    noDefaultQuestions.append(text);
    return ConfirmWarning(parent, text, false);
  }

  QStringList messages;
  QStringList errors;
  QStringList questions;
  QStringList plainMessages;
  QStringList warningQuestions;
  QStringList noDefaultQuestions;
  QList<TPromptAnswer> answers;

 private:
  TPrompt* previous_;
};

// Runs `action` once the next modal window (a file chooser or a colour dialog)
// is up, so a test can drive a native-looking chooser that exec() blocks on. The
// modal window active when this is called (the dialog under test, when it is
// modal) is never the one acted on; and a chooser that never comes stops the
// watch after a while instead of leaving it to close some later window.
inline void WhenModalShows(std::function<void(QWidget*)> action) {
  QPointer<QWidget> before = QApplication::activeModalWidget();
  auto* timer = new QTimer(qApp);
  auto ticks = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, action, before, ticks] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != before.data()) {
      timer->stop();
      timer->deleteLater();
      action(modal);
    } else if (++*ticks > 3000) {  // 30 s
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(10);
}

// Answers an open file chooser with `path` as a user typing the whole path would.
// The path goes straight into the name box, so the answer never depends on the
// chooser's folder listing having caught up (selectFile changes folder in the
// background, and accept() on a busy machine could then look for the file in the
// old folder and stop at a "file not found" box).
inline void AcceptChooser(QFileDialog* chooser, const QString& path) {
  chooser->setOption(QFileDialog::DontConfirmOverwrite, true);  // the test chose to replace
  if (auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
    name->setText(path);
  } else {
    chooser->selectFile(path);
  }
  QMetaObject::invokeMethod(chooser, "accept");
}

// The names that `chooser` lists in its folder under the name filter whose caption
// starts with `filterCaption`. The listing fills in the background, so this waits
// (for a while at most) until every name of `expected` is there, and returns what
// is listed then: a name the filter hides is missing from the answer.
inline QStringList ChooserListing(QFileDialog* chooser, const QString& filterCaption,
                                  const QStringList& expected) {
  for (const QString& filter : chooser->nameFilters()) {
    if (filter.startsWith(filterCaption)) chooser->selectNameFilter(filter);
  }
  auto* view = chooser->findChild<QListView*>(QStringLiteral("listView"));
  QStringList names;
  // Whether every expected name came is for the caller to judge from the answer.
  [[maybe_unused]] const bool complete = QTest::qWaitFor(
      [&] {
        names.clear();
        if (!view || !view->model()) return false;
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
          names << view->model()->index(row, 0, root).data().toString();
        }
        for (const QString& name : expected) {
          if (!names.contains(name)) return false;
        }
        return true;
      },
      10000);
  return names;
}

}  // namespace korvix::test

// A game built from the core's fixture: two mazes, the fixture's byte layout, no
// file on disk unless a path is given (Save then writes there).
#include <memory>

#include "fixtures/rom_fixture.h"
#include "model/rom_data.h"

namespace korvix::test {

inline fixtures::TGameFixture TwoMazeFixture() {
  fixtures::TGameFixture game;
  game.Mazes = {fixtures::PatternMaze(1), fixtures::PatternMaze(2)};
  return game;
}

inline std::unique_ptr<TROMData> MakeRom(const fixtures::TGameFixture& game,
                                         const std::string& fileName = {}) {
  auto rom = std::make_unique<TROMData>(game.Image(), game.DataFileText(), fileName);
  rom->LoadDefaultPalette();
  rom->SelectLevel(0);
  return rom;
}

}  // namespace korvix::test
