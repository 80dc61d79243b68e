#include "O_ODataAdmin.h"

#include "O_OComCreator.h"
#include "O_ODeviceModel.h"
#include "O_ODeviceStatusInterface.h"
#include "O_OFileTask.h"

#include <QQmlEngine>
#include <QSqlQuery>

O_ODataAdmin* O_ODataAdmin::dataAdmin = nullptr;

O_ODataAdmin::O_ODataAdmin(QObject* parent)
    : O_OData(parent)
{
    dataAdmin = this;
    O_OFileTask::dataAdmin = this;
    // Its models work on these tables; the settings store has only its own.
    createTables();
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


bool O_ODataAdmin::createTables()
{
    const QStringList statements{
        QStringLiteral("Create Table If Not Exists Device (Text1 nvarchar(300), Text2 nvarchar(300), "
                       "Text3 nvarchar(300), Id nvarchar(300), Address nvarchar(300), ComWay nvarchar(300), "
                       "ComName nvarchar(300), Postscript nvarchar(300))"),
        QStringLiteral("Create Table If Not Exists PlcPassword (Id nvarchar(300) Primary Key Not NULL, "
                       "First nvarchar(300), Second nvarchar(300))"),
        QStringLiteral("Create Table If Not Exists Korvane4G (Imei nvarchar(300) Primary Key Not NULL, "
                       "Password nvarchar(300))"),
        QStringLiteral("Create Table If Not Exists SerialPort (Name nvarchar(300), BaudRate int, DataBits int, "
                       "Parity int, StopBits int)"),
    };
    bool ok = true;
    for (const QString& statement : statements) {
        QSqlQuery query;
        ok = query.exec(statement) && ok;
    }
    return ok;
}
