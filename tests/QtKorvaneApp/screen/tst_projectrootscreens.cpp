// The font tool, the image tool and the speed test as their roots show them
// under a real X server at their window size, each with its device
// simulator on a pseudo-terminal, saved as pictures and read for legibility.
#include <QTest>
#include <QSignalSpy>
#include <QTimer>

#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QSerialPort>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>
#include <qcustomplot.h>

#include "../ProjectToolRig.h"
#include "../probe/ScreenCheck.h"
#include "Application.h"
#include "ApplicationFont.h"
#include "ApplicationImage.h"
#include "ApplicationPLCHistory.h"
#include "FontControllerSim.h"
#include "ImageScreenSim.h"
#include "InkJetPlcRing.h"
#include "KTry.h"
#include "O_OApplicationFont.h"
#include "O_OApplicationImage.h"
#include "O_OApplicationPLCHistory.h"
#include "O_OComCreator.h"
#include "O_OCustomPlotSpeedTest.h"
#include "O_OKeyValueModel.h"
#include "O_OMySql2.h"
#include "PtyPair.h"
#include "QtMyFile.h"
#include "QuickWindow.h"
#include "ScreenGrab.h"
#include "SpeedStreamFeeder.h"
#include "StartOptions.h"
#include "TempDocuments.h"

#include <memory>

namespace {

bool onXServer()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool saveScreen(QQuickWindow* window, const QString& name)
{
    return TestSupport::saveScreenImage(window->grabWindow(), QStringLiteral(KORVANE_SCREEN_DIR), name);
}

using TestSupport::distinctColours;

QString lines(const QList<ScreenFinding>& findings)
{
    QStringList text;
    for (const ScreenFinding& finding : findings)
        text << finding.line();
    return text.join(QLatin1Char('\n'));
}

// The texts of a chart's legend row, in their order.
QQuickItem* itemNamed(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

// Delegates of a repeater are items of the row, not its QObject children.
QStringList legendNames(QQuickItem* item)
{
    QStringList names;
    auto* text = qobject_cast<QQuickText*>(item);
    if (text && text->objectName() == QLatin1String("legendName") && text->isVisible())
        names << text->text();
    for (QQuickItem* child : item->childItems())
        names += legendNames(child);
    return names;
}

} // namespace

class tst_ProjectRootScreens : public QObject
{
    Q_OBJECT
    TempDocuments m_home;

private slots:
    void initTestCase();
    void fontTool();
    void imageToolFirstStart();
    void imageTool();
    void speedTestMidStream();
    void inkJetViewer();
};

void tst_ProjectRootScreens::initTestCase()
{
    QVERIFY2(m_home.isValid(), qPrintable(m_home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    QVERIFY(O_OMySql2::instance()->keyValue);
    if (!onXServer())
        qInfo("offscreen: no pictures are saved");
}

void tst_ProjectRootScreens::fontTool()
{
    PtyPair pty;
    QVERIFY(pty.isOpen());
    FontControllerSim sim;
    QVERIFY(sim.open(pty.pathB()));
    std::unique_ptr<QObject> root(findAppRoot(QStringLiteral("font"))->start(QStringList()));
    auto* font = qobject_cast<ApplicationFont*>(root.get());
    QVERIFY(font && font->page);
    O_OApplicationFont* page = font->page;
    QVERIFY(QTest::qWaitForWindowExposed(font->window));
    QVERIFY(chooseToolPort(page->comboBox, page->flush, page->open, pty.pathA()));
    // The tool opens the port at the press; what it said otherwise is why not.
    QVERIFY2(page->port() && page->port()->isOpen(), qPrintable(page->text->text()));
    page->textField->setText(QStringLiteral("200"));
    page->textAreas.value(0)->setText(
        QStringLiteral("// 0\n{0x00,0x18,0x24,0x42,0x42,0x7E,0x42,0x42},\n{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00}"));
    QMetaObject::invokeMethod(page->buttons.value(0), "clicked");
    KTRY_COMPARE(page->status->text(), QStringLiteral("Sent successfully!"));
    QCOMPARE(font->window->size(), QSize(1280, 720));
    const QList<ScreenFinding> findings = settledFindings(font->window, {});
    QVERIFY2(findings.isEmpty(), qPrintable(lines(findings)));
    if (onXServer()) {
        QVERIFY(distinctColours(font->window->grabWindow()) > 3);
        QVERIFY(saveScreen(font->window, QStringLiteral("font_tool.png")));
    }
}

// Nothing chosen yet: each place says how it gets its picture, legibly.
void tst_ProjectRootScreens::imageToolFirstStart()
{
    for (int slot = 1; slot <= 5; ++slot)
        QCOMPARE(O_OMySql2::instance()->keyValue->getText(O_OApplicationImage::storeKey(slot)), QString());
    std::unique_ptr<QObject> root(findAppRoot(QStringLiteral("image"))->start(QStringList()));
    auto* image = qobject_cast<ApplicationImage*>(root.get());
    QVERIFY(image && image->page);
    QVERIFY(QTest::qWaitForWindowExposed(image->window));
    for (int place = 0; place <= 5; ++place)
        KTRY_VERIFY(image->page->hint(place)->isVisible());
    const QList<ScreenFinding> findings = settledFindings(image->window, {});
    QVERIFY2(findings.isEmpty(), qPrintable(lines(findings)));
    if (onXServer())
        QVERIFY(saveScreen(image->window, QStringLiteral("image_tool_first_start.png")));
}

void tst_ProjectRootScreens::imageTool()
{
    PtyPair pty;
    QVERIFY(pty.isOpen());
    ImageScreenSim sim;
    QVERIFY(sim.open(pty.pathB()));
    const QList<QColor> colours{
        QColor("#d04040"), QColor("#40a040"), QColor("#4060d0"), QColor("#d0a020"), QColor("#9040c0")};
    for (int slot = 1; slot <= 5; ++slot) {
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(colours.at(slot - 1));
        const QString path = m_home.home() + QStringLiteral("/picture%1.png").arg(slot);
        QVERIFY(picture.save(path));
        O_OMySql2::instance()->keyValue->updateText(O_OApplicationImage::storeKey(slot), path);
    }
    std::unique_ptr<QObject> root(findAppRoot(QStringLiteral("image"))->start(QStringList()));
    auto* image = qobject_cast<ApplicationImage*>(root.get());
    QVERIFY(image && image->page);
    QVERIFY(QTest::qWaitForWindowExposed(image->window));
    QVERIFY(chooseToolPort(image->page->comboBox, image->page->flush, image->page->open, pty.pathA()));
    sim.send(QByteArray::fromHex("02"));
    KTRY_COMPARE(image->page->status->text(), QStringLiteral("02"));
    QCOMPARE(
        image->page->imageCenter->property("source").toUrl(), image->page->slotImage(2)->property("source").toUrl());
    const QList<ScreenFinding> findings = settledFindings(image->window, {});
    QVERIFY2(findings.isEmpty(), qPrintable(lines(findings)));
    if (onXServer()) {
        // The centre shows slot 2's green.
        KTRY_VERIFY(image->window->grabWindow().pixelColor(image->window->width() / 3, image->window->height() / 2)
            == colours.at(1));
        QVERIFY(saveScreen(image->window, QStringLiteral("image_tool.png")));
    }
}

void tst_ProjectRootScreens::speedTestMidStream()
{
    PtyPair pty;
    QVERIFY(pty.isOpen());
    pty.setPacing(true);
    std::unique_ptr<QObject> made(findAppRoot(QStringLiteral("speedtest"))->start(QStringList{pty.pathA()}));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), QSize(1280, 720));
    auto* plot = window->contentItem()->findChild<O_OCustomPlotSpeedTest*>();
    QVERIFY(plot);
    KTRY_COMPARE_WITH_TIMEOUT(pty.baudRate(0), SpeedStreamFeeder::baudRate, 5000);
    SpeedStreamFeeder feeder;
    QVERIFY(feeder.open(pty.pathB()));
    // Five seconds of stream; the picture is taken with the first second in.
    const int total = 5 * 15360;
    feeder.send(total);
    KTRY_VERIFY_WITH_TIMEOUT(plot->pointCount() > 15360, 20000);
    QVERIFY(plot->pointCount() < total);
    // The view follows the stream: its right edge is the newest point.
    QVERIFY(plot->following());
    QCOMPARE(plot->customPlot->xAxis->range().upper, (plot->customPlot->graph(0)->data()->constEnd() - 1)->key);
    QSignalSpy replots(plot->replotTimer(), &QTimer::timeout);
    KTRY_VERIFY(replots.count() >= 2);
    QVERIFY(plot->pointCount() < total);
    if (onXServer()) {
        QVERIFY(distinctColours(window->grabWindow()) > 3);
        QVERIFY(saveScreen(window, QStringLiteral("speedtest_midstream.png")));
    }
}

// Six minutes of the line's history read from libmodbus: the five charts
// with their set points and the eight ink levels.
void tst_ProjectRootScreens::inkJetViewer()
{
    InkJetPlcRing ring;
    const QDateTime start(QDate(2026, 3, 2), QTime(10, 0, 0), Qt::LocalTime);
    // 36 steps of 10 s, five readings each and the set points twice: 184
    // records, within the ring's 198 slots.
    for (int step = 0; step < 36; ++step) {
        const QDateTime at = start.addSecs(step * 10);
        const quint16 wave = quint16(step % 12 < 6 ? step % 6 : 6 - step % 6);
        ring.append(at, 4, 0, quint16(-20 - 5 * wave) & 0xFF);
        ring.append(at, 6, 0, quint16(450 + 20 * wave));
        ring.append(at, 7, 0, quint16(235 + 10 * wave));
        ring.append(at, 8, 0, quint16(380 + 15 * wave));
        ring.append(at, 10, quint16(520 - 12 * wave), 0);
        // Set points of one decimal: the legends show every value whole.
        if (step % 18 == 0) {
            ring.append(at, 5, 0, quint16(-35) & 0xFF);
            ring.append(at, 9, 0, 405);
        }
    }
    const int records = ring.head;
    QCOMPARE(records, 184);
    ring.setLevels({95, 80, 62, 47, 33, 18, 71, 100});
    QVERIFY(ring.startTcp());
    ApplicationPLCHistory::setPlcEndpoint(QStringLiteral("127.0.0.1"), ring.port());
    // The ring is read back to back, not at the program's pause between
    // requests: the screen is what is looked at here.
    ApplicationPLCHistory::setRequestInterval(0);
    std::unique_ptr<QObject> root(findAppRoot(QStringLiteral("inkjet"))->start(QStringList()));
    auto* viewer = qobject_cast<ApplicationPLCHistory*>(root.get());
    QVERIFY(viewer && viewer->page);
    QVERIFY(QTest::qWaitForWindowExposed(viewer->window));
    QCOMPARE(viewer->window->size(), QSize(1280, 720));
    QCOMPARE(viewer->window->title(), QStringLiteral("Ink-jet history"));
    // The ring is read with the window hidden: the software renderer
    // repainting both charts for every record took most of the read. What is
    // looked at is the window once the records are in.
    viewer->window->hide();
    KTRY_COMPARE_WITH_TIMEOUT(viewer->recordAddress, ushort(InkJetPlcRing::slotAddress(records)), 20000);
    viewer->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer->window));
    KTRY_VERIFY_WITH_TIMEOUT(viewer->page->text->text().startsWith(QStringLiteral("Connected to ")), 20000);
    // The levels came in: the last tank's text shows the PLC's value.
    QSignalSpy levels(viewer->page.data(), &O_OApplicationPLCHistory::setWater);
    KTRY_VERIFY_WITH_TIMEOUT(levels.count() >= 8, 20000);
    // The two-series legends name the last readings with their decimal,
    // as the legibility check reads them.
    const QList<QPair<QString, QStringList>> legends{
        {QStringLiteral("pressureChart"), {QStringLiteral("Current: -2.5KPa"), QStringLiteral("Setting: -3.5KPa")}},
        {QStringLiteral("inkBoxChart"), {QStringLiteral("Current: 39.5℃"), QStringLiteral("Setting: 40.5℃")}},
    };
    for (const auto& legend : legends) {
        QQuickItem* chart = itemNamed(viewer->window->contentItem(), legend.first);
        QVERIFY2(chart, qPrintable(legend.first));
        KTRY_COMPARE(legendNames(chart), legend.second);
    }
    const QList<ScreenFinding> findings = settledFindings(viewer->window, {});
    QVERIFY2(findings.isEmpty(), qPrintable(lines(findings)));
    if (onXServer()) {
        QVERIFY(distinctColours(viewer->window->grabWindow()) > 3);
        QVERIFY(saveScreen(viewer->window, QStringLiteral("inkjet_viewer.png")));
    }
}

QTEST_MAIN(tst_ProjectRootScreens)
#include "tst_projectrootscreens.moc"
