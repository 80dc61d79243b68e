// mqtt4g-module-sim: the tests' 4G module behind the cloud broker, started by
// hand. It connects to a broker (or starts its own mosquitto on a free
// loopback port), prints its broker and topics, and answers on them until
// Ctrl-C.

#include "MosquittoBroker.h"
#include "Mqtt4GModuleSim.h"
#include "SimTool.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <memory>

namespace {

// Milliseconds between looks at the module's request list. A printed request lags by up to about
// this long; the answers do not wait for it.
constexpr int requestPollMs = 50;

// Matches the exact lower-case word, so "Modbus" is refused. On false, `answer` keeps the value it
// came in with.
bool answerFrom(const QString& text, Mqtt4GModuleSim::Answer& answer)
{
    if (text == QLatin1String("modbus"))
        answer = Mqtt4GModuleSim::Answer::Modbus;
    else if (text == QLatin1String("echo"))
        answer = Mqtt4GModuleSim::Answer::Echo;
    else if (text == QLatin1String("silent"))
        answer = Mqtt4GModuleSim::Answer::Silent;
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mqtt4g-module-sim"));

    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral(
        "A 4G module behind the cloud broker for trying the program without a device: takes requests on "
        "\"$<IMEI>/Receive\" and answers on \"$<IMEI>/Send\" as a Modbus RTU slave (03 reads, 06 writes), "
        "as an echo, or not at all. Runs until Ctrl-C."));
    args.addHelpOption();
    args.addOptions({
        {QStringLiteral("host"), QStringLiteral("Broker host (default 127.0.0.1)."), QStringLiteral("host"),
         QStringLiteral("127.0.0.1")},
        {QStringLiteral("port"), QStringLiteral("Broker port (default 1883)."), QStringLiteral("port"),
         QStringLiteral("1883")},
        {QStringLiteral("start-broker"),
         QStringLiteral("Start a mosquitto of its own on a free loopback port instead.")},
        {QStringLiteral("imei"), QStringLiteral("The module's IMEI (default 860000000000001)."),
         QStringLiteral("imei"), QStringLiteral("860000000000001")},
        {QStringLiteral("answer"), QStringLiteral("modbus, echo or silent (default modbus)."),
         QStringLiteral("kind"), QStringLiteral("modbus")},
        {QStringLiteral("drop"), QStringLiteral("Leave the first n requests unanswered."), QStringLiteral("n")},
        {QStringLiteral("register"), QStringLiteral("Preset registers, e.g. 100=0x1234,7 (repeatable)."),
         QStringLiteral("address=value[,value...]")},
        {QStringLiteral("quiet"), QStringLiteral("Do not print each request.")},
    });
    // On --help or an unknown option process() ends the program itself, so the code below sees
    // only options that parsed.
    args.process(app);

    const QString imei = args.value(QStringLiteral("imei")).trimmed();
    Mqtt4GModuleSim::Answer answer = Mqtt4GModuleSim::Answer::Modbus;
    int port = 0;
    int drop = 0;
    QMap<int, quint16> registers;
    QString bad;
    QString error;
    // The IMEI forms one level of both topics: a '/' would add a level, and '+' or '#' would act
    // as wildcards in the subscription. The chain stops at the first bad option, and its
    // conditions also do the work: they fill `answer`, `port`, `drop` and `registers` as they
    // check them.
    if (imei.isEmpty() || imei.contains(QLatin1Char('/')) || imei.contains(QLatin1Char('+'))
        || imei.contains(QLatin1Char('#')))
        error = QStringLiteral("--imei must be usable in a topic name");
    else if (!answerFrom(args.value(QStringLiteral("answer")), answer))
        error = QStringLiteral("--answer takes modbus, echo or silent");
    else if (!SimTool::parseNumber(args.value(QStringLiteral("port")), 1, 65535, port))
        error = QStringLiteral("--port takes a TCP port");
    else if (args.isSet(QStringLiteral("drop"))
             && !SimTool::parseNumber(args.value(QStringLiteral("drop")), 0, 1000000, drop))
        error = QStringLiteral("--drop takes a number of requests");
    else if (!SimTool::parseRegisters(args.values(QStringLiteral("register")), registers, bad))
        error = QStringLiteral("--register takes address=value[,value...]: ") + bad;
    if (!error.isEmpty()) {
        SimTool::complain(error);
        // Exit code 2 means the command line was refused, before anything was started or printed
        // on standard output; 1 is kept for failures at run time. tst_simtools.cpp checks both the
        // code and the empty output.
        return 2;
    }

    QString host = args.value(QStringLiteral("host"));
    // Declared before the module, so it is destroyed after it: a broker started here outlives its
    // client.
    std::unique_ptr<TestSupport::MosquittoBroker> broker;
    if (args.isSet(QStringLiteral("start-broker"))) {
        broker = std::make_unique<TestSupport::MosquittoBroker>();
        if (!broker->start()) {
            SimTool::complain(QStringLiteral("cannot start mosquitto: ") + broker->errorString());
            return 1;
        }
        // The broker's own address replaces --host and --port. A --port given as well has still
        // been checked above, so a bad one is refused even with --start-broker.
        host = broker->host();
        port = broker->port();
    }

    // Everything is set before start(), because requests can come in on another thread as soon as
    // the subscription stands.
    Mqtt4GModuleSim module(imei);
    module.setAnswer(answer);
    module.dropNext(drop);
    // parseRegisters() lets through only addresses from 0 to 65535, so the cast to quint16 loses
    // nothing.
    for (auto r = registers.cbegin(); r != registers.cend(); ++r)
        module.setRegister(quint16(r.key()), r.value());
    if (!module.start(host, quint16(port))) {
        SimTool::complain(QStringLiteral("no subscription at the broker %1:%2").arg(host).arg(port));
        return 1;
    }
    // Printed only after start() has succeeded. The test in tst_simtools.cpp waits for "replies:"
    // and then reads the "broker:" and "requests:" lines at once, so those two must stay ahead of
    // it.
    SimTool::say(QStringLiteral("4G module %1, answers: %2").arg(imei, args.value(QStringLiteral("answer"))));
    SimTool::say(QStringLiteral("broker: %1:%2").arg(host).arg(port));
    SimTool::say(QStringLiteral("requests: ") + module.receiveTopic());
    SimTool::say(QStringLiteral("replies: ") + module.sendTopic());
    SimTool::say(QStringLiteral("Ctrl-C stops it."));

    // The module takes requests on libmosquitto's own thread; its list is
    // read from here.
    QTimer requestLog;
    if (!args.isSet(QStringLiteral("quiet"))) {
        int printed = 0;
        // `printed` is captured by value, and the mutable lambda keeps its own copy from tick to
        // tick. With three requests at the first tick and five at the next, the second prints only
        // indexes 3 and 4.
        QObject::connect(&requestLog, &QTimer::timeout, &app, [&module, printed]() mutable {
            const QList<QByteArray> requests = module.requests();
            for (; printed < requests.size(); ++printed)
                SimTool::say(QStringLiteral("request ") + QString::fromLatin1(requests.at(printed).toHex(' ')));
        });
        requestLog.start(requestPollMs);
    }
    // From here on a signal ends exec() instead of the process, which is what lets module.stop()
    // below run.
    if (!SimTool::quitOnSignals(app)) {
        SimTool::complain(QStringLiteral("cannot catch Ctrl-C"));
        return 1;
    }
    const int code = app.exec();
    module.stop();
    return code;
}
