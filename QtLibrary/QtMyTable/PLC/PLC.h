#pragma once

#include <QByteArray>
#include <QObject>

// The controller's program numberings and the byte templates of its protocol
// frames. Never instantiated: only the enumeration and the static templates
// are used.
class PLC : public QObject
{
    Q_OBJECT
public:
    enum TaskType {
        Task23 = 23,
        Task67 = 67,
        Menu22 = 22,
        Menu66 = 66,
        Scan18 = 18,
        Scan60 = 60,
        Scan61 = 61,
        Scan62 = 62,
        Dater20 = 20,
        Dater64 = 64,
        ShortcutVar21 = 21,
        ShortcutVar65 = 65,
        SystemTime19 = 19,
        SystemTime63 = 63,
    };
    Q_ENUM(TaskType)

    // Command word, then the 12-byte password area (zero here); the driver fills
    // in the password, appends operands and closes the frame.
    static const QByteArray GetInformation;
    static const QByteArray CheckDevice;
    static const QByteArray PLCUpload;
    static const QByteArray PLCUploadQuit;
    static const QByteArray PLCUploadOne;
    static const QByteArray PLCFormat;
    static const QByteArray PLCRestart;
    static const QByteArray MCOM_RUN;
    static const QByteArray PLCForceRun;
    static const QByteArray PLCMonitorPointer;
    static const QByteArray PLCScreenOpen;
    static const QByteArray PLCScreenClose;
    static const QByteArray PLCErrorTime;
    static const QByteArray UpgradeSure;
    static const QByteArray PLCDebug;
    static const QByteArray PLCNextStep;
    static const QByteArray PLCBackStep;
    static const QByteArray PLCQuicken;

private:
    PLC() = delete;
};
