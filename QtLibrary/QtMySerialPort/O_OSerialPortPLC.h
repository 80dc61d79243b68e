#pragma once

#include <QList>
#include <QObject>

class O_OComAdmin;
class QSerialPort;
class QTimer;

// Finds a controller when neither its port nor its line settings are known:
// every port is set to one candidate setting per tick and asked for the
// controller's identification at once; the first port that answers wins and
// its setting is remembered ("serialSave") to be tried first next time.
// Ports come from O_OComCreator's port lister. Lives in the thread that calls
// init; no locks.
class O_OSerialPortPLC : public QObject
{
    Q_OBJECT
public:
    // Candidate numbers run 0..lastCandidate: baud index * 9 + format index.
    static constexpr int formatCount = 9;
    static constexpr int lastCandidate = 98;

    O_OSerialPortPLC();
    ~O_OSerialPortPLC() override;

    O_OComAdmin* handler = nullptr;
    QTimer* searchTimer = nullptr;
    int phase = 0;
    int candidate = 0;
    int listPosition = 0;
    int baudIndex = 0;
    int formatIndex = 0;
    QList<int> preferredList;
    QSerialPort* foundPort = nullptr;
    QSerialPort* answeringPort = nullptr;
    QList<QSerialPort*> testPorts;
    QList<QSerialPort*> availablePorts;

    void init();
    void startSearch();
    void getSerialPort();
    void searchSerialPort();
    void calculateCom(QSerialPort* port);
    void calcCom(int baudIndex, int notEightBits, int parityIndex, int stopIndex);

    // The baud rate and tick interval (ms) of a baud index; 0 for none.
    static qint32 baudRateOf(int baudIndex);
    static int tickIntervalOf(int baudIndex);
    // The shortest tick (ms) of every search from now on; 0, the default,
    // keeps each baud rate's own. A peer slower to answer than a controller
    // on a real line (a simulator on a loaded machine) answers before the
    // setting changes. Read as each try starts, after its "Try to open"
    // line is said: set by a listener of that line, it holds for that try.
    static void setTickFloor(int ms);
    // Stores a candidate as the setting to try first, as a find does.
    static void remember(int candidateNumber);

private:
    void found();
    void endSearch();
    void tryCandidate();
    void nextCandidate();
    void receive(QSerialPort* port);
    void dropPort(QSerialPort* port);
    void putFirst(int candidateNumber);
    void recordFoundDevice(QSerialPort* port);
};
