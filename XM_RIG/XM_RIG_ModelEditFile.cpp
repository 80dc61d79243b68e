/*
 * Turns the rig's models into one binary stream and back. Reading takes the whole file into
 * memory, checks the magic and the version, then hands each model to readModel, which refuses a
 * length or count that does not fit. The caller's list is replaced only after a complete read, or
 * by the defaults when a model proves damaged. Writing composes all models under the current
 * format number and passes the bytes to the file writer. After a read that failed with a message,
 * keepAside has to come before the next save.
 */
#include "XM_RIG_ModelEditFile.h"

#include "O_OBoundedFile.h"
#include "XM_RIG_DataFile.h"
#include "O_OFileWriter.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int streamVersion = 19;
constexpr quint32 nullString = 0xFFFFFFFF;

// Counts are checked against what the editor shows before anything is
// allocated: a damaged count must not size a list.
bool readValues(QDataStream& stream, QList<qint32>& values, int expected)
{
    // The layout is the one QDataStream gives a QList<qint32>: a quint32 count, then the values.
    // The 24 parameters take 4 + 24 * 4 = 100 bytes.
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count != quint32(expected))
        return false;
    // The models arrive filled with defaults; without the clear, 24 values read would follow 24
    // zeros.
    values.clear();
    for (int i = 0; i < expected; ++i) {
        qint32 value = 0;
        stream >> value;
        values.append(value);
    }
    // QDataStream keeps its first error, so one check after the loop catches data that ended at
    // any of the values.
    return stream.status() == QDataStream::Ok;
}

// Reads a string as QDataStream stores it: a length in bytes, then UTF-16 units, high byte first.
// `left` caps the length before the buffer is allocated. It was measured before the four length
// bytes were read, so near the end of the file the short-read check below still decides.
bool readText(QDataStream& stream, QString& text, qint64 left)
{
    quint32 bytes = 0;
    stream >> bytes;
    if (stream.status() != QDataStream::Ok)
        return false;
    // Tested before the odd-length check, which would refuse 0xFFFFFFFF and with it every stored
    // null string.
    if (bytes == nullString) {
        text = QString();
        return true;
    }
    if (bytes % 2 != 0 || qint64(bytes) > left)
        return false;
    QByteArray raw(int(bytes), Qt::Uninitialized);
    if (stream.readRawData(raw.data(), int(bytes)) != int(bytes))
        return false;
    text.resize(int(bytes / 2));
    // The bytes 57 8B become 0x57 << 8 | 0x8B = U+578B. The uchar casts keep bytes from 0x80 up
    // from being sign-extended.
    for (int i = 0; i < text.size(); ++i)
        text[i] = QChar(ushort((uchar(raw.at(2 * i)) << 8) | uchar(raw.at(2 * i + 1))));
    return true;
}

// Reads the fields in the order compose writes them, leaving out what the version lacks: version
// 100 has neither remark nor globals, 150 has globals only, 417 has both.
bool readModel(QDataStream& stream, qint32 version, XM_RIG_ModelEditFile::EditData& model, qint64 size)
{
    using F = XM_RIG_ModelEditFile;
    const qint64 left = size - stream.device()->pos();
    if (!readText(stream, model.name, left))
        return false;
    if (version > F::oldFormLast && !readText(stream, model.remark, size - stream.device()->pos()))
        return false;
    if ((version > F::oldFormLast || version >= F::globalsFrom) && !readValues(stream, model.globals, F::globalCount))
        return false;
    if (!readValues(stream, model.params, F::paramCount))
        return false;
    // The steps are a list of lists, so each one carries its own count: 4 + 100 * (4 + 2 * 4) =
    // 1204 bytes.
    quint32 steps = 0;
    stream >> steps;
    if (stream.status() != QDataStream::Ok || steps != quint32(F::timerCount))
        return false;
    model.timers.clear();
    for (int i = 0; i < F::timerCount; ++i) {
        QList<qint32> step;
        if (!readValues(stream, step, F::timerFields))
            return false;
        model.timers.append(step);
    }
    return true;
}

} // namespace

// The index counts from 0 and the names from 1, so index 0 gives "型号1". The list lengths are those
// readModel demands, which lets saved defaults be read back.
XM_RIG_ModelEditFile::EditData XM_RIG_ModelEditFile::defaultModel(int index)
{
    EditData model;
    model.name = QStringLiteral("型号") + QString::number(index + 1);
    model.remark = QStringLiteral("备注") + QString::number(index + 1);
    for (int i = 0; i < globalCount; ++i)
        model.globals.append(0);
    for (int i = 0; i < paramCount; ++i)
        model.params.append(0);
    for (int i = 0; i < timerCount; ++i)
        model.timers.append(QList<qint32>{0, 0});
    return model;
}

QList<XM_RIG_ModelEditFile::EditData> XM_RIG_ModelEditFile::defaults()
{
    QList<EditData> models;
    for (int i = 0; i < modelCount; ++i)
        models.append(defaultModel(i));
    return models;
}

bool XM_RIG_ModelEditFile::readEditFile(QList<EditData>& models, QString* message, const QString& fileName)
{
    // A missing file is the first start; anything else not read is said,
    // and the editor keeps the file before it writes the defaults.
    const auto refuse = [message, &fileName](const QString& why) {
        // The two-argument arg fills both places in one pass, so a "%2" inside the file name is
        // not replaced.
        if (message)
            *message = QStringLiteral("%1%2,使用默认型号").arg(fileName, why);
        return false;
    };
    if (!QFileInfo::exists(fileName))
        return false;
    if (QFileInfo(fileName).isDir())
        return refuse(QStringLiteral("是一个文件夹,无法读取"));
    // Through the bounded reader: a named pipe in the file's place would
    // hold the rig's start for good, a device would never end.
    O_OBoundedFile::Result whole = O_OBoundedFile::read(fileName);
    if (!whole.ok())
        return refuse(QStringLiteral("无法读取(%1)").arg(whole.error));
    QBuffer file(&whole.bytes);
    file.open(QIODevice::ReadOnly);
    QDataStream stream(&file);
    quint32 head = 0;
    qint32 version = 0;
    stream >> head;
    // A file of fewer than four bytes, an empty one included, is refused here as well.
    if (stream.status() != QDataStream::Ok || head != magic)
        return refuse(QStringLiteral("不是型号文件(文件头错误)"));
    stream >> version;
    stream.setVersion(streamVersion);
    if (stream.status() != QDataStream::Ok)
        return refuse(QStringLiteral("已损坏(没有格式号)"));
    if (version > fullFormLast)
        return refuse(QStringLiteral("的格式%1比本程序新").arg(version));
    // Fields an old form lacks keep what `models` held: after reading version 150 the remarks are
    // still the defaults.
    QList<EditData> read = models;
    while (read.size() < modelCount)
        read.append(defaultModel(read.size()));
    for (int i = 0; i < modelCount; ++i) {
        if (!readModel(stream, version, read[i], file.size())) {
            models = defaults();
            return refuse(QStringLiteral("已损坏(型号%1)").arg(i + 1));
        }
    }
    // Bytes behind the last model are no model's: the file is not what was
    // saved, and the next save would drop them unkept.
    if (!stream.atEnd()) {
        models = defaults();
        return refuse(QStringLiteral("已损坏(第16个型号之后还有%1字节)").arg(file.size() - file.pos()));
    }
    models = read;
    return true;
}

// An empty result means the old file was not kept, and the message says no models were written:
// the caller must then leave out its save.
QString XM_RIG_ModelEditFile::keepAside(const QString& fileName, QString* message)
{
    const QString kept =
            O_OBoundedFile::keepAside(fileName, XM_RIG_DataFile::asideNames(fileName, QStringLiteral(".damaged")));
    if (kept.isEmpty()) {
        if (message)
            *message = QStringLiteral("无法另存%1,未写入型号").arg(fileName);
        return QString();
    }
    return kept;
}

QByteArray XM_RIG_ModelEditFile::compose(const QList<EditData>& models)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Plain integers have the same bytes in every stream version, so the head may come before
    // setVersion, as it does in reading.
    stream << magic << formatNumber;
    stream.setVersion(streamVersion);
    // The lengths are not checked here: lists other than 7 globals, 24 parameters and 100 steps of
    // 2 would be written, then refused at the next read.
    for (const EditData& model : models)
        stream << model.name << model.remark << model.globals << model.params << model.timers;
    return bytes;
}

bool XM_RIG_ModelEditFile::saveEditFile(const QList<EditData>& models, QString* message, const QString& fileName)
{
    QString error;
    if (O_OFileWriter::write(fileName, compose(models), &error))
        return true;
    if (message)
        *message = QStringLiteral("无法保存%1: %2").arg(fileName, error);
    return false;
}
