#include <QTest>

#include "StartUp.h"
#include "Tr.h"

// The translation installer asked for Chinese before the word table exists:
// the table is made in Chinese and says so. One word table per process,
// so this case has an executable of its own.
class tst_Translator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void chineseWordsWhenAskedFirst_data();
    void chineseWordsWhenAskedFirst();
};

void tst_Translator::initTestCase()
{
    installTranslator(true);
    QVERIFY(Tr::instance()->isTr);
}

void tst_Translator::chineseWordsWhenAskedFirst_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("shown");
    QTest::newRow("dialog title") << QByteArray("warning") << "警告";
    QTest::newRow("device centre tab") << QByteArray("deviceCenter") << "设备中心";
    QTest::newRow("message window title") << QByteArray("messageOutput") << "消息输出";
}

void tst_Translator::chineseWordsWhenAskedFirst()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, shown);
    QCOMPARE(Tr::instance()->property(property.constData()).toString(), shown);
}

QTEST_MAIN(tst_Translator)
#include "tst_translator.moc"
