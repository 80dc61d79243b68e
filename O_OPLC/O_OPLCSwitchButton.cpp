#include "O_OPLCSwitchButton.h"
