#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>

class O_ODeviceBase;
class PriorityGroup;
struct Senders;

// The request administrator of one link of the older device stack: its
// priority groups by index; every frame a group sends leaves through write,
// and what the link receives goes to the group of the current index.
class QtComAdmin : public QObject
{
    Q_OBJECT
public:
    explicit QtComAdmin(QObject* parent = nullptr);

    // ms a restart rests before the groups start again. Tests shorten it.
    inline static int restartDelayMs = 1000;

    int currentIndex = -1;
    QMap<int, PriorityGroup*> priorityGroups;

    PriorityGroup* addDevices(int index, const QList<O_ODeviceBase*>& devices);
    PriorityGroup* addDevices(int index, O_ODeviceBase* device);
    PriorityGroup* addDevices(int index, Senders* sender, bool emergency);
    int contains(PriorityGroup* group) const;
    void start();
    void stop();
    void restart();
    void setCurrentIndex(int index);
    void clear(int index);
    void clear();
    // The groups of a and b exchange their indexes; when one of them was the
    // first (lowest) group, the administrator restarts.
    void swap(int a, int b);
    void swap(PriorityGroup* a, PriorityGroup* b);
    void moveBegin(int index);
    void moveLast(int index);
    void moveBegin(PriorityGroup* group);
    void moveLast(PriorityGroup* group);

signals:
    void write(QByteArray data);

public slots:
    void receive(QByteArray byteData);
};
