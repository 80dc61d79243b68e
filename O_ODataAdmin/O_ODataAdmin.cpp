#include "O_ODataAdmin.h"

#include "O_OComCreator.h"
#include "O_ODeviceModel.h"
#include "O_ODeviceStatusInterface.h"

#include <QQmlEngine>

O_ODataAdmin* O_ODataAdmin::dataAdmin = nullptr;

O_ODataAdmin::O_ODataAdmin(QObject* parent)
    : O_OData(parent)
{
    dataAdmin = this;
    setObjectName(QStringLiteral("O_ODataAdmin!!!"));
    connect(O_OComCreator::instance(), &O_OComCreator::message, this, &O_OData::popUpMsg);
}

void O_ODataAdmin::registerQmlTypes()
{
    qmlRegisterType<O_ODataAdmin>("O_ODataAdmin", 1, 0, "O_ODataAdmin");
    qmlRegisterType<O_ODeviceStatusInterface>("O_ODeviceStatusInterface", 1, 0, "O_ODeviceStatusInterface");
    qmlRegisterUncreatableType<O_ODeviceModel>("O_ODeviceModel", 1, 0, "O_ODeviceModel",
                                               QStringLiteral("made by the program"));
}

