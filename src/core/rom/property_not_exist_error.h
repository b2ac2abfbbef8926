#pragma once

#include "rom/errors.h"

namespace korvix {

// A property name looked up in a property list that holds no property of that name.
// Every name the program looks up is a data-file key, so this marks a faulty caller.
class EPROPERTYNOTEXIST : public EKorvixError {
 public:
  EPROPERTYNOTEXIST() : EKorvixError("Property does not exist.") {}
};

}  // namespace korvix
