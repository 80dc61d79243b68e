#include "DialogAddFileTask.h"
#include "FolderAir724.h"
#include "KTry.h"
#include "O_OAir724.h"
#include "O_OAir724CodeEditorAll.h"
#include "O_OAir724SwitchTask.h"
#include "O_OAir724ToolBar.h"
#include "O_OStackLayoutView.h"
#include "QmlComponent.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "TimerFire.h"
#include "Ui.h"
#include "WaitLimit.h"

#include <QQmlEngine>
#include <QTest>
#include <QTimer>

// The Lua page built while the QML factory completes another document: the
// parts made from documents wait for its first idle tick, the rest is there
// at once.
class tst_Air724PageLoaders : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void partsWaitForTheFactory();
};

void tst_Air724PageLoaders::partsWaitForTheFactory()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));

    Ui* ui = Ui::instance();
    ui->component->setData("import QtQuick 2.15\nItem {}\n", QUrl());
    QObject* pending = ui->component->beginCreate(ui->engine->rootContext());
    QVERIFY(pending);
    QVERIFY(ui->component->isCompletePending());

    O_OAir724* page = O_OAir724::instance();
    page->init();
    QVERIFY(page->pageRoot && page->toolBar && page->stackView && page->stackViewContent && page->pagePointDevice);
    QVERIFY(page->device);
    QVERIFY(!page->codeEditorAll);
    QVERIFY(!page->switchTask);
    QVERIFY(!page->folder);
    QVERIFY(!page->dialogAddFileTask);
    // The loaders wait on their retry timers while the factory completes
    // another document: each tick, given here, must leave them waiting.
    QVERIFY(TestSupport::fireNamedTimers(page, QStringLiteral("loaderRetry"), 2));
    QVERIFY(!page->codeEditorAll);
    QVERIFY(!page->dialogAddFileTask);

    ui->component->completeCreate();
    delete pending;
    KTRY_VERIFY_WITH_TIMEOUT(page->codeEditorAll, TestSupport::hangLimitMs);
    KTRY_VERIFY_WITH_TIMEOUT(page->dialogAddFileTask, TestSupport::hangLimitMs);
    QVERIFY(page->switchTask);
    QVERIFY(page->folder);
    // The tree is the content's page 0 however late it came.
    QCOMPARE(page->stackViewContent->count(), 2);
    QCOMPARE(page->stackViewContent->currentIndex, 0);
    QCOMPARE(page->stackViewContent->itemAt(0), qobject_cast<QQuickItem*>(page->folder->parent()));
    // The switcher, made before the editors, finds them by its own polling
    // and lists a project opened before it did.
    QVERIFY(O_OAir724SwitchTask::names(QStringLiteral("filePaths")).isEmpty());
    page->codeEditorAll->openMainFile("print(1)\n");
    KTRY_COMPARE_WITH_TIMEOUT(
        O_OAir724SwitchTask::names(QStringLiteral("filePaths")).size(), 1, TestSupport::hangLimitMs);
}

QTEST_MAIN(tst_Air724PageLoaders)
#include "tst_air724pageloaders.moc"
