/*
 * Builds the whole Application once and lets all cases share its window and its single
 * WifiHC25Item, pressing the controls with mouse events while an Hc25HttpSim records the requests.
 * builtOnTheTabsFirstShowingOnly() has to run first: it creates the panel that the later cases get
 * from panel(). init() clears the recorded requests and restores page, answers, time-out and
 * overlay, but the texts in the fields stay as the case before left them. Requests are answered
 * through the event loop, so the cases poll until the fields, the overlay or the bottom text have
 * followed.
 */
#include <QTest>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <QQuickWindow>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickcontainer_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

#include "Application.h"
#include "Hc25HttpSim.h"
#include "KTry.h"
#include "MainItem.h"
#include "O_OItemDelegateText.h"
#include "O_OLineEdit.h"
#include "O_OLineEdit2.h"
#include "O_OMqttCloud.h"
#include "O_OTextCenterAuto.h"
#include "DrawnSizes.h"
#include "O_OTextFit.h"
#include "O_OTextRightAuto.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "ShownTexts.h"
#include "TempDocuments.h"
#include "WifiHC25.h"
#include "WifiHC25Item.h"

namespace {

// Long enough that a loaded machine never times out an answered request.
constexpr int answeredTimeout = 3000;
// The silent module's case waits it out: a short one shows the same.
constexpr int silentTimeout = 250;

} // namespace

// The "Wifi" tab in the program's own main window, against the module's web
// server simulator: built on the tab's first showing, filled from the page,
// and every control the user meets.

class tst_WifiHC25Item : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void builtOnTheTabsFirstShowingOnly();
    void filledFromThePage();
    void formTextsShareOneSize();
    void wordsFollowTheLanguage();
    void chooserSetsTheName();
    void refreshFetchesAgainAndReplacesTheTypedName();
    void okPostsTheFields_data();
    void okPostsTheFields();
    void resultOverlay_data();
    void resultOverlay();
    void cancelEmitsCancel();
    void failedPageToldFieldsKept();
    void pageWithoutOptionLineKeepsFields();

private:
    // Works only on items inside the main window, since the event is sent to that window at the
    // item's position.
    void click(QQuickItem* item);
    // Null until the Wifi tab has been shown once.
    WifiHC25Item* panel() const;
    QString bottomText() const;

    TempDocuments home;
    // One simulator for the whole run: its address is handed over once, before the tab is built,
    // so init() resets this object and does not make a new one.
    Hc25HttpSim sim;
};

void tst_WifiHC25Item::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    QVERIFY(sim.listen());
    // Set before the tab can send its first request; init() puts the same page back after a case
    // that changed it.
    sim.setPage(Hc25HttpSim::modulePage("HC25-A1B2C3D4E5F6", "Office", {"Office", "Lab"}));
    O_OMqttCloud::setBroker(QStringLiteral("127.1.2.3"), 1884);
    // The address is set before the tab is built, as a deployment would.
    WifiHC25::setConfigAddress(QStringLiteral("127.0.0.1"), sim.port());
    WifiHC25::setTransferTimeout(answeredTimeout);
    // The page joins the list before the Application exists, so that the main window is built with
    // a Wifi tab, which the first case looks up in tabPages.
    MainPage::pages().append(WifiHC25Item::mainPage());
    // The pointer is not kept here. The cases reach the object through app, which the next line
    // checks together with its window and main item.
    new Application(nullptr);
    QVERIFY(app && app->mainWindow && app->mainItem);
    // click() sends its events to this window, so it has to be on the screen before the first
    // case.
    QVERIFY(QTest::qWaitForWindowExposed(app->mainWindow));
}

void tst_WifiHC25Item::init()
{
    // Cases count requests from zero, and the first showing of the tab or an earlier case has left
    // some behind.
    sim.clearRequests();
    WifiHC25::setTransferTimeout(answeredTimeout);
    sim.setPageAnswer(Hc25HttpSim::Status200);
    sim.setConfigAnswer(Hc25HttpSim::Status200);
    sim.setPage(Hc25HttpSim::modulePage("HC25-A1B2C3D4E5F6", "Office", {"Office", "Lab"}));
    // Before the first case there is no panel yet. Later an overlay may still be open, as after
    // okPostsTheFields(), and resultOverlay() requires it to be hidden at its start.
    if (WifiHC25Item* item = panel())
        item->overlay->setVisible(false);
}

WifiHC25Item* tst_WifiHC25Item::panel() const
{
    return qobject_cast<WifiHC25Item*>(app->mainItem->page(MainPage::Wifi));
}

QString tst_WifiHC25Item::bottomText() const
{
    // Gives an empty text while the bottom line does not exist, so a polling case keeps waiting
    // and does not dereference null.
    return app->bottomText ? app->bottomText->text() : QString();
}

// A real press and release in the middle of the item.
void tst_WifiHC25Item::click(QQuickItem* item)
{
    // A hidden item, or one not laid out yet, has no middle to press; the click would land on
    // something else.
    QVERIFY(item->isVisible() && item->width() > 0 && item->height() > 0);
    // mapToScene() turns the item's own middle, (40, 20) for an item of 80 by 40, into the window
    // coordinates that mouseClick() takes.
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(app->mainWindow, Qt::LeftButton, Qt::NoModifier, centre);
}

void tst_WifiHC25Item::builtOnTheTabsFirstShowingOnly()
{
    auto* bar = qobject_cast<QQuickContainer*>(app->mainItem->tabBar);
    QVERIFY(bar);
    const int wifiTab = app->mainItem->tabPages.indexOf(MainPage::Wifi);
    // indexOf() gives -1 for a missing tab. 0 would not do either: the case goes to tab 0 to leave
    // the Wifi tab and come back.
    QVERIFY(wifiTab > 0);
    // Nothing is built and the module is not contacted before the tab shows.
    QVERIFY(!app->mainItem->page(MainPage::Wifi));
    QVERIFY(sim.requests().isEmpty());

    bar->setCurrentIndex(wifiTab);
    KTRY_VERIFY(panel());
    // parentItem() decides where the panel is drawn, parent() which object deletes it. Qt keeps
    // the two apart, so both are checked.
    QCOMPARE(panel()->parentItem(), app->mainItem->wifiHolder);
    QCOMPARE(panel()->parent(), app->mainItem->wifiHolder);
    KTRY_COMPARE(sim.requests().size(), 1);
    QCOMPARE(sim.requests().first().path, QByteArray("/hedhc25.html"));
    KTRY_COMPARE(panel()->width(), app->mainItem->wifiHolder->width());

    // Later showings reuse the panel and send nothing.
    WifiHC25Item* first = panel();
    bar->setCurrentIndex(0);
    bar->setCurrentIndex(wifiTab);
    QCOMPARE(panel(), first);
    // Waiting for the name lets the first answer arrive and the event loop run, so a second
    // request caused by coming back to the tab would be in the count below.
    KTRY_COMPARE(first->nameField->text(), QStringLiteral("Office"));
    QCOMPARE(sim.requests().size(), 1);
}

void tst_WifiHC25Item::filledFromThePage()
{
    // Sends nothing itself: it reads what the fetch of the first showing has put into the panel.
    WifiHC25Item* item = panel();
    QVERIFY(item);
    KTRY_COMPARE(item->macField->text(), QStringLiteral("wifiA1B2C3D4E5F6"));
    QVERIFY(item->macField->isReadOnly());
    QCOMPARE(item->nameField->text(), QStringLiteral("Office"));
    QCOMPARE(item->chooser->count(), 2);
    QCOMPARE(item->chooser->textAt(0), QStringLiteral("Office"));
    QCOMPARE(item->chooser->textAt(1), QStringLiteral("Lab"));
    QCOMPARE(item->passwordField->text(), QString());
    // Normal echo shows the password as it is typed, without masking.
    QCOMPARE(item->passwordField->echoMode(), QQuickTextInput::Normal);
}

// Labels, buttons and the fields' texts read as one form: one size, no
// label towering over the text typed beside it, and the module's MAC whole
// inside its field.
void tst_WifiHC25Item::formTextsShareOneSize()
{
    WifiHC25Item* item = panel();
    QVERIFY(item);
    KTRY_COMPARE(item->macField->text(), QStringLiteral("wifiA1B2C3D4E5F6"));
    // The three button texts are named, the labels are found by their type. The count of 7 below
    // thus stands for four labels, and a label that went missing cannot slip through as "all the
    // same size".
    QList<QQuickText*> texts{item->refreshButton->text, item->cancelButton->text, item->okButton->text};
    for (QQuickItem* child : item->findChildren<QQuickItem*>()) {
        if (auto* label = qobject_cast<O_OTextRightAuto*>(child))
            texts << label;
    }
    QCOMPARE(texts.size(), 7);
    // Both lambdas measure anew at each call, because the polling below has to see the sizes after
    // the texts have been fitted, not those of the first moment.
    auto sizes = [&texts] { return TestSupport::drawnSizes(texts); };
    auto said = [&sizes] { return TestSupport::drawnSizesText(sizes()); };
    KTRY_VERIFY2(sizes().size() == 1, qPrintable(said()));
    const int size = sizes().firstKey();
    // Texts all shrunk to the floor would also share one size, so the common size has to lie above
    // it.
    QVERIFY2(size > O_OTextFit::lineFloor, qPrintable(said()));
    for (QQuickTextInput* field : QList<QQuickTextInput*>{item->macField, item->nameField, item->passwordField}) {
        KTRY_VERIFY2(field->font().pixelSize() <= size,
                     qPrintable(QStringLiteral("%1 px in a field beside %2 px labels")
                                    .arg(field->font().pixelSize()).arg(size)));
    }
    // The padding on both sides is not available to the text. A MAC drawn wider than the rest
    // would be cut off.
    const qreal room = item->macField->width() - item->macField->leftPadding() - item->macField->rightPadding();
    QVERIFY2(item->macField->contentWidth() <= room,
             qPrintable(QStringLiteral("%1 wide in %2").arg(item->macField->contentWidth()).arg(room)));
}

void tst_WifiHC25Item::wordsFollowTheLanguage()
{
    WifiHC25Item* item = panel();
    QVERIFY(item);
    const QStringList texts = TestSupport::shownTexts(item);
    QVERIFY2(texts.contains(QStringLiteral("WiFi Name:")) && texts.contains(QStringLiteral("WiFi Password:")),
             qPrintable(texts.join(QLatin1String(" | "))));
    QCOMPARE(TestSupport::shownChineseTexts(item), QStringList());
}

void tst_WifiHC25Item::chooserSetsTheName()
{
    WifiHC25Item* item = panel();
    KTRY_COMPARE(item->chooser->count(), 2);
    // Setting the index from code does not emit activated, which the combo box keeps for a choice
    // by the user. So the name remains "Office" here and becomes "Lab" only with the signal
    // emitted below.
    item->chooser->setCurrentIndex(1);
    QCOMPARE(item->nameField->text(), QStringLiteral("Office"));
    emit item->chooser->activated(1);
    QCOMPARE(item->nameField->text(), QStringLiteral("Lab"));
}

void tst_WifiHC25Item::refreshFetchesAgainAndReplacesTheTypedName()
{
    WifiHC25Item* item = panel();
    // MAC, name and number of options all differ from what the panel shows, so no old value can
    // pass for a refreshed one.
    sim.setPage(Hc25HttpSim::modulePage("HC25-00AA11BB22CC", "Lab", {"Lab", "Guest", "Office"}));
    item->nameField->setText(QStringLiteral("typed by the user"));
    click(item->refreshButton);
    KTRY_COMPARE(sim.requests().size(), 1);
    KTRY_COMPARE(item->nameField->text(), QStringLiteral("Lab"));
    QCOMPARE(item->macField->text(), QStringLiteral("wifi00AA11BB22CC"));
    QCOMPARE(item->chooser->count(), 3);
}

void tst_WifiHC25Item::okPostsTheFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("sentPassword");
    QTest::newRow("name and password") << "Lab" << "12345678" << "12345678";
    // An empty password is sent as NONE, while an empty name stays empty.
    QTest::newRow("both empty") << "" << "" << "NONE";
    // Outer blanks and commas travel unchanged inside the JSON strings. The set-up over AT
    // commands, where a comma separates arguments, refuses them.
    QTest::newRow("sent as typed") << " Lab, 2 " << "a,b" << "a,b";
}

void tst_WifiHC25Item::okPostsTheFields()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, sentPassword);
    WifiHC25Item* item = panel();
    item->nameField->setText(name);
    item->passwordField->setText(password);
    click(item->okButton);
    KTRY_COMPARE(sim.requests().size(), 1);
    const Hc25HttpSim::Request request = sim.requests().first();
    QCOMPARE(request.path, QByteArray("/config"));
    // The expected body comes from the same function that builds bodies in the program, so the
    // parsed values below check name and password independently of it.
    QCOMPARE(request.body, WifiHC25::configurationBody(name, password));
    const QJsonObject sent = QJsonDocument::fromJson(request.body).object();
    QCOMPARE(sent.value("staN").toString(), name);
    QCOMPARE(sent.value("staP").toString(), sentPassword);
    // Waiting for the result keeps a late answer out of the next row, where it would open the
    // overlay again after init() has hidden it.
    KTRY_VERIFY(item->overlay->isVisible());
}

void tst_WifiHC25Item::resultOverlay_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("text");
    QTest::newRow("200") << int(Hc25HttpSim::Status200) << "Set Success";
    QTest::newRow("500") << int(Hc25HttpSim::Status500) << "Set Fail";
    QTest::newRow("silent module") << int(Hc25HttpSim::Silent) << "Set Fail";
}

void tst_WifiHC25Item::resultOverlay()
{
    QFETCH(int, answer);
    QFETCH(QString, text);
    WifiHC25Item* item = panel();
    sim.setConfigAnswer(Hc25HttpSim::Answer(answer));
    // Only this row waits for a time-out, so only it gets the short one; init() restores the long
    // one afterwards.
    if (answer == int(Hc25HttpSim::Silent))
        WifiHC25::setTransferTimeout(silentTimeout);
    QVERIFY(!item->overlay->isVisible());
    click(item->okButton);
    KTRY_VERIFY(item->overlay->isVisible());
    QCOMPARE(item->overlayText->text(), text);
    // Items have z 0 unless told otherwise, so 1 puts the overlay above the form whatever the
    // order of creation. With the panel's full size and an opaque white, nothing of the form shows
    // through.
    QCOMPARE(item->overlay->z(), 1.0);
    QCOMPARE(item->overlay->size(), item->size());
    QCOMPARE(item->overlay->color(), QColor(Qt::white));
    // The overlay's OK takes the right half of its bottom row.
    QVERIFY(item->overlayOk->mapToItem(item, QPointF()).x() >= item->width() / 2 - 1);
    click(item->overlayOk);
    KTRY_VERIFY(!item->overlay->isVisible());
}

void tst_WifiHC25Item::cancelEmitsCancel()
{
    WifiHC25Item* item = panel();
    QSignalSpy cancel(item, &WifiHC25Item::cancel);
    click(item->cancelButton);
    KTRY_COMPARE(cancel.count(), 1);
    // Cancel only emits its signal; the module is not contacted.
    QVERIFY(sim.requests().isEmpty());
}

void tst_WifiHC25Item::failedPageToldFieldsKept()
{
    WifiHC25Item* item = panel();
    // Blank fields would prove nothing about being kept, so the case first makes sure that a name
    // is there.
    KTRY_VERIFY(!item->nameField->text().isEmpty());
    const QString name = item->nameField->text();
    const QString mac = item->macField->text();
    const int options = item->chooser->count();
    sim.setPageAnswer(Hc25HttpSim::Status404);
    click(item->refreshButton);
    // A failed fetch is told in the main window's bottom line. The fields are compared after that,
    // since before the answer they would be unchanged in any case.
    KTRY_VERIFY2(bottomText().contains(QStringLiteral("Reading the WiFi module's configuration page failed:")), qPrintable(bottomText()));
    QCOMPARE(item->nameField->text(), name);
    QCOMPARE(item->macField->text(), mac);
    QCOMPARE(item->chooser->count(), options);
}

void tst_WifiHC25Item::pageWithoutOptionLineKeepsFields()
{
    WifiHC25Item* item = panel();
    item->nameField->setText(QStringLiteral("kept"));
    const QString mac = item->macField->text();
    // The page still carries an access point with a full MAC and the name "Other", only its
    // chooser is gone. Neither value may reach the fields: a page that is not recognised is not
    // used in part.
    sim.setPage(Hc25HttpSim::modulePage("HC25-FFFFFFFFFFFF", "Other", {}).replace(
        Hc25HttpSim::chooserMarker.toUtf8(), "<select>"));
    click(item->refreshButton);
    KTRY_VERIFY2(bottomText().contains(QStringLiteral("无法识别Wifi模块配置页!")), qPrintable(bottomText()));
    QCOMPARE(item->nameField->text(), QStringLiteral("kept"));
    QCOMPARE(item->macField->text(), mac);
}

QTEST_MAIN(tst_WifiHC25Item)
#include "tst_wifihc25item.moc"
