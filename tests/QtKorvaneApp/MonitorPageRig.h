#pragma once

// What the tests of the register monitor page look at in a "PLC_SingleUi"
// document, whoever hosts it: its items, the swipe view and tab frames, the
// reads the controller simulator logged, and the polls a device's link holds.
#include "O_OBlockingCall.h"
#include "O_OComAdminPlus.h"
#include "O_ODevice.h"
#include "O_OSender.h"
#include "PlcMonitorSim.h"
#include "PolledNotes.h"

#include <QQuickItem>
#include <QSet>
#include <QStringList>
#include <QtQuickTemplates2/private/qquickswipeview_p.h>

namespace monitorpage {

inline QString hexFrame(const char* hexPdu)
{
    const QByteArray pdu = QByteArray::fromHex(hexPdu);
    return QString::fromLatin1((pdu + PlcSim::crc16(pdu)).toHex(' ').toUpper());
}

// The task tab: the task block and both halves of the mapping registers.
inline QSet<QString> taskTabReads()
{
    return {QStringLiteral("01 03 00 64 00 41 C4 25"), QStringLiteral("01 03 0F A0 00 64 47 17"),
            QStringLiteral("01 03 10 04 00 64 01 20")};
}

// The switch tab: outputs and inputs in two halves each, and the inputs' set registers.
inline QSet<QString> switchTabReads()
{
    return {hexFrame("010300000001"), hexFrame("010300100001"), hexFrame("010300010001"), hexFrame("010300110001"),
            hexFrame("010300320020")};
}

inline QString cvalRead()
{
    return hexFrame("010302580064");
}

inline const QStringList& taskTabNotes()
{
    static const QStringList notes{QStringLiteral("R_1"), QStringLiteral("R_2"), QStringLiteral("程序控制启停")};
    return notes;
}

inline const QStringList& switchTabNotes()
{
    static const QStringList notes{QStringLiteral("开关量输入00-15"), QStringLiteral("开关量输入16-31"),
                                   QStringLiteral("开关量输入32"), QStringLiteral("开关量输出00-15"),
                                   QStringLiteral("开关量输出16-31")};
    return notes;
}

// The distinct Modbus reads in the log.
inline QSet<QString> readsIn(const PlcMonitorSim& sim)
{
    QSet<QString> reads;
    for (const QString& f : sim.modbusHex()) {
        if (f.startsWith(QLatin1String("01 03")))
            reads.insert(f);
    }
    return reads;
}

// Every item below root, by the item tree (a Repeater's items have no
// QObject parent to find them by).
inline QList<QQuickItem*> allItems(QQuickItem* root)
{
    QList<QQuickItem*> items;
    if (!root)
        return items;
    for (QQuickItem* child : root->childItems())
        items << child << allItems(child);
    return items;
}

// The items of a QML document or class whose type name begins with type.
inline QList<QQuickItem*> itemsOfType(QQuickItem* root, const char* type)
{
    QList<QQuickItem*> found;
    for (QQuickItem* item : allItems(root)) {
        if (QByteArray(item->metaObject()->className()).startsWith(type))
            found << item;
    }
    return found;
}

template<class T>
T* firstOf(QQuickItem* root)
{
    for (QQuickItem* item : allItems(root)) {
        if (auto* t = qobject_cast<T*>(item))
            return t;
    }
    return nullptr;
}

inline QQuickSwipeView* swipeOf(QQuickItem* page)
{
    return firstOf<QQuickSwipeView>(page);
}

// The frame of tab i (a "PLC_SingleUiPage"), or null while its loader has not run.
inline QQuickItem* tabFrame(QQuickItem* page, int tab)
{
    QQuickSwipeView* swipe = swipeOf(page);
    QQuickItem* item = swipe ? swipe->itemAt(tab) : nullptr;
    if (item && QByteArray(item->metaObject()->className()).startsWith("QQuickLoader"))
        item = item->property("item").value<QQuickItem*>();
    return item;
}

// The notes of the bindings that device's link polls, sorted. Read in the
// device's thread, where the link lives.
inline QStringList polledNotesOf(O_ODevice* device)
{
    QStringList notes;
    if (!device)
        return notes;
    O_OBlockingCall::run(device, [&] { notes = TestSupport::polledNotes(device->comAdminPlus, device); });
    notes.sort();
    return notes;
}

} // namespace monitorpage
