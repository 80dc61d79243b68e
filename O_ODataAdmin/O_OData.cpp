#include "O_OData.h"

#include "O_ODeviceModel.h"

#include <QTime>

O_OData::O_OData(QObject* parent)
    : QObject(parent)
{
}

void O_OData::popUpMsg(const QString& text)
{
    emit popUpMessage(QLatin1Char('[') + QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))
                      + QStringLiteral("]    ") + text);
}

void O_OData::set_deviceModel(O_ODeviceModel* value)
{
    if (m_deviceModel == value)
        return;
    m_deviceModel = value;
    emit deviceModelChanged();
}
