// The DTU test pages under a real X server, as the operator sees them: the
// RS485 page with its pass sheet and the one-in one-out page with Y1 and X1
// on and the current read, filled by the DTU simulator; saved as pictures.

#include "DTUAutoUpdate.h"
#include "DTUAutoUpdateTable.h"
#include "DtuCalls.h"
#include "DtuCloudLua.h"
#include "DtuResultOverlay.h"
#include "DtuRig.h"
#include "DtuSim.h"
#include "DeviceTestDTU1In1Out.h"
#include "KTry.h"
#include "MosquittoBroker.h"
#include "O_OColors.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OLineEdit2.h"
#include "O_OMqtt2Client.h"
#include "O_OMqttCloud.h"
#include "O_OMqttReconnection.h"
#include "O_OTextCenterAuto.h"
#include "O_OTableBaseModel.h"
#include "O_OTableView.h"
#include "O_OThread.h"
#include "QmlRegisterType.h"
#include "ScreenGrab.h"
#include "StartUp.h"
#include "TestDTU.h"
#include "TestDTU1In1Out.h"
#include "WindowRest.h"

#include <QItemSelectionModel>
#include <QQuickWindow>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>

#include <memory>

using TestSupport::MosquittoBroker;

namespace {

// The simulator is built with this IMEI and show() types it into the page, so both ends talk about
// the same DTU.
const QString imei = QStringLiteral("860000000000099");
using DtuRig::brokerTimeout;

} // namespace

// Each test builds its own window and page and saves pictures on the way, while the brokers and
// the simulator started in initTestCase() serve all of them. Simulator settings such as X1
// therefore outlast the test that made them.
class tst_DtuScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rs485Page();
    void oneInOneOutPage();
    void autoUpdateTable();
    void autoUpdatePage();

private:
    void show(DtuTestPage* page);
    void press(QQuickItem* item);
    void save(const QString& name);

    // Members are destroyed in reverse order: a window left by a failed test goes first, then the
    // simulator, and the brokers last, so no client outlives its broker.
    MosquittoBroker testBroker;
    MosquittoBroker cloudBroker;
    std::unique_ptr<DtuSim> sim;
    std::unique_ptr<QQuickWindow> window;
};

void tst_DtuScreens::initTestCase()
{
    // A skip in initTestCase() skips every test of the class.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("needs a display (runs under xvfb-run)");
    O_OMqttReconnection::setInterval(50);
    DeviceTestDTU1In1Out::setPollInterval(100);
    DtuCloudLua::setInterval(200);
    myQmlRegisterType();
    installTranslator(false);
    // The broker has to run before its host and port can be handed on, both to the pages here and
    // to the simulator below.
    QVERIFY2(DtuRig::startTestBroker(testBroker), qPrintable(testBroker.errorString()));
    QVERIFY2(cloudBroker.start(), qPrintable(cloudBroker.errorString()));
    O_OMqttCloud::setBroker(cloudBroker.host(), cloudBroker.port());
    sim = std::make_unique<DtuSim>(imei);
    QVERIFY(DtuRig::startDtu(*sim, testBroker));
}

// Prepares a test page for presses: it fills the window, its client is connected, and only then is
// the IMEI entered. The window must already exist.
void tst_DtuScreens::show(DtuTestPage* page)
{
    page->setSize(window->size());
    QVERIFY(DtuRig::pageConnected(page));
    page->imeiField->setText(imei);
}

// Clicks through the window instead of calling the item, so whatever lies on top gets the press.
// An item at 100,40 that is 60 wide and 20 high is clicked at 130,50.
void tst_DtuScreens::press(QQuickItem* item)
{
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre);
}

void tst_DtuScreens::save(const QString& name)
{
    // Grabbed once the last change is drawn.
    QVERIFY(TestSupport::waitForFrame(window.get()));
    const QImage image = window->grabWindow();
    // An empty white window would have a single colour, so this catches a picture taken with
    // nothing painted.
    QVERIFY2(TestSupport::distinctColours(image) > 3, "the window shows no drawing");
    QVERIFY(TestSupport::saveScreenImage(image, QStringLiteral(KORVANE_SCREEN_DIR), name));
}

void tst_DtuScreens::rs485Page()
{
    window = std::make_unique<QQuickWindow>();
    window->setColor(Qt::white);
    window->resize(800, 480);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* page = new TestDTU(window->contentItem());
    show(page);
    save(QStringLiteral("dtu485-page.png"));
    // The next picture is taken without waiting for the result, to catch the page while the test
    // runs; the pass sheet is awaited only after it.
    press(page->port1Button);
    save(QStringLiteral("dtu485-running.png"));
    KTRY_COMPARE_WITH_TIMEOUT(page->overlay->text->text(), QStringLiteral("485-1 is OK!"), brokerTimeout);
    // The OK stands off the window's bottom and right edges.
    const QRectF ok = page->overlay->ok->mapRectToScene(QRectF(0, 0, page->overlay->ok->width(), page->overlay->ok->height()));
    KTRY_VERIFY2(ok.bottom() <= window->height() - DtuResultOverlay::edgeMargin + 0.5
                         && ok.right() <= window->width() - DtuResultOverlay::edgeMargin + 0.5 && ok.height() > 0,
                 qPrintable(QStringLiteral("the OK lies at %1,%2 %3x%4 in %5x%6")
                                    .arg(ok.x()).arg(ok.y()).arg(ok.width()).arg(ok.height())
                                    .arg(window->width()).arg(window->height())));
    save(QStringLiteral("dtu485-pass.png"));
    // The page is deleted while the window whose content item it was given still exists.
    delete page;
    window.reset();
}

void tst_DtuScreens::oneInOneOutPage()
{
    // Set before the page is built, so its first reading already finds X1 on and the current at
    // this value.
    sim->setX1(1);
    sim->setCurrent(12.3456789);
    window = std::make_unique<QQuickWindow>();
    window->setColor(Qt::white);
    window->resize(800, 480);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* page = new TestDTU1In1Out(window->contentItem());
    show(page);
    press(page->connectButton);
    // The click only starts the exchange with the simulator, so the colour is awaited for as long
    // as the broker may take. X1 and the current get waits of their own, as they need not arrive
    // together with Y1.
    KTRY_COMPARE_WITH_TIMEOUT(page->outIndicators.first()->color(), QColor(switchOnColor), brokerTimeout);
    KTRY_COMPARE(page->inIndicators.first()->color(), QColor(switchOnColor));
    // The simulated 12.3456789 is shown rounded.
    KTRY_COMPARE(page->currentText->text(), QStringLiteral("12.3457"));
    QCOMPARE(page->overlay->text->text(), TestDTU1In1Out::connectSwitchesY1Text());
    save(QStringLiteral("dtu1in1out-connected.png"));
    // The sheet has to be gone before the next picture, which shows the page itself.
    press(page->overlay->ok);
    KTRY_VERIFY(!page->overlay->isVisible());
    page->aoField->setText(QStringLiteral("5"));
    save(QStringLiteral("dtu1in1out-page.png"));
    // The 5 above is only typed for the picture, while 12 is sent and refused. The overlay is
    // checked without a wait, so the page must raise it while handling the click.
    page->aoField->setText(QStringLiteral("12"));
    press(page->sendButton);
    QVERIFY(page->overlay->isVisible());
    save(QStringLiteral("dtu1in1out-ao-refused.png"));
    delete page;
    window.reset();
}

// The table with a selected, an error, a searched row and hints in column 1.
void tst_DtuScreens::autoUpdateTable()
{
    // This test needs no DTU: the model is filled by hand, so each kind of cell appears at a known
    // place.
    window = std::make_unique<QQuickWindow>();
    window->setColor(Qt::white);
    window->resize(800, 480);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* table = new DTUAutoUpdateTable(window->contentItem());
    table->setSize(window->size());
    O_OTableBaseModel* model = table->model;
    // The size comes first, since the loops below write to rows 0 to 8 and columns 0 to 2.
    model->setColumnCount(3);
    model->setRowCount(9);
    const QStringList titles{QStringLiteral("IMEI"), QStringLiteral("状态"), QStringLiteral("版本")};
    // The two header models are laid out crosswise: column titles lie in row 0, row numbers in
    // column 0.
    for (int column = 0; column < 3; ++column)
        model->horizontalHeaderModel->setItemText(0, column, titles.at(column));
    for (int row = 0; row < 9; ++row)
        model->verticalHeaderModel->setItemText(row, 0, QString::number(row + 1));
    const QStringList states{QStringLiteral("等待升级"), QStringLiteral("升级中"), QStringLiteral("升级失败"),
                             QStringLiteral("已升级")};
    for (int row = 0; row < 9; ++row) {
        // Padding the row to two digits keeps the numbers equally long; row 3 ends in 103.
        model->setItemText(row, 0, QStringLiteral("8600000000001%1").arg(row, 2, 10, QLatin1Char('0')));
        // Four states over nine rows repeat: rows 0, 4 and 8 share the first, rows 2 and 6 the
        // third.
        model->setItemText(row, 1, states.at(row % states.size()));
        model->setItemText(row, 2, QStringLiteral("v1.%1").arg(row));
        // The hint grows with the row, from 0% in row 0 to 96% in row 8.
        model->setDataAndEmit(row, 1, QStringLiteral("%1%").arg(row * 12), O_OTableBaseModel::PLCShortcutVarClew);
    }
    // Row 2 holds the failed state, so the error mark and the text agree. The search mark goes to
    // row 5, away from the selected row 3, so the three looks can be told apart.
    model->setDataAndEmit(2, 1, true, O_OTableBaseModel::IsError);
    model->setDataAndEmit(5, 1, true, O_OTableBaseModel::IsSearch);
    // Title cells read their text when they are laid out: the titles given
    // after the columns are shown once the header views load them again.
    for (O_OTableView* header : {table->topView, table->leftView}) {
        // The model is kept in a variable because the header is given an empty one before it gets
        // its own back.
        const QVariant titles = header->model();
        header->setModel(QVariant());
        header->setModel(titles);
    }
    model->itemSelectionModel->select(model->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Select without Clear adds to the selection, so row 3 stays selected as a whole while its
    // middle cell becomes the current one.
    model->itemSelectionModel->setCurrentIndex(model->index(3, 1), QItemSelectionModel::Select);
    // A cell has no item until it is loaded. Waiting for one in the last row keeps the picture
    // from showing a half-filled table.
    KTRY_VERIFY(table->mainView->itemAtCell(8, 1) != nullptr);
    save(QStringLiteral("dtu-update-table.png"));
    delete table;
    window.reset();
}

// The update page waiting, then with more messages than it can show.
void tst_DtuScreens::autoUpdatePage()
{
    window = std::make_unique<QQuickWindow>();
    window->setColor(Qt::white);
    window->resize(800, 480);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* page = new DTUAutoUpdate(window->contentItem());
    page->setSize(window->size());
    // Taken before this test sends anything, so the page still shows its waiting state.
    save(QStringLiteral("dtu-update-waiting.png"));
    // Until the page hears the first, its subscription may not be in place.
    KTRY_VERIFY_WITH_TIMEOUT((sim->send("{\"hello\":1}"), !page->messages.isEmpty()), brokerTimeout);
    QVERIFY(sim->send("version 2.1 ready"));
    // Progress runs from 0 to 87 in steps of 3. The greeting above may have been sent more than
    // once, so the end is recognised by the last value and not by a message count.
    for (int i = 0; i < 30; ++i)
        QVERIFY(sim->send(QStringLiteral("{\"status\":1,\"data\":{\"progress\":%1}}").arg(i * 3).toUtf8()));
    KTRY_VERIFY_WITH_TIMEOUT(page->messages.last().contains(QLatin1String("87")), brokerTimeout);
    save(QStringLiteral("dtu-update-list.png"));
    delete page;
    window.reset();
}

QTEST_MAIN(tst_DtuScreens)
#include "tst_dtuscreens.moc"
