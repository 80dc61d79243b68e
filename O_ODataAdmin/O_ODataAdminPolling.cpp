#include "O_ODataAdmin.h"

#include "O_O.h"
#include "O_OComAdminBase.h"
#include "Sender.h"

#include <QVersionNumber>

namespace {

using Name = O_OComAdminBase::NameType;

// No attached value: the kind is read in one request.
constexpr int single = -1;

struct Read {
    int startRegister;
    int count;
    int part; // attached value: which part of a kind read in two
};

Sender* pollingSender(int kind, const Read& read)
{
    const QString frame = QStringLiteral("0103 %1 %2")
                              .arg(read.startRegister, 4, 16, QLatin1Char('0'))
                              .arg(read.count, 4, 16, QLatin1Char('0'))
                              .toUpper();
    QVariant* part = read.part == single ? nullptr : new QVariant(read.part);
    return new Sender(kind, frame, 1, 1, 1, part);
}

// The fixed reads of each kind but the analog inputs.
QList<Read> pollingReads(int kind, bool cval32)
{
    switch (kind) {
    case Name::GetSwitchOutput: return {{0, 1, 0}, {16, 1, 1}};
    case Name::GetSwitchInput: return {{1, 1, 0}, {17, 1, 1}};
    case Name::GetTaskControl: return {{100, 21, single}};
    case Name::GetTimerTRegister: return {{200, 52, single}, {252, 48, single}};
    case Name::GetAvalRegister: return {{300, 50, single}};
    case Name::GetCvalRegister:
        if (cval32)
            return {{600, 50, 0}, {650, 50, 1}};
        return {{350, 50, single}};
    case Name::GetSvalRegister: return {{400, 25, single}};
    case Name::GetLvalRegister: return {{425, 50, single}};
    case Name::GetAuxiliaryCoilRegister: return {{480, 50, single}};
    case Name::GetMappingRegister: return {{150, 40, single}};
    case Name::GetCounterRegister: return {{10000, 50, 0}, {10050, 50, 1}};
    case Name::GetTimerMRegister: return {{10100, 50, 0}, {10150, 50, 1}};
    case Name::GetAnalogOutput: return {{4, 2, single}};
    default: return {};
    }
}

// Registers 2 and 3 hold the inputs as currents, 8 and 9 as voltages; one
// request serves both inputs when they measure alike.
QList<Read> analogReads(int unit0, int unit1)
{
    constexpr int current = O_O::Current;
    if (unit0 == current && unit1 == current)
        return {{2, 2, single}};
    if (unit0 != current && unit1 != current)
        return {{8, 2, single}};
    return {{unit0 == current ? 2 : 8, 1, 0}, {unit1 == current ? 3 : 9, 1, 1}};
}

} // namespace

QList<Sender*> O_ODataAdmin::switchSender(int kind)
{
    QList<Sender*> senders;
    if (kind == Name::GetAnalog) {
        // The settings menu keeps no quantities of its own: until the
        // analog panel sets them, both inputs stay currents, as they start.
        const int unit0 = analogInputUnit0;
        const int unit1 = analogInputUnit1;
        if (currentAdministrator)
            currentAdministrator->sendersClear(Name::GetAnalog);
        emit chartViewUnit(unit0, unit1);
        for (const Read& read : analogReads(unit0, unit1))
            senders.append(pollingSender(kind, read));
        return senders;
    }
    for (const Read& read : pollingReads(kind, cvalIs32Bit()))
        senders.append(pollingSender(kind, read));
    return senders;
}

void O_ODataAdmin::awakeAllMonitor()
{
    if (!currentAdministrator)
        return;
    currentAdministrator->sleepALLSender();
    // Pages that show the same kind wake it, and its requests, once: the
    // handler drops a request it already holds.
    for (const int kind : qAsConst(pageMonitorType)) {
        currentAdministrator->awakenOneSender(kind);
        emitSender(currentAdministrator, switchSender(kind));
    }
}

void O_ODataAdmin::qmlSwitchSender(int page, int nameType)
{
    if (!currentAdministrator)
        return;
    if (nameType == -1) {
        currentAdministrator->sleepALLSender();
        return;
    }
    if (page >= 0 && page < pageMonitorType.size())
        pageMonitorType[page] = nameType;
    awakeAllMonitor();
}

bool O_ODataAdmin::cvalIs32Bit() const
{
    // A handler that has not identified its controller keeps 3.2, the
    // 16-bit form.
    const auto* handler = qobject_cast<const O_OComAdminBase*>(currentAdministrator.data());
    if (!handler)
        return false;
    const QVersionNumber& v = handler->version;
    return v.majorVersion() > 4 || (v.majorVersion() == 4 && v.minorVersion() > 4);
}
