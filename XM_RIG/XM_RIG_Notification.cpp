/*
 * Gives notifications their wording and keeps them as fixed-size records behind a file head.
 * open() comes first: it lets XM_RIG_DataFile check or repair the file, reads the newest records
 * and leaves the position at the end, where append() adds one record at a time and flush() pushes
 * them out. When opening fails, append() and flush() return false and the caller carries on in
 * memory.
 */
#include "XM_RIG_Notification.h"

#include "O_OBoundedFile.h"
#include "XM_RIG_DataFile.h"

#include <QDataStream>

// Status and work mode share one number range: work mode 1 is stored as 8 + 1 = 9 and reads
// "模式切换为动态". An unknown kind gives an empty text.
QString XM_RIG_Notification::detailText(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("当前状态为[停止]");
    case 1: return QStringLiteral("当前状态为[运行]");
    case 2: return QStringLiteral("当前状态为[暂停]");
    case 3: return QStringLiteral("当前状态为[合格]");
    case 4: return QStringLiteral("当前状态为[过流]");
    case 5: return QStringLiteral("当前状态为[无产品]");
    case 6: return QStringLiteral("当前状态为[过压]");
    case 7: return QStringLiteral("当前状态为[超时]");
    case 8: return QStringLiteral("模式切换为静态");
    case 9: return QStringLiteral("模式切换为动态");
    case 10: return QStringLiteral("模式切换为离合器");
    default: return QString();
    }
}

XM_RIG_NotificationFile::XM_RIG_NotificationFile(const QString& fileName)
    : file(fileName)
{
}

QList<XM_RIG_Notification> XM_RIG_NotificationFile::open(int newest)
{
    lastMessage.clear();
    QList<XM_RIG_Notification> list;
    QString aside;
    // The file gets its head when it is made: an empty one lost what it held
    // (a disk that filled, a user's hand), which is said as a bad head is.
    const XM_RIG_DataFile::Opened opened = XM_RIG_DataFile::openForAppend(file, formatNumber, recordSize, &aside,
                                                                          XM_RIG_DataFile::EmptyIsDamaged);
    switch (opened) {
    case XM_RIG_DataFile::Failed: {
        QString why;
        if (O_OBoundedFile::notAFile(file.fileName(), &why))
            lastMessage = QStringLiteral("无法打开%1(%2),通知只保留在内存中").arg(file.fileName(), why);
        else
            lastMessage = QStringLiteral("无法打开%1,通知只保留在内存中").arg(file.fileName());
        return list;
    }
    case XM_RIG_DataFile::MovedAside:
        lastMessage = QStringLiteral("%1文件头错误,已另存为%2").arg(file.fileName(), aside);
        return list;
    case XM_RIG_DataFile::EmptyMovedAside:
        lastMessage = QStringLiteral("%1是空文件(没有文件头),已另存为%2").arg(file.fileName(), aside);
        return list;
    case XM_RIG_DataFile::Cut:
        lastMessage = QStringLiteral("%1末尾有不完整的记录,已截去").arg(file.fileName());
        break;
    default:
        break;
    }
    if (opened == XM_RIG_DataFile::Created || opened == XM_RIG_DataFile::HeadWritten)
        return list;
    // openForAppend leaves the position behind the last whole record; it is remembered because
    // reading moves it.
    const qint64 end = file.pos();
    file.seek(0);
    QDataStream stream(&file);
    XM_RIG_DataFile::readHead(stream);
    // A record is 8 + 3 * 4 = 20 bytes, which recordSize must equal; a changed field changes both.
    qint64 records = (end - XM_RIG_DataFile::headSize) / recordSize;
    if (newest >= 0 && records > newest) {
        // With 5 records and newest = 2, reading starts 40 bytes before the end. The qint64 keeps
        // a large limit from overflowing the product.
        file.seek(end - newest * qint64(recordSize));
        records = newest;
    }
    for (qint64 i = 0; i < records; ++i) {
        XM_RIG_Notification n;
        stream >> n.time >> n.zone >> n.channel >> n.kind;
        list.append(n);
    }
    // Reading and writing share one position, so it goes back to the end before anything is
    // appended.
    file.seek(end);
    return list;
}

// True means that the device took the record, not that it is on the disk.
bool XM_RIG_NotificationFile::append(const XM_RIG_Notification& n)
{
    if (!file.isOpen())
        return false;
    QDataStream stream(&file);
    stream.setVersion(XM_RIG_DataFile::streamVersion);
    stream << n.time << n.zone << n.channel << n.kind;
    // The device buffers: a full disk shows in the flush that follows.
    return stream.status() == QDataStream::Ok;
}

bool XM_RIG_NotificationFile::flush()
{
    return file.isOpen() && file.flush();
}
