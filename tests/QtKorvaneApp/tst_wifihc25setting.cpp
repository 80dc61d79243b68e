#include <QTest>
#include <QSignalSpy>

#include <QQuickWindow>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>

#include "DrawnSizes.h"
#include "EventWait.h"
#include "Hc25AtSim.h"
#include "O_OItemDelegateText.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OLayout.h"
#include "O_OLineEdit.h"
#include "O_OLineEdit2.h"
#include "O_OMqttCloud.h"
#include "O_OMySql2.h"
#include "O_OSerialPortCreator.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextFit.h"
#include "O_OTextRightAuto.h"
#include "O_OThread.h"
#include "PtyPair.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "ShownTexts.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "ThreadCall.h"
#include "Tr.h"
#include "WifiHC25Device.h"
#include "WifiHC25Setting.h"

#include <QMutex>
#include <QMutexLocker>
#include <QTranslator>

// The HC25 set-up over AT commands as the program runs it: the page on the
// GUI thread, the device and the serial-port creator on worker thread 0, and
// the module's simulator behind a pseudo-terminal pair that the creator's
// port lister offers.

namespace {

const QByteArray simMac = QByteArrayLiteral("A1B2C3D4E5F6");
// Long enough that a loaded machine never times out an answered step; the
// silent cases wait it out.
constexpr int stepTimeout = 1500;
// The wait a step gets where the module is meant to stay silent: a short
// time-out shows the same as a long one.
constexpr int silentStepTimeout = 250;
// A step whose command the module leaves wholly unanswered: nothing can
// come late into it, so it waits less still.
constexpr int unansweredStepTimeout = 100;

// The run of one Set with the MAC known: 113, 114 to 124, then 112.
QList<QByteArray> setRun(const QByteArray& name, const QByteArray& password, const QByteArray& mac)
{
    return {"AT+MAC",
            "AT+WMODE=APDELAY+STA",
            "AT+WAP=" + name + "-" + mac + "," + password,
            "AT+WSTA=zrvv,64395032",
            "AT+SOCK=MQTT,127.1.2.3,1884",
            "AT+MQTTSUBQOS=0",
            "AT+MQTTPUBQOS=0",
            "AT+MQTTCID=mkr-wifi" + mac,
            "AT+MQTTUSERNAME=",
            "AT+MQTTPASSWORD=",
            "AT+MQTTSUBTOPIC=$wifi" + mac + "/Receive",
            "AT+MQTTPUBTOPIC=$wifi" + mac + "/Send",
            "AT+RESET"};
}

using TestSupport::inWorker0;

// The ports the creator's lister offers; read in worker thread 0.
struct OfferedPorts {
    QMutex mutex;
    QList<O_OSerialPortCreator::PortEntry> ports;
};

} // namespace

class tst_WifiHC25Setting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pageBeforeOpen();
    void formTextsShareOneSize();
    void wordsFollowTheLanguage();
    void openIdentifiesTheModule();
    void oneSetSendsThirteenCommandsInOrder_data();
    void oneSetSendsThirteenCommandsInOrder();
    void silentModuleNotRecognised();
    void timeOutDropsTheRest_data();
    void timeOutDropsTheRest();
    void swappedModuleGetsItsOwnMac();
    void fieldsThatWouldRewriteTheCommandRefused_data();
    void fieldsThatWouldRewriteTheCommandRefused();
    void fieldsStoredAndShownAtTheNextStart();
    void portReleasedShowsClosed();

private:
    void makePage();
    void setStepTimeout(int ms);
    void setStepTimeoutOf(const QByteArray& command, int ms);
    void openAndIdentify();
    void setFields(const QString& name, const QString& password);
    void pressSet();
    // Waits for the thirteen commands of a run and its closing message.
    void waitForRun();
    void click(QQuickItem* item);

    TempDocuments home;
    std::shared_ptr<OfferedPorts> offered = std::make_shared<OfferedPorts>();
    std::unique_ptr<PtyPair> pair;
    std::unique_ptr<Hc25AtSim> sim;
    std::unique_ptr<QQuickWindow> window;
    WifiHC25Setting* page = nullptr;
};

void tst_WifiHC25Setting::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    O_OMqttCloud::setBroker(QStringLiteral("127.1.2.3"), 1884);

    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    creator->moveToThread(O_OThread::i(0));
    const std::shared_ptr<OfferedPorts> ports = offered;
    inWorker0([creator, ports] {
        creator->setPortLister([ports] {
            QMutexLocker lock(&ports->mutex);
            return ports->ports;
        });
        creator->setScanInterval(20);
        creator->init();
    });
}

void tst_WifiHC25Setting::init()
{
    pair = std::make_unique<PtyPair>();
    QVERIFY2(pair->isOpen(), qPrintable(pair->errorString()));
    sim = std::make_unique<Hc25AtSim>();
    QVERIFY2(sim->open(pair->pathB()), qPrintable(sim->errorString()));
    // The commands the cases send end at once, not after the idle gap; two
    // run together still match none and are caught.
    sim->setKnownCommands(QList<QByteArray>{"+++"} + setRun("Office", "pw", simMac));
    {
        QMutexLocker lock(&offered->mutex);
        offered->ports = {{pair->pathA(), QStringLiteral("pseudo-terminal")}};
    }
    window = std::make_unique<QQuickWindow>();
    window->resize(800, 480);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void tst_WifiHC25Setting::cleanup()
{
    if (sim)
        QVERIFY2(sim->errors().isEmpty(), qPrintable(sim->errors().join('\n')));
    delete page;
    page = nullptr;
    window.reset();
    // The next case brings a port of its own: this one goes back to no owner.
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    const QString com = pair->pathA();
    inWorker0([creator, com] { creator->switchSerialPortFlag(com, QString(), 1); });
    {
        QMutexLocker lock(&offered->mutex);
        offered->ports.clear();
    }
    sim.reset();
    pair.reset();
}

void tst_WifiHC25Setting::makePage()
{
    page = new WifiHC25Setting(window->contentItem());
    page->setSize(window->size());
    WifiHC25Device* device = page->device;
    inWorker0([device] { device->setStepTimeout(stepTimeout); });
    WAIT_COMPARE(page->chosenPort, pair->pathA());
}

void tst_WifiHC25Setting::setStepTimeout(int ms)
{
    WifiHC25Device* device = page->device;
    inWorker0([device, ms] { device->setStepTimeout(ms); });
}

// Only the step that sends `command`: the steps before it are answered and
// keep the wait a loaded machine needs.
void tst_WifiHC25Setting::setStepTimeoutOf(const QByteArray& command, int ms)
{
    WifiHC25Device* device = page->device;
    int found = 0;
    inWorker0([device, command, ms, &found] {
        for (int step = WifiHC25Device::EnterLocal; step <= WifiHC25Device::PubTopic; ++step) {
            if (device->command(step).startsWith(command)) {
                device->setStepTimeout(WifiHC25Device::Step(step), ms);
                ++found;
            }
        }
    });
    QCOMPARE(found, 1);
}

void tst_WifiHC25Setting::click(QQuickItem* item)
{
    QVERIFY(item->isVisible() && item->width() > 0 && item->height() > 0);
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre);
}

void tst_WifiHC25Setting::openAndIdentify()
{
    makePage();
    click(page->openButton);
    WAIT_COMPARE(page->statusText->text(), QStringLiteral("Serial port open: ") + pair->pathA());
    WAIT_COMPARE(page->macField->text(), QStringLiteral("wifi") + QString::fromLatin1(sim->mac()));
    QCOMPARE(sim->commands(), (QList<QByteArray>{"+++", "AT+MAC"}));
    WAIT_COMPARE(page->overlayText->text(), QStringLiteral("WiFi module recognised"));
    click(page->overlayOk);
    QVERIFY(!page->overlay->isVisible());
    sim->clearCommands();
}

void tst_WifiHC25Setting::setFields(const QString& name, const QString& password)
{
    page->nameField->setText(name);
    page->passwordField->setText(password);
}

void tst_WifiHC25Setting::pressSet()
{
    click(page->setButton);
}

void tst_WifiHC25Setting::waitForRun()
{
    // The overlay was dismissed before Set: it shows again with the run's end.
    WAIT_COMPARE_WITHIN(sim->commands().size(), 13, 5000);
    WAIT_VERIFY(page->overlay->isVisible());
    QCOMPARE(page->overlayText->text(), QStringLiteral("Set; the module restarts!"));
}

void tst_WifiHC25Setting::pageBeforeOpen()
{
    makePage();
    QCOMPARE(page->statusText->text(), QStringLiteral("The serial port is not open yet"));
    QCOMPARE(page->portChooser->count(), 1);
    QCOMPARE(page->portChooser->textAt(0), pair->pathA());
    QVERIFY(page->macField->text().isEmpty());
    QVERIFY(!page->overlay->isVisible());
    QVERIFY(page->mainColumn->isVisible());
    // Nothing reaches the module before the user opens the port.
    QVERIFY(sim->commands().isEmpty());
    // Set before Open is answered all the same.
    setFields(QStringLiteral("plant"), QStringLiteral("secret"));
    pressSet();
    WAIT_VERIFY(page->overlay->isVisible());
    QCOMPARE(page->overlayText->text(), QStringLiteral("The serial port is not open yet"));
    QVERIFY(sim->commands().isEmpty());
    click(page->overlayOk);
}

// Labels and buttons read as one form: "Open" no larger than "Refresh",
// and the fields' texts no larger than the labels beside them.
void tst_WifiHC25Setting::formTextsShareOneSize()
{
    makePage();
    QList<QQuickText*> texts{page->refreshButton->text, page->openButton->text, page->setButton->text};
    for (QQuickText* text : page->findChildren<QQuickText*>()) {
        if (qobject_cast<O_OTextRightAuto*>(text) || text->text() == QLatin1String("Device Code:"))
            texts << text;
    }
    QCOMPARE(texts.size(), 6);
    auto sizes = [&texts] { return TestSupport::drawnSizes(texts); };
    auto said = [&sizes] { return TestSupport::drawnSizesText(sizes()); };
    WAIT_VERIFY2(sizes().size() == 1, qPrintable(said()));
    const int size = sizes().firstKey();
    QVERIFY2(size > O_OTextFit::lineFloor, qPrintable(said()));
    page->macField->setText(QStringLiteral("wifi") + QString::fromLatin1(simMac));
    for (QQuickTextInput* field : QList<QQuickTextInput*>{page->macField, page->nameField, page->passwordField}) {
        WAIT_VERIFY2(field->font().pixelSize() <= size,
                     qPrintable(QStringLiteral("%1 px in a field beside %2 px labels")
                                    .arg(field->font().pixelSize()).arg(size)));
    }
}

// In English no Chinese text and no words run together; the port's state
// and the module's messages in Chinese from the word table.
void tst_WifiHC25Setting::wordsFollowTheLanguage()
{
    makePage();
    const QStringList texts = TestSupport::shownTexts(page);
    for (const char* expected : {"Serial Port Set", "Device Code:", "The serial port is not open yet"})
        QVERIFY2(texts.contains(QLatin1String(expected)), qPrintable(texts.join(QLatin1String(" | "))));
    QCOMPARE(TestSupport::shownChineseTexts(page), QStringList());

    initApplicationResources();
    QTranslator words;
    QVERIFY(words.load(QStringLiteral(":/QtKorvane_zh_CN.qm")));
    QVERIFY(QCoreApplication::installTranslator(&words));
    const QString closed = WifiHC25Setting::closedText();
    const QString open = WifiHC25Setting::openText(QStringLiteral("ttyS0"));
    // The module's messages come from the worker thread.
    click(page->openButton);
    WAIT_COMPARE(page->overlayText->text(), QStringLiteral("已识别Wifi模块"));
    QCoreApplication::removeTranslator(&words);
    QCOMPARE(closed, QStringLiteral("串口还没打开"));
    QCOMPARE(open, QStringLiteral("串口已打开:ttyS0"));
}

void tst_WifiHC25Setting::openIdentifiesTheModule()
{
    openAndIdentify();
    // The overlay and the controls take turns.
    page->overlay->setVisible(true);
    QVERIFY(!page->mainColumn->isVisible());
    click(page->overlayOk);
    QVERIFY(page->mainColumn->isVisible());
}

void tst_WifiHC25Setting::oneSetSendsThirteenCommandsInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("splitAt");
    QTest::addColumn<QByteArray>("sentName");
    QTest::addColumn<QByteArray>("sentPassword");
    QTest::newRow("name and password") << "Office" << "12345678" << 0 << QByteArray("Office")
                                       << QByteArray("12345678");
    QTest::newRow("empty password is NONE") << "Office" << "" << 0 << QByteArray("Office") << QByteArray("NONE");
    QTest::newRow("empty name, hyphen right after AT+WAP=") << "" << "pw" << 0 << QByteArray() << QByteArray("pw");
    QTest::newRow("Chinese name in UTF-8") << "办公室" << "pw" << 0 << QString("办公室").toUtf8() << QByteArray("pw");
    QTest::newRow("replies split after one byte") << "Office" << "pw" << 1 << QByteArray("Office")
                                                  << QByteArray("pw");
    QTest::newRow("replies split inside the MAC") << "Office" << "pw" << 12 << QByteArray("Office")
                                                  << QByteArray("pw");
}

void tst_WifiHC25Setting::oneSetSendsThirteenCommandsInOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, splitAt);
    QFETCH(QByteArray, sentName);
    QFETCH(QByteArray, sentPassword);
    sim->setSplit(splitAt, 20);
    sim->setKnownCommands(QList<QByteArray>{"+++"} + setRun(sentName, sentPassword, simMac));
    openAndIdentify();
    setFields(name, password);
    pressSet();
    waitForRun();
    // Each command alone and only after the reply before (the simulator
    // records any overlap; cleanup checks it).
    QCOMPARE(sim->commands(), setRun(sentName, sentPassword, simMac));
}

void tst_WifiHC25Setting::silentModuleNotRecognised()
{
    sim->setSilentFrom(1);
    makePage();
    setStepTimeout(silentStepTimeout);
    click(page->openButton);
    WAIT_COMPARE_WITHIN(page->overlayText->text(), QStringLiteral("The module does not answer as a WiFi module!"), 4 * stepTimeout);
    QVERIFY(page->overlay->isVisible());
    QCOMPARE(sim->commands(), QList<QByteArray>{"+++"});
    QVERIFY(page->macField->text().isEmpty());
}

void tst_WifiHC25Setting::timeOutDropsTheRest_data()
{
    QTest::addColumn<QByteArray>("silentAt");
    QTest::addColumn<QByteArray>("errorAt");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("text");
    QTest::newRow("silent at 118") << QByteArray("AT+MQTTSUBQOS") << QByteArray() << 6
                                   << "Setting the MQTT SubQOS timed out!";
    QTest::newRow("ERROR at 120") << QByteArray() << QByteArray("AT+MQTTCID") << 8 << "Setting the MQTT id timed out!";
    // The fixed station step used to clear the run without a word.
    QTest::newRow("silent at 116") << QByteArray("AT+WSTA") << QByteArray() << 4 << "Setting the Wi-Fi router parameters timed out!";
    QTest::newRow("silent at 112, module not reset") << QByteArray("AT+RESET") << QByteArray() << 13
                                                     << "Restarting the module timed out!";
}

void tst_WifiHC25Setting::timeOutDropsTheRest()
{
    QFETCH(QByteArray, silentAt);
    QFETCH(QByteArray, errorAt);
    QFETCH(int, sent);
    QFETCH(QString, text);
    openAndIdentify();
    setFields(QStringLiteral("Office"), QStringLiteral("pw"));
    sim->setSilentAt(silentAt);
    sim->setErrorAt(errorAt);
    if (silentAt.isEmpty())
        setStepTimeoutOf(errorAt, silentStepTimeout);
    else
        setStepTimeoutOf(silentAt, unansweredStepTimeout);
    pressSet();
    WAIT_COMPARE_WITHIN(page->overlayText->text(), text, 4 * stepTimeout);
    QCOMPARE(sim->commands(), setRun("Office", "pw", simMac).mid(0, sent));
    setStepTimeout(stepTimeout);

    // The steps after the silent one were dropped: the next Set starts anew
    // with the MAC, and runs through once the module answers again.
    sim->setSilentAt(QByteArray());
    sim->setErrorAt(QByteArray());
    sim->clearCommands();
    click(page->overlayOk);
    pressSet();
    waitForRun();
    QCOMPARE(sim->commands(), setRun("Office", "pw", simMac));
}

void tst_WifiHC25Setting::swappedModuleGetsItsOwnMac()
{
    openAndIdentify();
    setFields(QStringLiteral("Office"), QString());
    QSignalSpy macs(page->device, &WifiHC25Device::macChanged);

    // The same module again: no change announced.
    pressSet();
    waitForRun();
    QCOMPARE(macs.count(), 0);

    // The next module on the line: its own MAC in its access point, client
    // id and topics, never the one before.
    const QByteArray next = QByteArrayLiteral("00AA11BB22CC");
    sim->setMac(next);
    sim->clearCommands();
    click(page->overlayOk);
    pressSet();
    waitForRun();
    QCOMPARE(sim->commands(), setRun("Office", "NONE", next));
    QCOMPARE(macs.count(), 1);
    QCOMPARE(macs.first().first().toString(), QString::fromLatin1(next));
    QCOMPARE(page->macField->text(), QStringLiteral("wifi00AA11BB22CC"));
}

void tst_WifiHC25Setting::fieldsThatWouldRewriteTheCommandRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::newRow("comma in the name") << "Office,1" << "pw";
    QTest::newRow("comma in the password") << "Office" << "p,w";
    QTest::newRow("line feed in the name") << "Off\nice" << "pw";
    QTest::newRow("carriage return in the password") << "Office" << "pw\r";
}

void tst_WifiHC25Setting::fieldsThatWouldRewriteTheCommandRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    openAndIdentify();
    setFields(name, password);
    pressSet();
    WAIT_COMPARE(page->overlayText->text(), Tr::instance()->wifiNoCommaOrLineBreak);
    QVERIFY(page->overlay->isVisible());

    // Mended fields go through, with the command's syntax as ever.
    click(page->overlayOk);
    setFields(QStringLiteral("Office"), QStringLiteral("pw"));
    pressSet();
    waitForRun();
    QCOMPARE(sim->commands(), setRun("Office", "pw", simMac));
}

void tst_WifiHC25Setting::fieldsStoredAndShownAtTheNextStart()
{
    makePage();
    setFields(QStringLiteral("车间WiFi"), QStringLiteral("s3cret"));
    QCOMPARE(O_OMySql2::getTableKeyValue(" where Key = 'Wifi名称'").value("Wifi名称"), QStringLiteral("车间WiFi"));
    QCOMPARE(O_OMySql2::getTableKeyValue(" where Key = 'Wifi密码'").value("Wifi密码"), QStringLiteral("s3cret"));
    delete page;
    page = nullptr;

    makePage();
    QCOMPARE(page->nameField->text(), QStringLiteral("车间WiFi"));
    QCOMPARE(page->passwordField->text(), QStringLiteral("s3cret"));
    // And the new device has them: its access point takes the stored name.
    click(page->openButton);
    WAIT_COMPARE(page->macField->text(), QStringLiteral("wifiA1B2C3D4E5F6"));
    sim->clearCommands();
    click(page->overlayOk);
    pressSet();
    waitForRun();
    QCOMPARE(sim->commands().value(2), "AT+WAP=" + QString("车间WiFi").toUtf8() + "-" + simMac + ",s3cret");
}

void tst_WifiHC25Setting::portReleasedShowsClosed()
{
    openAndIdentify();
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    const QString com = pair->pathA();
    inWorker0([creator, com] { creator->switchSerialPortFlag(com, QString(), 1); });
    WAIT_COMPARE(page->statusText->text(), QStringLiteral("The serial port is not open yet"));
}

QTEST_MAIN(tst_WifiHC25Setting)
#include "tst_wifihc25setting.moc"
