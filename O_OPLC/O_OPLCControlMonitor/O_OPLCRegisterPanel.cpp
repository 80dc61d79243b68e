/*
 * Keeps one kind's block of controller registers on screen as a two-column table and polls it
 * while the panel is shown. The constructor fills the model and builds the table view, at once or
 * later; setting `dv` finds the Modbus device, connects its replies and binds the poll. A reply is
 * matched by start address and size, turned into texts and put into the model row by row. `view`
 * and `device` arrive in either order, so the code that uses them tests for null. `polling`
 * records whether this panel has bound its notes, and a clear is posted only when it is set.
 */
#include "O_OPLCRegisterPanel.h"

#include "O_ODeviceModbusPlus.h"
#include "O_ODeviceQml.h"
#include "O_OGlobal.h"
#include "O_OKeyValueModel.h"
#include "O_OMySql2.h"
#include "O_OPLCRegisterKind.h"
#include "O_OPLCRegisterPanelItem.h"
#include "O_OQTableModel.h"
#include "O_OTableBasic.h"
#include "Ui.h"

#include <QColor>
#include <QTimer>
#include <QtQml>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickscrollbar_p.h>

namespace {

// These settings belong to the process, not to a panel. They are read when a bind or a write is
// made, so a change leaves requests already posted as they were.
int panelWriteDelay = O_OPLCRegisterPanel::defaultWriteDelayMs;
int panelPollInterval = O_OPLCRegisterKind::loopTime;
// Zero stands for "not set": bind() then takes the timeout of the kind.
int panelPollTimeout = 0;
int panelWriteTimeout16 = O_OPLCRegisterPanel::writeTimeout16;
int panelWriteTimeout32 = O_OPLCRegisterPanel::writeTimeout32;

using PanelDevices = QHash<const QObject*, QPointer<O_ODeviceModbusPlus>>;

// The registry `dvs`, one per panel kind: table view to device. An entry
// goes with its view, and the device is held guarded, so a cell never
// reaches a view or a device that no longer exists.
PanelDevices& panelDevices(const O_OPLCRegisterKind& kind)
{
    // The key is the address of the kind, so panel and cell must refer to the same object; a copy
    // of a kind would get an empty registry of its own. The entry is made at the first lookup.
    static QHash<const O_OPLCRegisterKind*, PanelDevices> registries;
    return registries[&kind];
}

// The call runs later, in the thread of the target, and Qt drops it if the target is destroyed
// first. Whatever it needs must be captured by value, since the panel may be gone by then.
template<typename Call>
void postToDevice(O_ODeviceModbusPlus* target, Call call)
{
    QMetaObject::invokeMethod(target, [target, call] { call(target); }, Qt::QueuedConnection);
}

// Four values make one row, so row 2 reads indexes 8 to 11 and joins them with ":", ":" and ".".
// The list must hold four values for each row; the size check in showUShorts comes before this
// call.
QString timerTText(const QList<ushort>& data, int row)
{
    QString text;
    const QString separators[] = {QStringLiteral(":"), QStringLiteral(":"), QStringLiteral(".")};
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            text += separators[i - 1];
        text += O_O::doubleLimitToQString(99, 0, 2, 0, data.at(4 * row + i));
    }
    return text;
}

} // namespace

O_OPLCRegisterPanel::O_OPLCRegisterPanel(const O_OPLCRegisterKind& kind, QQuickItem* parent)
    : QQuickItem(parent)
    , kind(kind)
    , model(new O_OQTableModel(this))
{
    // The model is filled before the view exists, so the table has its rows and initial texts from
    // the start, without waiting for a device.
    model->setRowCount(kind.rows);
    model->setColumnCount(2);
    for (int row = 0; row < kind.rows; ++row) {
        model->setData(row, 0, kind.rowName(row));
        model->setData(row, 1, kind.initialText);
    }
    // The serial number is still empty here, so the notes are looked up under the prefix and row
    // name alone.
    refreshText();
    buildViewWhenFactoryFree();
    connect(this, &QQuickItem::visibleChanged, this, &O_OPLCRegisterPanel::followVisibility);
    connect(this, &QQuickItem::enabledChanged, this, &O_OPLCRegisterPanel::followVisibility);
    connect(this, &QQuickItem::windowChanged, this, &O_OPLCRegisterPanel::followVisibility);
}

O_OPLCRegisterPanel::~O_OPLCRegisterPanel()
{
    // The posted calls carry their own copies of the notes, so they can run after this panel is
    // gone.
    if (polling && device)
        clearBindings(device);
}

int O_OPLCRegisterPanel::writeDelayMs()
{
    return panelWriteDelay;
}

void O_OPLCRegisterPanel::setWriteDelayMs(int ms)
{
    // At least 1 ms, because a QTimer with interval 0 fires on the next pass of the event loop,
    // between two keystrokes.
    panelWriteDelay = qMax(1, ms);
}

int O_OPLCRegisterPanel::pollIntervalMs()
{
    return panelPollInterval;
}

void O_OPLCRegisterPanel::setPollIntervalMs(int ms)
{
    panelPollInterval = qMax(1, ms);
}

int O_OPLCRegisterPanel::pollTimeoutMs()
{
    return panelPollTimeout;
}

void O_OPLCRegisterPanel::setPollTimeoutMs(int ms)
{
    // A negative value becomes 0 and so also means the timeout of the kind.
    panelPollTimeout = qMax(0, ms);
}

int O_OPLCRegisterPanel::writeTimeout16Ms()
{
    return panelWriteTimeout16;
}

int O_OPLCRegisterPanel::writeTimeout32Ms()
{
    return panelWriteTimeout32;
}

void O_OPLCRegisterPanel::setWriteTimeoutsMs(int ms16, int ms32)
{
    panelWriteTimeout16 = qMax(1, ms16);
    panelWriteTimeout32 = qMax(1, ms32);
}

O_ODeviceModbusPlus* O_OPLCRegisterPanel::deviceOfView(const O_OPLCRegisterKind& kind, const QObject* view)
{
    // An unknown view gives a null guarded pointer, the same answer as for a device that has been
    // destroyed.
    return panelDevices(kind).value(view);
}

QString O_OPLCRegisterPanel::storedNote(const QString& key)
{
    O_OKeyValueModel* store = O_OMySql2::instance()->keyValue;
    return store ? store->getText(key) : QString();
}

void O_OPLCRegisterPanel::set_dv(QObject* value)
{
    if (value == dv)
        return;
    dv = value;
    // The device is changed before the signal goes out, so a handler of dvChanged already finds
    // the new one.
    createModbusDv();
    emit dvChanged();
}

void O_OPLCRegisterPanel::set_serialNumber(QString value)
{
    if (value == serialNumber)
        return;
    serialNumber = value;
    emit serialNumberChanged();
}

void O_OPLCRegisterPanel::refreshText()
{
    if (kind.notePrefix.isEmpty())
        return;
    for (int row = 0; row < kind.rows; ++row) {
        const QString name = kind.rowName(row);
        // With serial number "77", prefix "PLC_" and a row named "Y1" the key is "77PLC_Y1". An
        // empty note puts the row's own name back.
        const QString note = storedNote(serialNumber + kind.notePrefix + name);
        model->setDataAndEmit(row, 0, note.isEmpty() ? name : note, 0);
    }
}

// ---------------------------------------------------------------- the view

void O_OPLCRegisterPanel::buildViewWhenFactoryFree()
{
    if (!Ui::instance()->component->isCompletePending()) {
        buildView();
        return;
    }
    // The factory is in the middle of a creation (a document that makes this
    // panel); asking it now would take that creation's component.
    auto* wait = new QTimer;
    wait->setInterval(factoryRetryMs);
    // The timer has no parent and outlives a panel deleted during the wait. The guarded pointer
    // tells it so, and it still deletes itself.
    QPointer<O_OPLCRegisterPanel> panel(this);
    connect(wait, &QTimer::timeout, wait, [wait, panel] {
        if (Ui::instance()->component->isCompletePending())
            return;
        // Stopped before the view is built, so the timer cannot start a second build.
        wait->stop();
        wait->deleteLater();
        if (panel)
            panel->buildView();
    });
    wait->start();
}

void O_OPLCRegisterPanel::buildView()
{
    auto* table = qobject_cast<O_OTableBasic*>(Ui::instance()->create(Ui::O_OTableBasic, kind.itemName));
    // Without a table `view` stays null, and replies and timeouts are then ignored.
    if (!table) {
        O_ODEBUG << "register panel without its table:" << kind.typeName;
        return;
    }
    view = table;
    auto* grid = new QQuickRectangle(view);
    grid->setColor(QColor(0x80, 0x80, 0x80));
    grid->setZ(-1);
    connect(view, &QQuickFlickable::contentHeightChanged, grid, [grid, table] { grid->setHeight(table->contentHeight()); });
    connect(view, &QQuickFlickable::contentWidthChanged, grid, [grid, table] { grid->setWidth(table->contentWidth()); });
    // The model is set after the two size connections, so the first change of content size already
    // reaches the grid.
    view->setModel(QVariant::fromValue<QObject*>(model));
    placeView();
    const O_OPLCRegisterKind* ownKind = &kind;
    // The view is a child of the panel and can die while the panel is being destroyed, so the
    // lambda holds the kind and not `this`.
    connect(view, &QObject::destroyed, [ownKind](QObject* gone) { panelDevices(*ownKind).remove(gone); });
    // Called here and in createModbusDv, because either the view or the device may come first; the
    // later one makes the entry.
    registerView();
}

void O_OPLCRegisterPanel::placeView()
{
    // The parent item decides where the view is drawn, the QObject parent deletes it with the
    // panel. Both are needed.
    view->setParentItem(this);
    view->setParent(this);
    QQuickItemPrivate::get(view)->anchors()->setFill(this);
    attachScrollBar();
}

void O_OPLCRegisterPanel::attachScrollBar()
{
    if (auto* attached = qobject_cast<QQuickScrollBarAttached*>(
            qmlAttachedPropertiesObject<QQuickScrollBar>(view, true))) {
        // placeView may run twice, once from the base class and once from a subclass, and must not
        // add a second bar.
        if (attached->vertical())
            return;
        if (auto* bar = qobject_cast<QQuickScrollBar*>(Ui::instance()->create(Ui::ScrollBar))) {
            bar->setParent(view);
            attached->setVertical(bar);
        }
    }
}

void O_OPLCRegisterPanel::registerView()
{
    // Inserting again under the same view replaces its former device, so cells write to the new
    // one after a change.
    if (view && device)
        panelDevices(kind).insert(view, device);
}

// ---------------------------------------------------------------- device and polling

void O_OPLCRegisterPanel::createModbusDv()
{
    auto* front = qobject_cast<O_ODeviceQml*>(dv.data());
    if (!front)
        return;
    auto* next = qobject_cast<O_ODeviceModbusPlus*>(front->device.data());
    if (!next)
        return;
    // For the same device the connections are left alone; a second set would deliver each reply
    // twice.
    if (next != device) {
        // Another front: the former device stops polling for this panel and
        // its late replies are no longer taken.
        dropDevice();
        device = next;
        deviceConnections << connect(next, &O_ODeviceModbusPlus::writeTimedOut, this,
                                     &O_OPLCRegisterPanel::showControllerValue);
        // One of the two reply signals is connected, by the width of the kind, so the values
        // arrive already as 16-bit or 32-bit numbers.
        if (kind.wide) {
            deviceConnections << connect(next, &O_ODeviceModbusPlus::received03UInt, this,
                                         &O_OPLCRegisterPanel::takeUInts);
        } else {
            deviceConnections << connect(next, &O_ODeviceModbusPlus::received03UShort, this,
                                         &O_OPLCRegisterPanel::takeUShorts);
        }
    }
    registerView();
    if (isShown())
        bind();
}

void O_OPLCRegisterPanel::dropDevice()
{
    // The stored handles cut just the connections made in createModbusDv.
    for (const QMetaObject::Connection& connection : qAsConst(deviceConnections))
        disconnect(connection);
    deviceConnections.clear();
    // Must come before `polling` and `device` are reset, since both decide whether there is
    // something to clear.
    if (device && polling)
        clearBindings(device);
    polling = false;
    device = nullptr;
}

// Shown means on screen: visible, enabled and in a window. While a page's
// content is torn down, each item is cut from its parent before it is
// deleted, and a panel without an ancestor counts as visible again; by the
// window it does not, so it neither binds nor, at its destruction, clears
// the notes that the page's next content bound on the same device.
bool O_OPLCRegisterPanel::isShown() const
{
    return isVisible() && isEnabled() && window();
}

void O_OPLCRegisterPanel::followVisibility()
{
    if (!device)
        return;
    if (isShown()) {
        bind();
        // Notes may have been edited while the panel was hidden, so they are read again on each
        // showing.
        refreshText();
        wasShown();
    } else if (polling) {
        // Only what this panel bound: the note may be another panel's now.
        clearBindings(device);
        polling = false;
    }
}

void O_OPLCRegisterPanel::bind()
{
    if (!device)
        return;
    // Set when the calls are posted, not when they run. A panel hidden right afterwards posts its
    // clear behind the bind, and the device handles them in that order.
    polling = true;
    // Copied into locals because the lambda below runs in the device's thread. Naming a member
    // there would capture `this` and reach into the panel from the wrong thread.
    const bool wide = kind.wide;
    const ushort registers = kind.registers;
    const int timeout = panelPollTimeout > 0 ? panelPollTimeout : kind.timeout;
    const int delay = kind.intervalTime;
    const int interval = panelPollInterval;
    for (const O_OPLCRegisterKind::Binding& binding : kind.bindings) {
        const QString note = binding.note;
        const ushort first = binding.firstRegister;
        postToDevice(device, [=](O_ODeviceModbusPlus* d) {
            if (wide)
                d->bind03UInt(note, first, registers, interval, timeout, delay);
            else
                d->bind03UShort(note, first, registers, interval, timeout, delay);
        });
    }
}

void O_OPLCRegisterPanel::clearBindings(O_ODeviceModbusPlus* target)
{
    for (const O_OPLCRegisterKind::Binding& binding : kind.bindings) {
        const QString note = binding.note;
        postToDevice(target, [note](O_ODeviceModbusPlus* d) { d->clearNote(note); });
    }
}

// ---------------------------------------------------------------- replies

void O_OPLCRegisterPanel::takeUShorts(const QString&, ushort registerAddress, ushort, const QList<ushort>& data)
{
    // The note is ignored, as start address and size identify the reply. It passes through the
    // virtual method so that a subclass can show it differently.
    showUShorts(registerAddress, data);
}

void O_OPLCRegisterPanel::showUShorts(ushort registerAddress, const QList<ushort>& data)
{
    // The device's signal also carries replies that are not for this panel; a foreign start
    // address or an unexpected size is dropped here, which also keeps the indexes below in range.
    const O_OPLCRegisterKind::Binding* binding = kind.bindingAt(registerAddress);
    if (!view || !binding || data.size() != kind.valuesPerReply())
        return;
    if (kind.shown == O_OPLCRegisterKind::TimerT) {
        // Rows count from 0 and the binding's first row is not used, so one reply must cover the
        // whole panel.
        for (int row = 0; row < kind.rows; ++row)
            showRow(row, timerTText(data, row));
        return;
    }
    // With a first row of 8, the third value goes to row 10.
    for (int k = 0; k < data.size(); ++k)
        showRow(binding->firstRow + k, kind.valueText(data.at(k)));
}

void O_OPLCRegisterPanel::takeUInts(const QString&, ushort registerAddress, ushort, const QList<uint>& data)
{
    // The same test as for 16-bit replies, but valuesPerReply() is half the registers here: 20
    // registers must bring 10 values.
    const O_OPLCRegisterKind::Binding* binding = kind.bindingAt(registerAddress);
    if (!view || !binding || data.size() != kind.valuesPerReply())
        return;
    for (int k = 0; k < data.size(); ++k)
        showRow(binding->firstRow + k, kind.valueText(data.at(k)));
}

void O_OPLCRegisterPanel::showRow(int row, const QString& text)
{
    // Null when the row is scrolled out of the loaded part; the row rule decides whether the model
    // is still updated.
    const auto* cell = qobject_cast<O_OPLCRegisterPanelItem*>(view->itemAtCell(row, 1));
    switch (kind.rowRule) {
    case O_OPLCRegisterKind::LoadedRows:
        if (!cell || cell->editing)
            return;
        break;
    case O_OPLCRegisterKind::AllButEdited:
        if (cell && cell->editing)
            return;
        break;
    case O_OPLCRegisterKind::AllRows:
        break;
    }
    // An equal text emits nothing. If the model holds "12", "15" was typed and the write got lost,
    // the next poll brings "12" again and the field keeps "15"; showControllerValue covers that
    // case.
    if (model->data(row, 1, 0).toString() != text)
        model->setDataAndEmit(row, 1, text, 0);
}

// A write the controller never acknowledged: the field must not go on
// showing the typed value as if it were the controller's.
void O_OPLCRegisterPanel::showControllerValue(const QString&, ushort registerAddress)
{
    // The device also reports timeouts of writes that other panels made; their registers give -1.
    const int row = kind.rowOfRegister(registerAddress);
    if (!view || row < 0)
        return;
    auto* cell = qobject_cast<O_OPLCRegisterPanelItem*>(view->itemAtCell(row, 1));
    // Someone typing again keeps their text. A row that is not loaded needs nothing, as its cell
    // takes the model's text when it is reused.
    if (cell && !cell->editing)
        cell->showModelText();
}
