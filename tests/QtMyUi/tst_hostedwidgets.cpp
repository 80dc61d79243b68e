// The items that show a classic widget in a Qt Quick scene: every gauge and
// ruler item builds its own widget, the widget follows the item's size, the
// item shows what the widget draws (also when the widget repaints on its
// own), and the input the item receives reaches the widget as new events.

#include "KTry.h"
#include "O_OGaugeItems.h"

#include <QMimeData>
#include <QPainter>
#include <QQuickWindow>
#include <QTest>
#include <QRegularExpression>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace {
// An item under test that also keeps a copy of what it draws, on white, each
// time the scene paints it.
template <class Item>
class Watched : public Item
{
public:
    void paint(QPainter* painter) override
    {
        Item::paint(painter);
        QImage image(int(this->width()), int(this->height()), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter copy(&image);
        Item::paint(&copy);
        drawn = image;
        ++paints;
    }
    QImage drawn;
    int paints = 0;
};

struct Hosted {
    std::unique_ptr<QQuickItem> item;
    QWidget* widget;
    const QImage* drawn;
    const int* paints;
};

template <class Item>
Hosted make()
{
    auto item = std::make_unique<Watched<Item>>();
    QWidget* widget = &item->hostedWidget();
    const QImage* drawn = &item->drawn;
    const int* paints = &item->paints;
    return {std::move(item), widget, drawn, paints};
}

using Maker = Hosted (*)();

// Records the events a widget receives, with what the tests compare.
class EventRecorder : public QObject
{
public:
    struct Seen {
        QEvent::Type type;
        QPointF pos;
        int detail = 0;  // button, key or wheel angle
        QString text;    // key text or dropped text
    };
    QVector<Seen> seen;

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto e = static_cast<QMouseEvent*>(event);
            seen.append({e->type(), e->localPos(), int(e->button()), QString()});
            break;
        }
        case QEvent::Wheel: {
            auto e = static_cast<QWheelEvent*>(event);
            seen.append({e->type(), e->position(), e->angleDelta().y(), QString()});
            break;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto e = static_cast<QKeyEvent*>(event);
            seen.append({e->type(), QPointF(), e->key(), e->text() + (e->isAutoRepeat() ? "+repeat" : "")});
            break;
        }
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::HoverLeave:
            seen.append({event->type(), static_cast<QHoverEvent*>(event)->posF(), 0, QString()});
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            auto e = static_cast<QDropEvent*>(event);
            seen.append({e->type(), e->posF(), 0, e->mimeData() ? e->mimeData()->text() : QString()});
            // Accepting the enter makes the widget the drag's target, which
            // moves and the drop then go to.
            e->acceptProposedAction();
            break;
        }
        default:
            break;
        }
        return false;
    }

    bool has(QEvent::Type type) const { return find(type) != nullptr; }
    const Seen* find(QEvent::Type type) const
    {
        for (const Seen& s : seen)
            if (s.type == type)
                return &s;
        return nullptr;
    }
};

QImage widgetPixels(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    QImage onWhite(image.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, image);
    return onWhite;
}

// A white scene with the item placed away from the corner, so that item and
// scene coordinates differ.
struct Scene {
    QQuickWindow window;
    explicit Scene(QQuickItem& item, const QSizeF& size = QSizeF(200, 100))
    {
        window.resize(320, 240);
        window.setColor(Qt::white);
        item.setParentItem(window.contentItem());
        item.setPosition(QPointF(30, 20));
        item.setSize(size);
        window.show();
    }
};
}

using Input = std::function<void(QQuickWindow&)>;
Q_DECLARE_METATYPE(Maker)
Q_DECLARE_METATYPE(Input)

class tst_HostedWidgets : public QObject
{
    Q_OBJECT

private slots:
    void everyItemHostsItsWidget_data();
    void everyItemHostsItsWidget();
    void sizeTruncatesToWholePixels();
    void forwardsInput_data();
    void forwardsInput();
    void dragPositionsRoundAndKeepTheirData();
    void forwardedPressDrivesTheWidget();
    void repaintsWhenTheWidgetChanges();
    void destroyingTheItemDropsQueuedEvents();
};

void tst_HostedWidgets::everyItemHostsItsWidget_data()
{
    QTest::addColumn<Maker>("maker");
    QTest::addColumn<QByteArray>("widgetClass");
#define HOSTED(Item, Widget) QTest::newRow(#Item) << Maker(&make<Item>) << QByteArray(#Widget)
    HOSTED(O_OGaugeArc, GaugeArc);
    HOSTED(O_OWidgetGaugeArc, GaugeArc);
    HOSTED(O_OGaugeCar, GaugeCar);
    HOSTED(O_OWidgetGaugeCar, GaugeCar);
    HOSTED(O_OGaugeCircle, GaugeCircle);
    HOSTED(O_OWidgetGaugeCircle, GaugeCircle);
    HOSTED(O_OWidgetGaugeColor, GaugeColor);
    HOSTED(O_OGaugeCompass, GaugeCompass);
    HOSTED(O_OWidgetGaugeCompass, GaugeCompass);
    HOSTED(O_OGaugeCompassPan, GaugeCompassPan);
    HOSTED(O_OWidgetGaugeCompassPan, GaugeCompassPan);
    HOSTED(O_OGaugeDecibel, GaugeDecibel);
    HOSTED(O_OWidgetGaugeDecibel, GaugeDecibel);
    HOSTED(O_OGaugeDial, GaugeDial);
    HOSTED(O_OWidgetGaugeDial, GaugeDial);
    HOSTED(O_OGaugeEdit, GaugeEdit);
    HOSTED(O_OWidgetGaugeEdit, GaugeEdit);
    HOSTED(O_OGaugeLpm, GaugeLpm);
    HOSTED(O_OWidgetGaugeLpm, GaugeLpm);
    HOSTED(O_OGaugeMini, GaugeMini);
    HOSTED(O_OWidgetGaugeMini, GaugeMini);
    HOSTED(O_OGaugeNet, GaugeNet);
    HOSTED(O_OWidgetGaugeNet, GaugeNet);
    HOSTED(O_OGaugePanel, GaugePanel);
    HOSTED(O_OWidgetGaugePanel, GaugePanel);
    HOSTED(O_OGaugePercent, GaugePercent);
    HOSTED(O_OWidgetGaugePercent, GaugePercent);
    HOSTED(O_OGaugePlane, GaugePlane);
    HOSTED(O_OWidgetGaugePlane, GaugePlane);
    HOSTED(O_OGaugeProgress, GaugeProgress);
    HOSTED(O_OWidgetGaugeProgress, GaugeProgress);
    HOSTED(O_OGaugeSimple, GaugeSimple);
    HOSTED(O_OWidgetGaugeSimple, GaugeSimple);
    HOSTED(O_OGaugeSpeed, GaugeSpeed);
    HOSTED(O_OWidgetGaugeSpeed, GaugeSpeed);
    HOSTED(O_OGaugeClock, GaugeClock);
    HOSTED(O_OWidgetGaugeClock, GaugeClock);
    HOSTED(O_OGaugeCloud, GaugeCloud);
    HOSTED(O_OWidgetGaugeCloud, GaugeCloud);
    HOSTED(O_OGaugeRange, GaugeRange);
    HOSTED(O_OWidgetGaugeRange, GaugeRange);
    HOSTED(O_OGaugeRound, GaugeRound);
    HOSTED(O_OWidgetGaugeRound, GaugeRound);
    HOSTED(O_OGaugeWatch, GaugeWatch);
    HOSTED(O_OWidgetGaugeWatch, GaugeWatch);
    HOSTED(O_OGaugeWeather, GaugeWeather);
    HOSTED(O_OWidgetGaugeWeather, GaugeWeather);
    HOSTED(O_OWidgetScaleLine, RulerBar);
#undef HOSTED
}

// Each item builds the widget of its own class, sizes it to the item and
// shows exactly what that widget draws.
void tst_HostedWidgets::everyItemHostsItsWidget()
{
    QFETCH(Maker, maker);
    QFETCH(QByteArray, widgetClass);
    Hosted hosted = maker();
    QCOMPARE(QByteArray(hosted.widget->metaObject()->className()), widgetClass);
    QVERIFY(!hosted.widget->parentWidget());

    Scene scene(*hosted.item, QSizeF(160, 120));
    QCOMPARE(hosted.widget->geometry(), QRect(0, 0, 160, 120));
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
    const QImage expected = widgetPixels(*hosted.widget);
    KTRY_COMPARE(*hosted.drawn, expected);
}

void tst_HostedWidgets::sizeTruncatesToWholePixels()
{
    Hosted hosted = make<O_OGaugeSimple>();
    Scene scene(*hosted.item, QSizeF(200.9, 100.2));
    QCOMPARE(hosted.widget->geometry(), QRect(0, 0, 200, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
    KTRY_COMPARE(*hosted.drawn, widgetPixels(*hosted.widget));
}

void tst_HostedWidgets::forwardsInput_data()
{
    QTest::addColumn<Input>("input");
    QTest::addColumn<int>("type");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<int>("detail");
    QTest::addColumn<QString>("text");

    // Scene position (45, 32) is item position (15, 12).
    const QPoint scenePos(45, 32);
    const QPointF itemPos(15, 12);
    QTest::newRow("press") << Input([=](QQuickWindow& w) { QTest::mousePress(&w, Qt::RightButton, {}, scenePos); })
                           << int(QEvent::MouseButtonPress) << itemPos << int(Qt::RightButton) << QString();
    QTest::newRow("release") << Input([=](QQuickWindow& w) {
        QTest::mousePress(&w, Qt::LeftButton, {}, scenePos);
        QTest::mouseRelease(&w, Qt::LeftButton, {}, scenePos + QPoint(5, 6));
    }) << int(QEvent::MouseButtonRelease) << itemPos + QPointF(5, 6) << int(Qt::LeftButton) << QString();
    QTest::newRow("drag move") << Input([=](QQuickWindow& w) {
        QTest::mousePress(&w, Qt::LeftButton, {}, scenePos);
        QTest::mouseMove(&w, scenePos + QPoint(20, 3));
    }) << int(QEvent::MouseMove) << itemPos + QPointF(20, 3) << int(Qt::NoButton) << QString();
    QTest::newRow("double click") << Input([=](QQuickWindow& w) { QTest::mouseDClick(&w, Qt::LeftButton, {}, scenePos); })
                                  << int(QEvent::MouseButtonDblClick) << itemPos << int(Qt::LeftButton) << QString();
    QTest::newRow("wheel") << Input([=](QQuickWindow& w) {
        QWheelEvent wheel(scenePos, w.mapToGlobal(scenePos), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&w, &wheel);
    }) << int(QEvent::Wheel) << itemPos << 120 << QString();
    QTest::newRow("hover") << Input([=](QQuickWindow& w) {
        QTest::mouseMove(&w, QPoint(5, 5));
        QTest::mouseMove(&w, scenePos);
    }) << int(QEvent::HoverEnter) << itemPos << 0 << QString();
    QTest::newRow("key press") << Input([](QQuickWindow& w) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a", true, 2);
        QCoreApplication::sendEvent(&w, &key);
    }) << int(QEvent::KeyPress) << QPointF() << int(Qt::Key_A) << QString("a+repeat");
    QTest::newRow("key release") << Input([](QQuickWindow& w) { QTest::keyRelease(&w, Qt::Key_B); })
                                 << int(QEvent::KeyRelease) << QPointF() << int(Qt::Key_B) << QString("b");
}

void tst_HostedWidgets::forwardsInput()
{
    QFETCH(Input, input);
    QFETCH(int, type);
    QFETCH(QPointF, at);
    QFETCH(int, detail);
    QFETCH(QString, text);

    Hosted hosted = make<O_OGaugeDial>();
    EventRecorder recorder;
    hosted.widget->installEventFilter(&recorder);
    Scene scene(*hosted.item);
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
    // Keys reach the item only while it has the focus, which its owner gives.
    hosted.item->forceActiveFocus();
    if (type == QEvent::MouseButtonPress)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("O_OPaintedItemWidget::mousePressEvent\\(QMouseEvent \\*event\\)"));

    input(scene.window);
    KTRY_VERIFY(recorder.has(QEvent::Type(type)));
    const EventRecorder::Seen* seen = recorder.find(QEvent::Type(type));
    QCOMPARE(seen->pos, at);
    QCOMPARE(seen->detail, detail);
    QCOMPARE(seen->text, text);
}

void tst_HostedWidgets::dragPositionsRoundAndKeepTheirData()
{
    Hosted hosted = make<O_OWidgetGaugeArc>();
    EventRecorder recorder;
    hosted.widget->installEventFilter(&recorder);
    hosted.item->setSize(QSizeF(100, 100));
    // Drops reach the item only where its owner accepts them.
    hosted.item->setFlag(QQuickItem::ItemAcceptsDrops);
    hosted.widget->setAcceptDrops(true);

    struct Case {
        QEvent::Type type;
        QPointF at;
        QPointF rounded;
    };
    const Case cases[] = {
        {QEvent::DragEnter, QPointF(2.4, 7.6), QPointF(2, 8)},
        {QEvent::DragMove, QPointF(2.5, 9.5), QPointF(3, 10)},
        {QEvent::Drop, QPointF(10.5, -3.5), QPointF(11, -3)},
    };
    for (const Case& c : cases) {
        // The drag's data is gone before the re-posted event is handled.
        auto mime = std::make_unique<QMimeData>();
        mime->setText("payload");
        std::unique_ptr<QDropEvent> event;
        if (c.type == QEvent::DragEnter)
            event = std::make_unique<QDragEnterEvent>(c.at.toPoint(), Qt::CopyAction, mime.get(), Qt::LeftButton,
                                                      Qt::NoModifier);
        else if (c.type == QEvent::DragMove)
            event = std::make_unique<QDragMoveEvent>(c.at.toPoint(), Qt::CopyAction, mime.get(), Qt::LeftButton,
                                                     Qt::NoModifier);
        else
            event = std::make_unique<QDropEvent>(c.at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(hosted.item.get(), event.get());
        // Forwarding is posted: nothing has reached the widget yet.
        QVERIFY(!recorder.has(c.type));
        event.reset();
        mime.reset();
        KTRY_VERIFY2(recorder.has(c.type), qPrintable(QString::number(c.type)));
        QCOMPARE(recorder.find(c.type)->pos, c.rounded);
        QCOMPARE(recorder.find(c.type)->text, QString("payload"));
    }
}

// The dial's own mouse handling turns a press on the item into a new value.
void tst_HostedWidgets::forwardedPressDrivesTheWidget()
{
    auto item = std::make_unique<O_OGaugeDial>();
    GaugeDial& dial = item->hostedWidget();
    Scene scene(*item, QSizeF(200, 200));
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
    const double before = dial.getValue();
    QSignalSpy changed(&dial, &GaugeDial::valueChanged);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("mousePressEvent"));
    // Left of the centre, on the lower half of the dial's sweep.
    QTest::mousePress(&scene.window, Qt::LeftButton, {}, QPoint(30 + 40, 20 + 150));
    KTRY_VERIFY(!changed.isEmpty());
    QVERIFY(dial.getValue() != before);
    QTest::mouseRelease(&scene.window, Qt::LeftButton, {}, QPoint(30 + 40, 20 + 150));
}

// A new value and each animation tick of the widget show in the item without
// any resize or update of the item itself.
void tst_HostedWidgets::repaintsWhenTheWidgetChanges()
{
    Watched<O_OGaugeArc> item;
    GaugeArc& gauge = item.hostedWidget();
    Scene scene(item, QSizeF(200, 200));
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
    KTRY_COMPARE(item.drawn, widgetPixels(gauge));
    const QImage start = item.drawn;

    gauge.setValue(80.0);
    KTRY_COMPARE(item.drawn, widgetPixels(gauge));
    QVERIFY(item.drawn != start);

    // With animation the widget moves only on its timer: the item follows
    // tick by tick (a frame between the two ends shows) and ends on the
    // widget's final look. Steps of 3 make the walk from 80 to 10 some two
    // dozen ticks, several polls long, where the default's half unit takes
    // 140.
    gauge.setAnimation(true);
    gauge.setAnimationStep(3.0);
    const QImage high = item.drawn;
    const QImage low = [&] {
        GaugeArc still;
        still.resize(gauge.size());
        still.setValue(10.0);
        return widgetPixels(still);
    }();
    gauge.setValue(10.0);
    bool between = false;
    KTRY_VERIFY((between = between || (item.drawn != high && item.drawn != low), item.drawn == low));
    QVERIFY2(between, "no animation tick reached the item");
}

void tst_HostedWidgets::destroyingTheItemDropsQueuedEvents()
{
    Hosted hosted = make<O_OGaugeLpm>();
    hosted.item->setSize(QSizeF(100, 100));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("mousePressEvent"));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(hosted.item.get(), &press);
    hosted.item.reset();
    // The queued press must not reach the destroyed widget.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

QTEST_MAIN(tst_HostedWidgets)
#include "tst_hostedwidgets.moc"
