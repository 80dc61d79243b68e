// One poll of the older control monitor's counter table: the two replies of
// 50 registers (25 counters each) decoded by the controller handler and
// refreshed into the table's model, every cell changed at every poll. All
// fourteen monitor pages refreshed in one poll must fit a 16 ms frame, so
// this should stay at 2 ms median or less.

#include "BenchQtMain.h"
#include "O_OComAdmin.h"
#include "O_OCounterRegisterModel.h"
#include "O_ODataAdmin.h"
#include "O_OMySql2.h"
#include "QtMyFile.h"
#include "Sender.h"
#include "TempDocuments.h"

#include <array>

namespace {

constexpr int countersPerReply = 25;

// "0103", the byte count, then 25 counters of two registers, high word first.
QString counterReply(quint32 first)
{
    QString frame = QStringLiteral("010364");
    for (int i = 0; i < countersPerReply; ++i)
        frame += QStringLiteral("%1").arg(first + quint32(i), 8, 16, QLatin1Char('0'));
    return frame;
}

void counterPollDecodeAndRefresh(benchmark::State& state)
{
    TempDocuments home;
    if (!home.isValid()) {
        state.SkipWithError("no documents folder");
        return;
    }
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    O_ODataAdmin admin;
    O_OCounterRegisterModel model;
    O_OComAdmin link;
    admin.currentAdministrator = &link;
    const QList<Sender*> parts = admin.switchSender(O_OComAdminBase::GetCounterRegister);
    // Two value sets, so that each poll changes every cell.
    const std::array<std::array<QString, 2>, 2> replies{{{counterReply(1000), counterReply(2000)},
                                                         {counterReply(51000), counterReply(52000)}}};
    int set = 0;
    for (auto _ : state) {
        for (int part = 0; part < 2; ++part) {
            link.sendersList.prepend(parts.at(part));
            link.frame = replies[set][part];
            link.dealWithPLCModbus();
            // The handler sends the poll round again; the bench keeps it.
            link.loopSendersList.removeAll(parts.at(part));
            link.sendersList.removeAll(parts.at(part));
        }
        set ^= 1;
    }
    // The last counter of the second reply, from either value set.
    const QString last = model.data(49, 1, Qt::DisplayRole).toString();
    if (last != QLatin1String("00002024") && last != QLatin1String("00052024"))
        state.SkipWithError("the counters were not refreshed");
    admin.currentAdministrator = nullptr;
    qDeleteAll(parts);
}

} // namespace

BENCHMARK(counterPollDecodeAndRefresh)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

KORVANE_BENCHMARK_QAPPLICATION_MAIN()
