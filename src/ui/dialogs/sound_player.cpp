#include "dialogs/sound_player.h"

#include <QCoreApplication>
#include <QHash>
#include <QUrl>

#ifdef KORVIX_HAVE_MULTIMEDIA
#include <QSoundEffect>
#endif

// The resources live in a static library, so they must be registered by hand.
static void InitDialogResources() {
  Q_INIT_RESOURCE(dialogs);
}

namespace korvix {

void PlaySoundResource(const QString& name) {
  static const bool registered = (InitDialogResources(), true);
  (void)registered;
#ifdef KORVIX_HAVE_MULTIMEDIA
  // The effects belong to the application, not to the window that asked: the sound
  // keeps playing after a dialog closes, and each one is decoded only once.
  static QHash<QString, QSoundEffect*> effects;
  QSoundEffect*& effect = effects[name];
  if (!effect) {
    effect = new QSoundEffect(QCoreApplication::instance());
    effect->setSource(QUrl(QStringLiteral("qrc:/sounds/%1.wav").arg(name)));
  }
  effect->stop();
  effect->play();
#else
  (void)name;
#endif
}

}  // namespace korvix
