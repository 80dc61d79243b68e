#include "O_OAir724SwitchButton.h"
