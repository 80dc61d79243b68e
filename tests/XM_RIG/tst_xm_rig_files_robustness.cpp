// The rig's model file ("editDatas.dat") and notification file
// ("notification.dat") readers against damaged files, built with
// AddressSanitizer and UBSan and Qt's asserts on: files the rig writes, cut,
// mutated and padded with counts and lengths at the edges of their types,
// read from a temporary folder. No read may run past the file or allocate
// for a count the file cannot hold; models the reader takes have their full
// shape and write back as a file that reads as the same models; the
// notifications a file gives are given again when it is opened again.

#include "SeededMutations.h"
#include "XM_RIG_ModelEditFile.h"
#include "XM_RIG_Notification.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Models = QList<XM_RIG_ModelEditFile::EditData>;

bool sameModels(const Models& a, const Models& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i).name != b.at(i).name || a.at(i).remark != b.at(i).remark || a.at(i).globals != b.at(i).globals
            || a.at(i).params != b.at(i).params || a.at(i).timers != b.at(i).timers)
            return false;
    }
    return true;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList edgeTokens()
{
    QStringList tokens;
    for (const char* hex : {"FFFFFFFF", "7FFFFFFF", "80000000", "00000000", "00000001", "00000018", "00000064",
                            "00001050", "000001A1", "A0B0C0D0", "01", "00"})
        tokens << SeededMutations::fromBytes(QByteArray::fromHex(hex));
    return tokens;
}

} // namespace

class tst_XM_RIG_Files_robustness : public QObject
{
    Q_OBJECT

private slots:
    void modelFileOverDamagedFiles();
    void notificationFileOverDamagedFiles();

private:
    // In the temporary folder, which the suite keeps in memory where it
    // can: every input is a file written, read and often synced.
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/korvane-rig-XXXXXX")};
};

void tst_XM_RIG_Files_robustness::modelFileOverDamagedFiles()
{
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("editDatas.dat"));
    Models worked = XM_RIG_ModelEditFile::defaults();
    worked[0].name = QStringLiteral("电机A");
    worked[3].remark = QStringLiteral("remark");
    worked[5].params[7] = -1;
    QString message;
    QVERIFY(XM_RIG_ModelEditFile::saveEditFile(worked, &message, path));
    const QString sample = SeededMutations::fromBytes(readBytes(path));
    const QStringList texts =
            SeededMutations::corpus(SeededMutations::seed(20261213u), {sample}, edgeTokens(), 600);
    int taken = 0;
    for (const QString& text : texts) {
        QVERIFY(writeBytes(path, text.toLatin1()));
        Models models = XM_RIG_ModelEditFile::defaults();
        if (!XM_RIG_ModelEditFile::readEditFile(models, &message, path))
            continue;
        ++taken;
        QCOMPARE(models.size(), XM_RIG_ModelEditFile::modelCount);
        for (const auto& model : qAsConst(models)) {
            QCOMPARE(model.globals.size(), XM_RIG_ModelEditFile::globalCount);
            QCOMPARE(model.params.size(), XM_RIG_ModelEditFile::paramCount);
            QCOMPARE(model.timers.size(), XM_RIG_ModelEditFile::timerCount);
        }
        QVERIFY(XM_RIG_ModelEditFile::saveEditFile(models, &message, path));
        Models again = XM_RIG_ModelEditFile::defaults();
        QVERIFY(XM_RIG_ModelEditFile::readEditFile(again, &message, path));
        QVERIFY(sameModels(again, models));
    }
    QVERIFY(taken > 0);
}

void tst_XM_RIG_Files_robustness::notificationFileOverDamagedFiles()
{
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("notification.dat"));
    QFile::remove(path);
    {
        XM_RIG_NotificationFile file(path);
        file.open();
        for (int i = 0; i < 12; ++i)
            QVERIFY(file.append({qint64(1765600000000) + i, i % 16, (i * 5) % 16, i % 11}));
        QVERIFY(file.flush());
    }
    const QString sample = SeededMutations::fromBytes(readBytes(path));
    const QStringList texts =
            SeededMutations::corpus(SeededMutations::seed(20261213u), {sample}, edgeTokens(), 1500);
    for (const QString& text : texts) {
        QFile::remove(path + QStringLiteral(".bad"));
        QVERIFY(writeBytes(path, text.toLatin1()));
        QList<XM_RIG_Notification> first;
        {
            XM_RIG_NotificationFile file(path);
            first = file.open();
            for (const XM_RIG_Notification& n : qAsConst(first))
                XM_RIG_Notification::detailText(n.kind);
        }
        XM_RIG_NotificationFile file(path);
        const QList<XM_RIG_Notification> again = file.open();
        QCOMPARE(again.size(), first.size());
        for (int i = 0; i < first.size(); ++i)
            QVERIFY(again.at(i).time == first.at(i).time && again.at(i).kind == first.at(i).kind);
    }
}

QTEST_APPLESS_MAIN(tst_XM_RIG_Files_robustness)
#include "tst_xm_rig_files_robustness.moc"
