#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "console/play_copy.h"

namespace korvix {

class TEditorConfig;
class TMazeCheckState;
class TROMData;
class TfrmPlayTest;

// The Play Test command between the editor and its play window: checks that the core
// the preferences name is there (else says which package to install, and nothing else
// happens), packs the game as it is being edited into a copy in memory at the level on
// screen (when the mazes do not fit, the message Save gives, and no play), and shows
// the one play window, which then asks here for the game again on F5 and, with
// "Reload on edit", after every change.
class TPlayTestLauncher : public QObject {
  Q_OBJECT

 public:
  // game gives the game the editor shows, nullptr while none is open.
  TPlayTestLauncher(TEditorConfig& config, std::function<const TROMData*()> game, QWidget* parent);
  ~TPlayTestLauncher() override;

  // The maze checks that Play Test runs on the copy's packing before anything is
  // played, asking "N levels have errors: play anyway?" while the preference asks;
  // none (the default) plays without asking.
  void CheckMazesWith(TMazeCheckState* checks) { checks_ = checks; }
  // The Play Test command (F9): the core checked, the game packed once into its copy,
  // the maze checks run on that packing and their question asked, then played. True
  // when the window plays the game.
  bool PlayTest();
  // Whether the core the preferences name is there; when not, says which package to
  // install (NoCoreMessage) and gives false. PlayTest asks it first, before any other
  // question about playing.
  bool CoreReady() const;
  // The editor's game changed (an edit, an undo, another level shown).
  void GameChanged();
  // The window while it is open.
  TfrmPlayTest* Window() const;
  // Ends the play window and its helper (the editor closes the game or itself).
  void Close();

  static QString NoCoreMessage(const QString& coreFileName);

 signals:
  // The play window's Preferences button: the editor shows its preferences (modal)
  // before this returns; the core they name then plays the game.
  void PreferencesRequested();

 private:
  void Reload();
  void ChooseCore();
  QString HelperFileName() const;
  // The copy of game that plays level, with the palette routine of the Resources.
  TPlayCopy MakeCopy(const TROMData& game, int level);

  TEditorConfig& config_;
  std::function<const TROMData*()> game_;
  QWidget* parent_;
  QPointer<TfrmPlayTest> window_;
  std::vector<uint8_t> routine_;  // palhack.bin, once read
  TMazeCheckState* checks_ = nullptr;
};

}  // namespace korvix
