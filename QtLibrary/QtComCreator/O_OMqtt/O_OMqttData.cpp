/*
 * Holds the out-of-line destructor of this family's pair record.
 */
#include "O_OMqttData.h"

O_OMqttData::~O_OMqttData() = default;
