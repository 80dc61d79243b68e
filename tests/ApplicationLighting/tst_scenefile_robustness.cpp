// The scene-group file reader against damaged files, built with
// AddressSanitizer and UBSan and Qt's asserts on: a worked table's bytes
// cut, mutated and padded with counts and lengths at the edges of their
// types. No read may run past the file or allocate for a count the file
// cannot hold, and a table the reader takes writes back as bytes that read
// as the same table.

#include "MultipleSceneWindow.h"
#include "SeededMutations.h"

#include <QBuffer>
#include <QTest>

namespace {

using Entry = MultipleSceneWindow::MultipleSceneData;

QList<bool> states(bool on)
{
    return QVector<bool>(12, on).toList();
}

QList<Entry> workedTable()
{
    QList<Entry> table = MultipleSceneWindow::emptyTable();
    for (int i = 0; i < 6; ++i) {
        Entry& entry = table[i * 7];
        entry.selection[0][i % 3][1] = {QStringLiteral("1AL1"), QStringLiteral("1AL2")};
        entry.selection[2][1][i % 6] = {QStringLiteral("%1AL4").arg(i)};
        entry.lampStates[2][1] = states(i % 2);
        entry.lampStates[3][2] = states(true);
        entry.times = {{QStringLiteral("07:30"), QStringLiteral("18:05")}, {QString(), QStringLiteral("x")}};
        entry.sceneButton = i - 1;
    }
    return table;
}

QByteArray encode(const QList<Entry>& table)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    MultipleSceneWindow::writeTable(&buffer, table);
    return buffer.data();
}

bool decode(const QByteArray& bytes, QList<Entry>* table, QString* error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return MultipleSceneWindow::readTable(&buffer, table, error);
}

} // namespace

class tst_SceneFile_robustness : public QObject
{
    Q_OBJECT

private slots:
    void readerOverDamagedFiles();
};

void tst_SceneFile_robustness::readerOverDamagedFiles()
{
    const QString sample = SeededMutations::fromBytes(encode(workedTable()));
    const QString empty = SeededMutations::fromBytes(encode(MultipleSceneWindow::emptyTable()));
    QStringList tokens;
    for (const char* hex : {"FFFFFFFF", "7FFFFFFF", "80000000", "00000000", "00000001", "0000000C", "00000100",
                            "00010000", "01", "00", "A0B0C0D0"})
        tokens << SeededMutations::fromBytes(QByteArray::fromHex(hex));
    const QStringList texts = SeededMutations::corpus(SeededMutations::seed(20261213u), {sample, empty}, tokens, 3000);
    int taken = 0;
    for (const QString& text : texts) {
        QList<Entry> read;
        QString error;
        if (!decode(text.toLatin1(), &read, &error)) {
            QVERIFY(!error.isEmpty());
            continue;
        }
        ++taken;
        QCOMPARE(read.size(), MultipleSceneWindow::entryCount);
        QList<Entry> again;
        QVERIFY2(decode(encode(read), &again, &error), qPrintable(error));
        QVERIFY(again == read);
    }
    QVERIFY(taken > 0);
}

QTEST_APPLESS_MAIN(tst_SceneFile_robustness)
#include "tst_scenefile_robustness.moc"
