/*
 * Ties Modbus requests to the QML objects that made them. Each request carries a UiBinding in its
 * variant; when its reply arrives, the 03 or 05 hook reads that binding back from currentSenders
 * and emits a signal with the object and the converted data. No table of controls is kept, so the
 * binding in the request is the only link between a reply and its asker.
 */
#include "O_ODeviceUi.h"

#include "PriorityGroup.h"

#include <QVariant>

namespace {

// On the heap because the request record takes the pointer over; callers here must not delete it.
QVariant* bindingVariant(QObject* object, ushort registerAddress, ushort num, int kind)
{
    UiBinding binding;
    binding.object = object;
    binding.registerAddress = registerAddress;
    binding.num = num;
    binding.kind = kind;
    return new QVariant(QVariant::fromValue(binding));
}

} // namespace

O_ODeviceUi::O_ODeviceUi(QObject* parent)
    : O_ODeviceModbus(parent)
{
    // Runs once per process, at the first construction. Queued connections need the list types
    // registered under the names the signals use.
    static const bool registered = [] {
        qRegisterMetaType<QList<bool>>("QList<bool>");
        qRegisterMetaType<QList<short>>("QList<short>");
        qRegisterMetaType<UiBinding>();
        return true;
    }();
    Q_UNUSED(registered)
}

void O_ODeviceUi::bind(QObject*, QString, ushort, ushort)
{
}

void O_ODeviceUi::bind03Bit(QObject* object, ushort registerAddress, ushort num)
{
    writeSender(sendersModbus03(autoNameType(), registerAddress, num, bindingVariant(object, registerAddress, num, Bit),
                                Senders::RetryThenMoveToLast),
                false);
}

// The binding's `num` holds the requested state, so received05 reports 1 or 0 as asked for, not a
// value read from the reply.
void O_ODeviceUi::set05(QObject* object, ushort registerAddress, bool num)
{
    writeSender(sendersModbus05(autoNameType(), registerAddress, num,
                                bindingVariant(object, registerAddress, num ? 1 : 0, SetBit)),
                false);
}

QString O_ODeviceUi::createModbusPureReceive(QObject* object, ushort registerAddress, ushort num)
{
    // Tested before anything is allocated, so that no record is made without a group to hold it.
    if (!priorityGroup)
        return QStringLiteral("无可用通信方式!");
    Senders* sender = sendersModbus03(ModbusRTU, registerAddress, num, bindingVariant(object, registerAddress, num, Short));
    // This record never passes through writeSender: it is marked and listed among the group's
    // receivers instead.
    sender->pureReceive = true;
    sender->priorityGroup = priorityGroup;
    priorityGroup->receivers.append(sender);
    return QStringLiteral("创建成功!");
}

bool O_ODeviceUi::currentBinding(UiBinding& binding) const
{
    // Both range ends count as Modbus. On any false return `binding` is left untouched.
    if (!currentSenders || currentSenders->name < ModbusBegin || currentSenders->name > ModbusEnd)
        return false;
    if (!currentSenders->variant || !currentSenders->variant->canConvert<UiBinding>())
        return false;
    binding = currentSenders->variant->value<UiBinding>();
    return true;
}

void O_ODeviceUi::dealWithModbus03()
{
    UiBinding binding;
    if (!currentBinding(binding))
        return;
    // The kind set with the request decides how the same registers are read; other kinds emit
    // nothing. If the control has been destroyed meanwhile, the QPointer is null and so is the
    // signal's object.
    if (binding.kind == Bit)
        emit received03Bit(binding.object, binding.registerAddress, binding.num, convertToBools());
    else if (binding.kind == Short)
        emit received03Short(binding.object, binding.registerAddress, binding.num, convertToShorts());
}

void O_ODeviceUi::dealWithModbus05()
{
    UiBinding binding;
    if (!currentBinding(binding))
        return;
    if (binding.kind == SetBit)
        emit received05(binding.object, binding.registerAddress, binding.num);
}
