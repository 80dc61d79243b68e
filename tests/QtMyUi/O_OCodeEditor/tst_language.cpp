/*
 * Loads XML of sections and names into QLanguage and compares its sections, name lists and loaded
 * flag with fixed expectations. The shipped files come from the Qt resources that initTestCase
 * sets up first, while odd or broken documents are built in memory. Functions ending in _data fill
 * a table, and Qt Test runs the function of the same stem once per row. A QLanguage is made afresh
 * for each load or row, so results do not leak between tests; only secondLoadMerges and nullDevice
 * load twice into one object.
 */
#include "O_OCodeEditorResources.h"
#include "QLanguage.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

class tst_Language : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test, and the paths under :/languages can be opened
    // only after the resources are registered.
    void initTestCase() { initCodeEditorResources(); }
    void shippedFiles_data();
    void shippedFiles();
    void shippedNames();
    void documents_data();
    void documents();
    void missingSectionIsAdded();
    void secondLoadMerges();
    void nullDevice();
};

void tst_Language::shippedFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("sections");
    // Runs parallel to the sections column: lua expects 23 names under Keyword and 14 under
    // Operator. Sections must be listed in sorted order, because the test compares them with
    // keys() as a list.
    QTest::addColumn<QList<int>>("counts");

    QTest::newRow("air724") << ":/languages/air724.xml" << QStringList{"Keyword"} << QList<int>{22};
    QTest::newRow("lua") << ":/languages/lua.xml" << QStringList{"Keyword", "Operator"} << QList<int>{23, 14};
    QTest::newRow("python") << ":/languages/python.xml" << QStringList{"Function", "Keyword", "PrimitiveType"}
                            << QList<int>{3, 17, 10};
    QTest::newRow("cpp") << ":/languages/cpp.xml" << QStringList{"Keyword", "PrimitiveType"} << QList<int>{83, 13};
    QTest::newRow("glsl") << ":/languages/glsl.xml" << QStringList{"Function", "Keyword", "PrimitiveType"}
                          << QList<int>{183, 41, 121};
    QTest::newRow("mkr") << ":/languages/mkr.xml" << QStringList{"Function", "Keyword", "Operator", "PrimitiveType"}
                         << QList<int>{183, 83, 17, 18};
}

void tst_Language::shippedFiles()
{
    QFETCH(QString, path);
    QFETCH(QStringList, sections);
    QFETCH(QList<int>, counts);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QLanguage language(&file);
    QVERIFY(language.isLoaded());
    // Compare the keys before asking for names: names() adds a section that is not there, so a
    // later check could not show that it was missing.
    QCOMPARE(language.keys(), sections);
    QList<int> actual;
    for (const QString& section : sections) {
        actual << language.names(section).size();
        // Blanks around a name are kept by the loader, so a stray blank in a shipped file would
        // show up here as part of the name.
        for (const QString& name : language.names(section))
            QVERIFY2(!name.trimmed().isEmpty() && name == name.trimmed(), qPrintable(section + ": '" + name + "'"));
    }
    QCOMPARE(actual, counts);
}

// Returns the names of one section by value, so the result outlives the local file and language. A
// file that does not open gives an empty list.
static QStringList namesOf(const QString& path, const QString& section)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QLanguage language(&file);
    return language.names(section);
}

void tst_Language::shippedNames()
{
    const QStringList luaKeywords = namesOf(QStringLiteral(":/languages/lua.xml"), QStringLiteral("Keyword"));
    // value() gives an empty string for an index past the end, so a list that is too short fails
    // the comparison instead of stopping the program. The same name at 5 and 18 shows that
    // duplicates and file order are kept.
    QCOMPARE(luaKeywords.value(5), QStringLiteral("false"));
    QCOMPARE(luaKeywords.value(18), QStringLiteral("false"));
    QCOMPARE(luaKeywords.count(QStringLiteral("false")), 2);

    const QStringList luaOperators = namesOf(QStringLiteral(":/languages/lua.xml"), QStringLiteral("Operator"));
    // The names are stored as regular expression text: the literal "\\+" is the two characters \+,
    // which match a plain plus sign.
    QCOMPARE(luaOperators, (QStringList{"\\+", "\\-", "\\*", "\\/", "\\%", "\\^", "==", "~=", ">", "<", ">=", "<=",
                                        "\\.\\.", "\\#"}));

    const QStringList aliases = namesOf(QStringLiteral(":/languages/air724.xml"), QStringLiteral("Keyword"));
    QCOMPARE(aliases.first(), QStringLiteral("与"));
    QCOMPARE(aliases.last(), QStringLiteral("局部"));

    const QStringList cpp = namesOf(QStringLiteral(":/languages/cpp.xml"), QStringLiteral("Keyword"));
    // The brackets are part of the stored name; the loader does not interpret them.
    QVERIFY(cpp.contains(QStringLiteral("register(2)")));
    QCOMPARE(namesOf(QStringLiteral(":/languages/mkr.xml"), QStringLiteral("Keyword")), cpp);
    QCOMPARE(namesOf(QStringLiteral(":/languages/mkr.xml"), QStringLiteral("Function")),
             namesOf(QStringLiteral(":/languages/glsl.xml"), QStringLiteral("Function")));
    // Repeated names inside one section are all kept, so anyone building on this list must cope
    // with duplicates.
    QCOMPARE(namesOf(QStringLiteral(":/languages/glsl.xml"), QStringLiteral("Function")).count(QStringLiteral("EndStreamPrimitive")), 3);
    QCOMPARE(namesOf(QStringLiteral(":/languages/glsl.xml"), QStringLiteral("PrimitiveType")).count(QStringLiteral("sampler1D")), 2);
    const QStringList mkrOperators = namesOf(QStringLiteral(":/languages/mkr.xml"), QStringLiteral("Operator"));
    // Takes indexes 12 to 15 of the 17 operators.
    QCOMPARE(mkrOperators.mid(12, 4), (QStringList{"and", "or", "not", "\\.\\."}));
    // Takes everything from index 13 on; with 18 names in the section that leaves exactly these
    // five.
    QCOMPARE(namesOf(QStringLiteral(":/languages/mkr.xml"), QStringLiteral("PrimitiveType")).mid(13),
             (QStringList{"Variable", "延时", "否则", "跳出循环", "到循环尾"}));
}

using Sections = QMap<QString, QStringList>;

void tst_Language::documents_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<Sections>("sections");

    // Entities are decoded, and the blanks in " a b " survive at both ends.
    QTest::newRow("names from entities, blanks kept")
        << QByteArray("<root><section name=\"Op\"><name>&gt;=</name><name>&lt;=</name><name> a b </name></section></root>")
        << true << Sections{{"Op", {">=", "<=", " a b "}}};
    // A section enters the map only with its first name, whether it is written as an empty pair or
    // as a self-closing tag.
    QTest::newRow("sections without names are not stored")
        << QByteArray("<root><section name=\"A\"></section><section name=\"B\"/></root>") << true << Sections{};
    // Names met before any section are filed under the empty key, which sorts ahead of "A".
    QTest::newRow("names before the first section")
        << QByteArray("<root><name>x</name><section name=\"A\"><name>y</name></section></root>") << true
        << Sections{{"", {"x"}}, {"A", {"y"}}};
    // The second A replaces the list of the first, leaving only "2" rather than "1" and "2".
    QTest::newRow("a repeated section keeps the later names")
        << QByteArray("<root><section name=\"A\"><name>1</name></section><section name=\"A\"><name>2</name></section></root>")
        << true << Sections{{"A", {"2"}}};
    // Neither empty form of the tag adds an entry, and the line breaks and indentation between
    // tags do not count as names.
    QTest::newRow("an empty name gives no name")
        << QByteArray("<root>\n  <section name=\"A\">\n    <name></name>\n    <name/>\n    <name>z</name>\n  </section>\n</root>")
        << true << Sections{{"A", {"z"}}};
    // The load fails, yet what was read stays: B keeps "2" and "3" although its end tag never
    // came.
    QTest::newRow("cut inside the second section")
        << QByteArray("<root><section name=\"A\"><name>1</name></section><section name=\"B\"><name>2</name><name>3</name><na")
        << false << Sections{{"A", {"1"}}, {"B", {"2", "3"}}};
    QTest::newRow("no data") << QByteArray() << false << Sections{};
}

void tst_Language::documents()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, loaded);
    // The alias is needed here: the comma in QMap<QString, QStringList> would split the macro's
    // arguments.
    QFETCH(Sections, sections);

    // The buffer reads the byte array through this pointer, so the array has to outlive it.
    QBuffer buffer(&document);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QLanguage language(&buffer);
    QCOMPARE(language.isLoaded(), loaded);
    // Keys come first here too, since the names() calls below could add missing ones.
    QCOMPARE(language.keys(), sections.keys());
    for (const QString& key : sections.keys())
        QCOMPARE(language.names(key), sections.value(key));
}

// Looking up an unknown section is not a pure read: it returns an empty list and leaves "Type"
// behind as a new key.
void tst_Language::missingSectionIsAdded()
{
    QFile file(QStringLiteral(":/languages/lua.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QLanguage language(&file);
    QVERIFY(language.names(QStringLiteral("Type")).isEmpty());
    QCOMPARE(language.keys(), (QStringList{"Keyword", "Operator", "Type"}));
}

// A second load keeps sections it does not mention (A), replaces those it does (B goes from "2" to
// "3") and adds new ones (C).
void tst_Language::secondLoadMerges()
{
    QByteArray first("<root><section name=\"A\"><name>1</name></section><section name=\"B\"><name>2</name></section></root>");
    QByteArray second("<root><section name=\"B\"><name>3</name></section><section name=\"C\"><name>4</name></section></root>");
    QBuffer a(&first), b(&second);
    QVERIFY(a.open(QIODevice::ReadOnly));
    QVERIFY(b.open(QIODevice::ReadOnly));
    QLanguage language(&a);
    QVERIFY(language.load(&b));
    QCOMPARE(language.keys(), (QStringList{"A", "B", "C"}));
    QCOMPARE(language.names(QStringLiteral("B")), QStringList{"3"});
    // load neither opens nor closes the device.
    QVERIFY(b.isOpen());
}

// A null device is a failed load, not a crash, and the object can still be loaded afterwards.
void tst_Language::nullDevice()
{
    QLanguage language(nullptr);
    QVERIFY(!language.isLoaded());
    QVERIFY(language.keys().isEmpty());

    QByteArray data("<root><section name=\"A\"><name>1</name></section></root>");
    QBuffer buffer(&data);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QVERIFY(language.load(&buffer));
    // A null device afterwards changes nothing.
    QVERIFY(!language.load(nullptr));
    // The flag still tells of the last real load, as the null call returned false without
    // resetting it.
    QVERIFY(language.isLoaded());
    QCOMPARE(language.keys(), QStringList{"A"});
}

// Loading needs no fonts or windows, so a core application is enough and no display is required.
QTEST_GUILESS_MAIN(tst_Language)
#include "tst_language.moc"
