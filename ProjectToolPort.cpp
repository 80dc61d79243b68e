#include "ProjectToolPort.h"

#include "O_OComCreator.h"

#include <QCoreApplication>
#include <QSerialPort>
#include <QStringList>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>

QString toolPortOpenedText(const QString& name)
{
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
    port = new QSerialPort;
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
