// The lighting root through the standard start-up's pieces: the options an
// installation gives, stored and applied, then the root made by its --app
// row; a gateway from the test plan is served on the stored endpoint.

#include "ApplicationLighting12_12_8_8.h"
#include "ApplicationLighting6In12Out.h"
#include "ElectricBox.h"
#include "ElectricBoxText.h"
#include "KTry.h"
#include "LightingGatewaySim.h"
#include "LightingPlan.h"
#include "MultipleChoice.h"
#include "MultipleSceneWindow.h"
#include "O_OKeyValueModel.h"
#include "O_OColors.h"
#include "O_OFrame.h"
#include "O_OItemDelegateTextRect.h"
#include "O_OMySql2.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OThread.h"
#include "O_OZoomItem.h"
#include "O_OZoomObject.h"
#include "QtMyFile.h"
#include "StartArguments.h"
#include "StartOptions.h"
#include "StartUp.h"
#include "TempDocuments.h"

#include <QBuffer>
#include <QScopeGuard>
#include <QQuickWindow>
#include <QTranslator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>

#include <vector>

// The slots run in declaration order on one object and share its state: the store opened in
// initTestCase keeps what earlier tests wrote, and the colour test needs the root that
// secondRootPollsOnTheStoredEndpoint started.
class tst_LightingRoot : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void options_data();
    void options();
    void rootServesAGatewayOnTheStoredEndpoint();
    void groupWindowRowsStayInTheirFrames_data();
    void groupWindowRowsStayInTheirFrames();
    void secondRootPollsOnTheStoredEndpoint();
    void secondRootSaysWhatItsColoursMean();
    void wordsFollowTheLanguage_data();
    void wordsFollowTheLanguage();

private:
    // Set by secondRootPollsOnTheStoredEndpoint and read by the colour test; it stays null when
    // that start fails or was not run.
    ApplicationLighting12_12_8_8* second = nullptr;
};

// A failed check here makes Qt Test skip the test functions, so they use the keyValue pointer
// without testing it again.
void tst_LightingRoot::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    QVERIFY(O_OMySql2::instance()->keyValue);
}

// Runs after the last test, while the application object made by QTEST_MAIN still exists.
void tst_LightingRoot::cleanupTestCase()
{
    O_OThread::quitAll();
}

void tst_LightingRoot::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("errors");
    QTest::newRow("listen with port") << QStringList{"--lighting-listen", "127.0.0.1:4100"} << 0;
    QTest::newRow("site with three bytes") << QStringList{"--lighting-site=10.1.2"} << 0;
    QTest::newRow("site with a zero host") << QStringList{"--lighting-site", "10.1.2.0"} << 0;
    QTest::newRow("site with a host") << QStringList{"--lighting-site", "10.1.2.5"} << 1;
    QTest::newRow("site not an address") << QStringList{"--lighting-site", "plant"} << 1;
    QTest::newRow("bad listen port") << QStringList{"--lighting-listen", "127.0.0.1:0"} << 1;
    QTest::newRow("label") << QStringList{"--lighting-label", "Plant 2"} << 0;
}

void tst_LightingRoot::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, errors);
    QCOMPARE(parseArguments(arguments).errors.size(), errors);
}

// Follows the options all the way: parsed, stored, applied to LightingPlan, then seen in the
// started root's name and in its traffic with a gateway.
void tst_LightingRoot::rootServesAGatewayOnTheStoredEndpoint()
{
    // Listening on port 0 lets the system pick a free port. The probe has to be closed again
    // before the root starts, or the root could not listen there.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    const StartOptions options = parseArguments({"--lighting-listen", QStringLiteral("127.0.0.1:%1").arg(port),
                                        "--lighting-site", "10.9.8", "--lighting-label", "Plant 2"});
    QVERIFY(options.errors.isEmpty());
    QStringList errors;
    O_OKeyValueModel* store = O_OMySql2::instance()->keyValue;
    QVERIFY(Endpoints::store(store, options, &errors));
    QCOMPARE(store->getText(Endpoints::lightingSiteKey), QStringLiteral("10.9.8"));
    QVERIFY(Endpoints::apply(store).isEmpty());
    QCOMPARE(LightingPlan::listenPort(), port);
    QCOMPARE(LightingPlan::siteNetwork(), QHostAddress(QStringLiteral("10.9.8.0")).toIPv4Address());

    const AppRoot* root = findAppRoot(QStringLiteral("lighting"));
    QVERIFY(root);
    QVERIFY(appRootList().contains(QStringLiteral("lighting")));
    // start() returns a plain QObject, so the cast also checks that the "lighting" row makes this
    // root and not another one.
    QObject* made = root->start({});
    auto* app = qobject_cast<ApplicationLighting6In12Out*>(made);
    QVERIFY(app);
    QCOMPARE(ApplicationLighting6In12Out::instance(), app);
    QVERIFY(QTest::qWaitForWindowExposed(app->mainWindow));
    QCOMPARE(app->zoomItem->root->name, QStringLiteral("Plant 2"));

    // value() gives a default for a missing key or index, so a plan without this device ends in a
    // null pointer that the next check reports.
    ApplicationLighting6In12Out::DeviceElectricBox* device = app->deviceNames.value(0).value(0).value("2AL-2");
    QVERIFY(device);
    // The simulator is given the modules of all the device's boxes, not just those of the first
    // box, whose colour is judged below.
    QList<int> modules;
    for (ElectricBox* box : device->boxes)
        modules += box->moduleMap.keys();
    LightingGatewaySim gateway(modules);
    // The first argument is the address the simulator dials from; the root tells by it which
    // gateway has come.
    gateway.connectTo(QHostAddress(QStringLiteral("127.0.0.204")), port);
    const QColor green = QColorConstants::Svg::green;
    // The wait covers both the dial and the root's reaction to it. Svg::green is 0,128,0, not Qt's
    // brighter green of 0,255,0, and the comparison is exact.
    KTRY_COMPARE_WITH_TIMEOUT(device->boxes.first()->background->color(), green, 10000);
    KTRY_VERIFY_WITH_TIMEOUT(!gateway.requestsFor(modules.first()).isEmpty(), 10000);
    gateway.disconnectFromServer();
}

void tst_LightingRoot::groupWindowRowsStayInTheirFrames_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::newRow("English") << false;
    QTest::newRow("Chinese") << true;
}

// The group window at the size it opens with: every box name lies inside the
// frame of its row, and no two names share a pixel. The busiest rows of the
// narrow workshops ran past their frames into the next workshop.
void tst_LightingRoot::groupWindowRowsStayInTheirFrames()
{
    QFETCH(bool, chinese);
    initApplicationResources();
    QTranslator words;
    if (chinese) {
        // The ":/" path lies in the Qt resources, which is why initApplicationResources() comes
        // first. The translator is installed before the window is built, so that texts set during
        // construction are Chinese too.
        QVERIFY(words.load(QStringLiteral(":/QtKorvane_zh_CN.qm")));
        QVERIFY(QCoreApplication::installTranslator(&words));
    }
    // Runs on each way out, a failed check included. Being declared after words and before window,
    // it acts once the window is gone and while the translator still exists. In the English row
    // there is nothing to remove, which does no harm.
    const auto english = qScopeGuard([&words] { QCoreApplication::removeTranslator(&words); });
    MultipleSceneWindow window;
    QCOMPARE(window.title(), chinese ? QStringLiteral("分组设置") : QStringLiteral("Group settings"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QList<ElectricBoxText*> labels = window.choice->labels;
    // With no labels the search below would find nothing misplaced and pass, so a full window is
    // required first.
    QVERIFY2(labels.size() > 200, qPrintable(QString::number(labels.size())));
    constexpr qreal slack = 0.5;
    // Labels and frames have different parents; scene coordinates make their rectangles
    // comparable.
    auto sceneRect = [](const QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    };
    // Describes each misplaced label; an empty list means the layout is right. It measures afresh
    // at each call, so it can be retried until the layout has settled.
    auto misplaced = [&] {
        QStringList found;
        QList<QRectF> taken;
        for (ElectricBoxText* label : labels) {
            const QRectF at = sceneRect(label);
            const QString name = label->text->text();
            // An empty rectangle could lie inside a frame and overlap nothing, so a label without
            // a size is reported by itself and not compared further.
            if (at.width() < 1 || at.height() < 1) {
                found << name + QStringLiteral(": not laid out");
                continue;
            }
            // The frame may be several parents up; the walk ends with null when the label stands
            // in no O_OFrame.
            QQuickItem* frame = label->parentItem();
            while (frame && !qobject_cast<O_OFrame*>(frame))
                frame = frame->parentItem();
            if (!frame) {
                found << name + QStringLiteral(": no row frame");
                continue;
            }
            // The frame grows by the slack on each side: a row from 100 to 200 accepts a label
            // ending at 200.4 and reports one ending at 201.
            const QRectF row = sceneRect(frame).adjusted(-slack, -slack, slack, slack);
            if (!row.contains(at))
                found << QStringLiteral("%1 (%2,%3 floor %4) at %5..%6 in a row %7..%8")
                             .arg(name)
                             .arg(label->row)
                             .arg(label->column)
                             .arg(label->floor)
                             .arg(at.left())
                             .arg(at.right())
                             .arg(row.left())
                             .arg(row.right());
            // Looking just at labels already placed judges each pair once. The shared area must
            // exceed the slack both ways: 0..50 beside 49.8..100 shares 0.2 and passes, while
            // 49..100 shares 1 and is reported if the heights overlap as well.
            for (const QRectF& other : qAsConst(taken)) {
                const QRectF both = other.intersected(at);
                if (both.width() > slack && both.height() > slack)
                    found << name + QStringLiteral(" overlaps another box");
            }
            taken << at;
        }
        return found;
    };
    // At most ten descriptions are printed, so that a broken layout does not flood the log.
    KTRY_VERIFY2(misplaced().isEmpty(), qPrintable(misplaced().mid(0, 10).join(QLatin1Char('\n'))));
    window.hide();
}

void tst_LightingRoot::secondRootPollsOnTheStoredEndpoint()
{
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    const StartOptions options = parseArguments({"--lighting-listen", QStringLiteral("127.0.0.1:%1").arg(port)});
    QStringList errors;
    O_OKeyValueModel* store = O_OMySql2::instance()->keyValue;
    QVERIFY(Endpoints::store(store, options, &errors));
    QVERIFY(Endpoints::apply(store).isEmpty());
    QCOMPARE(ApplicationLighting12_12_8_8::listenPort(), port);
    // The first round of status polls a tenth of a second after the
    // gateway comes, not the program's second.
    ApplicationLighting12_12_8_8::setPollLoopMs(ApplicationLighting12_12_8_8::defaultPollLoopMs / 10);

    // The root is started after the endpoint is applied and the poll period set, so it comes up
    // with both.
    const AppRoot* root = findAppRoot(QStringLiteral("lighting2"));
    QVERIFY(root);
    auto* app = qobject_cast<ApplicationLighting12_12_8_8*>(root->start({}));
    QVERIFY(app);
    // Kept before the window check, so the colour test can still run if the window is not exposed
    // in time.
    second = app;
    QVERIFY(QTest::qWaitForWindowExposed(app->window));
    // A gateway from loopback gets the status polls of module 1 to 4.
    QTcpSocket gateway;
    // TCP may deliver a poll in pieces, so the bytes are gathered and the whole is searched.
    QByteArray received;
    connect(&gateway, &QTcpSocket::readyRead, this, [&] { received += gateway.readAll(); });
    // Dials again just when the last attempt has ended; a dial still under way is left alone.
    KTRY_VERIFY_WITH_TIMEOUT([&] {
        if (gateway.state() == QAbstractSocket::UnconnectedState)
            gateway.connectToHost(QHostAddress::LocalHost, port);
        return gateway.state() == QAbstractSocket::ConnectedState;
    }(), 10000);
    KTRY_VERIFY_WITH_TIMEOUT(received.contains(QByteArray::fromHex("010300000001")), 10000);
}

void tst_LightingRoot::secondRootSaysWhatItsColoursMean()
{
    if (!second)
        QSKIP("the second root did not start");
    // Grey, red and green buttons, each colour named beside a swatch of it.
    QMap<QString, QColor> swatches;
    // findChildren() follows QObject parents through all levels, whereas the rows below are read
    // by visual parent.
    const QList<QQuickItem*> items = second->window->contentItem()->findChildren<QQuickItem*>();
    for (QQuickItem* item : items) {
        auto* text = qobject_cast<O_OTextLeftAuto*>(item);
        if (!text || !text->isVisible())
            continue;
        // A swatch is the sibling right before its text: in a row of rectangle and text the text
        // is at 1 and the rectangle at 0. A text that comes first has no swatch and is passed
        // over.
        const QList<QQuickItem*> row = text->parentItem()->childItems();
        const int at = row.indexOf(text);
        if (auto* swatch = at > 0 ? qobject_cast<QQuickRectangle*>(row.at(at - 1)) : nullptr)
            swatches.insert(text->text(), swatch->color());
    }
    // A colour name not found gives an invalid QColor, which fails the comparison.
    QCOMPARE(swatches.value("Not read yet"), QColor(QColorConstants::Svg::darkgray));
    QCOMPARE(swatches.value("Off"), switchOffColor);
    QCOMPARE(swatches.value("On"), switchOnColor);
    // A button may have any colour that has a swatch; which state it is in does not matter here.
    for (const auto& module : qAsConst(second->buttons)) {
        for (O_OItemDelegateTextRect* button : module)
            QVERIFY(swatches.values().contains(button->rect->color()));
    }
}

// The "text" number picks the case in shown(); from 4 on it picks the damage done to a groups
// file. The x and y in the expected texts are the arguments passed there.
void tst_LightingRoot::wordsFollowTheLanguage_data()
{
    QTest::addColumn<int>("text");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    const QString file = MultipleSceneWindow::fileName;
    QTest::newRow("second root's title") << 0 << "Intelligent control system" << "智能控制系统";
    QTest::newRow("groups unreadable")
        << 1
        << file + " cannot be read: the groups start empty, and the file is kept aside before it is written again: x"
        << file + " 无法读取,分组为空,原文件将另存后再写入: x";
    QTest::newRow("groups kept aside") << 2 << file + " could not be read and is kept as y"
                                       << file + " 无法读取,已另存为 y";
    QTest::newRow("groups not saved") << 3 << file + " was not saved: x" << file + " 未能保存: x";
    QTest::newRow("groups file of another kind")
        << 4 << "the file does not start with the groups' header" << "文件标头错误,不是分组文件";
    // The bytes ff ff ff f0 read as an unsigned 32-bit count are 2^32 - 16 = 4294967280. Taken as
    // signed they would be -16 and slip under the limit of 3.
    QTest::newRow("groups file with a count out of bounds")
        << 5 << "entry 0: row count 4294967280 is above 3" << "第0条: 行数4294967280超过上限3";
    QTest::newRow("groups file cut short") << 6 << "entry 0: the file ends inside an entry"
                                           << "第0条: 文件在条目中途结束";
}

// The lighting roots' own words, in English without a Chinese word and in
// Chinese from the word table.
void tst_LightingRoot::wordsFollowTheLanguage()
{
    QFETCH(int, text);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    // Called once without and once with the translator, so each text must be looked up at the call
    // and not kept from the first one.
    auto shown = [text] {
        switch (text) {
        case 0:
            return ApplicationLighting12_12_8_8::titleText();
        case 1:
            return MultipleSceneWindow::unreadableText(QStringLiteral("x"));
        case 2:
            return MultipleSceneWindow::keptAsText(QStringLiteral("y"));
        case 3:
            return MultipleSceneWindow::notSavedText(QStringLiteral("x"));
        default: {
            // A sound file's header, then a damaged first entry.
            QByteArray bytes;
            // Number 4 leaves the file empty, so the header check fails. Numbers 5 and 6 keep the
            // first 8 bytes of a written table and add either a full four-byte count or two bytes,
            // which end inside it.
            if (text > 4) {
                QBuffer sound(&bytes);
                sound.open(QIODevice::WriteOnly);
                MultipleSceneWindow::writeTable(&sound, MultipleSceneWindow::emptyTable(), nullptr);
                bytes.truncate(8);
                bytes.append(text == 5 ? QByteArray("\xff\xff\xff\xf0", 4) : QByteArray("\0\0", 2));
            }
            QBuffer file(&bytes);
            file.open(QIODevice::ReadOnly);
            QList<MultipleSceneWindow::MultipleSceneData> table;
            QString error;
            MultipleSceneWindow::readTable(&file, &table, &error);
            return error;
        }
        }
    };
    QCOMPARE(shown(), english);
    initApplicationResources();
    QTranslator words;
    QVERIFY(words.load(QStringLiteral(":/QtKorvane_zh_CN.qm")));
    QVERIFY(QCoreApplication::installTranslator(&words));
    const QString inChinese = shown();
    // A failed QCOMPARE returns at once, so the Chinese text is taken and the translator removed
    // before comparing.
    QCoreApplication::removeTranslator(&words);
    QCOMPARE(inChinese, chinese);
}

QTEST_MAIN(tst_LightingRoot)
#include "tst_lightingroot.moc"
