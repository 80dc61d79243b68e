#pragma once
// What QML sees as "SP": every change is posted to the serial-port creator in
// its thread and returns at once. The two queries answer from a copy of the
// creator's port table kept here, in the face's thread, from the creator's
// signals: a search keeps the creator's thread busy opening ports, and a
// query that waited for it would stall the GUI for several frames. Only a
// query made while this face's own changes are still on their way waits for
// them, so that it reflects what the caller has just asked for.

#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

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

signals:
    // A page's port would not open, with the system's reason (said once
    // until it opens), and when it opened: a page says it on its card.
    void portOpenFailed(QString com, QString why);
    void portOpened(QString com);

private:
    template<typename Call>
    void post(Call call);
    template<typename Result, typename Call>
    Result ask(Call call);
    // True when the copy holds everything this face's changes did.
    bool copyIsCurrent();

    // Port name -> the flag holding it (empty: none); a port absent here
    // does not exist.
    QHash<QString, QString> m_portFlags;
    // Changes posted by this face, and those the creator has finished; the
    // latter is counted in the creator's thread, and shared so that a call
    // that finishes after the face is gone touches nothing freed.
    quint64 m_posted = 0;
    std::shared_ptr<std::atomic<quint64>> m_finished = std::make_shared<std::atomic<quint64>>(0);
};
