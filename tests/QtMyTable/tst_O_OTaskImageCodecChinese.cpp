#include "O_O.h"
#include "O_OTaskImageCodec.h"
#include "Tr.h"

#include <QTranslator>
#include <QtTest>

namespace {

QString slot(const QString& words)
{
    QStringList list = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    while (list.size() < 17)
        list << QStringLiteral("0000");
    return list.join(QString());
}

} // namespace

// The task image with the Chinese words in force: the encoder compares and
// the decoder writes the words of the language in use.
class tst_O_OTaskImageCodecChinese : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void slotWords_data();
    void slotWords();
    void uninitialisedMessage();

private:
    QTranslator translator;
};

void tst_O_OTaskImageCodecChinese::initTestCase()
{
    QVERIFY2(translator.load(QStringLiteral(KORVANE_TR_QM)), KORVANE_TR_QM);
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QVERIFY(Tr::instance());
}

void tst_O_OTaskImageCodecChinese::slotWords_data()
{
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("words");

    QTest::newRow("delay M") << "延时==M05" << 5 << "0002 0001 0005";
    QTest::newRow("jump counter") << "跳转  行号====C07" << 5 << "0006 0002 0007";
    QTest::newRow("loop count") << "循环  012行0010次" << 5 << "0007 0000 0001 0002 0000 0000 0001 0000";
    QTest::newRow("timer M pause") << "M03     暂停" << 5 << "0009 0003 0002";
    QTest::newRow("coder") << "编码器1          清零" << 5 << "0011 0001";
    QTest::newRow("wait and stop, ordinary") << "程序07     等停" << 5 << "000D 0007 0005";
    QTest::newRow("wait and stop, scan") << "程序07     等停" << 60 << "0009 0007 0008";
    QTest::newRow("wait and stop, dater") << "程序07     等停" << 64 << "0007 0007 0003";
    QTest::newRow("run/stop, scan") << "程序07     启动/停止" << 60 << "0009 0007 0006";
    QTest::newRow("history") << "历史Y05    -关闭" << 3 << "0013 0025 0001";
    QTest::newRow("read hardware") << "读取外部硬件01-->寄存器00A0H  长度2  结果映射到:R05~R:06" << 5
                                   << "000F 0000 0001 0000 0000 000A 0000 0002 0000 0005 0000 0006";
    QTest::newRow("DYear") << "定年 2024-2025" << 64 << "0001 0018 0019";
    QTest::newRow("DMonth") << "定月   A0   -   E9" << 64 << "0002 000D 003E";
    QTest::newRow("length definition") << "Lval24  0100.00 mm/圈" << 65 << "0006 0018 0000 0001 0000 0000 0000 0000";
}

void tst_O_OTaskImageCodecChinese::slotWords()
{
    QFETCH(QString, detail);
    QFETCH(int, task);
    QFETCH(QString, words);
    O_OTaskImageContext c;
    c.task = task;
    c.firmware = QVersionNumber(5, 5);
    const QString end = QStringLiteral("END----------------");
    const O_OTaskImageCodec::Encoded encoded = O_OTaskImageCodec::encode({detail, end}, c, false);
    QVERIFY2(encoded.messages.isEmpty(), qPrintable(encoded.messages.join('\n')));
    QCOMPARE(encoded.image.mid(32, 68), slot(words));
    const QString image = encoded.image.toLower();
    const O_OTaskImageCodec::Decoded decoded = O_OTaskImageCodec::decode(image + O_O::plcCheckCode(image), c);
    QCOMPARE(decoded.rows.value(0), detail);
}

void tst_O_OTaskImageCodecChinese::uninitialisedMessage()
{
    O_OTaskImageContext c;
    c.task = 5;
    const O_OTaskImageCodec::Encoded encoded =
            O_OTaskImageCodec::encode({QStringLiteral("延时"), QStringLiteral("END----------------")}, c, true);
    QCOMPARE(encoded.messages, QStringList{QStringLiteral("程序05 未初始化的指令<延时>")});
}

QTEST_GUILESS_MAIN(tst_O_OTaskImageCodecChinese)
#include "tst_O_OTaskImageCodecChinese.moc"
