#include "KTry.h"
#include "WaitLimit.h"
#include <QSignalSpy>
#include <QTest>

#include "Application.h"
#include "O_OPLC.h"
#include "O_OAttributeTableModel.h"
#include "O_OPLCDevice.h"
#include "O_OPLCTableAll.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableModel.h"
#include "ProgramDocumentMessages.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"

#include <QQuickWindow>

// The program document's lines reach the bottom window; its mark of unsaved
// changes reaches the main window's title, and leaves it with the save. The
// task tables' and the attribute panel's lines reach it too, connected by the
// application's own start-up.
class tst_ProgramDocumentMessages : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void failedSaveIsSaidAndMarked();
    void pageLinesReachBottomOnce_data();
    void pageLinesReachBottomOnce();
};

void tst_ProgramDocumentMessages::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    new Application(nullptr);
    QVERIFY(app);
    // Start-up builds the PLC page and connects its document: no second
    // connection here, each line must reach the bottom window once.
    QVERIFY(O_OPLC::instance()->plcDevice);
}

void tst_ProgramDocumentMessages::failedSaveIsSaidAndMarked()
{
    O_OPLCDevice* document = O_OPLC::instance()->plcDevice;
    QtMyFile::instance()->absoluteFileName.clear();
    app->mainWindow->setTitle(QStringLiteral("QtKorvane - program.txt"));
    app->messageMode = 0;
    QSignalSpy bottom(app, &Application::popUpMsgBottom);
    QMetaObject::invokeMethod(document, [document] { document->hasTableChanged(); }, Qt::QueuedConnection);
    KTRY_COMPARE_WITH_TIMEOUT(
        app->mainWindow->title(), QStringLiteral("QtKorvane - program.txt*"), TestSupport::hangLimitMs);

    // No file is open: the save says so and the star stays.
    document->saveFile();
    KTRY_COMPARE_WITH_TIMEOUT(bottom.size(), 1, TestSupport::hangLimitMs);
    QVERIFY(bottom.first().first().toString().endsWith(QStringLiteral("No program file is open: the changes are not saved")));
    QCOMPARE(app->mainWindow->title(), QStringLiteral("QtKorvane - program.txt*"));

    const QString path = home.documents() + QStringLiteral("/program.txt");
    document->saveFile(path);
    KTRY_COMPARE_WITH_TIMEOUT(
        app->mainWindow->title(), QStringLiteral("QtKorvane - program.txt"), TestSupport::hangLimitMs);
    QVERIFY(QFile::exists(path));
}

void tst_ProgramDocumentMessages::pageLinesReachBottomOnce_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("line");

    QTest::newRow("a table blanks a TAB of an entered note")
            << "table" << "Tabs and line breaks in a command or a note are replaced by blanks";
    QTest::newRow("the attribute panel refuses a choice")
            << "panel" << "A scan task takes no Waiting: the line keeps its command.";
}

void tst_ProgramDocumentMessages::pageLinesReachBottomOnce()
{
    QFETCH(QString, source);
    QFETCH(QString, line);

    O_OPLC* page = O_OPLC::instance();
    app->messageMode = 0;
    QSignalSpy raised(app, &Application::popUpMsgBottom);
    QSignalSpy appended(app, &Application::addMsgBottom);
    if (source == QLatin1String("table")) {
        O_OTaskTableModel* table = page->tableAll->tables.value(0);
        QVERIFY(table);
        table->addCommand({O_OTaskTableModel::Pair(QStringLiteral("Delay==M01"), QStringLiteral("first\tsecond"))});
    } else {
        QVERIFY(page->attributeModel);
        emit page->attributeModel->message(line);
    }
    QCoreApplication::processEvents();
    QCOMPARE(raised.size() + appended.size(), 1);
    const QString shown = (raised.isEmpty() ? appended : raised).first().first().toString();
    QVERIFY2(shown.endsWith(line), qPrintable(shown));
}

QTEST_MAIN(tst_ProgramDocumentMessages)
#include "tst_programdocumentmessages.moc"
