// The bare designer bases: the window's work item and filter, the base
// geometry table, an object-tree row and the run window.
#include "KTry.h"
#include "O_OQTableModel.h"
#include "O_OTextLeftAuto.h"
#include "O_OUiAttributeTable.h"
#include "O_OUiDesigner.h"
#include "O_OUiShow.h"
#include "O_OUiShowScene.h"
#include "O_OUiTreeItem.h"

#include <QKeyEvent>
#include <QtQuick/private/qquicktext_p.h>
#include <QTest>
#include <QPointer>

// Exercises the bare designer classes directly, without the fuller classes built on them. Each
// test makes its own object on the stack, so nothing is shared and the tests can run in any order.
// The expectations are mostly about what the bases leave undone: events pass unfiltered, values
// stay blank, and a failed build leaves no item behind.
class tst_O_OUiBases : public QObject
{
    Q_OBJECT

private slots:
    void designerWindow();
    void attributeTableShowsLabelsOnly();
    void treeRow();
    void runWindow();
};

void tst_O_OUiBases::designerWindow()
{
    O_OUiDesigner window;
    QCOMPARE(window.size(), QSize(1280, 720));
    QVERIFY(window.item);
    QCOMPARE(window.item->parentItem(), window.contentItem());
    QCOMPARE(window.item->parent(), window.contentItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.item->size(), QSizeF(1280, 720));
    // The base filters nothing.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QVERIFY(!window.eventFilter(window.item, &key));
}

void tst_O_OUiBases::attributeTableShowsLabelsOnly()
{
    O_OUiAttributeTable table;
    QVERIFY(table.tableView);
    QCOMPARE(table.model->rowCount(), 6);
    QCOMPARE(table.model->columnCount(), 2);
    const QStringList labels{"id:", "x:", "y:", "z:", "width:", "height:"};
    for (int row = 0; row < 6; ++row) {
        QCOMPARE(table.model->data(row, 0).toString(), labels.at(row));
        QVERIFY(table.model->data(row, 1).toString().isEmpty());
    }
    // Row 1 is the "x:" row; its value must still be blank after the signal, since the base
    // supplies labels and no values.
    table.qmlDataSelectedChanged(nullptr);
    QVERIFY(table.model->data(1, 1).toString().isEmpty());
}

void tst_O_OUiBases::treeRow()
{
    O_OUiTreeItem row;
    row.text->setText(QStringLiteral("Item"));
    // Pooling clears the label and reuse does not bring it back, so a recycled row cannot show its
    // former text.
    row.pooled();
    QVERIFY(row.text->text().isEmpty());
    row.reused();
    QVERIFY(row.text->text().isEmpty());
}

void tst_O_OUiBases::runWindow()
{
    O_OUiShow show;
    show.createItem("import QtQuick 2.15\nRectangle {\ncolor: 'red'\n}\n");
    QVERIFY(show.item);
    QCOMPARE(show.size(), QSize(640, 480));
    QVERIFY(show.isVisible());
    // A QPointer becomes null when its object is destroyed, so the check below proves the old item
    // was deleted and not merely let go.
    QPointer<QQuickItem> first = show.item;
    show.createItem("import QtQuick 2.15\nNoSuchThing {\n}\n");
    QVERIFY(!show.item);
    KTRY_VERIFY(!first);
    QVERIFY(show.notice && show.notice->isVisible());
    QCOMPARE(show.notice->text(), QString::fromLatin1(O_OUiShowScene::notBuiltText));
    // Called with the item already null after the failed build, which must be harmless.
    show.clearItem();
    QVERIFY(!show.item);
}

QTEST_MAIN(tst_O_OUiBases)
#include "tst_o_ouibases.moc"
