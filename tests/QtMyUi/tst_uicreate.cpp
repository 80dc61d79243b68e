/*
 * Creates real QML objects through the Ui factory and checks what comes back, who owns it and what
 * state the factory is in afterwards. Input is a type code, QML text or the URL of a document,
 * which a small local HTTP server delivers late or not at all. The tests share Ui::instance() with
 * its engine and its current component, so several of them end with another creation to show that
 * the factory still works. The types registered in initTestCase must exist before QML text that
 * imports them is used.
 */
#include "KTry.h"
#include "WaitLimit.h"
#include <Ui.h>

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace {

// A delegate of the program's own kind: it receives its row through modelItem.
class TestDelegate : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QVariant modelItem MEMBER modelItem)
public:
    // The generated delegate text binds this property by name, so renaming it breaks creation of
    // the delegate.
    QVariant modelItem;
};

// An item whose constructor asks the factory for a button, as the program's
// own QML types do while the factory is creating them.
class NestedMaker : public QQuickItem
{
    Q_OBJECT
public:
    // Re-enters the factory while the outer creation is still running. The button has no parent,
    // so the destructor has to delete it.
    NestedMaker() { made = Ui::instance()->create(Ui::Button); }
    ~NestedMaker() override { delete made; }
    QObject* made = nullptr;
};

// A non-item whose live instances are counted, to see strays.
class Counted : public QObject
{
    Q_OBJECT
public:
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    static int alive;
};
int Counted::alive = 0;

// Serves one QML document over HTTP on loopback after a delay, or never
// answers when the delay is negative.
class SlowQmlServer : public QObject
{
public:
    SlowQmlServer(const QByteArray& document, int delayMs)
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this, document, delayMs] {
            QTcpSocket* socket = server.nextPendingConnection();
            socket->setParent(this);
            // The connection stays open without a reply, so the client keeps waiting instead of
            // seeing an error.
            if (delayMs < 0)
                return;
            // With the socket as context the reply is dropped if the socket goes first. The
            // document is captured by value, since the lambda runs after this handler has
            // returned.
            QTimer::singleShot(delayMs, socket, [socket, document] {
                // Only .qml files exist; the engine also asks for a qmldir.
                const QByteArray request = socket->readAll();
                // A request line such as GET /Late.qml HTTP/1.1 splits at its spaces, and part 1
                // is the path /Late.qml. value() gives an empty array for a request without a
                // second part, which then ends as a 404.
                const bool isDocument = request.split(' ').value(1).endsWith(".qml");
                const QByteArray body = isDocument ? document : QByteArray();
                socket->write((isDocument ? "HTTP/1.0 200 OK" : "HTTP/1.0 404 Not Found")
                              + QByteArray("\r\nContent-Length: ") + QByteArray::number(body.size())
                              + "\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
        });
    }
    QUrl url(const QString& file) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(server.serverPort()).arg(file));
    }

private:
    QTcpServer server;
};

QList<TestDelegate*> delegatesIn(QQuickItem* content)
{
    QList<TestDelegate*> found;
    for (QQuickItem* child : content->childItems()) {
        if (auto* delegate = qobject_cast<TestDelegate*>(child))
            found << delegate;
    }
    return found;
}

QString className(QObject* object)
{
    return object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("null");
}

} // namespace

class tst_UiCreate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void createButton();
    void createListViewWithDelegate();
    void createTextIgnoresChild();
    void createSplitViewWithBody();
    void createWithBodyIgnoredForButton();
    void codesOutsideCatalogue_data();
    void codesOutsideCatalogue();
    void failedCreationLeavesFreshComponent_data();
    void failedCreationLeavesFreshComponent();
    void nestedCreationInConstructor();
    void creationWhileDocumentLoads();
    void createItemFill_data();
    void createItemFill();
    void createItemFillFillsParent();
    void setContextPropertyKeepsLast();
    void findDirectChild();
    void fontMetricsOfApplicationFont();
    void documentStillLoading_data();
    void documentStillLoading();
};

// Each module carries the name of its type and version 1.0, the form in which Ui::getImport()
// writes the import for a child.
void tst_UiCreate::initTestCase()
{
    qmlRegisterType<TestDelegate>("TestDelegate", 1, 0, "TestDelegate");
    qmlRegisterType<NestedMaker>("NestedMaker", 1, 0, "NestedMaker");
    qmlRegisterType<Counted>("Counted", 1, 0, "Counted");
}

void tst_UiCreate::createButton()
{
    QScopedPointer<QObject> button(Ui::instance()->create(Ui::Button));
    QVERIFY(button);
    QVERIFY(button->inherits("QQuickAbstractButton"));
    // Neither an object parent nor a visual parent is set, so the caller owns the result and the
    // scoped pointer may delete it.
    QVERIFY(!button->parent());
    QVERIFY(!qobject_cast<QQuickItem*>(button.data())->parentItem());
    // The component keeps the URL of the last creation. Button through create() yields ./ and the
    // name, while SplitView through createWithBody() yields the bare name.
    QCOMPARE(Ui::instance()->component->url().toString(), QStringLiteral("./Button"));
}

void tst_UiCreate::createListViewWithDelegate()
{
    QScopedPointer<QObject> object(Ui::instance()->create(Ui::ListView, QStringLiteral("TestDelegate")));
    auto* view = qobject_cast<QQuickItem*>(object.data());
    QVERIFY(view);
    QVERIFY(view->inherits("QQuickListView"));
    // Being declared after the view's pointer, the window is destroyed first; it is only the
    // visual parent and does not delete the view.
    QQuickWindow window;
    view->setParentItem(window.contentItem());
    view->setSize(QSizeF(100, 300));
    view->setProperty("model", QStringList{"a", "b", "c"});
    window.resize(100, 300);
    window.show();

    // Delegates hang on the view's content item by parent item only.
    auto* content = view->property("contentItem").value<QQuickItem*>();
    QVERIFY(content);
    QList<TestDelegate*> delegates;
    // The view makes its delegates some time after it is shown, so this polls. Assigning inside
    // the compared expression leaves the list that met the count in delegates for the loop below.
    KTRY_COMPARE_WITH_TIMEOUT((delegates = delegatesIn(content)).size(), 3, TestSupport::hangLimitMs);
    for (TestDelegate* delegate : delegates) {
        auto* row = delegate->modelItem.value<QObject*>();
        QVERIFY2(row, "the delegate got no model object through modelItem");
        QVERIFY(QStringList({"a", "b", "c"}).contains(row->property("modelData").toString()));
    }
}

void tst_UiCreate::createTextIgnoresChild()
{
    QScopedPointer<QObject> text(Ui::instance()->create(Ui::Text, QStringLiteral("TestDelegate")));
    QVERIFY(text);
    QCOMPARE(text->property("text").toString(), QStringLiteral("Text"));
}

void tst_UiCreate::createSplitViewWithBody()
{
    QScopedPointer<QObject> split(Ui::instance()->createWithBody(
            Ui::SplitView, "Item{objectName:'left';SplitView.preferredWidth:50}\nItem{objectName:'right'}"));
    QVERIFY(split);
    QVERIFY(split->inherits("QQuickSplitView"));
    QCOMPARE(split->property("count").toInt(), 2);
    QQuickItem* left = nullptr;
    QQuickItem* right = nullptr;
    // Calls itemAt() by name through the meta-object, as the SplitView class is not part of Qt's
    // public C++ API. If a call fails the pointer stays null and the comparison below fails on an
    // empty name.
    QMetaObject::invokeMethod(split.data(), "itemAt", Q_RETURN_ARG(QQuickItem*, left), Q_ARG(int, 0));
    QMetaObject::invokeMethod(split.data(), "itemAt", Q_RETURN_ARG(QQuickItem*, right), Q_ARG(int, 1));
    QCOMPARE(left ? left->objectName() : QString(), QStringLiteral("left"));
    QCOMPARE(right ? right->objectName() : QString(), QStringLiteral("right"));
    QCOMPARE(Ui::instance()->component->url().toString(), QStringLiteral("SplitView"));
}

void tst_UiCreate::createWithBodyIgnoredForButton()
{
    QScopedPointer<QObject> button(Ui::instance()->createWithBody(Ui::Button, "Item{objectName:'lost'}"));
    QVERIFY(button);
    QVERIFY(button->inherits("QQuickAbstractButton"));
    QVERIFY(!button->findChild<QObject*>(QStringLiteral("lost")));
}

void tst_UiCreate::codesOutsideCatalogue_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("Unknow") << int(Ui::Unknow);
    QTest::newRow("Last") << int(Ui::Last);
    QTest::newRow("5000") << 5000;
    QTest::newRow("negative") << -1;
}

void tst_UiCreate::codesOutsideCatalogue()
{
    QFETCH(int, code);
    // A good creation first puts the component into a known ready state; rejected codes must then
    // leave the same component, URL and status behind.
    QScopedPointer<QObject> before(Ui::instance()->create(Ui::Item));
    QVERIFY(before);
    QmlComponent* component = Ui::instance()->component;
    const QUrl url = component->url();

    QVERIFY(!Ui::instance()->create(code));
    QVERIFY(!Ui::instance()->createWithBody(code, "Item{}"));
    QCOMPARE(Ui::instance()->component, component);
    QCOMPARE(component->url(), url);
    QCOMPARE(component->status(), QQmlComponent::Ready);
}

// A negative code marks rows that supply their own text; the last row goes by its type code
// instead, and its qml column is unused.
void tst_UiCreate::failedCreationLeavesFreshComponent_data()
{
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<int>("code");
    QTest::newRow("broken text") << QByteArray("import QtQuick 2.15\nItem{ width: ") << -1;
    QTest::newRow("undefined type") << QByteArray("import QtQuick 2.15\nNoSuchType{}") << -1;
    QTest::newRow("missing module of an own type") << QByteArray() << int(Ui::O_OTable);
}

void tst_UiCreate::failedCreationLeavesFreshComponent()
{
    QFETCH(QByteArray, qml);
    QFETCH(int, code);
    QPointer<QmlComponent> failed = Ui::instance()->component;
    QObject* object = code < 0 ? Ui::instance()->create(qml, QUrl()) : Ui::instance()->create(code);
    QVERIFY(!object);
    QVERIFY(Ui::instance()->component != failed);
    QCOMPARE(Ui::instance()->component->status(), QQmlComponent::Null);
    // Deletion may wait for the event loop, so it is polled rather than expected at once.
    KTRY_VERIFY_WITH_TIMEOUT(!failed, TestSupport::hangLimitMs);

    QScopedPointer<QObject> next(Ui::instance()->create(Ui::Button));
    QVERIFY2(next, "the creation after a failed one must succeed");
}

void tst_UiCreate::nestedCreationInConstructor()
{
    QScopedPointer<QObject> outer(
            Ui::instance()->create(QByteArray("import NestedMaker 1.0\nNestedMaker{objectName:'outer'}"), QUrl()));
    // This also guards the static_cast below: on another class, or on null, the test returns here.
    QCOMPARE(className(outer.data()), QStringLiteral("NestedMaker"));
    QCOMPARE(outer->objectName(), QStringLiteral("outer"));
    QObject* inner = static_cast<NestedMaker*>(outer.data())->made;
    QVERIFY2(inner, "the creation inside the constructor gave nothing");
    QVERIFY(inner->inherits("QQuickAbstractButton"));
    // The nested creation must not leave the current component between beginCreate() and
    // completeCreate().
    QVERIFY(!Ui::instance()->component->isCompletePending());

    QScopedPointer<QObject> after(Ui::instance()->create(Ui::Text));
    QCOMPARE(after ? after->property("text").toString() : QString(), QStringLiteral("Text"));
}

// A creation waiting for a document runs the event loop; a creation started
// from a timer in that wait must not take the document's place.
void tst_UiCreate::creationWhileDocumentLoads()
{
    SlowQmlServer server("import QtQuick 2.15\nItem{objectName:'remote'}", 300);
    QScopedPointer<QObject> duringWait;
    // Has to be started before the blocking create() below. It fires after 20 ms, well inside the
    // 300 ms for which the server holds back its answer.
    QTimer::singleShot(20, this, [&] {
        duringWait.reset(Ui::instance()->create(Ui::Button));
    });
    QScopedPointer<QObject> document(Ui::instance()->create(server.url(QStringLiteral("Remote.qml"))));
    QVERIFY2(duringWait, "the timer did not run during the wait, or its creation failed");
    QVERIFY(duringWait->inherits("QQuickAbstractButton"));
    QVERIFY2(document, "the document's creation was lost");
    QCOMPARE(document->objectName(), QStringLiteral("remote"));
}

// makesItem tells whether an item comes back, replacesComponent whether the caller's pointer is
// changed. They are separate because text that compiles to something other than an item fails
// without harming the component, while text that does not compile costs it.
void tst_UiCreate::createItemFill_data()
{
    QTest::addColumn<QString>("qml");
    QTest::addColumn<bool>("makesItem");
    QTest::addColumn<bool>("replacesComponent");
    QTest::newRow("rectangle") << "import QtQuick 2.15\nRectangle{}" << true << false;
    QTest::newRow("non-item root is deleted") << "import Counted 1.0\nCounted{}" << false << false;
    QTest::newRow("component root is deleted") << "import QtQuick 2.15\nComponent{Item{}}" << false << false;
    QTest::newRow("broken text") << "import QtQuick 2.15\nItem{" << false << true;
    QTest::newRow("empty text") << "" << false << true;
}

void tst_UiCreate::createItemFill()
{
    QFETCH(QString, qml);
    QFETCH(bool, makesItem);
    QFETCH(bool, replacesComponent);
    QQuickItem parent;
    // Passed by address, since createItemFill() may put another component in its place; own is
    // then the one left to delete.
    QQmlComponent* own = new QQmlComponent(Ui::instance()->engine, Ui::instance()->engine);
    QQmlComponent* const first = own;
    const int strayChildren = parent.children().size();

    QQuickItem* item = Ui::createItemFill(&own, &parent, qml, nullptr);
    QCOMPARE(bool(item), makesItem);
    QCOMPARE(own != first, replacesComponent);
    // Checked straight after the call, with no event loop in between, so an unwanted root must
    // already be gone by then.
    QCOMPARE(Counted::alive, 0);
    if (item) {
        // The visual parent places the item, the object parent deletes it together with the local
        // parent.
        QCOMPARE(item->parentItem(), &parent);
        QCOMPARE(item->parent(), &parent);
    } else {
        QCOMPARE(parent.children().size(), strayChildren);
        QCOMPARE(parent.childItems().size(), 0);
    }
    delete own;
}

void tst_UiCreate::createItemFillFillsParent()
{
    QQuickItem parent;
    parent.setSize(QSizeF(200, 120));
    QQmlComponent* own = new QQmlComponent(Ui::instance()->engine);
    QQuickItem* item = Ui::createItemFill(&own, &parent, QStringLiteral("import QtQuick 2.15\nItem{}"));
    QVERIFY(item);
    QCOMPARE(item->size(), QSizeF(200, 120));
    // The second size shows that the item follows its parent, rather than having copied 200 by 120
    // once.
    parent.setSize(QSizeF(50, 40));
    QCOMPARE(item->size(), QSizeF(50, 40));
    delete own;
}

void tst_UiCreate::setContextPropertyKeepsLast()
{
    QObject first;
    QObject second;
    Ui::instance()->setContextProperty(QStringLiteral("Shared"), &first);
    Ui::instance()->setContextProperty(QStringLiteral("Shared"), &second);
    QCOMPARE(Ui::instance()->engine->rootContext()->contextProperty(QStringLiteral("Shared")).value<QObject*>(),
             &second);
    QScopedPointer<QObject> reader(Ui::instance()->create(
            QByteArray("import QtQuick 2.15\nItem{property QtObject seen: Shared}"), QUrl()));
    QVERIFY(reader);
    QCOMPARE(reader->property("seen").value<QObject*>(), &second);
}

void tst_UiCreate::findDirectChild()
{
    QObject parent;
    auto* timer = new QTimer(&parent);
    auto* nested = new QObject(&parent);
    new QTimer(nested);
    auto* item = new QQuickItem;
    item->setParent(&parent);
    QCOMPARE(Ui::findDirectChild(&parent, QStringLiteral("QTimer")), timer);
    QCOMPARE(Ui::findDirectChild(&parent, QStringLiteral("QQuickItem")), item);
    QCOMPARE(Ui::findDirectChild(&parent, QStringLiteral("qtimer")), nullptr);
    QCOMPARE(Ui::findDirectChild(&parent, QStringLiteral("QQuick")), nullptr);
    // The match is on the exact class name: nested has only a QTimer child, and its QObject base
    // does not count.
    QCOMPARE(Ui::findDirectChild(nested, QStringLiteral("QObject")), nullptr);
    QCOMPARE(Ui::findDirectChild(nullptr, QStringLiteral("QTimer")), nullptr);
}

void tst_UiCreate::fontMetricsOfApplicationFont()
{
    // Works out the expected sizes separately, from the application font at 10 points. Widths
    // scale one reference character, 口 for the Cn form and X for the En form, while both heights
    // use the line height.
    QFont font = QGuiApplication::font();
    font.setPointSize(10);
    const QFontMetricsF metrics(font);
    QCOMPARE(Ui::fontCnY(2), 2 * metrics.height());
    QCOMPARE(Ui::fontEnY(3), 3 * metrics.height());
    QCOMPARE(Ui::fontCnX(2), 2 * metrics.horizontalAdvance(QStringLiteral("口")));
    QCOMPARE(Ui::fontEnX(4), 4 * metrics.horizontalAdvance(QStringLiteral("X")));
    QVERIFY(Ui::fontY() > 0);
}

void tst_UiCreate::documentStillLoading_data()
{
    QTest::addColumn<int>("waits");
    QTest::addColumn<int>("stepMs");
    QTest::addColumn<int>("serverDelayMs"); // -1: the server never answers
    QTest::addColumn<bool>("made");

    // Both silent rows add up to 120 ms, 6 times 20 and 3 times 40, so waits and step are each
    // varied while the total stays put.
    QTest::newRow("silent server: given up after 6 waits of 20 ms") << 6 << 20 << -1 << false;
    QTest::newRow("silent server: given up after 3 waits of 40 ms") << 3 << 40 << -1 << false;
    // A limit far beyond the answer: a busy machine may serve it late.
    QTest::newRow("answer within the limit is made") << 6 << 1000 << 30 << true;
}

// The limit is shortened here; the program's own is 101 waits of 100 ms.
void tst_UiCreate::documentStillLoading()
{
    QFETCH(int, waits);
    QFETCH(int, stepMs);
    QFETCH(int, serverDelayMs);
    QFETCH(bool, made);
    // The limit is shared by the whole process, so this also shows that the previous row put it
    // back.
    QCOMPARE(Ui::loadingWaits(), int(Ui::defaultLoadingWaits));
    QCOMPARE(Ui::loadingWaitStep(), int(Ui::defaultLoadingWaitStep));
    Ui::setLoadingWait(waits, stepMs);
    // Restores the limit even when a failing check returns early; otherwise later creations would
    // run with the shortened one.
    const auto restore = qScopeGuard([] { Ui::setLoadingWait(Ui::defaultLoadingWaits, Ui::defaultLoadingWaitStep); });

    SlowQmlServer server("import QtQuick 2.15\nItem{objectName:'late'}", serverDelayMs);
    QElapsedTimer clock;
    clock.start();
    QScopedPointer<QObject> document(Ui::instance()->create(server.url(QStringLiteral("Late.qml"))));
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(bool(document), made);
    if (made) {
        QCOMPARE(document->objectName(), QStringLiteral("late"));
    } else {
        // Coarse timers may fire up to 5 % early.
        QVERIFY2(elapsed >= waits * stepMs * 9 / 10, qPrintable(QStringLiteral("gave up after %1 ms").arg(elapsed)));
        // For 120 ms the accepted range runs from 108 to below 3120 ms; the wide upper margin
        // allows for a busy machine.
        QVERIFY2(elapsed < waits * stepMs + 3000, qPrintable(QStringLiteral("kept waiting %1 ms").arg(elapsed)));
    }

    QScopedPointer<QObject> next(Ui::instance()->create(Ui::Button));
    QVERIFY(next);
}

QTEST_MAIN(tst_UiCreate)
#include "tst_uicreate.moc"
