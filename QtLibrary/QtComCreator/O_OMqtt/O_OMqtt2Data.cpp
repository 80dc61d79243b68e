/*
 * Holds the out-of-line destructor of a topic pair's record.
 */
#include "O_OMqtt2Data.h"

O_OMqtt2Data::~O_OMqtt2Data() = default;
