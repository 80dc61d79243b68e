// What the factory made for a holder goes before the holder's items are
// taken apart: a holder below an item of a QML document, hidden as a stack
// hides a page (disabled), is destroyed with that item, in the program's
// style (Material), whose combo box reads its own id in a binding on
// `enabled`.
#include "QmlWarnings.h"
#include "Ui.h"
#include "UiMade.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

#include <memory>

namespace {

// A holder of one made control, as the program's pages hold theirs: the
// control in a row of the holder's. Kept in `made`, or only parented.
class MadeHolder : public QQuickItem
{
public:
    MadeHolder(QQuickItem* parent, int type, bool kept)
        : QQuickItem(parent)
    {
        auto* row = new QQuickItem(this);
        QObject* created = Ui::instance()->create(type);
        control = qobject_cast<QQuickItem*>(kept ? made.keep(created) : created);
        if (!control)
            return;
        control->setParentItem(row);
        control->setParent(row);
    }

    QQuickItem* control = nullptr;
    UiMade made;
};

} // namespace

class tst_UiMade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void goBeforeTheirHolder_data();
    void goBeforeTheirHolder();
    void lastMadeGoesFirst();
};

void tst_UiMade::initTestCase()
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

void tst_UiMade::goBeforeTheirHolder_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("faults");
    QTest::newRow("combo box") << int(Ui::ComboBox) << true << false;
    QTest::newRow("radio button") << int(Ui::RadioButton) << true << false;
    // What a kept control is spared: once the document's item has cleared
    // the ids below it, the row turning enabled runs the style's bindings.
    QTest::newRow("combo box not kept") << int(Ui::ComboBox) << false << true;
}

void tst_UiMade::goBeforeTheirHolder()
{
    QFETCH(int, type);
    QFETCH(bool, kept);
    QFETCH(bool, faults);
    QQmlComponent document(Ui::instance()->engine);
    document.setData("import QtQuick 2.15\nItem {}\n", QUrl());
    std::unique_ptr<QObject> top(document.create());
    auto* item = qobject_cast<QQuickItem*>(top.get());
    QVERIFY2(item, qPrintable(document.errorString()));
    auto* holder = new MadeHolder(item, type, kept);
    QVERIFY(holder->control);
    holder->setEnabled(false);
    const QPointer<QQuickItem> control = holder->control;

    TestSupport::QmlWarningCatcher catcher;
    top.reset();
    QVERIFY(!control);
    const QStringList printed = catcher.take();
    QVERIFY2(printed.isEmpty() != faults, qPrintable(printed.join(QLatin1Char('\n'))));
}

void tst_UiMade::lastMadeGoesFirst()
{
    QStringList gone;
    QPointer<QObject> dropped;
    {
        UiMade made;
        QCOMPARE(made.keep(nullptr), nullptr);
        for (const char* name : {"first", "second", "third"}) {
            auto* object = new QObject;
            object->setObjectName(QLatin1String(name));
            connect(object, &QObject::destroyed, this, [&gone, name] { gone << QLatin1String(name); });
            QCOMPARE(made.keep(object), object);
        }
        // One the holder deleted itself: skipped.
        dropped = made.keep(new QObject);
        delete dropped.data();
    }
    QCOMPARE(gone, QStringList({"third", "second", "first"}));
}

QTEST_MAIN(tst_UiMade)
#include "tst_uimade.moc"
