#pragma once

#include <QString>

#include "rom/save_result.h"

namespace korvix {

// What the editor tells the user when a save, or the packing for Play Test, failed:
// the message of its kind and, on a second line, its cause.
QString SaveFailureMessage(const TSaveResult& result);

}  // namespace korvix
