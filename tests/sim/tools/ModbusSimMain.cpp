// modbus-sim: the tests' Modbus slave, started by hand, so that the program
// (or any Modbus master) can be pointed at it. RTU on a fresh pseudo-terminal
// whose path it prints, or Modbus TCP on 127.0.0.1; it runs until Ctrl-C.

#include "ModbusSim.h"
#include "PtyPair.h"
#include "SimTool.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <memory>

namespace {

// Turns command-line options into a configured Modbus simulator and runs it in an event loop until
// it is told to stop. The options are checked first and the faults and preset registers applied to
// the simulator, then the TCP listener or the pseudo-terminal is opened, and last the request and
// reply printing is connected. Bad option values end the program with code 2, failures to open or
// set up something with code 1. In both cases the message goes through SimTool::complain().
QString hexText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// The fault options, each for every request from now on.
bool applyFaults(const QCommandLineParser& args, ModbusSim& sim, QString& error)
{
    // Shared by the numeric options below; each one parses into it and uses it before the next
    // overwrites it. The first bad option stops the function, with `error` saying which, and
    // options handled before it have then already been applied to `sim`.
    int value = 0;
    if (args.isSet(QStringLiteral("delay"))) {
        if (!SimTool::parseNumber(args.value(QStringLiteral("delay")), 0, 600000, value)) {
            error = QStringLiteral("--delay takes milliseconds");
            return false;
        }
        sim.setReplyDelay(value);
    }
    if (args.isSet(QStringLiteral("silent")))
        sim.setSilent(-1);
    if (args.isSet(QStringLiteral("exception"))) {
        if (!SimTool::parseNumber(args.value(QStringLiteral("exception")), 1, 255, value)) {
            error = QStringLiteral("--exception takes a code from 1 to 255");
            return false;
        }
        sim.setException(value);
    }
    if (args.isSet(QStringLiteral("noise"))) {
        // fromHex() skips characters that are not hex digits, so the result is empty, and refused,
        // when the text holds no digits at all.
        const QByteArray noise = QByteArray::fromHex(args.value(QStringLiteral("noise")).toLatin1());
        if (noise.isEmpty()) {
            error = QStringLiteral("--noise takes hexadecimal bytes");
            return false;
        }
        sim.setNoise(noise);
    }
    if (args.isSet(QStringLiteral("bad-crc")))
        sim.setBadCrc(-1);
    if (args.isSet(QStringLiteral("split"))) {
        QList<int> sizes;
        // "3,2" becomes the sizes 3 and 2; one bad item refuses the whole list, before any split
        // is set.
        for (const QString& text : args.value(QStringLiteral("split")).split(QLatin1Char(','))) {
            if (!SimTool::parseNumber(text, 1, 512, value)) {
                error = QStringLiteral("--split takes piece sizes, e.g. 3,2");
                return false;
            }
            sizes.append(value);
        }
        // The gap is looked at only together with --split; given alone, --gap has no effect and
        // its value is not checked.
        int gap = 20;
        if (args.isSet(QStringLiteral("gap"))
            && !SimTool::parseNumber(args.value(QStringLiteral("gap")), 0, 600000, gap)) {
            error = QStringLiteral("--gap takes milliseconds");
            return false;
        }
        sim.setSplit(sizes, gap);
    }
    // All --register options are parsed into one map before the first register is set, so a bad
    // one leaves the registers untouched. The map is keyed by address, which gives each address a
    // single value.
    QMap<int, quint16> registers;
    QString bad;
    if (!SimTool::parseRegisters(args.values(QStringLiteral("register")), registers, bad)) {
        error = QStringLiteral("--register takes address=value[,value...]: ") + bad;
        return false;
    }
    for (auto r = registers.cbegin(); r != registers.cend(); ++r)
        sim.setHoldingRegister(r.key(), r.value());
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // The application object has to exist before the parser processes its arguments and before
    // sockets, timers or the event loop are used.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("modbus-sim"));

    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral(
        "A Modbus slave for trying the program without a device: RTU on a new pseudo-terminal "
        "(open the printed serial port) or Modbus TCP on 127.0.0.1. Functions 01, 02, 03, 05, 06, "
        "0F and 10 on 65536 registers and coils. Runs until Ctrl-C."));
    args.addHelpOption();
    args.addOptions({
        {QStringLiteral("tcp"), QStringLiteral("Modbus TCP on 127.0.0.1 instead of RTU.")},
        {QStringLiteral("port"), QStringLiteral("TCP port (default: a free one)."), QStringLiteral("port")},
        {QStringLiteral("unit"), QStringLiteral("Slave address / unit identifier (default 1)."),
         QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("baud"), QStringLiteral("RTU speed the slave answers at (default 115200)."),
         QStringLiteral("rate"), QStringLiteral("115200")},
        {QStringLiteral("any-speed"), QStringLiteral("RTU: answer whatever speed the master opens the port at.")},
        {QStringLiteral("register"), QStringLiteral("Preset holding registers, e.g. 100=0x1234,7 (repeatable)."),
         QStringLiteral("address=value[,value...]")},
        {QStringLiteral("delay"), QStringLiteral("Answer every request this late."), QStringLiteral("ms")},
        {QStringLiteral("silent"), QStringLiteral("Never answer.")},
        {QStringLiteral("exception"), QStringLiteral("Refuse every request with this exception code."),
         QStringLiteral("code")},
        {QStringLiteral("noise"), QStringLiteral("Put these bytes in front of every reply."),
         QStringLiteral("hex")},
        {QStringLiteral("bad-crc"), QStringLiteral("RTU: send every reply with a wrong CRC.")},
        {QStringLiteral("split"), QStringLiteral("Send every reply in pieces of these sizes."),
         QStringLiteral("sizes")},
        {QStringLiteral("gap"), QStringLiteral("Time between the pieces of --split (default 20)."),
         QStringLiteral("ms")},
        {QStringLiteral("quiet"), QStringLiteral("Do not print each request and reply.")},
    });
    // process() ends the program by itself for --help and for unknown options, so the code below
    // sees only known ones.
    args.process(app);

    ModbusSim sim;
    int unit = 1;
    int baud = 115200;
    QString error;
    // value() returns the declared default when an option is absent, so unit 1 and 115200 baud
    // take the same path as typed values. The else keeps the first message from being overwritten
    // by a second one.
    if (!SimTool::parseNumber(args.value(QStringLiteral("unit")), 0, 255, unit))
        error = QStringLiteral("--unit takes an address from 0 to 255");
    else if (!SimTool::parseNumber(args.value(QStringLiteral("baud")), 1, 4000000, baud))
        error = QStringLiteral("--baud takes a speed in bit/s");
    // The returned bool is not needed here, because every failing path in applyFaults() sets
    // `error`, which is tested next.
    if (error.isEmpty())
        applyFaults(args, sim, error);
    if (!error.isEmpty()) {
        SimTool::complain(error);
        return 2;
    }
    sim.setUnitId(quint8(unit));

    // Declared outside the branch so that the pseudo-terminal stays open while the event loop
    // runs; in TCP mode it stays null. Being declared after `sim`, it is destroyed before it.
    std::unique_ptr<PtyPair> pty;
    if (args.isSet(QStringLiteral("tcp"))) {
        // Port 0 lets the system choose a free port, which is why the address printed below comes
        // from tcpPort() and not from this variable. An explicit --port has to be 1 or higher.
        int port = 0;
        if (args.isSet(QStringLiteral("port"))
            && !SimTool::parseNumber(args.value(QStringLiteral("port")), 1, 65535, port)) {
            SimTool::complain(QStringLiteral("--port takes a TCP port"));
            return 2;
        }
        if (!sim.listenTcp(quint16(port))) {
            SimTool::complain(QStringLiteral("cannot listen: ") + sim.errorString());
            return 1;
        }
        SimTool::say(QStringLiteral("Modbus TCP server, unit %1").arg(unit));
        SimTool::say(QStringLiteral("address: 127.0.0.1:%1").arg(sim.tcpPort()));
    } else {
        pty = std::make_unique<PtyPair>();
        if (!pty->isOpen()) {
            SimTool::complain(QStringLiteral("no pseudo-terminal: ") + pty->errorString());
            return 1;
        }
        // Without --any-speed the speed check is on, so the master has to open its end at the
        // slave's baud rate.
        pty->setSpeedCheck(!args.isSet(QStringLiteral("any-speed")));
        // The simulator takes end B; end A is the one printed for the master to open.
        if (!sim.openSerial(pty->pathB(), baud)) {
            SimTool::complain(QStringLiteral("cannot open the slave's end: ") + sim.errorString());
            return 1;
        }
        SimTool::say(QStringLiteral("Modbus RTU slave %1, %2 baud 8N1%3")
                         .arg(unit)
                         .arg(baud)
                         .arg(pty->speedCheck() ? QString() : QStringLiteral(" (any speed)")));
        SimTool::say(QStringLiteral("serial port: ") + pty->pathA());
    }
    SimTool::say(QStringLiteral("Ctrl-C stops it."));

    if (!args.isSet(QStringLiteral("quiet"))) {
        // The two labels are padded to the same width, so the hex of a request and its reply line
        // up.
        QObject::connect(&sim, &ModbusSim::requestReceived, &app,
                         [](const QByteArray& pdu) { SimTool::say(QStringLiteral("request ") + hexText(pdu)); });
        QObject::connect(&sim, &ModbusSim::replied, &app,
                         [](const QByteArray& bytes) { SimTool::say(QStringLiteral("reply   ") + hexText(bytes)); });
    }
    // Set up before exec(), so that a failure is reported instead of starting a loop that Ctrl-C
    // could not end in an orderly way.
    if (!SimTool::quitOnSignals(app)) {
        SimTool::complain(QStringLiteral("cannot catch Ctrl-C"));
        return 1;
    }
    return app.exec();
}
