// The legacy root under the Chinese setting: the words its window gained for
// reaching a controller (the serial search, the "+" note, the empty Point
// Device page, the Wi-Fi direct entry's waiting text, the task table's
// headings and the messages of these) are shown in Chinese, and no shown
// text of the device centre or the PLC tab is left in English.
#include <QTest>

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickswipeview_p.h>

#include "FastAnimations.h"
#include "KTry.h"
#include "LegacyRootRig.h"
#include "O_OComCreator.h"
#include "O_ODeviceModel.h"
#include "O_OPLCWifiDirectDevice.h"
#include "StartUp.h"
#include "Tr.h"

#include <QTcpServer>

namespace {

bool holdsChinese(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x2E80)
            return true;
    }
    return false;
}

// An English word a Chinese screen must not show: three letters or more,
// other than the names that stay as they are (the controller's own terms,
// point names, units, the root's option).
bool isEnglishWord(const QString& word)
{
    static const QStringList kept{QStringLiteral("PLC"),  QStringLiteral("TCP"),    QStringLiteral("Aval"),
                                  QStringLiteral("Cval"), QStringLiteral("Sval"),   QStringLiteral("Lval"),
                                  QStringLiteral("WiFi"), QStringLiteral("Wi-Fi"),  QStringLiteral("app"),
                                  QStringLiteral("legacy"), QStringLiteral("COM"), QStringLiteral("baud")};
    return word.size() >= 3 && !kept.contains(word);
}

// The English words in the shown texts under `root` (a popup's own, which
// are not its items' children), with the text each came from.
QStringList englishShown(QObject* root, QQuickWindow* window)
{
    static const QRegularExpression words(QStringLiteral("[A-Za-z][A-Za-z-]*"));
    QStringList found;
    const QList<QQuickText*> texts = root->findChildren<QQuickText*>();
    for (QQuickText* text : texts) {
        if (!text->isVisible() || text->opacity() == 0 || text->text().isEmpty())
            continue;
        // Only what lies inside the window is seen.
        const QRectF shown = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        if (!shown.intersects(QRectF(QPointF(), window->size())))
            continue;
        auto it = words.globalMatch(text->text());
        while (it.hasNext()) {
            const QString word = it.next().captured();
            if (isEnglishWord(word)) {
                found << text->text();
                break;
            }
        }
    }
    return found;
}

} // namespace

class tst_LegacyWindowChinese : public QObject, LegacyRootRig
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void searchButtonAndItsRefusal();
    void addMenuNote();
    void emptyPointDevicePage();
    void taskTableHeadings();
    void waitingWifiDirectEntry();
    void noEnglishOnTheShownPages_data();
    void noEnglishOnTheShownPages();
    void addDialogAndItsWarning_data();
    void addDialogAndItsWarning();
};

void tst_LegacyWindowChinese::initTestCase()
{
    const QString homeFailure = prepareHome();
    QVERIFY2(homeFailure.isEmpty(), qPrintable(homeFailure));
    // The stack views slide, the tabs swipe and the message box fades: the
    // cases wait for where each transition ends, never for its length.
    TestSupport::speedUpAnimations();
    installTranslator(true);
    QVERIFY(Tr::instance()->isTr);
    O_OComCreator::instance()->setPortLister([] { return QStringList(); });
    const QString failure = startLegacyRoot();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void tst_LegacyWindowChinese::cleanupTestCase()
{
    O_OComCreator::instance()->setPortLister(nullptr);
}

void tst_LegacyWindowChinese::searchButtonAndItsRefusal()
{
    tabs->swipeView->setCurrentIndex(0);
    QQuickItem* search = item(QStringLiteral("searchButton"), devicePage());
    QVERIFY(search);
    QCOMPARE(search->property("text").toString(), QStringLiteral("搜索串口"));
    QVERIFY(click(search));
    KTRY_COMPARE(shownMessage(), QStringLiteral("本机没有串口: 请先连接控制器的数据线"));
    QVERIFY(closeMessage());
}

void tst_LegacyWindowChinese::addMenuNote()
{
    tabs->swipeView->setCurrentIndex(0);
    QObject* menu = find(QStringLiteral("menu"), devicePage());
    QVERIFY(menu);
    QVERIFY(click(item(QStringLiteral("addButton"), devicePage())));
    KTRY_VERIFY(menu->property("opened").toBool());
    const QString note = find(QStringLiteral("menuNote"), menu)->property("text").toString();
    QVERIFY2(note.startsWith(QStringLiteral("本窗口不能编辑或删除设备")), qPrintable(note));
    QVERIFY2(note.contains(QStringLiteral("“搜索串口”")), qPrintable(note));
    QMetaObject::invokeMethod(menu, "close");
    KTRY_VERIFY(!menu->property("visible").toBool());
}

void tst_LegacyWindowChinese::emptyPointDevicePage()
{
    files->currentFileName = QStringLiteral("pump");
    showOperations();
    QVERIFY(click(item(QStringLiteral("Point Device"), find(QStringLiteral("controllerList"), plcPage))));
    QVERIFY(settles(plcStack, 2));
    QObject* note = find(QStringLiteral("emptyNote"), find(QStringLiteral("pagePointDevice"), plcStack));
    QVERIFY(note);
    QCOMPARE(note->property("text").toString(),
             QStringLiteral("没有可指定的设备: 设备列表为空, 本窗口不能登记设备。"));
    popTo(plcStack);
    QVERIFY(settles(plcStack, 1));
}

void tst_LegacyWindowChinese::taskTableHeadings()
{
    showOperations();
    QObject* table = find(QStringLiteral("table0"), plcPage);
    QVERIFY(table);
    for (const QString& name : {QStringLiteral("heading1"), QStringLiteral("heading2")}) {
        QObject* text = find(QStringLiteral("headingText"), find(name, table));
        QVERIFY2(text, qPrintable(name));
        QVERIFY2(holdsChinese(text->property("text").toString()), qPrintable(text->property("text").toString()));
    }
}

// A Wi-Fi direct entry, listening on loopback, says in Chinese where the
// window waits for its controller.
void tst_LegacyWindowChinese::waitingWifiDirectEntry()
{
    admin->wifiDirectListenAddress = QHostAddress::LocalHost;
    admin->wifiDirectListenPort = 0;
    admin->createPLCWifiDirect();
    QVERIFY(admin->wifiDirectDevice && admin->wifiDirectDevice->server
            && admin->wifiDirectDevice->server->isListening());
    const quint16 port = admin->wifiDirectDevice->server->serverPort();
    admin->deviceModel()->insertRowDevice(QStringLiteral("PLC"), QStringLiteral("PLC"), QString(), QString(),
                                          QString(), O_ODeviceModel::WifiDirect, O_ODeviceModel::WifiDirect,
                                          QStringLiteral("bench"), -1);
    tabs->swipeView->setCurrentIndex(0);
    QObject* where = nullptr;
    KTRY_VERIFY((where = find(QStringLiteral("peerAddress"), item(QStringLiteral("entry0"), devicePage()))));
    KTRY_COMPARE(where->property("text").toString(), QStringLiteral("正在TCP端口%1上等待").arg(port));
}

void tst_LegacyWindowChinese::noEnglishOnTheShownPages_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("plcPageView");
    QTest::newRow("device centre") << 0 << 0;
    QTest::newRow("PLC tab, files") << 1 << 0;
    QTest::newRow("PLC tab, operations and tables") << 1 << 1;
}

void tst_LegacyWindowChinese::noEnglishOnTheShownPages()
{
    QFETCH(int, tab);
    QFETCH(int, plcPageView);
    files->currentFileName = QStringLiteral("pump");
    tabs->swipeView->setCurrentIndex(tab);
    find(QStringLiteral("plcStackLayout"), plcPage)->setProperty("currentIndex", plcPageView);
    QQuickItem* page = tab == 0 ? item(QStringLiteral("deviceStackView")) : item(QStringLiteral("plcStackView"));
    QVERIFY(page);
    QStringList english;
    KTRY_VERIFY2((english = englishShown(page, page->window())).isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
}

void tst_LegacyWindowChinese::addDialogAndItsWarning_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("opened") << QString();
    QTest::newRow("a name refused") << QStringLiteral("a.b");
}

// The PLC tab's Add dialog lies over the page, outside its items: its title,
// numbering and rule, and the warning a refused name brings.
void tst_LegacyWindowChinese::addDialogAndItsWarning()
{
    QFETCH(QString, name);
    tabs->swipeView->setCurrentIndex(1);
    QObject* dialog = find(QStringLiteral("fileAdd"), plcPage);
    QVERIFY(dialog);
    QMetaObject::invokeMethod(dialog, "open");
    KTRY_VERIFY(dialog->property("opened").toBool());
    QObject* shown = dialog;
    if (!name.isEmpty()) {
        dialog->property("nameField").value<QObject*>()->setProperty("text", name);
        QMetaObject::invokeMethod(dialog, "accept");
        shown = dialog->property("warning").value<QObject*>();
        KTRY_VERIFY(shown->property("opened").toBool());
    }
    QStringList english;
    KTRY_VERIFY2((english = englishShown(shown, window)).isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
    // Rejected, the warning does not bring the dialog back.
    QMetaObject::invokeMethod(shown, "reject");
    KTRY_VERIFY(!shown->property("visible").toBool());
    KTRY_VERIFY(!dialog->property("visible").toBool());
}

QTEST_MAIN(tst_LegacyWindowChinese)
#include "tst_legacywindowchinese.moc"
