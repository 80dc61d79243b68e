/*
 * Lends out the attached-data records of this family and collects them again. The pool is a
 * function-local static, so it is made on first use.
 */
#include "O_OMqttAttachedData.h"

#include "O_OMqttRecordPool.h"

namespace {
O_OMqttRecordPool<O_OMqttAttachedData>& mqttAttachedDatas()
{
    static O_OMqttRecordPool<O_OMqttAttachedData> pool;
    return pool;
}
}

O_OMqttAttachedData::~O_OMqttAttachedData() = default;

O_OMqttAttachedData* O_OMqttAttachedData::getAttachedData()
{
    return mqttAttachedDatas().take();
}

void O_OMqttAttachedData::recoveryAttachedData(O_OMqttAttachedData* data)
{
    mqttAttachedDatas().give(data);
}

int O_OMqttAttachedData::pooledCount()
{
    return mqttAttachedDatas().size();
}
