#pragma once
// The rig's change log of channel statuses and work modes. The log records
// from the rig's start (every zone device feeds it), appends every
// notification to "notification.dat" and keeps the newest ones in memory
// (at most `memoryLimit`); the window "通知详情" only shows those, oldest at
// the top.

#include "UiMade.h"
#include "XM_RIG_Notification.h"

#include <QList>
#include <QObject>
#include <QQuickWindow>

#include <functional>

class O_OLineEditFrameAuto;
class O_OListViewOld;
class O_OTextLeftAuto;
class QQuickComboBox;
class QTimer;

class XM_RIG_NotificationLog : public QObject
{
    Q_OBJECT
public:
    static constexpr int flushInterval = 2000;
    // Months of running must not grow the list without end: past the limit
    // the oldest are dropped from memory down to `trimTo` at once (the
    // window then shows its rows anew); the file keeps them all.
    static constexpr int memoryLimit = 10000;
    static constexpr int trimTo = 9000;

    // Loads the stored notifications; a problem with the file goes to
    // message() after construction.
    explicit XM_RIG_NotificationLog(QObject* parent = nullptr,
                                    const QString& fileName = QStringLiteral("notification.dat"));

    void addNotification(int zone, int channel, int kind);
    // The file's absolute path: its name is relative to the working folder.
    QString filePath() const;

    QList<XM_RIG_Notification> list;
    QString fileProblem;
    // Seam for tests: the time a notification gets.
    std::function<qint64()> clock;
    // Flushes the file 2000 ms after the latest notification.
    QTimer* flushTimer = nullptr;

signals:
    void added(int row);
    // The oldest records left memory: the rows are no longer those shown.
    void trimmed();
    // The first append that failed, and the end of a run of failures.
    void message(const QString& text);

private:
    void noteWrite(bool ok);

    XM_RIG_NotificationFile file;
    bool writeFailing = false;
};

class XM_RIG_NotificationWindow : public QQuickWindow
{
    Q_OBJECT
public:
    explicit XM_RIG_NotificationWindow(XM_RIG_NotificationLog* log, QWindow* parent = nullptr);
    ~XM_RIG_NotificationWindow() override;

    XM_RIG_NotificationLog* log = nullptr;
    O_OListViewOld* list = nullptr;
    // The filter row: date, zone and channel choices holding "全部" and the
    // start and end times. They do not narrow the list, which always shows
    // every record.
    QList<QQuickComboBox*> filterBoxes;
    QList<O_OLineEditFrameAuto*> filterTimes;
    // "通知文件: " and the file's absolute path.
    O_OTextLeftAuto* fileLine = nullptr;

private:
    // The filter boxes.
    UiMade made;
};

// The log the row delegates read: that of the window built last.
extern XM_RIG_NotificationLog* notificationLog;
