#pragma once
// One notification of the rig (a channel's work mode or status changed),
// its detail text and the file "notification.dat" that keeps them all.

#include <QFile>
#include <QList>
#include <QString>

struct XM_RIG_Notification {
    qint64 time = 0;     // ms since 1970-01-01 00:00 UTC
    qint32 zone = 0;     // zone index 0-15
    qint32 channel = 0;  // channel index 0-15
    qint32 kind = 0;     // status 0-7, work mode + 8

    static QString detailText(int kind);
};

class XM_RIG_NotificationFile
{
public:
    static constexpr qint32 formatNumber = 200;
    static constexpr int recordSize = 20;

    explicit XM_RIG_NotificationFile(const QString& fileName = QStringLiteral("notification.dat"));

    // Reads the newest `newest` stored notifications (all for -1) and
    // leaves the file open for appending. A file with a bad head is moved
    // aside and a fresh one started; a record cut short at the end is cut
    // off. message() tells the user.
    QList<XM_RIG_Notification> open(int newest = -1);
    bool append(const XM_RIG_Notification& notification);
    bool flush();
    void close() { file.close(); }
    QString fileName() const { return file.fileName(); }
    QString message() const { return lastMessage; }

private:
    QFile file;
    QString lastMessage;
};
