/*
 * Holds the status and texts of one grid point and builds the write that a click asks for. The
 * change methods store first and signal afterwards, so a cell that reads back on the signal gets
 * the new state.
 */
#include "O_OPointQmlInterface.h"

#include "O_O.h"
#include "O_ODataAdmin.h"
#include "Sender.h"

#include <QPointer>

O_OPointQmlInterface::O_OPointQmlInterface(QObject* parent)
    : QObject(parent)
{
}

QString O_OPointQmlInterface::getAnnotation() const
{
    const QString& text = status ? annotation1 : annotation0;
    return text.isEmpty() ? defaultText() : text;
}

void O_OPointQmlInterface::changeAnnotation(int state, const QString& text)
{
    if (state == On) {
        annotation1 = text;
        emit annotation1Changed(annotation1);
    } else {
        annotation0 = text;
        emit annotation0Changed(annotation0);
    }
    // Sent for either state, even when the text just stored is not the one on show.
    emit annotationChanged();
}

void O_OPointQmlInterface::changeStatus(bool value)
{
    status = value;
    emit statusChanged(status);
    emit annotationChanged();
}

void O_OPointQmlInterface::setIndexAndName(int value)
{
    // The index has to be set first, because defaultText() in the subclasses may build the name
    // from it.
    index = value;
    changeAnnotation(Off, defaultText());
    changeAnnotation(On, defaultText());
}

void O_OPointQmlInterface::postWrite(int kind, const QString& function, int address, const QString& onValue,
                                     int point)
{
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    if (!admin)
        return;
    // The cell can be destroyed between the click and the queued call; the guarded pointer then
    // reads null.
    QPointer<O_OPointQmlInterface> self(this);
    QMetaObject::invokeMethod(
        admin,
        [self, admin, kind, function, address, onValue, point] {
            if (!self)
                return;
            const QString frame = function + O_O::LongtoHex(ulong(address))
                                  + (self->status ? QStringLiteral("0000") : onValue);
            // Modbus RTU, slave 01: the queue appends the CRC-16 when it sends.
            admin->emitCurrentSender(new Sender(kind, frame, 1, 1, 1, new QVariant(point)));
        },
        Qt::QueuedConnection);
}
