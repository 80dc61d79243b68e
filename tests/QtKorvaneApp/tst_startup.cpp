/*
 * Checks the start-up code at two levels. The message handler, the font choice and the application
 * font are called directly in this process, while the whole start and close is judged from what
 * four child processes wrote to standard error. initTestCase runs all the children before the
 * first check, so the later test functions only read stored results and do not depend on each
 * other.
 */
#include <QTest>
#include <QProcessEnvironment>

#include <QApplication>
#include <QFont>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

#include "ChildRuns.h"
#include "StartUp.h"
#include "TempDocuments.h"

#include <cstdio>
#include <unistd.h>

namespace {

// Runs fn with standard error going to a file; returns what was written.
template <class Fn>
QByteArray captureStderr(Fn fn)
{
    // The swap is made on the file descriptor, so text is caught whether fn writes through stdio
    // or straight to descriptor 2.
    QTemporaryFile file;
    // On failure fn is not run, and the returned text makes the caller's comparison fail with the
    // reason in view.
    if (!file.open())
        return "cannot open a temporary file";
    // Text buffered earlier must go to the real standard error, or it would show up in the
    // captured result.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(file.handle(), STDERR_FILENO);
    fn();
    // Without this flush, text still buffered by fn would be written after the swap back and be
    // missing from the result.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // The duplicated descriptor shares its offset with the file, so the writes left it at the end;
    // reading has to start from the beginning again.
    file.seek(0);
    return file.readAll();
}

} // namespace

class tst_StartUp : public QObject
{
    Q_OBJECT
    // A home for the checks made in this process.
    TempDocuments home;
    // The real qMain in children, each in a home of its own, side by side:
    // its window is closed once it has drawn.
    ChildRuns runs;
    ChildRun debugAsked; // every debug line asked for
    ChildRun quiet; // no logging rules
    ChildRun queuedSave; // a slow save handed to worker thread 0 at the close
    ChildRun storeFailure; // a folder where the settings file belongs

private slots:
    void initTestCase();
    void messageHandler_data();
    void messageHandler();
    void fontFamily_data();
    void fontFamily();
    void globalFont();
    void realStartUpInOrder();
    void quietUnlessDebugIsAsked();
    void closingWaitsForTheQueuedSave();
    void storeFailureShownInTheBottomWindow();
};

void tst_StartUp::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    // Each child gets a home of its own, so the files one run leaves cannot change what another
    // finds.
    for (ChildRun* run : {&debugAsked, &quiet, &queuedSave, &storeFailure}) {
        run->program = QStringLiteral(KORVANE_STARTUP_PROBE);
        run->home = runs.newHome();
    }
    debugAsked.settings.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true"));
    // Rules set in the environment of the person running the tests could turn debug lines on, and
    // the run would then not show the default.
    quiet.unset << QStringLiteral("QT_LOGGING_RULES");
    queuedSave.settings.insert(QStringLiteral("KORVANE_PROBE_SAVE"), QStringLiteral("1"));
    // A directory with the settings file's name makes opening that file fail. It has to be there
    // before the child starts.
    QVERIFY(QDir().mkpath(runs.documents(storeFailure.home) + QStringLiteral("/QtKorvane.db")));
    runs.runAll({&debugAsked, &quiet, &queuedSave, &storeFailure});
}

void tst_StartUp::messageHandler_data()
{
    // The type is a plain int so that a row can also carry 42, which is no QtMsgType.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("withContext");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("debug: the message alone") << int(QtDebugMsg) << true << QByteArray("hello 中文\n");
    QTest::newRow("info") << int(QtInfoMsg) << true << QByteArray("Info: hello 中文 (file.cpp:42, fn)\n");
    QTest::newRow("warning") << int(QtWarningMsg) << true
                             << QByteArray("Warning: hello 中文 (file.cpp:42, fn)\n");
    QTest::newRow("critical") << int(QtCriticalMsg) << true
                              << QByteArray("Critical: hello 中文 (file.cpp:42, fn)\n");
    QTest::newRow("fatal is written, not raised") << int(QtFatalMsg) << true
                                                  << QByteArray("Fatal: hello 中文 (file.cpp:42, fn)\n");
    QTest::newRow("warning without context") << int(QtWarningMsg) << false
                                             << QByteArray("Warning: hello 中文 (:0, )\n");
    QTest::newRow("unknown type writes nothing") << 42 << true << QByteArray();
}

void tst_StartUp::messageHandler()
{
    QFETCH(int, type);
    QFETCH(bool, withContext);
    QFETCH(QByteArray, written);

    const QMessageLogContext context = withContext ? QMessageLogContext("file.cpp", 42, "fn", "default")
                                                   : QMessageLogContext();
    // The handler is called directly, not through qWarning or qFatal, so logging rules play no
    // part and the fatal row does not end the test process.
    const QByteArray out = captureStderr(
        [&] { myMessageOutput(static_cast<QtMsgType>(type), context, QStringLiteral("hello 中文")); });
    QCOMPARE(out, written);
}

void tst_StartUp::fontFamily_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("family");

    QTest::newRow("Windows 7") << "windows" << "7" << "微软雅黑";
    QTest::newRow("Windows 10") << "windows" << "10" << "等线";
    QTest::newRow("Windows 11") << "windows" << "11" << "等线";
    // The match is exact: "windows" with "7" gives 微软雅黑, but "Windows" with "7" falls through to
    // the same family as everything else.
    QTest::newRow("case counts") << "Windows" << "7" << "等线";
    QTest::newRow("Debian 12") << "debian" << "12" << "等线";
}

void tst_StartUp::fontFamily()
{
    QFETCH(QString, type);
    QFETCH(QString, version);
    QFETCH(QString, family);
    QCOMPARE(globalFontFamily(type, version), family);
}

void tst_StartUp::globalFont()
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // setGlobalFont takes a reference, so a null result of the cast must stop the test here.
    QVERIFY(application);
    const QFont before = QApplication::font();
    setGlobalFont(*application);
    const QFont font = QApplication::font();
    // The old font goes back before the comparisons, because a failing QCOMPARE returns at once
    // and would leave the changed font to the tests after it.
    QApplication::setFont(before);
    QCOMPARE(font.family(), QStringLiteral("等线"));
    QCOMPARE(font.weight(), 75);
    QCOMPARE(font.pointSize(), 12);
}

void tst_StartUp::realStartUpInOrder()
{
    KORVANE_VERIFY_REPORT(debugAsked.whyNotClean().isEmpty(), debugAsked.whyNotClean());
    const QString& err = debugAsked.err;
    const QStringList inOrder = {
        QStringLiteral("QSysInfo:: productType()===="),
        QStringLiteral("安装调试过滤器"),
        QStringLiteral("设置字体===="),
        QStringLiteral("当前编码===="),
        QStringLiteral("base编码测试===="),
        QStringLiteral("当前项目是===="),
        QStringLiteral("myFile.saveGenericDir===="),
        QStringLiteral("release mode"),
        QStringLiteral("当前主线程===="),
        QStringLiteral("当前次线程===="),
        QStringLiteral("PROBE first-frame"),
        QStringLiteral("PROBE qMain returned 0"),
    };
    // The search position only moves forward. A 5-character line found at 10 makes the next search
    // start at 15, so a line that occurs only earlier counts as missing.
    int from = 0;
    for (const QString& line : inOrder) {
        const int at = err.indexOf(line, from);
        KORVANE_VERIFY_REPORT(at >= 0, QStringLiteral("missing or out of order: ") + line + "\n" + err);
        from = at + line.size();
    }
    // The prefix in front of the first line, colours and all.
    KORVANE_VERIFY_REPORT(err.contains(QStringLiteral("\x1b[31mStartUp.cpp->\x1b[1m\x1b[35m[qMain]\x1b[36m[")), err);
    QVERIFY(err.contains(QStringLiteral("\"等线\"")));
    QVERIFY(err.contains(QStringLiteral("\"MTIzNDU2\" \"123456\"")));
    QVERIFY(err.contains(QStringLiteral("中文标签")));
    QVERIFY(err.contains(runs.documents(debugAsked.home)));
    // Worker thread 0 was running when the creator's init ran there.
    const int workerLine = err.indexOf(QStringLiteral("当前次线程===="));
    // Only the text up to the end of this line is searched, so a "true" printed elsewhere cannot
    // satisfy the check. The loop above has already proved that the line exists.
    QVERIFY(err.mid(workerLine, err.indexOf(QLatin1Char('\n'), workerLine) - workerLine).contains("true"));
    QVERIFY(err.contains(QStringLiteral("PROBE isTr=false")));
    QVERIFY(err.contains(QStringLiteral("PROBE metatypes QList<uchar>=yes QList<ushort>=yes QList<bool>=yes "
                                        "QList<uint>=yes QList<QString>=yes Qt::Orientation=yes "
                                        "QAbstractSocket::SocketError=yes")));
    QVERIFY(err.contains(QStringLiteral("PROBE scan-timer-in-worker-0=true")));
}

// A running program writes no debug line unless the user's logging rules ask
// for them: a busy link would otherwise fill standard error with its queue.
void tst_StartUp::quietUnlessDebugIsAsked()
{
    KORVANE_VERIFY_REPORT(quiet.whyNotClean().isEmpty(), quiet.whyNotClean());
    const QString& err = quiet.err;
    // The run must have reached its end first, or the missing debug lines would prove nothing.
    KORVANE_VERIFY_REPORT(err.contains(QStringLiteral("PROBE qMain returned 0")), err);
    for (const QString& debugLine : {QStringLiteral("当前主线程===="), QStringLiteral("安装调试过滤器"),
                                     QStringLiteral("StartUp.cpp->")}) {
        KORVANE_VERIFY_REPORT(
            !err.contains(debugLine), QStringLiteral("debug line written: ") + debugLine + "\n" + err);
    }
}

// The close step hands a slow save to worker thread 0; the process ends
// only after it.
void tst_StartUp::closingWaitsForTheQueuedSave()
{
    KORVANE_VERIFY_REPORT(queuedSave.whyNotClean().isEmpty(), queuedSave.whyNotClean());
    const QString& err = queuedSave.err;
    const int saved = err.indexOf(QStringLiteral("PROBE save finished"));
    const int returned = err.indexOf(QStringLiteral("PROBE qMain returned 0"));
    // indexOf gives -1 for a missing line, and any found position is greater than that, so the
    // save line must be proved present before the order is compared. A missing return line gives
    // -1 and fails the next check.
    KORVANE_VERIFY_REPORT(saved >= 0, err);
    KORVANE_VERIFY_REPORT(returned > saved, err);
}

// A settings file that cannot be opened is told to the user, not only logged.
void tst_StartUp::storeFailureShownInTheBottomWindow()
{
    KORVANE_VERIFY_REPORT(storeFailure.whyNotClean().isEmpty(), storeFailure.whyNotClean());
    const QString& err = storeFailure.err;
    // The dot does not match a line break, so the marker, a time such as [09:05:07.123] and the
    // message must all stand on one line.
    const QRegularExpression shown(QStringLiteral("PROBE bottom: .*\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] "
                                                  "数据文件创建失败!"));
    KORVANE_VERIFY_REPORT(shown.match(err).hasMatch(), err.right(600));
}

// globalFont needs a QApplication, which this macro creates when the widgets module is in use.
QTEST_MAIN(tst_StartUp)
#include "tst_startup.moc"
