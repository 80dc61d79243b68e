/*
 * Checks the text that the debug macros produce and the helper that cuts a file name out of a
 * path. For every test init() empties the shared list and installs a message handler that appends
 * to it, and cleanup() puts the former handler back. A test then logs something, counts the
 * captured messages and compares their text with a prefix built from the function name and line.
 * The handler and the list are global, so a stray debug message during a test would upset its
 * count.
 */
#include <QTest>

#include "O_OGlobal.h"

// The debug lines are checked as the message handler receives them, byte for
// byte: developers read them in ANSI terminals, and the escape sequences and
// the blanks between items are the format.
namespace {

// The handler fills this by position, so the order of the members must match its braces. file and
// function are kept as bare pointers and not copied.
struct Captured
{
    QtMsgType type = QtFatalMsg;
    QString text;
    const char* file = "unset";
    const char* function = "unset";
    int line = -1;
};

QList<Captured> captured;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    captured << Captured { type, message, context.file, context.function, context.line };
}

// The prefix of a line written in this file: red file name, bold, magenta
// function, cyan line, reset, blue.
QString prefixHere(const char* function, int line)
{
    // Reset and blue follow each other directly here, while the other two variants put a blank
    // between them.
    return QStringLiteral("\x1b[31mtst_debuglines.cpp->\x1b[1m\x1b[35m[%1]\x1b[36m[%2]\x1b[0m\x1b[34m")
        .arg(QLatin1String(function))
        .arg(line);
}

// A destructor cannot return its line number, so Probe leaves it here for the test to read.
int probeLine = 0;

struct Probe
{
    ~Probe()
    {
        // The assignment shares a line with the macro so that both see the same __LINE__;
        // splitting them would put the expected number off by one. The tests below do the same.
        probeLine = __LINE__; O_ODEBUG << "gone";
    }
};

}

class tst_DebugLines : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fileName_data();
    void fileName();
    void lineWithItems();
    void lineWithoutItemsIsThePrefixAlone();
    void lambdaAndDestructorNames();
    void fullPathVariant();
    void noFileVariant();
    void prefixOnlyOnDebugLevelWithoutContext();

private:
    QtMessageHandler m_previous = nullptr;
};

void tst_DebugLines::init()
{
    captured.clear();
    // The former handler is kept because the installed one applies to the whole process and must
    // not outlive the test.
    m_previous = qInstallMessageHandler(capture);
}

void tst_DebugLines::cleanup()
{
    qInstallMessageHandler(m_previous);
}

void tst_DebugLines::fileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");

    QTest::newRow("slashes") << "/work/src/O_O.cpp" << "O_O.cpp";
    QTest::newRow("backslashes") << "C:\\src\\core\\O_O.cpp" << "O_O.cpp";
    // The last separator of either kind decides, so mixed paths are cut correctly: looking for
    // slashes alone would give src\core.cpp here.
    QTest::newRow("backslash after slash counts") << "/work/src\\core.cpp" << "core.cpp";
    QTest::newRow("slash after backslash counts") << "C:\\src/core.cpp" << "core.cpp";
    QTest::newRow("no separator gives the path") << "main.cpp" << "main.cpp";
    QTest::newRow("ends with slash gives empty") << "/work/src/" << "";
    QTest::newRow("ends with backslash gives empty") << "C:\\src\\" << "";
    QTest::newRow("empty stays empty") << "" << "";
}

void tst_DebugLines::fileName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(get__FILE__Name(path), name);
}

void tst_DebugLines::lineWithItems()
{
    const int line = __LINE__; O_ODEBUG << "count" << 42 << QStringLiteral("name \"quoted\"") << -7;

    QCOMPARE(captured.size(), 1);
    // One blank stands before each item and none at the end. A QString arrives in quotes with its
    // inner quotes escaped, a plain literal without them.
    QCOMPARE(captured.first().text,
             prefixHere("lineWithItems", line) + QStringLiteral(" count 42 \"name \\\"quoted\\\"\" -7"));
}

void tst_DebugLines::lineWithoutItemsIsThePrefixAlone()
{
    const int line = __LINE__; O_ODEBUG;

    QCOMPARE(captured.size(), 1);
    QCOMPARE(captured.first().text, prefixHere("lineWithoutItemsIsThePrefixAlone", line));
}

void tst_DebugLines::lambdaAndDestructorNames()
{
    int lambdaLine = 0;
    // Inside a lambda the function name is operator(), not that of the enclosing test.
    [&] { lambdaLine = __LINE__; O_ODEBUG << "in lambda"; }();
    {
        // The inner block ends the probe's life before the checks, so its line is the second one
        // captured.
        Probe probe;
        Q_UNUSED(probe)
    }

    QCOMPARE(captured.size(), 2);
    QCOMPARE(captured.at(0).text, prefixHere("operator()", lambdaLine) + QStringLiteral(" in lambda"));
    QCOMPARE(captured.at(1).text, prefixHere("~Probe", probeLine) + QStringLiteral(" gone"));
}

void tst_DebugLines::fullPathVariant()
{
    const int line = __LINE__; O_ODEBUG_FULLPATH << "text";

    QCOMPARE(captured.size(), 1);
    // arg() applies only to the last literal, so a percent sign in the path is left alone.
    const QString expected = QStringLiteral("\x1b[31m") + QString::fromUtf8(__FILE__)
        + QStringLiteral("->\x1b[1m\x1b[35m[fullPathVariant]\x1b[36m[%1]\x1b[0m \x1b[34m text").arg(line);
    QCOMPARE(captured.first().text, expected);
}

void tst_DebugLines::noFileVariant()
{
    const int line = __LINE__; O_ODEBUG_NOFILE << QStringLiteral("text");

    QCOMPARE(captured.size(), 1);
    QCOMPARE(captured.first().text,
             QStringLiteral("\x1b[35m[noFileVariant]\x1b[36m[%1]\x1b[0m \x1b[34m \"text\"").arg(line));
}

void tst_DebugLines::prefixOnlyOnDebugLevelWithoutContext()
{
    O_ODEBUG << 1;
    O_ODEBUG_FULLPATH << 2;
    O_ODEBUG_NOFILE << 3;

    QCOMPARE(captured.size(), 3);
    for (const Captured& line : qAsConst(captured)) {
        QCOMPARE(line.type, QtDebugMsg);
        QCOMPARE(line.file, static_cast<const char*>(nullptr));
        QCOMPARE(line.function, static_cast<const char*>(nullptr));
        QCOMPARE(line.line, 0);
    }
}

QTEST_APPLESS_MAIN(tst_DebugLines)
#include "tst_debuglines.moc"
