/*
 * Formats errors into one line and emits it through message(), so a listener needs no separate
 * error signal.
 */
#include "O_OComCreatorBase.h"

#include "Tr.h"

#include <QAbstractSocket>
#include <QMetaType>

O_OComCreatorBase::O_OComCreatorBase(QObject* parent)
    : QObject(parent)
{
    // Socket errors travel between threads in queued signals.
    qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
}

O_OComCreatorBase::~O_OComCreatorBase() = default;

void O_OComCreatorBase::messageError(QString text, QString subject)
{
    // With error set to "Error", subject "COM3" and text "busy" give "COM3Error:busy!".
    emit message(subject + Tr::instance()->error + QLatin1Char(':') + text + QLatin1Char('!'));
}
