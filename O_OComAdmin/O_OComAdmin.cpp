#include "O_OComAdmin.h"

#include <QTimer>

O_OComAdmin::O_OComAdmin(QObject* parent)
    : O_OComAdminBase(parent)
{
}

O_OComAdmin::~O_OComAdmin() = default;

void O_OComAdmin::initPLC() {}
void O_OComAdmin::operationPLC(int) {}
void O_OComAdmin::checkDevice() {}
void O_OComAdmin::setDeviceTypeRawData(QString) {}
QString O_OComAdmin::mergeInformation() const
{
    return type + QLatin1Char('-') + versionText + QLatin1Char('(') + model + QLatin1Char(')');
}
void O_OComAdmin::setIsOnline(bool online) { O_OComAdminBase::setIsOnline(online); }
void O_OComAdmin::checkOnline() {}
void O_OComAdmin::passwordError(const QString&) {}
void O_OComAdmin::dealWithDownLoad() {}
void O_OComAdmin::taskDataProcessing() {}
void O_OComAdmin::writeFirmware(const QList<QByteArray>&) {}
int O_OComAdmin::menuSlot() const { return 66; }
int O_OComAdmin::lastTask() const { return 65; }
bool O_OComAdmin::pretreatment() { return false; }
bool O_OComAdmin::createCondition() { return true; }
void O_OComAdmin::dealWithDatas() {}
void O_OComAdmin::slot_upLoadTimer8266() {}
void O_OComAdmin::queueFrame(int, const QString&) {}
void O_OComAdmin::downloadCurrent() {}
void O_OComAdmin::downloadTables(int) {}
void O_OComAdmin::say(const QString&) {}
void O_OComAdmin::writeRaw(const QByteArray&) {}
void O_OComAdmin::switchNumbering(int) {}
void O_OComAdmin::dealWithFormatOrRestart(const QString&, const QString&, const QString&) {}
void O_OComAdmin::dealWithFirmware() {}
void O_OComAdmin::takeUploadBlock() {}
QString O_OComAdmin::taskNumberText(int task) const { return QString::number(task); }
