/*
 * Checks how Chinese text is turned into Latin letters, by writing JSON tables to a temporary
 * directory, loading dictionaries from them and comparing the results. initTestCase builds the
 * dictionary that the letter, tone mark and raw value tests share, so it has to run before them.
 * The tests for table order and broken tables build dictionaries of their own. The last test asks
 * the program's shared instance instead, so its expected values depend on the shipped tables.
 */
#include "O_O.h"
#include "O_ODictionary.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// The identifier dictionary over small tables of our own (enciphered as the
// program's resources are) and over the program's real resources.
class tst_O_ODictionary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void letters_data();
    void letters();
    void toneMarks_data();
    void toneMarks();
    void keepRawLeavesTheValue();
    void laterTablesWin();
    void brokenTableIsSkipped();
    void programTables_data();
    void programTables();

private:
    QString table(const QString& name, const QJsonObject& entries, bool encipher = true);
    // Removed with its files when the test object is destroyed. Table names must differ within it,
    // as a repeated name overwrites the earlier file.
    QTemporaryDir dir;
    std::unique_ptr<O_ODictionary> dictionary;
};

// Returns the path for the dictionary's constructor, or a null string if the file cannot be
// opened. With encipher false the JSON is written as it is, which brokenTableIsSkipped uses for a
// table that must not load.
QString tst_O_ODictionary::table(const QString& name, const QJsonObject& entries, bool encipher)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    const QByteArray plain = QJsonDocument(entries).toJson();
    file.write(encipher ? O_O::encryptionByteAttach(plain, QByteArray()) : plain);
    // The file is closed on return, so its content is written out before the caller uses the path.
    return path;
}

void tst_O_ODictionary::initTestCase()
{
    QVERIFY(dir.isValid());
    const QString pinyin = table(QStringLiteral("p.utf8"),
                                 {{QStringLiteral("中国"), QStringLiteral("zhōng guó")},
                                  {QStringLiteral("中"), QStringLiteral("zhōng")},
                                  {QStringLiteral("国"), QStringLiteral("guó")},
                                  {QStringLiteral("人"), QStringLiteral("rén")},
                                  {QStringLiteral("温度"), QStringLiteral("wēn dù")},
                                  {QStringLiteral("略"), QStringLiteral("lüè")},
                                  {QStringLiteral("女"), QStringLiteral("nǚ")},
                                  {QStringLiteral("驴"), QStringLiteral("lü")}});
    // 温度 stands in both tables, to show which one wins, while 气温 stands only in this one.
    const QString english = table(QStringLiteral("e.utf8"),
                                  {{QStringLiteral("温度"), QStringLiteral("temperature")},
                                   {QStringLiteral("气温"), QStringLiteral("Air temperature")}});
    dictionary = std::make_unique<O_ODictionary>(QStringList{pinyin}, english);
}

void tst_O_ODictionary::letters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("letters");
    QTest::newRow("empty") << QString() << QString();
    // The pinyin table would give wendu, so this shows that the English table is asked first.
    QTest::newRow("english first") << QStringLiteral("温度") << QStringLiteral("temperature");
    QTest::newRow("english without blanks") << QStringLiteral("气温") << QStringLiteral("Airtemperature");
    // 中国 is taken as one entry, giving zhongguo. The search then starts again at 人, which adds
    // ren.
    QTest::newRow("longest match, then afresh") << QStringLiteral("中国人") << QStringLiteral("zhongguoren");
    QTest::newRow("letters copied") << QStringLiteral("a中") << QStringLiteral("azhong");
    // The digit ends the first run: 中 gives zhong, 1 is copied, and 国 gives guo.
    QTest::newRow("letters between runs") << QStringLiteral("中1国") << QStringLiteral("zhong1guo");
    // A lone letter is not copied as it is in a中; without an entry the result is empty.
    QTest::newRow("single letter has no entry") << QStringLiteral("a") << QString();
    // One unknown character empties the whole result; the zhong already found for 中 is not
    // returned.
    QTest::newRow("unknown character") << QStringLiteral("中猫") << QString();
}

void tst_O_ODictionary::letters()
{
    QFETCH(QString, text);
    QFETCH(QString, letters);
    QCOMPARE(dictionary->CN2Letter(text), letters);
}

void tst_O_ODictionary::toneMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("letters");
    QTest::newRow("marks and blanks") << QStringLiteral("中国") << QStringLiteral("zhongguo");
    // Before a marked e the ü becomes u, so lüè gives lue, while the marked ǚ in the next row
    // becomes v.
    QTest::newRow("ü with marked e") << QStringLiteral("略") << QStringLiteral("lue");
    QTest::newRow("ǚ") << QStringLiteral("女") << QStringLiteral("nv");
    QTest::newRow("bare ü stays") << QStringLiteral("驴") << QStringLiteral("lü");
}

void tst_O_ODictionary::toneMarks()
{
    QFETCH(QString, text);
    QFETCH(QString, letters);
    QCOMPARE(dictionary->CN2PinyinOnly(text, false), letters);
}

// With true the stored value comes back with its marks, blanks and capitals. The last line passes
// false and gets wendu, not temperature, so CN2Pinyin does not use the English entry.
void tst_O_ODictionary::keepRawLeavesTheValue()
{
    QCOMPARE(dictionary->CN2PinyinOnly(QStringLiteral("中国"), true), QStringLiteral("zhōng guó"));
    QCOMPARE(dictionary->CN2EN(QStringLiteral("气温"), true), QStringLiteral("Air temperature"));
    QCOMPARE(dictionary->CN2Pinyin(QStringLiteral("温度"), false), QStringLiteral("wendu"));
}

// Both tables hold 长 with different readings. The result is chang from the second path, not zhang,
// so the order of the list matters.
void tst_O_ODictionary::laterTablesWin()
{
    const QString first = table(QStringLiteral("1.utf8"), {{QStringLiteral("长"), QStringLiteral("zhǎng")}});
    const QString second = table(QStringLiteral("2.utf8"), {{QStringLiteral("长"), QStringLiteral("cháng")}});
    const O_ODictionary both({first, second}, QString());
    QCOMPARE(both.CN2Letter(QStringLiteral("长")), QStringLiteral("chang"));
}

void tst_O_ODictionary::brokenTableIsSkipped()
{
    const QString plain = table(QStringLiteral("plain.utf8"), {{QStringLiteral("中"), QStringLiteral("x")}}, false);
    const QString good = table(QStringLiteral("good.utf8"), {{QStringLiteral("国"), QStringLiteral("guó")}});
    const O_ODictionary mixed({plain, dir.filePath(QStringLiteral("missing.utf8")), good}, QString());
    // Only the entry for 国 is loaded. Neither the plain table nor the missing file adds anything,
    // and neither keeps the good table after them from loading.
    QCOMPARE(mixed.pinyin.size(), 1);
    QCOMPARE(mixed.CN2Letter(QStringLiteral("国")), QStringLiteral("guo"));
}

void tst_O_ODictionary::programTables_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("letters");
    QTest::newRow("english word") << QStringLiteral("温度") << QStringLiteral("temperature");
    QTest::newRow("characters") << QStringLiteral("获取") << QStringLiteral("huoqu");
    // 重 can be read zhong or chong, and the entry for the whole word settles it.
    QTest::newRow("word table reading") << QStringLiteral("重启") << QStringLiteral("chongqi");
    QTest::newRow("ü") << QStringLiteral("绿") << QStringLiteral("lv");
    // This is U+9FA5, the end of the basic block of Chinese characters as Unicode first laid it
    // out.
    QTest::newRow("last block character") << QStringLiteral("龥") << QStringLiteral("yu");
}

void tst_O_ODictionary::programTables()
{
    QFETCH(QString, text);
    QFETCH(QString, letters);
    QCOMPARE(O_ODictionary::i()->CN2Letter(text), letters);
    // Every value becomes an identifier of ASCII letters.
    static const bool allAscii = [] {
        // As the initialiser of a static, this runs once, in the first row, and later rows reuse
        // the result. The loop is long, so that matters.
        const O_ODictionary* d = O_ODictionary::i();
        for (auto e = d->pinyin.cbegin(); e != d->pinyin.cend(); ++e) {
            for (QChar c : d->CN2PinyinOnly(e.key(), false)) {
                if (!O_ODictionary::isLetterDigit(c)) {
                    // Names the first entry that fails and stops there.
                    qWarning() << e.key() << e.value();
                    return false;
                }
            }
        }
        // An empty or barely loaded table would pass the loop with little or nothing checked, so
        // the size is tested as well.
        return d->pinyin.size() > 20000;
    }();
    QVERIFY(allAscii);
}

QTEST_MAIN(tst_O_ODictionary)
#include "tst_o_odictionary.moc"
