// The rig's screens in a real window at the sizes the rig gives them: the
// parameter tables of a channel cell (both views), the model editor's
// parameter and global tables, and a live chart with its tracer and time
// markers. Every shown text fits its box, and a picture of each goes to
// the build's screens folder.

#include "../RigTestSupport.h"
#include "KTry.h"
#include "MyTracer.h"
#include "O_OButtonCenterTextImage.h"
#include "O_OLayout.h"
#include "O_OLineEdit2.h"
#include "WaitLimit.h"
#include "XM_RIG_CustomPlot.h"
#include "XM_RIG_ModelEditDeviceTable.h"
#include "XM_RIG_Table.h"
#include "XM_RIG_TableGlobal.h"

#include <QDir>
#include <QQuickWindow>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QTest>
#include <qcustomplot.h>

#include <QtMath>
#include <memory>

namespace {
const bool platformChosen = [] {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();

// A channel cell of the 1280 × 720 rig window: a quarter of the width and
// half of what the tool bar, zone selector and information row leave,
// less the group box's title and margins.
const QSize channelCell(309, 250);
const QSize editorTable(420, 470);
const QSize globalTable(420, 240);

QString describe(const QQuickItem* item)
{
    const QRectF r = item->mapRectToScene(QRectF(QPointF(0, 0), item->size()));
    return QString("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool shown(const QQuickItem* item)
{
    for (const QQuickItem* i = item; i; i = i->parentItem()) {
        if (!i->isVisible())
            return false;
    }
    return true;
}

// Texts wider than their box, and boxes outside the window. Inside an item
// that clips (a list's rows), what lies outside the clip is not shown and
// rows cut by its edge are meant to be.
QStringList overflows(QQuickItem* root, const QSize& window, const QRectF& clip = QRectF())
{
    QStringList faults;
    const QRectF bounds(QPointF(0, 0), window);
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children) {
        if (!shown(child))
            continue;
        const QRectF area = child->mapRectToScene(QRectF(QPointF(0, 0), child->size()));
        if (!clip.isNull() && !clip.intersects(area))
            continue;
        if (auto text = qobject_cast<QQuickText*>(child)) {
            if (!text->text().isEmpty() && text->contentWidth() > text->width() + 0.5)
                faults << QStringLiteral("\"%1\" %2 wide in %3").arg(text->text()).arg(text->contentWidth()).arg(describe(text));
        }
        if (auto input = qobject_cast<QQuickTextInput*>(child)) {
            // The kit's fitting input may end one font step too large until
            // its next change (O_OLineEdit2): up to one pixel of font is
            // accepted, no more.
            const qreal step = input->contentWidth() / qMax(1, input->font().pixelSize());
            if (input->contentWidth() > input->width() + step + 0.5)
                faults << QStringLiteral("\"%1\" %2 wide in %3").arg(input->text()).arg(input->contentWidth()).arg(describe(input));
        }
        if (clip.isNull() && child->width() > 0 && !bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(area))
            faults << QStringLiteral("%1 outside the window: %2").arg(child->metaObject()->className(), describe(child));
        const QRectF inner = child->clip() ? (clip.isNull() ? area : clip.intersected(area)) : clip;
        faults << overflows(child, window, inner);
    }
    return faults;
}

// The window's picture in the build's screens folder; empty when not saved.
QString savePicture(QQuickWindow& window, const QString& name)
{
    const QString folder = QStringLiteral(KORVANE_SCREEN_DIR);
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    return QDir().mkpath(folder) && window.grabWindow().save(file) ? file : QString();
}

std::unique_ptr<XM_RIG_Device::AllSender> sample(ushort workMode, ushort status)
{
    std::unique_ptr<XM_RIG_Device::AllSender> r(XM_RIG_Device::newAllSender());
    r->uint32Values = {1523, 1890, 0, 0, 2000, 150, 2500, 12, 300, 93784000, 3723000, 500, 1000, 7};
    r->uint16Values = {workMode, status, 0, 400, 450, 1200, 1300, 0, 1234, 0};
    return r;
}
}

class tst_XM_RIG_Screens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pictures_data();
    void pictures();
    void chartWithTracerAndMarkers();
    void modelEditorWindow();
};

void tst_XM_RIG_Screens::initTestCase()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does) without QT_QPA_PLATFORM=offscreen");
}

void tst_XM_RIG_Screens::pictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");  // 0, 1: table mode; 2: globals
    QTest::addColumn<int>("workMode");
    QTest::addColumn<int>("status");
    QTest::addColumn<QSize>("size");
    QTest::newRow("channel, current-alarm view") << "rig_channel_current" << 0 << 1 << 1 << channelCell;
    QTest::newRow("channel, clutch view") << "rig_channel_clutch" << 0 << 2 << 3 << channelCell;
    QTest::newRow("editor, current-alarm view") << "rig_editor_current" << 1 << 0 << 0 << editorTable;
    QTest::newRow("editor, clutch view") << "rig_editor_clutch" << 1 << 2 << 2 << editorTable;
    QTest::newRow("globals") << "rig_globals" << 2 << 0 << 0 << globalTable;
}

void tst_XM_RIG_Screens::pictures()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(int, workMode);
    QFETCH(int, status);
    QFETCH(QSize, size);
    QQuickWindow window;
    window.resize(size);
    window.setColor(Qt::white);
    QQuickItem* item = nullptr;
    if (kind == 2) {
        auto table = new XM_RIG_TableGlobal(window.contentItem());
        table->setData({65535, 150, 2000, 3000, 1, 0, 0});
        item = table;
    } else {
        auto table = new XM_RIG_Table(kind, window.contentItem());
        auto record = sample(ushort(workMode), ushort(status));
        table->setData(record.get(), true, -1);
        table->setData(record.get(), false, -1);
        table->setData(record.get(), true, 0);
        item = table;
    }
    item->setSize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The fitted fonts settle after the first layout.
    KTRY_VERIFY2_WITH_TIMEOUT(
        overflows(item, size).isEmpty(), qPrintable(overflows(item, size).join('\n')), TestSupport::hangLimitMs);

    const QString file = savePicture(window, name);
    QVERIFY2(!file.isEmpty(), qPrintable(name));
}

void tst_XM_RIG_Screens::chartWithTracerAndMarkers()
{
    QQuickWindow window;
    const QSize size(channelCell.width() * 2, channelCell.height() * 2);  // enlarged, as the maximise button shows it
    window.resize(size);
    window.setColor(Qt::white);
    auto chart = new XM_RIG_CustomPlot(window.contentItem());
    chart->setSize(size);
    QDateTime now(QDate(2026, 3, 14), QTime(9, 58, 0));
    qint64 elapsed = 0;
    chart->clock = [&now] { return now; };
    chart->monotonicMs = [&elapsed] { return elapsed; };
    auto r = XM_RIG_Device::newAllSender();
    r->uint32Values[1] = 1900;
    r->uint32Values[4] = 2000;
    chart->setData(r, true, -1);
    delete r;
    for (int i = 0; i < 240; ++i) {
        chart->setCurrentValue(1500 + 300 * qSin(i / 20.0));
        now = now.addMSecs(1000);
        elapsed += 1000;
    }
    chart->timeTicker->setTimeFormat(QStringLiteral("%h:%m:%s"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    chart->customPlot->replot();
    const auto pixel = [chart](const QTime& t) {
        return chart->customPlot->xAxis->coordToPixel(QDateTime(QDate(2026, 3, 14), t).toMSecsSinceEpoch() / 1000.0);
    };
    chart->dragMarker(1, pixel(QTime(9, 59, 0)));
    chart->dragMarker(2, pixel(QTime(10, 0, 5)));
    chart->hoverTracer->setVisible(true);
    chart->hoverAt(pixel(QTime(10, 1, 0)));
    QCOMPARE(chart->deltaText->text(), QStringLiteral("00:01:05.000"));
    QVERIFY(chart->hoverTracer->label->text().startsWith(QStringLiteral("10:00:59.000")));
    chart->replotStep();
    chart->update();
    KTRY_VERIFY2_WITH_TIMEOUT(
        overflows(chart, size).isEmpty(), qPrintable(overflows(chart, size).join('\n')), TestSupport::hangLimitMs);

    QVERIFY(!savePicture(window, QStringLiteral("rig_live_chart")).isEmpty());
}

// The "模式编辑" window at the size the rig opens it, a clutch model with
// a run/stop programme chosen.
void tst_XM_RIG_Screens::modelEditorWindow()
{
    RigTest::WorkingFolder folder;
    QVERIFY(folder.isValid());
    QList<XM_RIG_ModelEditFile::EditData> models = XM_RIG_ModelEditFile::defaults();
    models[1].remark = QStringLiteral("离合器");
    models[1].globals = {65535, 150, 2000, 3000, 1, 0, 1};
    models[1].params = {0, 0, 0, 0, 2000, 150, 2500, 12, 300, 93784000, 0, 500, 1000, 0,
                        2, 0, 0, 400, 0, 1200, 1300, 1, 1234, 60};
    models[1].timers[0] = {1, 10};
    models[1].timers[1] = {2, 5};
    QVERIFY(XM_RIG_ModelEditFile::saveEditFile(models, nullptr, QStringLiteral("editDatas.dat")));

    QQuickWindow window;
    const QSize size(850, 850);
    window.resize(size);
    window.setTitle(QStringLiteral("模式编辑"));
    window.setColor(Qt::white);
    auto editor = new XM_RIG_ModelEditDeviceTable(window.contentItem());
    editor->setSize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    emit qobject_cast<QQuickAbstractButton*>(editor->modelButtons.at(1)->background)->clicked();
    QCOMPARE(editor->currentModel, 1);
    KTRY_VERIFY2_WITH_TIMEOUT(
        overflows(editor, size).isEmpty(), qPrintable(overflows(editor, size).join('\n')), TestSupport::hangLimitMs);
    QVERIFY(!savePicture(window, QStringLiteral("rig_model_editor")).isEmpty());
}

QTEST_MAIN(tst_XM_RIG_Screens)
#include "tst_xm_rig_screens.moc"
