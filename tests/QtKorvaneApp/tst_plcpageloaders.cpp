#include "CommandPLC.h"
#include "DialogAddFileTask.h"
#include "KTry.h"
#include "O_OBlockingCall.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCTableAll.h"
#include "QmlComponent.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "ThreadSpy.h"
#include "TimerFire.h"
#include "Ui.h"
#include "WaitLimit.h"

#include <QQmlEngine>
#include <QTest>
#include <QTimer>

// The page built while the QML factory is busy: its loaders wait for the
// first idle tick, and the program document still holds all 66 tables, so a
// save after such a start writes the program, not an empty one.
class tst_PlcPageLoaders : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void loadersWaitForTheFactory();
};

void tst_PlcPageLoaders::loadersWaitForTheFactory()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));

    // A creation begun on the shared component and not yet completed.
    Ui* ui = Ui::instance();
    ui->component->setData("import QtQuick 2.15\nItem {}\n", QUrl());
    QObject* pending = ui->component->beginCreate(ui->engine->rootContext());
    QVERIFY(pending);
    QVERIFY(ui->component->isCompletePending());

    O_OPLC* page = O_OPLC::instance();
    page->init();
    QVERIFY(page->rootItem);
    QVERIFY(!page->commandPLC);
    QVERIFY(!page->dialogAddFileTask);
    // The loaders wait on their retry timers while the factory completes
    // another document: each tick, given here, must leave them waiting.
    QVERIFY(TestSupport::fireNamedTimers(page, QStringLiteral("loaderRetry"), 2));
    QVERIFY(!page->commandPLC);
    QVERIFY(!page->dialogAddFileTask);

    ui->component->completeCreate();
    delete pending;
    KTRY_VERIFY_WITH_TIMEOUT(page->commandPLC, TestSupport::hangLimitMs);
    KTRY_VERIFY_WITH_TIMEOUT(page->dialogAddFileTask, TestSupport::hangLimitMs);
    QVERIFY(page->attributeTable);
    QVERIFY(page->monitorPage);

    // The document's map: the tables of the page, all 66.
    O_OPLCDevice* document = page->plcDevice;
    int count = 0;
    O_OBlockingCall::run(document, [document, &count] { count = document->tables.size(); });
    QCOMPARE(count, 66);

    // A save right after such a start writes every task of the program.
    const QString path = home.documents() + QStringLiteral("/afterBusyStart.txt");
    TestSupport::ThreadSpy saved(document, &O_OPLCDevice::saved);
    QMetaObject::invokeMethod(document, [document, path] { document->saveFile(path); }, Qt::QueuedConnection);
    KTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, TestSupport::hangLimitMs);
    QVERIFY(saved.first().at(0).toBool());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("Task:00"));
    QVERIFY(text.contains("Task:65"));
}

QTEST_MAIN(tst_PlcPageLoaders)
#include "tst_plcpageloaders.moc"
