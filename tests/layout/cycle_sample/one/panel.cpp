#include "one/panel.h"
#include "two/view.h"
