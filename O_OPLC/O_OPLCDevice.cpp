#include "O_OPLCDevice.h"

#include "O_OAttributeTableModel.h"
#include "O_OCommandTableModel.h"

#include <QMetaType>

namespace {

using K = O_OCommandTableModel;

constexpr quint32 bit(int kind)
{
    return 1u << kind;
}

// The kinds each class of task may hold, one line per class.
constexpr quint32 OrdinaryKinds = bit(K::Delay) | bit(K::Output) | bit(K::Wait) | bit(K::Jump) | bit(K::Loop)
        | bit(K::If) | bit(K::Timer_T) | bit(K::Counter) | bit(K::Timer_M) | bit(K::Coder) | bit(K::And) | bit(K::Huo)
        | bit(K::TX) | bit(K::TW) | bit(K::CombinedOutputY) | bit(K::Pulse) | bit(K::TaskControl)
        | bit(K::ReadExternalHardware) | bit(K::History) | bit(K::EmptyLine);
constexpr quint32 ScanKinds = bit(K::Output) | bit(K::Scan) | bit(K::Counter) | bit(K::Timer_M) | bit(K::Coder)
        | bit(K::And) | bit(K::Huo) | bit(K::TX) | bit(K::TW) | bit(K::CombinedOutputY) | bit(K::Pulse)
        | bit(K::TaskControl) | bit(K::History) | bit(K::EmptyLine);
constexpr quint32 DaterKinds = bit(K::Date) | bit(K::CombinedOutputY) | bit(K::TaskControl) | bit(K::EmptyLine);
constexpr quint32 ShortcutVariableKinds = bit(K::ShortcutVariable) | bit(K::EmptyLine);

} // namespace

O_OPLCDevice::O_OPLCDevice(O_OPLC* page)
    : QObject(nullptr)
    , plcUi(page)
    , attributeModel(new O_OAttributeTableModel)
{
    // The allowed kinds travel queued to the GUI side.
    qRegisterMetaType<QHash<int, quint32>>("QHash<int,quint32>");
}

O_OPLCDevice::TableClass O_OPLCDevice::tableClass(int taskType, int page)
{
    if (page == -1)
        return Ordinary;
    if (taskType == 67) {
        if (page >= 0 && page <= 59)
            return Ordinary;
        if (page >= 60 && page <= 62)
            return ScanClass;
        if (page == 63)
            return SystemTimeClass;
        if (page == 64)
            return DaterClass;
        if (page == 65)
            return ShortcutVariableClass;
        return page == 66 ? MenuClass : NoClass;
    }
    if (page >= 0 && page <= 17)
        return Ordinary;
    switch (page) {
    case 18:
        return ScanClass;
    case 19:
        return SystemTimeClass;
    case 20:
        return DaterClass;
    case 21:
        return ShortcutVariableClass;
    case 22:
    case 66:
        return MenuClass;
    default:
        return NoClass;
    }
}

quint32 O_OPLCDevice::classMask(TableClass tableClass)
{
    switch (tableClass) {
    case Ordinary:
        return OrdinaryKinds;
    case ScanClass:
        return ScanKinds;
    case DaterClass:
        return DaterKinds;
    case ShortcutVariableClass:
        return ShortcutVariableKinds;
    default:
        return 0;
    }
}

QHash<int, quint32> O_OPLCDevice::allowedKindsByPage(int taskType)
{
    QHash<int, quint32> masks;
    for (int page = -1; page <= 66; ++page)
        masks.insert(page, classMask(tableClass(taskType, page)));
    return masks;
}

bool O_OPLCDevice::limitAttributeType(int kind) const
{
    if (!plcUi || shownPage == Unknown || kind < 0 || kind > 24)
        return false;
    return (classMask(tableClass(taskType, shownPage)) >> kind) & 1u;
}

bool O_OPLCDevice::enbaleLimitButton(const QString& name) const
{
    return limitAttributeType(O_OCommandTableModel::stringToAttributeTypeEnum(name));
}

void O_OPLCDevice::setTaskType(int taskType)
{
    if (this->taskType == taskType)
        return;
    this->taskType = taskType;
    emit taskTypeChanged();
    publishKinds();
}

void O_OPLCDevice::publishKinds()
{
    emit kindsPublished(taskType, allowedKindsByPage(taskType));
}

void O_OPLCDevice::setShownPage(int page)
{
    shownPage = page;
}

void O_OPLCDevice::hasTableChanged()
{
    if (fileChanged)
        return;
    fileChanged = true;
    emit fileChangedChanged();
}
