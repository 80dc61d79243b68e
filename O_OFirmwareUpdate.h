#pragma once

#include <QByteArray>
#include <QFileDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "O_OFirmwarePackets.h"

class O_ODevicePLCPlus;
class O_ODialog;

// The firmware page object: reads a firmware file into packets of 6144
// bytes, asks the user to confirm and hands a copy of the packets to the PLC
// page's current driver. Lives in the GUI thread; the driver in its own.
class O_OFirmwareUpdate : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qulonglong firmwareFileSize MEMBER firmwareFileSize WRITE set_firmwareFileSize NOTIFY firmwareFileSizeChanged)
    Q_PROPERTY(int currentPack MEMBER currentPack WRITE set_currentPack NOTIFY currentPackChanged)
    Q_PROPERTY(QUrl fileUrl MEMBER fileUrl WRITE set_fileUrl NOTIFY fileUrlChanged)
public:
    static constexpr int PayloadSize = O_OFirmwarePackets::PayloadSize;
    static constexpr int PacketSize = O_OFirmwarePackets::PacketSize;

    explicit O_OFirmwareUpdate(QObject* parent = nullptr);
    ~O_OFirmwareUpdate() override;

    // Start-up registers the QML type through this.
    static void registerQmlType();
    // The centre box that asks for confirmation; set once it is built.
    static void setCenterDialog(O_ODialog* dialog);

    Q_INVOKABLE void firmwareOpenFile(QString path);
    Q_INVOKABLE void firmwareWrite();
    Q_INVOKABLE void open();

    // The answer of the confirmation box.
    void confirmed(const QString& button);
    // The page's current driver, as its document announces it.
    void setDriver(O_ODevicePLCPlus* device);

    void firmwareShowMessage(const QString& text);
    void firmwareCreateRadom(int n);

    const QList<QByteArray>& packets() const { return packetList; }

    qulonglong firmwareFileSize = 0;
    int currentPack = 0;
    QUrl fileUrl;
    QFileDialog fileDialog;

public slots:
    void set_firmwareFileSize(qulonglong size);
    void set_currentPack(int pack);
    void set_fileUrl(const QUrl& url);

signals:
    void firmwareFileSizeChanged();
    void currentPackChanged();
    void fileUrlChanged();
    void firmwareTextAppend(QString text);

private:
    void followPageDriver();
    void connectDriver();

    QList<QByteArray> packetList;
    QPointer<O_ODevicePLCPlus> driver;
    QPointer<O_ODevicePLCPlus> connectedDriver;
};
