// The items that QML documents import by their own module name.

#include "KTry.h"
#include "O_OLineBottom.h"
#include "O_OLineLeft.h"
#include "O_OLineRight.h"
#include "O_OLineTop.h"
#include "O_OStackLayoutView.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "QtMyUiItemsRegister.h"
#include "WaitLimit.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

// Registers the QML item types once, then builds items from inline QML documents and checks the
// live objects. The first step must run before the rest, since an import resolves by its
// registered module name. One test takes a type name per row and builds it alone; the other builds
// a whole page and follows its geometry. Both make their own engine, so no component carries over.
class tst_QtMyUiItemsRegister : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void eachTypeIsItsOwnModule_data();
    void eachTypeIsItsOwnModule();
    void documentBuildsItemsThatFollowTheirParent();
};

void tst_QtMyUiItemsRegister::initTestCase()
{
    registerQtMyUiItemTypes();
    registerQtMyUiItemTypes(); // start-up may call it again; nothing breaks
}

void tst_QtMyUiItemsRegister::eachTypeIsItsOwnModule_data()
{
    QTest::addColumn<QString>("type");
    for (const char* type : {"O_OTextCenterAuto", "O_OTextLeftAuto", "O_OStackLayoutView", "O_OLineTop",
                             "O_OLineLeft", "O_OLineRight", "O_OLineBottom", "O_OColorImage", "O_OImage",
                             "O_OImagePaintedItem", "O_OMouseAreaSelect", "ArcRectangleItem", "O_OZoomItem"})
        QTest::newRow(type) << QString::fromLatin1(type);
}

void tst_QtMyUiItemsRegister::eachTypeIsItsOwnModule()
{
    QFETCH(QString, type);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    // arg() replaces both %1 marks at once, so the row O_OLineTop gives "import O_OLineTop 1.0"
    // and then "O_OLineTop {}".
    component.setData(QString("import %1 1.0\n%1 {}\n").arg(type).toUtf8(), QUrl());
    // create() returns null on a bad document, hence the check with errorString(). Declared last,
    // the object is deleted before its component and engine.
    QScopedPointer<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(QString::fromLatin1(object->metaObject()->className()), type);
}

void tst_QtMyUiItemsRegister::documentBuildsItemsThatFollowTheirParent()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick 2.15
import O_OTextCenterAuto 1.0
import O_OTextLeftAuto 1.0
import O_OStackLayoutView 1.0
import O_OLineTop 1.0
import O_OLineLeft 1.0
import O_OLineRight 1.0
import O_OLineBottom 1.0
Item {
    width: 200; height: 100
    O_OLineTop { objectName: "top" }
    O_OLineLeft { objectName: "left" }
    O_OLineRight { objectName: "right" }
    O_OLineBottom { objectName: "bottom" }
    O_OTextCenterAuto { objectName: "title"; anchors.fill: parent; text: "Station" }
    O_OTextLeftAuto { objectName: "label"; width: 80; height: 20; text: "Address" }
    O_OStackLayoutView { objectName: "stack"; anchors.fill: parent }
}
)", QUrl());
    QScopedPointer<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    QVERIFY2(root, qPrintable(component.errorString()));

    auto find = [&](const char* name) { return root->findChild<QQuickItem*>(name); };
    // The wait covers the first layout; the checks after it compare once. 199 is the parent's 200
    // less the line's single pixel.
    KTRY_COMPARE_WITH_TIMEOUT(find("right")->x(), 199.0, TestSupport::hangLimitMs);
    QCOMPARE(find("right")->height(), 100.0);
    QCOMPARE(find("bottom")->y(), 99.0);
    QCOMPARE(find("bottom")->width(), 200.0);
    QCOMPARE(find("top")->width(), 200.0);
    QCOMPARE(find("left")->height(), 100.0);
    // No wait follows, so the items must follow the parent within this call: 320 - 1 = 319 and 240
    // - 1 = 239.
    root->setSize(QSizeF(320, 240));
    QCOMPARE(find("right")->x(), 319.0);
    QCOMPARE(find("bottom")->y(), 239.0);
    QCOMPARE(find("title")->size(), QSizeF(320, 240));
    QCOMPARE(qobject_cast<O_OTextCenterAuto*>(find("title"))->fontSizeMode(), QQuickText::Fit);

    auto stack = qobject_cast<O_OStackLayoutView*>(find("stack"));
    QVERIFY(stack);
    // The page is a local object, so it is detached at the end, while the stack still exists.
    QQuickItem page;
    stack->anchorsFillPush(&page);
    QCOMPARE(page.size(), QSizeF(320, 240));
    QCOMPARE(stack->currentIndex, 0);
    page.setParentItem(nullptr);
}

QTEST_MAIN(tst_QtMyUiItemsRegister)
#include "tst_qtmyuiitemsregister.moc"
