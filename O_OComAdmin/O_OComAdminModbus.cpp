#include "O_OComAdmin.h"

void O_OComAdmin::dealWithPLCModbus() {}
