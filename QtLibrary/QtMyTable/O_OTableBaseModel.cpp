/*
 * Gives O_OTableBaseModel its member code by including the shared table implementation under its
 * class name.
 */
#include "O_OTableBaseModel.h"

#define O_OTABLE_MODEL_CLASS O_OTableBaseModel
#include "O_OTableModelCommon.inc"
#undef O_OTABLE_MODEL_CLASS
