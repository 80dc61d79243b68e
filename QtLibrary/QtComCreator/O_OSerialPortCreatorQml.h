#pragma once
// What QML sees as "SP": every change is posted to the serial-port creator in
// its thread and returns at once; the two queries wait for the creator's
// answer.

#include <QObject>
#include <QString>

class O_OSerialPortCreator;

class O_OSerialPortCreatorQml : public QObject
{
    Q_OBJECT
public:
    static O_OSerialPortCreatorQml* instance();
    // The process uses instance(); tests pair a face with a creator of their own.
    explicit O_OSerialPortCreatorQml(O_OSerialPortCreator* creator, QObject* parent = nullptr);

    O_OSerialPortCreator* serialPortCreator = nullptr;

    Q_INVOKABLE void setSerialPort(QString com, QString baudRate, QString dataBits, QString parity, QString stopBits);
    Q_INVOKABLE void addSerialPortSearch(QString com, QString baudRate, QString dataBits, QString parity,
                                         QString stopBits);
    Q_INVOKABLE void setSerialPortSearchDv(QString com, QObject* searchDv);
    Q_INVOKABLE void addDevice(QString com, QObject* device);
    Q_INVOKABLE void setSerialPortB(QString serialPortFlag, QString baudRate, QString dataBits, QString parity,
                                    QString stopBits);
    Q_INVOKABLE void addSerialPortSearchB(QString serialPortFlag, QString baudRate, QString dataBits, QString parity,
                                          QString stopBits);
    Q_INVOKABLE void setSerialPortSearchDvB(QString serialPortFlag, QObject* searchDv);
    Q_INVOKABLE void addDeviceB(QString serialPortFlag, QObject* device);
    Q_INVOKABLE void switchSerialPortFlag(QString com, QString serialPortFlag, int times);
    Q_INVOKABLE void switchSerialPortFlag(QString com, QString serialPortFlag);
    Q_INVOKABLE QString getSerialPortFlag(QString com);
    Q_INVOKABLE bool compareSerialPortFlag(QString com, QString serialPortFlag);
    Q_INVOKABLE void clearDevice(QObject* device);
    Q_INVOKABLE void zombieDevice(QObject* device);
    Q_INVOKABLE void startSearch();
    Q_INVOKABLE void stopSearch(QString com, QString serialPortFlag);

private:
    template<typename Call>
    void post(Call call);
    template<typename Result, typename Call>
    Result ask(Call call);
};
