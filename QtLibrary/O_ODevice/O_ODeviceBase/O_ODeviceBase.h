#pragma once

#include <QObject>
#include <QString>
#include <QVersionNumber>

// The base of every device of the older device stack. So far it holds what
// the task encoder reads of an older controller: its type text and its
// firmware version, which the controller's identification reply sets.
class O_ODeviceBase : public QObject
{
    Q_OBJECT
public:
    explicit O_ODeviceBase(QObject* parent = nullptr);

    QString type;                    // the "Type:" text of the identification reply
    QVersionNumber version{3, 2};    // until the controller reports its own
};
