/*
 * Shows a device's block of register values as rows of text, rewritten when the device reports
 * that block. The device and the root item come in through separate setters, in either order: one
 * starts the listening, the other builds the list. Values that arrive before the list exists are
 * dropped, and the rows are written directly, since the model is just a row count.
 */
#include "ApplicationPLCHistoryInkJet.h"

#include "La.h"
#include "O_ODeviceUi.h"
#include "O_OLayout.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "QmlComponent.h"
#include "Ui.h"

#include <QTimer>
#include <QtQuick/private/qquicklistview_p.h>

ApplicationPLCHistoryInkJet::ApplicationPLCHistoryInkJet(QObject* parent)
    : QObject(parent)
{
    connect(this, &ApplicationPLCHistoryInkJet::deviceChanged, this, &ApplicationPLCHistoryInkJet::listenToDevice);
}

void ApplicationPLCHistoryInkJet::set_device(O_ODeviceUi* value)
{
    if (device == value)
        return;
    device = value;
    emit deviceChanged();
}

void ApplicationPLCHistoryInkJet::set_root(QQuickItem* value)
{
    if (root == value)
        return;
    root = value;
    createUi();
    emit rootChanged();
}

void ApplicationPLCHistoryInkJet::listenToDevice()
{
    if (!device)
        return;
    device->createModbusPureReceive(this, firstRegister, valueCount);
    // Setting device A, then B, then A again comes here twice for A; the unique flag keeps one
    // connection, so a report is not handled twice.
    connect(device, &O_ODeviceUi::received03Short, this, &ApplicationPLCHistoryInkJet::showValues,
            Qt::UniqueConnection);
}

void ApplicationPLCHistoryInkJet::createUi()
{
    Ui* ui = Ui::instance();
    if (ui->component && ui->component->isCompletePending()) {
        // The shared component is still completing another object: retry
        // until it is free.
        auto* retry = new QTimer(this);
        retry->setInterval(200);
        connect(retry, &QTimer::timeout, this, [this, retry, ui] {
            if (ui->component && ui->component->isCompletePending())
                return;
            retry->stop();
            retry->deleteLater();
            buildList();
        });
        retry->start();
        return;
    }
    buildList();
}

void ApplicationPLCHistoryInkJet::buildList()
{
    // Two roots set while the component is busy leave two timers; the first to fire builds the
    // list and the second stops here.
    if (!root || listView)
        return;
    listView = qobject_cast<QQuickListView*>(
        Ui::instance()->create(Ui::ListView, QStringLiteral("ApplicationPLCHistoryInkJetListItem")));
    if (!listView)
        return;
    listView->setSpacing(2);
    listView->setReuseItems(true);
    listView->setClip(true);
    // Forty rows of 40 with gaps of 2 come to 1678, well inside this buffer, so rows scrolled out
    // of view stay findable by index in showValues.
    listView->setCacheBuffer(10000);
    listView->setModel(valueCount);
    listView->setParentItem(root);
    listView->setParent(root);
    O_OUi::anchorsFill(listView, root);
}

void ApplicationPLCHistoryInkJet::showValues(QObject* receiver, ushort, ushort, const QList<short>& values)
{
    // The size check keeps at(i) in range. Values are signed: a register holding 65535 shows as
    // -1.
    if (receiver != this || !listView || values.size() != valueCount)
        return;
    for (int i = 0; i < valueCount; ++i) {
        auto* row = qobject_cast<ApplicationPLCHistoryInkJetListItem*>(listView->itemAtIndex(i));
        if (row)
            row->value->setText(QString::number(values.at(i)));
    }
}

ApplicationPLCHistoryInkJetListItem::ApplicationPLCHistoryInkJetListItem(QQuickItem* parent)
    : O_OListViewItem(parent)
{
    setLayout(new La(La::Fill), new La(La::Fixed, 40));
    auto* row = new O_OLayout(O_OLayout::Row, false, this);
    O_OUi::anchorsFill(row, this);
    caption = new O_OTextCenterAuto(row);
    caption->setText(QStringLiteral("哈哈:"));
    value = new O_OTextCenterAuto(row);
    value->setText(QStringLiteral("呵呵"));
    row->push_back(caption, La(La::Fill), La(La::Fill));
    row->push_back(value, La(La::Fill), La(La::Fill));
}
