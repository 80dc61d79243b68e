#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVersionNumber>

// What an Air724 module last reported about itself in its information reply.
class O_ODeviceInfoAir724 : public QObject
{
public:
    explicit O_ODeviceInfoAir724(QObject* parent = nullptr);

    // Copies the reply's members that are present; the others keep their values.
    void setDeviceInfo(const QJsonObject& object);
    // Model, "-", version, "(", IMEI, ")".
    QString mergeInformation() const;

    QString firmwareName;
    QString serialNumber;
    QString imei;
    QString modelType;
    QString muid;
    QString o_oFirmwareName;
    QVersionNumber o_oVersion{3, 2};
    QString kvScriptName;
    QVersionNumber kvVersion{3, 2};
};
