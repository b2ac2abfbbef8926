#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace korvix {

// The about box. It watches the characters typed while it has the focus: the
// code "ZUZA", typed as the first four characters since the buffer was last
// emptied, plays the program's sound of that name.
class TfrmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmAbout(QWidget* parent = nullptr);

  // The address the homepage label opens.
  static QString HomepageAddress();

  QLabel* lblHomepage() const { return lblHomepage_; }
  // Where the program keeps its files.
  QLabel* lblFolders() const { return lblFolders_; }
  QPushButton* cmdOK() const { return cmdOK_; }
  const QString& TypedKeys() const { return typedKeys_; }

 signals:
  // Emitted each time the box starts playing the sound resource `name`.
  void SoundStarted(const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void KeyTyped(const QString& text);

  QLabel* lblHomepage_ = nullptr;
  QLabel* lblFolders_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QString typedKeys_;
};

}  // namespace korvix
