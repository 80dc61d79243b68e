#pragma once
// One TCP link of the request stack: the socket owns a request scheduler and
// serves its devices through it while it is connected.

#include <QList>
#include <QTcpSocket>

class O_OComAdminPlus;
class O_ODevice;
class O_OTcpSocketQml;

class O_OTcpSocket : public QTcpSocket
{
    Q_OBJECT
public:
    explicit O_OTcpSocket(QObject* parent = nullptr);
    // Clears the scheduler and detaches the devices, as clearDevice does.
    ~O_OTcpSocket() override;

    O_OComAdminPlus* comAdminPlus = nullptr;
    QList<O_ODevice*> devices;
    O_OTcpSocketQml* socketQml = nullptr;
    // While its server still checks who dialled, what arrives is the
    // server's to read, not the scheduler's.
    bool screened = false;

    // Anything that is not an O_ODevice is refused with a message.
    void addDevice(QObject* device);
    void clearDevice();
    void zombieDevice();

    // An accepted connection gets the same low-delay option as one made out.
    bool setSocketDescriptor(qintptr socketDescriptor, SocketState state = ConnectedState,
                             OpenMode openMode = ReadWrite) override;

protected:
    // Binds every listed device through setComAdminPlus, so that a device
    // coming from another link leaves that link's queue first.
    void bindDevices();
    // The subject of this link's error messages.
    virtual QString linkName() const;

private:
    void detachDevices();
    void writeAtOnce(const QByteArray& bytes);
    void setLowDelay();
};
