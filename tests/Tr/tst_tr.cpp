/*
 * Checks the Tr object both through its C++ members and through Qt's property system. The first
 * test creates the instance from two threads at once, and the tests after it read that same
 * instance, so the order of the slots matters. Data-driven tests look words up by property name;
 * others check the property list itself and the texts joined from several pieces. The last test
 * installs a translator and shows that words already stored stay as they were.
 */
#include <QTest>

#include <QMetaProperty>
#include <QThread>
#include <QTranslator>

#include "Tr.h"

// The word table with no translation installed: every word is English and
// compound words are joined without blanks.
class tst_Tr : public QObject
{
    Q_OBJECT

private slots:
    // Must stay the first test: it is the first use of the table in this process.
    void instanceFromTwoThreadsAtFirstUse();
    void englishWords_data();
    void englishWords();
    void propertiesAreConstantReadOnlyCopies();
    void fileNameRuleEndsWithUntranslatedCharacters();
    void firmwareWarningHasOneBlank();
    void fileSavedPathAfterABlank_data();
    void fileSavedPathAfterABlank();
    void translatorInstalledLaterChangesNothing();
};

void tst_Tr::instanceFromTwoThreadsAtFirstUse()
{
    // One slot per thread, so neither overwrites the other's pointer. Relaxed access is enough,
    // because wait() orders each thread's store before the loads below.
    QAtomicPointer<Tr> seen[2];
    QThread* threads[2];
    // i is captured by value, since the loop variable is gone by the time the threads run.
    for (int i = 0; i < 2; ++i)
        threads[i] = QThread::create([&seen, i] { seen[i].storeRelaxed(Tr::instance()); });
    for (QThread* t : threads)
        t->start();
    for (QThread* t : threads) {
        QVERIFY(t->wait(5000));
        delete t;
    }
    QVERIFY(seen[0].loadRelaxed());
    QCOMPARE(seen[0].loadRelaxed(), seen[1].loadRelaxed());
    QCOMPARE(Tr::instance(), seen[0].loadRelaxed());
    // A parent would delete the instance along with itself; without one, no other QObject ends its
    // life.
    QVERIFY(!Tr::instance()->parent());
}

void tst_Tr::englishWords_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("english");

    QTest::newRow("first word") << QByteArray("mirKorvane") << "MirKorvane";
    QTest::newRow("last word") << QByteArray("Transparent") << "Transparent";
    QTest::newRow("compound of two") << QByteArray("fileType") << "FileType";
    // The blank comes from inside one part and the join adds none, which gives "Check CodeError"
    // and not "Check Code Error".
    QTest::newRow("compound keeps blank inside a part") << QByteArray("checkCodeError") << "Check CodeError";
    QTest::newRow("compound of four") << QByteArray("notHaveDeviceCanUpgrade") << "Not haveDeviceCanUpgrade";
    QTest::newRow("compound built on a later-named part") << QByteArray("deviceCenter") << "DeviceCenter";
    QTest::newRow("compound of compound parts") << QByteArray("positionMemoryJY") << "PositionMemory";
    // Qt looks properties up case-sensitively, so Button and button are two properties that happen
    // to hold the same text, while Control and control differ in their text too.
    QTest::newRow("same pair twice, first") << QByteArray("Button") << "Button";
    QTest::newRow("same pair twice, second") << QByteArray("button") << "Button";
    QTest::newRow("case-distinct pair, capital") << QByteArray("Control") << "Control";
    QTest::newRow("case-distinct pair, small") << QByteArray("control") << "control";
    QTest::newRow("second meaning keeps English") << QByteArray("analogL") << "Analog";
    QTest::newRow("suffixed name") << QByteArray("memoryCCQ") << "Memory";
    QTest::newRow("apostrophe") << QByteArray("doNotPromptAgain") << "Don't prompt again";
    QTest::newRow("dialog title") << QByteArray("warning") << "Warning";
    QTest::newRow("message box default") << QByteArray("ok") << "OK";
    QTest::newRow("confirming button") << QByteArray("sure") << "Sure";
    QTest::newRow("cancelling button") << QByteArray("cancel") << "Cancel";
    QTest::newRow("sentence") << QByteArray("Task67isComposedOf")
        << "Task65 is composed of ordinary group (00~59), scanning group (60~62), fixed calendar (64) and shortcut variable (65).";
    QTest::newRow("bracket without blank") << QByteArray("FormatClearPLC") << "[Format] will clear the PLC program!";
}

void tst_Tr::englishWords()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, english);

    const QVariant value = Tr::instance()->property(property.constData());
    // An unknown property name gives an invalid QVariant. Checking that first makes a mistyped row
    // fail with its name instead of as a comparison with an empty string.
    QVERIFY2(value.isValid(), property.constData());
    QCOMPARE(value.toString(), english);
}

void tst_Tr::propertiesAreConstantReadOnlyCopies()
{
    Tr* tr = Tr::instance();
    const QMetaObject* mo = tr->metaObject();
    QCOMPARE(mo->className(), "Tr");
    QVERIFY(tr->inherits("Tr"));
    // propertyOffset skips what QObject brings, so 302 counts Tr's own properties: isTr at index 0
    // and the words at 1 to 301. Adding or removing a word means changing this number.
    QCOMPARE(mo->propertyCount() - mo->propertyOffset(), 302);
    // Equal values mean that Tr adds no signals, slots or invokable methods of its own.
    QCOMPARE(mo->methodCount(), mo->methodOffset());

    const QMetaProperty first = mo->property(mo->propertyOffset());
    QCOMPARE(first.name(), "isTr");
    QCOMPARE(first.read(tr), QVariant(false));
    QCOMPARE(tr->isTr, false);
    // Index 300 is the last but one of the 302, so this pins the order of declaration as well as
    // the count.
    QCOMPARE(QByteArray(mo->property(mo->propertyOffset() + 300).name()), QByteArray("Transparent"));

    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        QVERIFY2(p.isReadable() && !p.isWritable() && p.isConstant() && !p.hasNotifySignal(), p.name());
        // isTr is a bool, so the checks for a non-empty string start at the property after it.
        if (i > mo->propertyOffset()) {
            QCOMPARE(p.type(), QVariant::String);
            QVERIFY2(!p.read(tr).toString().isEmpty(), p.name());
        }
    }
    // setProperty returns false for a declared property that has no way to be written, and the
    // member keeps its text.
    QVERIFY(!tr->setProperty("ok", QStringLiteral("changed")));
    QCOMPARE(tr->ok, QStringLiteral("OK"));
}

void tst_Tr::fileNameRuleEndsWithUntranslatedCharacters()
{
    const Tr* tr = Tr::instance();
    const QString rule = QStringLiteral(":\n  . \\ / : * ? \" < > |");
    // Colon, line break and two blanks make 4; the ten characters with nine blanks between them
    // make 19; together 23.
    QCOMPARE(rule.size(), 23);
    QCOMPARE(tr->fileNameNotContains, QStringLiteral("A file name must not be empty or contain"));
    QCOMPARE(tr->fileNameNotContains_, tr->fileNameNotContains + rule);
}

// The path read as a word of its own, after the colon and a blank.
void tst_Tr::fileSavedPathAfterABlank_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("line");
    QTest::newRow("saved") << true << "File saved: /home/u/QtKorvane/a.txt";
    QTest::newRow("failed") << false << "File save failed: /home/u/QtKorvane/a.txt";
}

void tst_Tr::fileSavedPathAfterABlank()
{
    QFETCH(bool, saved);
    QFETCH(QString, line);
    QCOMPARE(Tr::instance()->fileSavedText(QStringLiteral("/home/u/QtKorvane/a.txt"), saved), line);
}

void tst_Tr::firmwareWarningHasOneBlank()
{
    QCOMPARE(Tr::instance()->firmwareWillClearProgram,
             QStringLiteral("[firmwareUpdate] will clear the PLC program!"));
}

namespace {

class EverythingChinese : public QTranslator
{
public:
    // A QTranslator with no file loaded reports itself empty, and installTranslator looks at that,
    // so this one has to say otherwise.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char* disambiguation, int) const override
    {
        return disambiguation ? QString::fromUtf8(disambiguation) : QString::fromUtf8(source);
    }
};

} // namespace

void tst_Tr::translatorInstalledLaterChangesNothing()
{
    const Tr* tr = Tr::instance();
    EverythingChinese chinese;
    QCoreApplication::installTranslator(&chinese);
    // Proves that the translator really answers. Without this, the unchanged words below would
    // show nothing.
    QCOMPARE(Tr::tr("Warning", "警告"), QStringLiteral("警告"));
    QCOMPARE(tr->warning, QStringLiteral("Warning"));
    QCOMPARE(tr->screenClose, QStringLiteral("ScreenClose"));
    QCOMPARE(Tr::instance(), tr);
    QCoreApplication::removeTranslator(&chinese);
}

QTEST_GUILESS_MAIN(tst_Tr)
#include "tst_tr.moc"
