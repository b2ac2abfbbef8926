// The message boxes of the program's own prompt (no scripted answerer installed):
// which button Enter presses in each kind of question.
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "common/prompt.h"
#include "dialog_test_support.h"

using namespace korvix;

class PromptTest : public QObject {
  Q_OBJECT

  // Asks through `ask` and presses Enter on the box once it shows; the answer, and
  // in `shownDefault` the caption of the box's default button.
  TPromptAnswer AnswerWithEnter(const std::function<TPromptAnswer()>& ask, QString& shownDefault) {
    test::WhenModalShows([&shownDefault](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (!box) {
        modal->close();
        return;
      }
      shownDefault = box->defaultButton() ? box->defaultButton()->text() : QStringLiteral("none");
      QTest::keyClick(box, Qt::Key_Return);
    });
    return ask();
  }

 private slots:
  void enterAnswersNoToAQuestionThatGoesAheadAnyway() {
    QString shown;
    const TPromptAnswer answer = AnswerWithEnter(
        [] {
          return Prompt().ConfirmAnyway(nullptr,
                                        QStringLiteral("1 level has errors: save anyway?"));
        },
        shown);
    QCOMPARE(answer, TPromptAnswer::No);
    QCOMPARE(shown.remove(QLatin1Char('&')), QStringLiteral("No"));
  }

  // The other questions keep Yes as their default, so the two kinds differ.
  void enterAnswersYesToAnOrdinaryQuestion() {
    for (const bool warning : {false, true}) {
      QString shown;
      const TPromptAnswer answer = AnswerWithEnter(
          [warning] {
            const QString text = QStringLiteral("Do you wish to proceed?");
            return warning ? Prompt().ConfirmWarning(nullptr, text, false)
                           : Prompt().Confirm(nullptr, text, true);
          },
          shown);
      QCOMPARE(answer, TPromptAnswer::Yes);
      QCOMPARE(shown.remove(QLatin1Char('&')), QStringLiteral("Yes"));
    }
  }
};

QTEST_MAIN(PromptTest)
#include "dialog_prompt_test.moc"
