/*
 * Gives O_OGeneralTableModel its member code by including the shared table implementation under
 * its class name.
 */
#include "O_OGeneralTableModel.h"

#define O_OTABLE_MODEL_CLASS O_OGeneralTableModel
#include "O_OTableModelCommon.inc"
#undef O_OTABLE_MODEL_CLASS
