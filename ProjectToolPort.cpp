/*
 * Lets a tool choose, open and close one serial port from a combo box, a link text and a button.
 * pressToolPort decides from the port's state and the choice whether to close, refuse or hand over
 * to reopenToolPort, then sets the button's word. The caller owns the port pointer, which is
 * passed by reference because reopening replaces the object behind it.
 */
#include "ProjectToolPort.h"

#include "O_OComCreator.h"
#include "Tr.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSerialPort>
#include <QStringList>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>

QString toolPortOpenedText(const QString& name)
{
    // Without a translation loaded, translate returns the English source text; the name is put in
    // afterwards, so a translation has to keep the %1.
    return QCoreApplication::translate("ProjectToolPort", "Opened %1", "已打开%1").arg(name);
}

QString toolPortClosedText()
{
    return QCoreApplication::translate("ProjectToolPort", "Serial port not open", "未打开串口");
}

void fillPortNames(QQuickComboBox* comboBox)
{
    if (comboBox)
        comboBox->setModel(QStringList(O_OComCreator::instance()->comAdmins.keys()));
}

void rescanPortNames(QQuickComboBox* comboBox)
{
    // The scan comes first, since fillPortNames only copies the names comAdmins holds at that
    // moment.
    O_OComCreator::instance()->getSerialPort();
    fillPortNames(comboBox);
}

bool reopenToolPort(QSerialPort*& port, QQuickComboBox* comboBox, qint32 baudRate, QQuickText* text)
{
    const QString name = comboBox ? comboBox->currentText() : QString();
    if (name.isEmpty())
        return false;
    // Closed before the new one opens: reopening the same port would
    // otherwise find it still held by the old object.
    delete port;
    // A new object is made at each opening, so a pointer copied earlier, or a connection to the
    // old port, does not survive this call.
    port = new QSerialPort;
    // The choice as the box shows it: portName() drops a path's folder.
    port->setObjectName(name);
    port->setPortName(name);
    port->setBaudRate(baudRate);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    const bool opened = port->open(QIODevice::ReadWrite);
    if (text)
        text->setText(opened ? toolPortOpenedText(name) : toolPortClosedText());
    return opened;
}

namespace {

bool choiceIsOpen(const QSerialPort* port, const QQuickComboBox* comboBox)
{
    // An open port counts only while the box still shows its name: with COM3 open and COM4 chosen
    // this is false, so the button reads open and a press switches ports.
    return port && port->isOpen() && comboBox && port->objectName() == comboBox->currentText();
}

void showButtonWord(QQuickButton* button, const QSerialPort* port, const QQuickComboBox* comboBox)
{
    showToolPortWord(button, choiceIsOpen(port, comboBox));
}

} // namespace

void showToolPortWord(QQuickButton* button, bool open)
{
    if (button)
        button->setText(open ? Tr::instance()->close : Tr::instance()->open);
}

ToolPortPress pressToolPort(QSerialPort*& port, QQuickComboBox* comboBox, qint32 baudRate, QQuickText* text,
                            QQuickButton* button)
{
    ToolPortPress press;
    if (choiceIsOpen(port, comboBox)) {
        port->close();
        if (text)
            text->setText(toolPortClosedText());
        press = ToolPortPress::Closed;
    } else if (!comboBox || comboBox->currentText().isEmpty()) {
        press = ToolPortPress::NoChoice;
    } else {
        // A failed opening leaves a closed port behind; choiceIsOpen is then false, and the next
        // press tries again.
        press = reopenToolPort(port, comboBox, baudRate, text) ? ToolPortPress::Opened : ToolPortPress::Failed;
    }
    showButtonWord(button, port, comboBox);
    return press;
}

void followToolPort(QObject* tool, QQuickButton* button, QSerialPort* const& port, QQuickComboBox* comboBox)
{
    showButtonWord(button, port, comboBox);
    if (!button || !comboBox)
        return;
    QPointer<QQuickButton> guarded(button);
    // The port is captured by reference so that the handler sees the object a later reopening put
    // there; the pointer variable must therefore live as long as the tool. The guarded button
    // turns null if it is destroyed first.
    QObject::connect(comboBox, &QQuickComboBox::currentTextChanged, tool, [guarded, &port, comboBox] {
        showButtonWord(guarded, port, comboBox);
    });
}
