#include "O_OCodeEditorResources.h"
#include "QSyntaxStyle.h"

#include <QFile>
#include <QTest>
#include <QRegularExpression>

// A broken default scheme: this program's own resources carry a cut-off
// ":/default_style.xml" that hides the library's once the library's bundle is
// registered after it.
class tst_BrokenDefaultStyle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void failedReadIsRetried();
};

void tst_BrokenDefaultStyle::initTestCase()
{
    // The library's bundle may have registered itself before this program's;
    // take it out so that it comes back behind the broken file.
    for (int i = 0; i < 8; ++i)
        Q_CLEANUP_RESOURCE(O_OCodeEditor);
    QFile file(QStringLiteral(":/default_style.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("Broken"));
}

void tst_BrokenDefaultStyle::failedReadIsRetried()
{
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("Can't load default style\\.")));
    QSyntaxStyle* style = QSyntaxStyle::defaultStyle();
    QVERIFY(!style->isLoaded());
    // What was read before the error is kept.
    QCOMPARE(style->name(), QStringLiteral("Broken"));
    QVERIFY(style->getFormat(QStringLiteral("Keyword")).hasProperty(QTextFormat::FontWeight));
    QCOMPARE(QFile(QStringLiteral(":/languages/lua.xml")).exists(), true);

    // Every later call reads again, and says so again.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("Can't load default style\\.")));
    QCOMPARE(QSyntaxStyle::defaultStyle(), style);
    QVERIFY(!style->isLoaded());
}

QTEST_GUILESS_MAIN(tst_BrokenDefaultStyle)
#include "tst_brokendefaultstyle.moc"
