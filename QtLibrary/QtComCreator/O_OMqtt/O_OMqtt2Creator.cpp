/*
 * Makes MQTT clients, each paired with a QML face that posts calls to it and ends its life, and
 * passes error texts on as a message signal.
 */
#include "O_OMqtt2Creator.h"

#include "O_OMqtt2Client.h"
#include "O_OMqtt2ClientQml.h"
#include "Tr.h"

O_OMqtt2Creator* O_OMqtt2Creator::instance()
{
    static O_OMqtt2Creator* creator = new O_OMqtt2Creator(nullptr);
    return creator;
}

O_OMqtt2Creator::O_OMqtt2Creator(QObject* parent)
    : O_OComCreatorBase(parent)
{
}

O_OMqtt2Creator::~O_OMqtt2Creator() = default;

QObject* O_OMqtt2Creator::createMqtt(QObject* parent)
{
    // Without a parent, since the client moves itself to another thread.
    auto* client = new O_OMqtt2Client(nullptr);
    return new O_OMqtt2ClientQml(client, parent);
}

QObject* O_OMqtt2Creator::createMqtt()
{
    return createMqtt(nullptr);
}

void O_OMqtt2Creator::messageError(QString text, QString prefix)
{
    // Prefix "A" and text "B" give "A", the error word of Tr, then ":B!".
    emit message(prefix + Tr::instance()->error + QLatin1Char(':') + text + QLatin1Char('!'));
}
