#include "O_ODataAdmin.h"

#include "O_OComAdminBase.h"
#include "Sender.h"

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

} // namespace

QList<Sender*> O_ODataAdmin::switchSender(int kind)
{
    QList<Sender*> senders;
    for (const Read& read : pollingReads(kind, cvalIs32Bit()))
        senders.append(pollingSender(kind, read));
    return senders;
}

void O_ODataAdmin::awakeAllMonitor()
{
}

void O_ODataAdmin::qmlSwitchSender(int page, int nameType)
{
    Q_UNUSED(page)
    Q_UNUSED(nameType)
}

bool O_ODataAdmin::cvalIs32Bit() const
{
    return false;
}
