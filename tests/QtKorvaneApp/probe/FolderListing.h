#pragma once
// What the files below some folders hold, one line per file ("path size
// md5"), sorted: the probe reports it at one moment, the test compares it
// with the folders afterwards. The probe's own filler is left out.

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

inline QStringList folderListing(const QStringList& folders)
{
    QStringList lines;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (it.fileName() == QLatin1String("probe-filler"))
                continue;
            QFile file(path);
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
            lines << QStringLiteral("%1 %2 %3")
                         .arg(path)
                         .arg(bytes.size())
                         .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
        }
    }
    lines.sort();
    return lines;
}
