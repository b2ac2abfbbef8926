#pragma once

#include <QString>

namespace korvix {

// Starts playing one of the program's own sound resources (":/sounds/<name>.wav")
// and returns at once. Where the build has no audio support, or the machine has no
// audio device, nothing is heard and nothing fails.
void PlaySoundResource(const QString& name);

}  // namespace korvix
