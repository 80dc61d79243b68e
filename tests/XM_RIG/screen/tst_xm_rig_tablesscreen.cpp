// The rig's parameter tables in a real window at the sizes the rig gives
// them: a channel cell of the zone page (both views), the model editor's
// parameter and global tables. Every shown text fits its box, and a
// picture of each goes to the build's screens folder.

#include "O_OLineEdit2.h"
#include "XM_RIG_Table.h"
#include "XM_RIG_TableGlobal.h"

#include <QDir>
#include <QQuickWindow>
#include <QtQuick/private/qquicktext_p.h>
#include <QtTest>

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

// Texts wider than their box, and boxes outside the window.
QStringList overflows(QQuickItem* root, const QSize& window)
{
    QStringList faults;
    const QRectF bounds(QPointF(0, 0), window);
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children) {
        if (!shown(child))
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
        const QRectF r = child->mapRectToScene(QRectF(QPointF(0, 0), child->size()));
        if (child->width() > 0 && !bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r))
            faults << QStringLiteral("%1 outside the window: %2").arg(child->metaObject()->className(), describe(child));
        faults << overflows(child, window);
    }
    return faults;
}

std::unique_ptr<XM_RIG_Device::AllSender> sample(ushort workMode, ushort status)
{
    std::unique_ptr<XM_RIG_Device::AllSender> r(XM_RIG_Device::newAllSender());
    r->uint32Values = {1523, 1890, 0, 0, 2000, 150, 2500, 12, 300, 93784000, 3723000, 500, 1000, 7};
    r->uint16Values = {workMode, status, 0, 400, 450, 1200, 1300, 0, 1234, 0};
    return r;
}
}

class tst_XM_RIG_TablesScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pictures_data();
    void pictures();
};

void tst_XM_RIG_TablesScreen::initTestCase()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does) without QT_QPA_PLATFORM=offscreen");
}

void tst_XM_RIG_TablesScreen::pictures_data()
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

void tst_XM_RIG_TablesScreen::pictures()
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
    QTRY_VERIFY2_WITH_TIMEOUT(overflows(item, size).isEmpty(), qPrintable(overflows(item, size).join('\n')), 3000);

    const QImage picture = window.grabWindow();
    const QString folder = QStringLiteral(KORVANE_SCREEN_DIR);
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    QVERIFY2(picture.save(file), qPrintable(file));
}

QTEST_MAIN(tst_XM_RIG_TablesScreen)
#include "tst_xm_rig_tablesscreen.moc"
