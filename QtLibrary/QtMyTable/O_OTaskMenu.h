#pragma once

#include <QList>
#include <QObject>
#include <QString>

// The controller's settings menu as the program keeps it. So far it holds
// what the task images read: the run/stop default of every task and the
// pulse-output axes' settings. It lives in the GUI thread.
class O_OTaskMenu : public QObject
{
    Q_OBJECT
public:
    // One pulse-output axis.
    struct PulseSetting
    {
        int unit = 0;                                         // 0 mm, 1 turns, 2 pulses
        QString subdivision = QStringLiteral("03200");        // pulses per turn
        QString distancePerLap = QStringLiteral("010.00");    // mm per turn
        QString accelerationTime = QStringLiteral("1000");    // ms
        int powerOnHoming = 0;                                // 0 off, 1 forward, 2 reverse
        int probeInput = 0;                                   // X00 to X15
        QString homingSpeed = QStringLiteral("3000");
    };

    explicit O_OTaskMenu(QObject* parent = nullptr);

    // The byte a task image carries for the task: the low byte of its entry;
    // a task without an entry (65, or above 20 under numbering 23) gets 0.
    int runStopDefault(int task) const;

    QList<ushort> taskDefault;           // 0 stop, 1 run, by task number
    QList<PulseSetting> pulseSettings;   // axes X, Y, Z, W

signals:
    void taskDefaultChanged();
};
