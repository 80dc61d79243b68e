// The check for a key given twice in a JSON text, which both JSON readers
// would otherwise resolve silently by dropping one member.
#include "O_OJsonKeys.h"

#include <QJsonDocument>
#include <QTest>

class tst_O_OJsonKeys : public QObject
{
    Q_OBJECT

private slots:
    void firstRepeated_data();
    void firstRepeated();
    void deepTextNeedsNoStack();
};

void tst_O_OJsonKeys::firstRepeated_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("repeated");
    QTest::newRow("no repeat") << QByteArray(R"({"0": {"a": 1, "b": 2}, "1": {"a": 1}})") << QString();
    QTest::newRow("top-level key twice") << QByteArray(R"({"0": {"a": 1}, "1": {}, "0": {"b": 2}})") << "0";
    QTest::newRow("member of a record twice") << QByteArray(R"({"0": {"a": 1, "a": 2}})") << "0/a";
    QTest::newRow("equal keys in sibling objects are no repeat")
            << QByteArray(R"({"0": {"a": 1}, "1": {"a": 1}})") << QString();
    QTest::newRow("inside an array") << QByteArray(R"({"l": [{"x": 1}, {"y": 1, "y": 2}]})") << "l/[1]/y";
    QTest::newRow("string values that look like keys")
            << QByteArray(R"({"a": "a", "b": ["a", "a"], "c": "b"})") << QString();
    QTest::newRow("a key written with an escape is the same key")
            << QByteArray(R"({"A": 1, "\u0041": 2})") << "A";
    QTest::newRow("quotes and braces escaped inside a key")
            << QByteArray(R"({"a\"}{": 1, "a\"}{": 2})") << "a\"}{";
    QTest::newRow("UTF-8 keys") << QByteArray(R"({"名称": 1, "名称": 2})") << QString::fromUtf8("名称");
    QTest::newRow("a key after a nested object")
            << QByteArray(R"({"k": {"k": {"k": 1}}, "j": 1, "k": 2})") << "k";
}

void tst_O_OJsonKeys::firstRepeated()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, repeated);
    // The rows are JSON a reader takes, which is what the check is for.
    QJsonParseError error;
    QJsonDocument::fromJson(json, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(O_OJsonKeys::firstRepeatedText(json), repeated);
}

void tst_O_OJsonKeys::deepTextNeedsNoStack()
{
    // Far deeper than a call stack holds frames for; anything cut or
    // unbalanced is answered as well, without reading past the end.
    const int depth = 100000;
    const QByteArray deep = QByteArray("{\"a\":").repeated(depth) + "1" + QByteArray("}").repeated(depth);
    QCOMPARE(O_OJsonKeys::firstRepeatedText(deep), QString());
    for (const QByteArray& cut : {QByteArray("{\"a"), QByteArray("{\"a\\"), QByteArray("{\"a\\u00"),
                                  QByteArray("}}]]"), QByteArray("{\"a\":1,\"a")})
        O_OJsonKeys::firstRepeatedText(cut);
}

QTEST_APPLESS_MAIN(tst_O_OJsonKeys)
#include "tst_o_ojsonkeys.moc"
