// The scene-group file: a big-endian data stream of two header words and
// exactly 100 entries. Maps go out in descending key order and sets in
// their iteration order, as the stream encodings of Qt 5.15 lay them out.

#include "MultipleSceneWindow.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>

namespace {

// What a sane entry can hold: the site's bands, workshops per band, floors
// and boxes per floor; the panel's two scenes of two rows of 12 outputs;
// four time rows; the six scene buttons.
constexpr quint32 maxRows = 3;
constexpr quint32 maxColumns = 7;
constexpr quint32 maxFloors = 6;
constexpr quint32 maxNames = 24;
constexpr quint32 maxGroups = 2;
constexpr quint32 maxLampRows = 2;
constexpr quint32 maxStates = 12;
constexpr quint32 maxTimes = 4;
// -1 stands for no button lit, as MultipleScene::toSceneButtonData() gives it; 5 is the index of
// the last of its six buttons.
constexpr int firstButton = -1;
constexpr int lastButton = 5;
// A box name or a time text is short; a longer text is damage.
constexpr quint32 maxTextBytes = 256;
// QDataStream writes this length for a null QString, with no bytes after it; an empty string has
// length 0.
constexpr quint32 nullText = 0xFFFFFFFF;

// A key repeated in the file merges two blocks into one: each count was
// within its bound, the merged entry may not be. Checked on the entry as it
// is held, so that what is read and what is written obey the same bounds.
// The reader's words are shown to the user inside the group window's
// message, so they follow the language as that message does.
QString words(const char* english, const char* chinese)
{
    return QCoreApplication::translate("MultipleSceneWindow", english, chinese);
}

// What a count counts, by the name used in the count's message.
QString countedThing(const char* what)
{
    // The English words are keys as well as texts: they have to equal the names passed to count()
    // and countAbove(). A name not listed here is shown untranslated by the last line of the
    // function.
    static const struct {
        const char* english;
        const char* chinese;
    } things[] = {
        QT_TRANSLATE_NOOP3("MultipleSceneWindow", "row", "行"),
        QT_TRANSLATE_NOOP3("MultipleSceneWindow", "column", "列"),
        QT_TRANSLATE_NOOP3("MultipleSceneWindow", "floor", "楼层"),
        QT_TRANSLATE_NOOP3("MultipleSceneWindow", "name", "名称"),
        QT_TRANSLATE_NOOP3("MultipleSceneWindow", "group", "组"),
        QT_TRANSLATE_NOOP3("MultipleSceneWindow", "lamp row", "灯行"),
        QT_TRANSLATE_NOOP3("MultipleSceneWindow", "state", "状态"),
        QT_TRANSLATE_NOOP3("MultipleSceneWindow", "time", "时间"),
    };
    for (const auto& thing : things)
        if (qstrcmp(thing.english, what) == 0)
            return words(thing.english, thing.chinese);
    return QLatin1String(what);
}

QString countAbove(const char* what, quint64 n, quint32 limit)
{
    return words("%1 count %2 is above %3", "%1数%2超过上限%3").arg(countedThing(what)).arg(n).arg(limit);
}

QString sceneButtonProblem(int button)
{
    return words("scene button %1", "场景按键%1无效").arg(button);
}

// Returns the first bound the entry breaks, or an empty string when it keeps them all. Two blocks
// for row 1 with 5 columns each pass the reader's bound of 7, but with ten different column keys
// the merged row holds 10 and is refused here.
QString limitProblem(const MultipleSceneWindow::MultipleSceneData& entry)
{
    const auto above = [](const char* what, int n, quint32 limit) { return countAbove(what, quint64(n), limit); };
    if (quint32(entry.selection.size()) > maxRows)
        return above("row", entry.selection.size(), maxRows);
    for (const auto& columns : entry.selection) {
        if (quint32(columns.size()) > maxColumns)
            return above("column", columns.size(), maxColumns);
        for (const auto& floors : columns) {
            if (quint32(floors.size()) > maxFloors)
                return above("floor", floors.size(), maxFloors);
            for (const QSet<QString>& names : floors) {
                if (quint32(names.size()) > maxNames)
                    return above("name", names.size(), maxNames);
            }
        }
    }
    if (quint32(entry.lampStates.size()) > maxGroups)
        return above("group", entry.lampStates.size(), maxGroups);
    for (const auto& rows : entry.lampStates) {
        if (quint32(rows.size()) > maxLampRows)
            return above("lamp row", rows.size(), maxLampRows);
        for (const QList<bool>& states : rows) {
            if (quint32(states.size()) > maxStates)
                return above("state", states.size(), maxStates);
        }
    }
    if (quint32(entry.times.size()) > maxTimes)
        return above("time", entry.times.size(), maxTimes);
    if (entry.sceneButton < firstButton || entry.sceneButton > lastButton)
        return sceneButtonProblem(entry.sceneButton);
    return QString();
}

// Writes the size, then key and value from the highest key down: keys 1, 2, 3 go out as 3, 2, 1.
// An empty map is just a count of 0. The reader puts the pairs into a QMap, so the order matters
// to the bytes of the file and not to the entry read back.
template<typename Map, typename WriteValue>
void writeDescending(QDataStream& out, const Map& map, WriteValue writeValue)
{
    out << quint32(map.size());
    for (auto it = map.cend(); it != map.cbegin();) {
        --it;
        out << qint32(it.key());
        writeValue(it.value());
    }
}

// The order selection, lamps, times, button, with the nesting inside them, is the file's layout,
// and no tags mark where a part begins. EntryReader::read() has to follow the same order, so a
// change here needs the same change there.
void writeEntry(QDataStream& out, const MultipleSceneWindow::MultipleSceneData& entry)
{
    writeDescending(out, entry.selection, [&out](const QMap<int, QMap<int, QSet<QString>>>& columns) {
        writeDescending(out, columns, [&out](const QMap<int, QSet<QString>>& floors) {
            writeDescending(out, floors, [&out](const QSet<QString>& names) {
                out << quint32(names.size());
                for (const QString& name : names)
                    out << name;
            });
        });
    });
    writeDescending(out, entry.lampStates, [&out](const QMap<int, QList<bool>>& rows) {
        writeDescending(out, rows, [&out](const QList<bool>& states) {
            out << quint32(states.size());
            for (bool on : states)
                out << quint8(on ? 1 : 0);
        });
    });
    out << quint32(entry.times.size());
    for (const auto& pair : entry.times)
        out << pair.first << pair.second;
    out << qint32(entry.sceneButton);
}

// Reads with every count checked against its bound before it is used.
class EntryReader
{
public:
    explicit EntryReader(QDataStream& in)
        : in(in)
    {
    }

    bool read(MultipleSceneWindow::MultipleSceneData* entry)
    {
        // && stops at the first failure, so no later field is read from a stream that is already
        // off its place. The entry may then be half filled; readTable() throws it away.
        return readSelection(&entry->selection) && readLamps(&entry->lampStates) && readTimes(&entry->times)
               && readButton(&entry->sceneButton);
    }

    QString problem;

private:
    bool ok() { return in.status() == QDataStream::Ok || fail(words("the file ends inside an entry", "文件在条目中途结束")); }

    bool fail(const QString& what)
    {
        if (problem.isEmpty())
            problem = what;
        return false;
    }

    bool count(quint32 limit, const char* what, quint32* n)
    {
        in >> *n;
        // The status is tested before the limit: past the end of the data QDataStream yields 0,
        // which would pass as a valid empty count.
        if (!ok())
            return false;
        if (*n > limit)
            return fail(countAbove(what, *n, limit));
        return true;
    }

    bool key(int* value)
    {
        qint32 k = 0;
        in >> k;
        *value = k;
        return ok();
    }

    // Decodes QDataStream's form of a QString by hand, a byte length and then big-endian UTF-16,
    // so that the length is checked before memory is set aside for it. Length 4 and the bytes 00
    // 41 00 42 give "AB".
    bool text(QString* value)
    {
        quint32 bytes = 0;
        in >> bytes;
        if (!ok())
            return false;
        if (bytes == nullText) {
            *value = QString();
            return true;
        }
        // Each UTF-16 unit takes two bytes, so an odd length cannot be a text. The limit of 256
        // bytes allows 128 units and also keeps the conversions to int below in range.
        if (bytes % 2 != 0 || bytes > maxTextBytes)
            return fail(words("a text of %1 bytes", "文本长%1字节").arg(bytes));
        QByteArray raw(int(bytes), Qt::Uninitialized);
        if (in.readRawData(raw.data(), int(bytes)) != int(bytes))
            return fail(words("the file ends inside a text", "文件在文本中途结束"));
        QString decoded(int(bytes / 2), Qt::Uninitialized);
        // uchar keeps a byte of 0x80 or more from being sign-extended over the other half where
        // char is signed. The bytes 4E 2D give 0x4E00 | 0x2D = 0x4E2D.
        for (int i = 0; i < decoded.size(); ++i)
            decoded[i] = QChar(ushort((uchar(raw.at(2 * i)) << 8) | uchar(raw.at(2 * i + 1))));
        *value = decoded;
        return true;
    }

    // Mirrors the nesting in writeEntry(): row, column, floor, names. Each count is bounded before
    // its loop starts, so one entry costs at most 3 x 7 x 6 x 24 = 3024 names, however the counts
    // in the file are damaged.
    bool readSelection(MultipleSceneWindow::Selection* selection)
    {
        quint32 rows = 0;
        if (!count(maxRows, "row", &rows))
            return false;
        for (quint32 r = 0; r < rows; ++r) {
            int row = 0;
            quint32 columns = 0;
            if (!key(&row) || !count(maxColumns, "column", &columns))
                return false;
            // operator[] adds the key even when no columns follow, so an empty row survives saving
            // and reading; a repeated key finds the earlier map and adds to it.
            auto& columnMap = (*selection)[row];
            for (quint32 c = 0; c < columns; ++c) {
                int column = 0;
                quint32 floors = 0;
                if (!key(&column) || !count(maxFloors, "floor", &floors))
                    return false;
                auto& floorMap = columnMap[column];
                for (quint32 f = 0; f < floors; ++f) {
                    int floor = 0;
                    quint32 names = 0;
                    if (!key(&floor) || !count(maxNames, "name", &names))
                        return false;
                    QSet<QString>& set = floorMap[floor];
                    for (quint32 n = 0; n < names; ++n) {
                        QString name;
                        if (!text(&name))
                            return false;
                        set.insert(name);
                    }
                }
            }
        }
        return true;
    }

    bool readLamps(MultipleSceneWindow::LampStates* lamps)
    {
        quint32 groups = 0;
        if (!count(maxGroups, "group", &groups))
            return false;
        for (quint32 g = 0; g < groups; ++g) {
            int group = 0;
            quint32 rows = 0;
            if (!key(&group) || !count(maxLampRows, "lamp row", &rows))
                return false;
            auto& rowMap = (*lamps)[group];
            for (quint32 r = 0; r < rows; ++r) {
                int row = 0;
                quint32 states = 0;
                if (!key(&row) || !count(maxStates, "state", &states))
                    return false;
                // A repeated row key continues the same list: two blocks of 12 make 24 states,
                // which limitProblem() refuses afterwards.
                QList<bool>& list = rowMap[row];
                for (quint32 s = 0; s < states; ++s) {
                    quint8 on = 0;
                    in >> on;
                    // Checked for each byte, or a cut-off file would fill the rest of the row with
                    // false.
                    if (!ok())
                        return false;
                    list.append(on != 0);
                }
            }
        }
        return true;
    }

    // The pairs carry no key: their position is the time row, so they are appended in file order.
    bool readTimes(MultipleSceneWindow::Times* times)
    {
        quint32 pairs = 0;
        if (!count(maxTimes, "time", &pairs))
            return false;
        for (quint32 i = 0; i < pairs; ++i) {
            QPair<QString, QString> pair;
            if (!text(&pair.first) || !text(&pair.second))
                return false;
            times->append(pair);
        }
        return true;
    }

    bool readButton(int* button)
    {
        qint32 value = 0;
        in >> value;
        if (!ok())
            return false;
        if (value < firstButton || value > lastButton)
            return fail(sceneButtonProblem(value));
        *button = value;
        return true;
    }

    QDataStream& in;
};

} // namespace

const QString MultipleSceneWindow::fileName = QStringLiteral("multipleScene.dat");

QList<MultipleSceneWindow::MultipleSceneData> MultipleSceneWindow::emptyTable()
{
    QList<MultipleSceneData> table;
    table.reserve(entryCount);
    for (int i = 0; i < entryCount; ++i)
        table.append(MultipleSceneData());
    return table;
}

// The entries to be written are all tested before the first byte goes out, so a refusal leaves the
// device untouched. A shorter table is filled up with default entries and a longer one is cut at
// entryCount. error may be null; when the stream itself fails it is not set, and writeFile() asks
// the buffer for the reason instead.
bool MultipleSceneWindow::writeTable(QIODevice* device, const QList<MultipleSceneData>& table, QString* error)
{
    // Never a file the reader refuses: it would empty every group at the
    // next start.
    for (int i = 0; i < table.size() && i < entryCount; ++i) {
        const QString problem = limitProblem(table.at(i));
        if (!problem.isEmpty()) {
            if (error)
                *error = words("entry %1: %2", "第%1条: %2").arg(i).arg(problem);
            return false;
        }
    }
    QDataStream out(device);
    out << fileMagic << fileVersion;
    out.setVersion(streamVersion);
    // Always 100 entries: the reader does not find the count in the file.
    for (int i = 0; i < entryCount; ++i)
        writeEntry(out, i < table.size() ? table.at(i) : MultipleSceneData());
    return out.status() == QDataStream::Ok;
}

// Replaces *table only when the whole file has been accepted; on a failure it is left as it was,
// and *error, which must not be null, says why.
bool MultipleSceneWindow::readTable(QIODevice* device, QList<MultipleSceneData>* table, QString* error)
{
    QDataStream in(device);
    quint32 magic = 0;
    quint32 version = 0;
    in >> magic;
    if (in.status() != QDataStream::Ok || magic != fileMagic) {
        *error = QCoreApplication::translate("MultipleSceneWindow", "the file does not start with the groups' header",
                                             "文件标头错误,不是分组文件");
        return false;
    }
    in >> version;
    in.setVersion(streamVersion);
    QList<MultipleSceneData> read;
    EntryReader reader(in);
    for (int i = 0; i < entryCount; ++i) {
        // A fresh entry in each pass, since the reader adds to the containers it is given.
        MultipleSceneData entry;
        // The entry number in the messages counts from 0, while the group list shows the same
        // entry as number i + 1.
        if (!reader.read(&entry)) {
            *error = words("entry %1: %2", "第%1条: %2").arg(i).arg(reader.problem);
            return false;
        }
        const QString merged = limitProblem(entry);
        if (!merged.isEmpty()) {
            *error = words("entry %1: a repeated key gives a %2", "第%1条: 重复的键使得%2").arg(i).arg(merged);
            return false;
        }
        read.append(entry);
    }
    // Bytes behind the last entry are no entry's: the file is not what was
    // saved, and the next save would drop them unkept.
    if (!in.atEnd()) {
        *error = words("%1 bytes follow the last entry", "最后一条之后还有%1字节").arg(device->size() - device->pos());
        return false;
    }
    *table = read;
    return true;
}
