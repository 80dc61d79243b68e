// The legacy root's window says what it cannot do where the user looks: the
// device centre's "+" menu, the empty Point Device page, a controller
// operation with nothing pointed; and its texts follow the program's
// language and fit their buttons.
#include <QTest>

#include "EventWait.h"
#include "StartUp.h"
#include <QApplication>

#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickswipeview_p.h>

#include "ItemFind.h"
#include "MainWindow.h"
#include "O_ODataAdmin.h"
#include "O_ODeviceModel.h"
#include "O_OFileTask.h"
#include "O_OMySql2.h"
#include "FastAnimations.h"
#include "LegacyRootRig.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartOptions.h"
#include "TempDocuments.h"
#include "Tr.h"
#include "Ui.h"

#include <functional>
#include <memory>

namespace {

// Chinese characters, which the English language setting never shows.
bool holdsChinese(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x2E80)
            return true;
    }
    return false;
}

} // namespace

class tst_LegacyWindowTexts : public QObject, LegacyRootRig
{
    Q_OBJECT

    QObject* messageDialog() { return find(QStringLiteral("rootMessageDialog")); }
    // The PLC tab with the controller's operations in the header, a
    // program named as open.
    void showOperationsOfAProgram()
    {
        files->currentFileName = QStringLiteral("pump");
        showOperations();
    }

private slots:
    void initTestCase();
    void cleanup();
    void addMenuSaysWhyNoDeviceIsRegistered();
    void operationWithNothingPointedSaysNoDeviceConnected_data();
    void operationWithNothingPointedSaysNoDeviceConnected();
    void emptyPointDevicePageSaysWhy();
    void tabsAndHeaderFollowTheLanguage();
    void noShownTextIsChinese_data();
    void noShownTextIsChinese();
    void operationLabelsKeepWholeWords();
    void taskTableLinesUpWithTheSwitcher();
    void plcTabShowsWhatTheOperationsSay();
    void wifiDirectEntryMadeFromTheAddMenu();
};

void tst_LegacyWindowTexts::initTestCase()
{
    const QString homeFailure = prepareHome();
    QVERIFY2(homeFailure.isEmpty(), qPrintable(homeFailure));
    // The stack views slide, the tabs swipe and the message box fades: the
    // cases wait for where each transition ends, never for its length.
    TestSupport::speedUpAnimations();
    // The program's bold font, in which "Connection" is wider than a square
    // tool button.
    setGlobalFont(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    const QString failure = startLegacyRoot();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(admin->deviceModel()->rowCount(), 0);
}

void tst_LegacyWindowTexts::cleanup()
{
    QObject* dialog = messageDialog();
    QMetaObject::invokeMethod(dialog, "close");
    WAIT_VERIFY(!dialog->property("visible").toBool());
    if (plcStack->property("depth").toInt() > 1) {
        QQmlExpression pop(qmlContext(plcStack), plcStack, QStringLiteral("pop(null)"));
        pop.evaluate();
        WAIT_COMPARE(plcStack->property("depth").toInt(), 1);
    }
    WAIT_VERIFY(!plcStack->property("busy").toBool());
    files->currentFileName.clear();
    find(QStringLiteral("plcStackLayout"), plcPage)->setProperty("currentIndex", 0);
}

// The "+" offers nothing this window can do: its items are disabled and
// the menu says why, and where a device is edited or deleted instead.
void tst_LegacyWindowTexts::addMenuSaysWhyNoDeviceIsRegistered()
{
    tabs->swipeView->setCurrentIndex(0);
    QObject* devicePage = find(QStringLiteral("pageDevice"));
    QVERIFY(devicePage);
    QObject* menu = find(QStringLiteral("menu"), devicePage);
    QVERIFY(menu);
    QVERIFY(clickWhenReady([&] { return item(QStringLiteral("addButton"), devicePage); }));
    WAIT_VERIFY(menu->property("opened").toBool());
    for (const QString& name : {QStringLiteral("editItem"), QStringLiteral("deleteItem")}) {
        QObject* entry = find(name, menu);
        QVERIFY2(entry, qPrintable(name));
        QVERIFY2(!entry->property("enabled").toBool(), qPrintable(name));
    }
    auto* note = qobject_cast<QQuickItem*>(find(QStringLiteral("menuNote"), menu));
    QVERIFY(note);
    QVERIFY(note->isVisible());
    QVERIFY(note->property("text").toString().contains(QStringLiteral("cannot edit or delete a device")));
    QVERIFY(!note->property("truncated").toBool());
    QMetaObject::invokeMethod(menu, "close");
    WAIT_VERIFY(!menu->property("visible").toBool());
}

void tst_LegacyWindowTexts::operationWithNothingPointedSaysNoDeviceConnected_data()
{
    QTest::addColumn<QString>("code");
    for (const char* code : {"Detect Connection", "Download Current", "Download NonEmpty", "Download All",
                             "Upload Task", "Force Run", "Format", "Restart", "CalibrationTime"})
        QTest::newRow(code) << QString::fromLatin1(code);
}

// A press with no device pointed reaches no controller and says so in the
// window's message box.
void tst_LegacyWindowTexts::operationWithNothingPointedSaysNoDeviceConnected()
{
    QFETCH(QString, code);
    showOperationsOfAProgram();
    QObject* list = find(QStringLiteral("controllerList"), plcPage);
    QVERIFY(list);
    QVERIFY(click(item(code, list)));
    WAIT_COMPARE(shownMessage(), QStringLiteral("no device connected"));
}

// With no entry in the device list the page says why nothing can be
// pointed; the text goes once a device is listed.
void tst_LegacyWindowTexts::emptyPointDevicePageSaysWhy()
{
    showOperationsOfAProgram();
    QVERIFY(click(item(QStringLiteral("Point Device"), find(QStringLiteral("controllerList"), plcPage))));
    WAIT_COMPARE(plcStack->property("depth").toInt(), 2);
    WAIT_VERIFY(!plcStack->property("busy").toBool());
    QObject* view = find(QStringLiteral("pagePointDevice"), plcStack);
    QVERIFY(view);
    auto* note = qobject_cast<QQuickItem*>(find(QStringLiteral("emptyNote"), view));
    QVERIFY(note);
    QVERIFY(note->isVisible());
    QVERIFY(note->property("text").toString().contains(QStringLiteral("No device to point")));
    // The header's light title stands on a bar that is drawn by any
    // renderer, not on a layer a software-drawn window leaves out.
    auto* header = view->property("header").value<QQuickItem*>();
    QVERIFY(header);
    auto* bar = header->property("background").value<QQuickItem*>();
    QVERIFY(bar && bar->isVisible());
    QVERIFY(!QQuickItemPrivate::get(bar)->layer() || !QQuickItemPrivate::get(bar)->layer()->enabled());
    QQuickText* title = nullptr;
    for (QQuickText* text : header->findChildren<QQuickText*>()) {
        if (text->text() == Tr::instance()->pointDevice)
            title = text;
    }
    QVERIFY(title);
    QVERIFY(bar->property("color").value<QColor>() != title->color());

    admin->deviceModel()->insertRow4G(QStringLiteral("860000000000007"), QString(), QStringLiteral("pump house"));
    WAIT_VERIFY(!note->isVisible());
}

// Under the English setting no tab or heading shows a Chinese text, and the
// header names the tab it sits under.
void tst_LegacyWindowTexts::tabsAndHeaderFollowTheLanguage()
{
    tabs->swipeView->setCurrentIndex(0);
    const Tr* words = Tr::instance();
    QVERIFY(!words->isTr);
    const QStringList tabs{words->joined(words->device, words->center),
                           words->joined(QStringLiteral("PLC"), words->program)};
    QCOMPARE(tabs, (QStringList{QStringLiteral("Device Center"), QStringLiteral("PLC Program")}));
    QObject* bar = find(QStringLiteral("mainPage"))->property("footer").value<QObject*>();
    QVERIFY(bar);
    QCOMPARE(bar->property("count").toInt(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i) {
        QQuickItem* button = nullptr;
        QVERIFY(QMetaObject::invokeMethod(bar, "itemAt", Q_RETURN_ARG(QQuickItem*, button), Q_ARG(int, i)));
        QVERIFY(button);
        QCOMPARE(button->property("text").toString(), tabs.at(i));
    }
    QObject* title = find(QStringLiteral("title"), find(QStringLiteral("pageDevice")));
    QVERIFY(title);
    QCOMPARE(title->property("text").toString(), tabs.first());
    QVERIFY(!holdsChinese(title->property("text").toString()));
}

void tst_LegacyWindowTexts::noShownTextIsChinese_data()
{
    QTest::addColumn<int>("screen");
    QTest::newRow("device centre, its menu open") << 0;
    QTest::newRow("PLC tab, a program's operations") << 1;
    QTest::newRow("Point Device") << 2;
}

// Under the English setting no text the window shows is Chinese: a word
// the table has follows the language wherever it is shown.
void tst_LegacyWindowTexts::noShownTextIsChinese()
{
    QFETCH(int, screen);
    QObject* menu = nullptr;
    if (screen == 0) {
        tabs->swipeView->setCurrentIndex(0);
        QObject* devicePage = find(QStringLiteral("pageDevice"));
        QVERIFY(devicePage);
        menu = find(QStringLiteral("menu"), devicePage);
        QVERIFY(menu);
        QVERIFY(clickWhenReady([&] { return item(QStringLiteral("addButton"), devicePage); }));
        WAIT_VERIFY(menu->property("opened").toBool());
    } else {
        showOperationsOfAProgram();
        if (screen == 2) {
            QVERIFY(click(item(QStringLiteral("Point Device"), find(QStringLiteral("controllerList"), plcPage))));
            WAIT_COMPARE(plcStack->property("depth").toInt(), 2);
            WAIT_VERIFY(!plcStack->property("busy").toBool());
        }
    }
    QStringList chinese;
    std::function<void(QQuickItem*)> read = [&](QQuickItem* shown) {
        if (!shown->isVisible() || shown->opacity() == 0)
            return;
        for (const char* property : {"text", "placeholderText", "title"}) {
            const QVariant value = shown->property(property);
            if (value.type() == QVariant::String && holdsChinese(value.toString()))
                chinese << QString::fromLatin1(shown->metaObject()->className()) + QStringLiteral(": ") + value.toString();
        }
        for (QQuickItem* child : shown->childItems())
            read(child);
    };
    read(window->contentItem());
    // Popups (the "+" menu) lie in the window's overlay, under the content item's parent.
    if (QQuickItem* overlay = window->contentItem()->parentItem())
        for (QQuickItem* child : overlay->childItems())
            if (child != window->contentItem())
                read(child);
    if (menu) {
        QMetaObject::invokeMethod(menu, "close");
        WAIT_VERIFY(!menu->property("visible").toBool());
    }
    QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));
}

// Every operation's label is whole: no word broken across lines, none cut
// short ("Calibratio nTime", "Detect Connect…").
void tst_LegacyWindowTexts::operationLabelsKeepWholeWords()
{
    showOperationsOfAProgram();
    QObject* list = find(QStringLiteral("controllerList"), plcPage);
    QVERIFY(list);
    QCOMPARE(find(QStringLiteral("label"), find(QStringLiteral("CalibrationTime"), list))->property("text").toString(),
             QStringLiteral("Calibration Time"));
    QCOMPARE(find(QStringLiteral("label"), find(QStringLiteral("Detect Connection"), list))->property("text").toString(),
             QStringLiteral("Detect Connection"));
    for (const char* code : {"Point Device", "Detect Connection", "Download Current", "Download NonEmpty",
                             "Download All", "Upload Task", "Force Run", "Format", "Restart", "CalibrationTime"}) {
        auto* label = qobject_cast<QQuickText*>(find(QStringLiteral("label"), find(QLatin1String(code), list)));
        QVERIFY2(label, code);
        WAIT_VERIFY(label->width() > 0);
        const QByteArray text = label->text().toUtf8();
        QVERIFY2(!holdsChinese(label->text()), text.constData());
        QVERIFY2(label->wrapMode() == QQuickText::WordWrap, text.constData());
        QVERIFY2(!label->truncated(), text.constData());
        QVERIFY2(label->contentWidth() <= label->width() + 0.5, text.constData());
        QVERIFY2(label->lineCount() <= 2, text.constData());
        auto* button = label->parentItem();
        QVERIFY2(label->y() >= 0 && label->y() + label->height() <= button->height() + 0.5, text.constData());
    }
}

// The shown task's table has its column headings beside the switcher's
// "(T)" head, and its row n beside switcher row n, not one row higher.
void tst_LegacyWindowTexts::taskTableLinesUpWithTheSwitcher()
{
    showOperationsOfAProgram();
    auto* head = qobject_cast<QQuickItem*>(find(QStringLiteral("switcherHead"), plcPage));
    auto* switcher = find(QStringLiteral("switcher"), plcPage);
    auto* table = find(QStringLiteral("table0"), plcPage);
    QVERIFY(head && switcher && table);
    auto* view = table->property("view").value<QQuickItem*>();
    QVERIFY(view);
    WAIT_VERIFY(view->property("count").toInt() >= 1);
    QQuickItem* line = nullptr;
    WAIT_VERIFY(QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, line), Q_ARG(int, 0))
                && line);
    auto* row = qobject_cast<QQuickItem*>(find(QStringLiteral("row0"), switcher));
    QVERIFY(row);
    const auto top = [](QQuickItem* item) { return item->mapToScene(QPointF()).y(); };
    WAIT_VERIFY(head->height() > 0 && line->height() > 0);
    WAIT_COMPARE(top(line), top(row));
    QCOMPARE(line->height(), row->height());

    const QStringList expected{QStringLiteral("Explain in detail"), QStringLiteral("User Annotation")};
    QStringList shown;
    for (const QString& name : {QStringLiteral("heading1"), QStringLiteral("heading2")}) {
        auto* heading = qobject_cast<QQuickItem*>(find(name, table));
        QVERIFY2(heading, qPrintable(name));
        QCOMPARE(top(heading), top(head));
        QCOMPARE(heading->height(), head->height());
        auto* text = qobject_cast<QQuickText*>(find(QStringLiteral("headingText"), heading));
        QVERIFY2(text, qPrintable(name));
        QVERIFY2(!text->truncated(), qPrintable(text->text()));
        shown << text->text();
    }
    QCOMPARE(shown, expected);
}

// A download started on the PLC tab reports there: the tab's foot shows the
// newest line of the messages, which the device centre lists.
void tst_LegacyWindowTexts::plcTabShowsWhatTheOperationsSay()
{
    showOperationsOfAProgram();
    auto* line = qobject_cast<QQuickItem*>(find(QStringLiteral("plcMessageLine"), plcPage));
    QVERIFY(line);
    admin->popUpMsg(QStringLiteral("Writing Task:00"));
    admin->popUpMsg(QStringLiteral("Successful write Task:00"));
    WAIT_VERIFY(line->property("text").toString().endsWith(QStringLiteral("Successful write Task:00")));
    QVERIFY(line->isVisible());
    QVERIFY(line->height() > 0);
    QVERIFY(!line->property("truncated").toBool());
}

// "+" makes the Wi-Fi direct entry, which waits for its controller; a
// second one is refused with the reason.
void tst_LegacyWindowTexts::wifiDirectEntryMadeFromTheAddMenu()
{
    admin->wifiDirectListenAddress = QHostAddress::LocalHost;
    admin->wifiDirectListenPort = 0;
    tabs->swipeView->setCurrentIndex(0);
    QObject* devicePage = find(QStringLiteral("pageDevice"));
    QObject* menu = find(QStringLiteral("menu"), devicePage);
    QVERIFY(devicePage && menu);
    // Entries of other kinds stay beside it.
    const int rows = admin->deviceModel()->rowCount();
    for (int attempt = 0; attempt < 2; ++attempt) {
        QVERIFY(clickWhenReady([&] { return item(QStringLiteral("addButton"), devicePage); }));
        WAIT_VERIFY(menu->property("opened").toBool());
        QVERIFY(click(item(QStringLiteral("wifiDirectItem"), menu)));
        WAIT_VERIFY(!menu->property("visible").toBool());
    }
    QCOMPARE(admin->deviceModel()->rowCount(), rows + 1);
    QVERIFY(admin->wifiDirectListeningPort() > 0);
    QObject* entry = nullptr;
    const QString entryName = QStringLiteral("entry%1").arg(rows);
    WAIT_VERIFY((entry = find(entryName, devicePage)));
    WAIT_COMPARE(find(QStringLiteral("peerAddress"), entry)->property("text").toString(),
                 QStringLiteral("Waiting on TCP port %1").arg(admin->wifiDirectListeningPort()));
    WAIT_VERIFY(messageDialog()->property("visible").toBool());
    QVERIFY(messageDialog()->property("text").toString().startsWith(
        QStringLiteral("The list already has a Wi-Fi direct entry")));
}

QTEST_MAIN(tst_LegacyWindowTexts)
#include "tst_legacywindowtexts.moc"
