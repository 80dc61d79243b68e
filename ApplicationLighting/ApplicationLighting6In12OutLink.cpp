// The link to the gateways: the server they dial in to, the polling
// bindings and writes of every box, and the replies shown on the map.
//
// Box items are GUI items: what a worker-thread step needs of them (module
// addresses, enabled and vision state, lamp states) is read here on the GUI
// thread and handed over as values with the queued call.

#include "ApplicationLighting6In12Out.h"

#include "ElectricBox.h"
#include "Lamp.h"
#include "LightingGatewayServer.h"
#include "LightingPlan.h"
#include "MultipleSceneWindow.h"
#include "O_O.h"
#include "O_ODeviceModbusPlus.h"
#include "O_OGlobal.h"
#include "O_OLineEdit2.h"
#include "O_OTcpServer.h"
#include "O_OThread.h"
#include "SingleScene.h"

#include <QThread>
#include <QTimer>
#include <QCoreApplication>
#include <QDateTime>
#include <QHostAddress>
#include <QQuickItem>
#include <QtQuick/private/qquickrectangle_p.h>

#include <cstdlib>
#include <functional>

namespace {

// Every gateway of the plan may be up at once, reconnects included; Qt's
// default of 30 would close the last of the plan's 38 gateways at once.
constexpr int maxGatewayConnections = 128;

// A module's clock is set when it is further off than this.
constexpr qint64 clockToleranceS = 3;

constexpr ushort outputRegister = 0;
// Read as seven registers and written as six: year less 2000, month, day, hour, minute, second.
// The seventh value read must be there but is not used.
constexpr ushort clockRegister = 30000;
// One register of 16 output bits per scene, four in a row: scene index 2 is at 30102.
constexpr ushort membersRegister = 30100;
// Two registers per scene, start and then end: scene index 2 has 30204 and 30205.
constexpr ushort timesRegister = 30200;
// The four selectable scenes are the values 1, 2, 4 and 8 of this one register.
constexpr ushort sceneSelectRegister = 30300;
constexpr ushort fullOpenRegister = 30302;
constexpr ushort halfOpenRegister = 30303;

// A reply is told apart by the note its read was bound under, so these texts are keys: the
// functions that bind, clear and route must all use the same ones. An output note ends in the
// module address alone, because boxes of one gateway share that poll; the clock, member and time
// notes carry box index and address.
const QString clockPrefix = QStringLiteral("设备时间.");
const QString outputPrefix = QStringLiteral("获取Y状态_");
const QString membersPrefix = QStringLiteral("场景成员获取.");
const QString timesPrefix = QStringLiteral("定时获取.");
const QString fullOpenNote = QStringLiteral("获取场景全开");
const QString halfOpenNote = QStringLiteral("获取场景半开/全关");
const QString sceneSelectNote = QStringLiteral("获取场景1-4");
// Every write of a scene-group send carries "_" and the box name behind
// this; no other write of the link has an underscore.
const QString groupSendPrefix = QStringLiteral("设置场景");

using Master = O_ODeviceModbusPlus;
using Device = ApplicationLighting6In12Out::DeviceElectricBox;

// The Chinese text is passed as the disambiguation, which is part of the lookup key; changing it
// can lose the translation. With no translation found the English text is returned.
QString words(const char* english, const char* chinese)
{
    return QCoreApplication::translate("ApplicationLighting6In12Out", english, chinese);
}

// The scene a scene write chooses, by the words of its button: "设置场景" on
// the full- or half-open register, or "设置场景1" to "设置场景4".
QString sceneOfWrite(const QString& number, ushort registerAddress)
{
    const QStringList labels = ElectricBox::sceneLabels();
    // Scenes 1 and 2 are the full-open and half-open buttons, so the numbered ones start at 3: "3"
    // gives scene 5 and the label at index 4. An empty number is settled by the register.
    const int scene = number.isEmpty() ? (registerAddress == fullOpenRegister ? 1 : 2) : number.toInt() + 2;
    return labels.value(scene - 1, number);
}

// A write of the link in the user's words (the notes are the link's own
// keys, in Chinese whatever the UI language); empty for a note it does not
// know.
QString writeWords(const QString& note, ushort registerAddress, const QString& value)
{
    const QString outputNote = QStringLiteral("设置单路输出");
    const QString clockNote = QStringLiteral("设置设备的时间");
    const QString membersNote = QStringLiteral("设置场景成员");
    const QString timesNote = QStringLiteral("设置场景定时");
    const bool on = value.toInt() != 0;
    // The member and time notes begin with groupSendPrefix as well, so in both halves of the
    // function they must be tested before it; otherwise sent members would be described as a
    // chosen scene. Cutting at the first underscore leaves later ones in the group's name.
    const int cut = note.indexOf(QLatin1Char('_'));
    if (cut >= 0) {
        const QString what = note.left(cut);
        const QString group = note.mid(cut + 1);
        if (what.startsWith(membersNote))
            return words("sending the members of group %1", "发送组%1的成员").arg(group);
        if (what.startsWith(timesNote))
            return words("sending the times of group %1", "发送组%1的定时").arg(group);
        if (what.startsWith(groupSendPrefix))
            return words("sending the scene of group %1", "发送组%1的场景").arg(group);
        return QString();
    }
    if (note == outputNote) {
        // Registers count from 0 and the user's outputs from 1: register 0 is output 1.
        const QString output = QString::number(registerAddress + 1);
        return on ? words("switching output %1 on", "打开第%1路输出").arg(output)
                  : words("switching output %1 off", "关闭第%1路输出").arg(output);
    }
    if (note == clockNote)
        return words("setting the module's clock", "设置设备的时间");
    if (note.startsWith(membersNote))
        return words("setting the scene members of module %1", "设置模块%1的场景成员").arg(note.mid(membersNote.size()));
    if (note.startsWith(timesNote))
        return words("setting the scene times of module %1", "设置模块%1的场景定时").arg(note.mid(timesNote.size()));
    if (note.startsWith(groupSendPrefix)) {
        const QString scene = sceneOfWrite(note.mid(groupSendPrefix.size()), registerAddress);
        return on ? words("choosing the scene \"%1\"", "选择场景“%1”").arg(scene)
                  : words("leaving the scene \"%1\"", "取消场景“%1”").arg(scene);
    }
    return QString();
}

// Read afresh at each binding or write, so a period takes effect with the next one and leaves
// running polls as they are.
const ApplicationLighting6In12Out::LinkPeriods& pace()
{
    return ApplicationLighting6In12Out::linkPeriods;
}

// For box 2 and module 5 the prefix is followed by "2-5". Here k is the box's index in its
// device's list, not an address, so two boxes with the same module get polls of their own.
QString boxNote(const QString& prefix, int k, int a)
{
    return prefix + QString::number(k) + QLatin1Char('-') + QString::number(a);
}

QString outputNote(int a)
{
    return outputPrefix + QString::number(a);
}

// "prefix k-a"; false when the note is not of that form.
bool parseBoxNote(const QString& note, const QString& prefix, int* k, int* a)
{
    if (!note.startsWith(prefix))
        return false;
    // Exactly two parts are accepted. A minus sign would make a third part or leave one empty, so
    // neither number can be negative, and callers need to check k only against the upper end. On
    // failure k and a may already be overwritten and must not be used.
    const QStringList parts = note.mid(prefix.size()).split(QLatin1Char('-'));
    bool okK = false;
    bool okA = false;
    if (parts.size() != 2)
        return false;
    *k = parts.at(0).toInt(&okK);
    *a = parts.at(1).toInt(&okA);
    return okK && okA;
}

// The module address that leads a scene-state note ("5获取场景全开").
int leadingAddress(const QString& note)
{
    // "12获取场景全开" gives 12; a note without leading digits gives 0.
    int end = 0;
    while (end < note.size() && note.at(end).isDigit())
        ++end;
    return note.left(end).toInt();
}

// Runs fn in the master's thread (worker thread 0).
void post(Master* master, std::function<void()> fn)
{
    // Queued even when called from the master's own thread, so the call returns before fn has run.
    // Calls posted from one thread run in the order posted, which keeps a later clear behind an
    // earlier bind. fn must carry copies of what it needs from GUI items.
    QMetaObject::invokeMethod(master, std::move(fn), Qt::QueuedConnection);
}

// Frames take the address set last. An address the master refuses would
// send the request to the previous module: such a request is skipped.
bool address(Master* master, int a)
{
    // The range is tested on the int, before the cast: 65537 would become 1 as a ushort and reach
    // the wrong module. As the address is a state of the master, this call belongs directly before
    // the requests it is meant for, in the same thread.
    if (a < 0 || a > 255 || !master->setModbusAddress(ushort(a))) {
        O_ODEBUG << "module address out of range, request skipped:" << a;
        return false;
    }
    return true;
}

// The more modules a box has, the shorter the loop: with the default periods 2 modules give 250
// ms, 3 give 200, 9 give 150 and 10 give 100.
int outputLoopMs(int modules)
{
    const int* loops = pace().outputLoopMs;
    if (modules <= 2)
        return loops[0];
    if (modules <= 5)
        return loops[1];
    if (modules <= 9)
        return loops[2];
    return loops[3];
}

void bindClock(Master* master, int k, const QList<int>& modules, int loopMs)
{
    for (int a : modules) {
        if (!address(master, a))
            continue;
        // The same note is bound again with another loop time whenever the box's vision changes,
        // so the earlier poll is taken away first.
        master->clearNote(boxNote(clockPrefix, k, a));
        master->bind03UShort(boxNote(clockPrefix, k, a), clockRegister, 7, loopMs, pace().timeoutMs, pace().pollGapMs);
    }
}

// Runs in worker thread 0, which owns outputUsers. The users are a set of box indexes, not a
// counter, so a box that reports itself enabled twice still has to leave only once.
void outputRule(Device* device, int k, const QList<int>& modules, bool enabled)
{
    Master* master = device->master;
    const int loopMs = outputLoopMs(modules.size());
    for (int a : modules) {
        if (!address(master, a))
            continue;
        const QString note = outputNote(a);
        // Two boxes of one gateway may hold the same module: its poll goes
        // only when neither box needs it any more.
        QSet<int>& users = device->outputUsers[note];
        if (enabled) {
            users.insert(k);
            master->bind03Bit(note, outputRegister, 1, loopMs, pace().timeoutMs, pace().outputGapMs);
        } else {
            users.remove(k);
            if (users.isEmpty())
                master->clearNote(note);
        }
    }
}

// Four registers arrive as 64 bits, the size routeBits() insists on. The read repeats until
// routeBits() has been able to show a reply and clears the note.
void bindMembers(Master* master, int k, int a)
{
    master->bind03Bit(
        boxNote(membersPrefix, k, a), membersRegister, 4, pace().sceneDataLoopMs, pace().timeoutMs, pace().pollGapMs);
}

// Eight registers arrive as 16 bytes, four per scene. As with the members, the reply handler ends
// the read once the editor can show it.
void bindTimes(Master* master, int k, int a)
{
    master->bind03UChar(
        boxNote(timesPrefix, k, a), timesRegister, 8, pace().sceneDataLoopMs, pace().timeoutMs, pace().pollGapMs);
}

// State 2 starts the member and time reads and speeds up the clock poll. Any other state clears
// both reads, which may still be waiting for a reply that can be shown, and returns the clock to
// its slower loop.
void visionRule(Master* master, int k, const QList<int>& modules, int state)
{
    for (int a : modules) {
        if (!address(master, a))
            continue;
        if (state == 2) {
            bindMembers(master, k, a);
            bindTimes(master, k, a);
        } else {
            master->clearNote(boxNote(membersPrefix, k, a));
            master->clearNote(boxNote(timesPrefix, k, a));
        }
    }
    bindClock(master, k, modules, state == 2 ? pace().openedClockLoopMs : pace().clockLoopMs);
}

void sceneSwitch(Master* master, const QList<int>& modules, int scene, int status)
{
    struct SceneWrite
    {
        const char* note;
        ushort reg;
        ushort on;
    };
    // Indexed by scene - 1. The digit at the end of a note is what sceneOfWrite() turns back into
    // a button label, so note and row belong together.
    static const SceneWrite writes[] = {
        {"设置场景", fullOpenRegister, 1},     {"设置场景", halfOpenRegister, 1},
        {"设置场景1", sceneSelectRegister, 1}, {"设置场景2", sceneSelectRegister, 2},
        {"设置场景3", sceneSelectRegister, 4}, {"设置场景4", sceneSelectRegister, 8},
    };
    if (scene < 1 || scene > 6)
        return;
    const SceneWrite& write = writes[scene - 1];
    // A status of 0 writes the scene's on value, any other status writes 0: scene 5 sends 4 to
    // register 30300 when its status is 0, and 0 when it is 1.
    for (int a : modules) {
        if (address(master, a))
            master->set06(QString::fromUtf8(write.note), write.reg, status == 0 ? write.on : 0, pace().timeoutMs,
                          pace().pollGapMs);
    }
}

// Binds or clears three one-register reads per module. Their notes start with the module address
// and hold no box index, because routeWords() applies the reply to each box of the device that has
// that module.
void sceneStateRule(Master* master, const QList<int>& modules, bool visible)
{
    for (int a : modules) {
        if (!address(master, a))
            continue;
        const QString prefix = QString::number(a);
        const QList<QPair<QString, ushort>> reads{{prefix + fullOpenNote, fullOpenRegister},
                                                  {prefix + halfOpenNote, halfOpenRegister},
                                                  {prefix + sceneSelectNote, sceneSelectRegister}};
        for (const auto& read : reads) {
            if (visible)
                master->bind03UShort(
                    read.first, read.second, 1, pace().sceneStateLoopMs, pace().timeoutMs, pace().pollGapMs);
            else
                master->clearNote(read.first);
        }
    }
}

// Joins the words without a separator, in register order. The mask keeps the low 16 bits, so a
// negative int such as -1 becomes FFFF and cannot add extra digits.
QString hexWords(const QList<int>& words)
{
    QString text;
    for (int word : words)
        text += O_O::LongtoHex(ulong(word & 0xFFFF));
    return text;
}

// Takes the time here, in the worker thread, and not where the call was posted, so a wait in the
// event queue does not make the written time late.
void clockWrite(Master* master, int a)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    // The modules take the second after the write lands; 59 is kept so that
    // the minute is never carried.
    const int second = time.second() == 59 ? 59 : time.second() + 1;
    if (!address(master, a))
        return;
    master->set10(QStringLiteral("设置设备的时间"), clockRegister,
                  hexWords({date.year() - 2000, date.month(), date.day(), time.hour(), time.minute(), second}),
                  pace().timeoutMs, pace().pollGapMs);
}

} // namespace

// The master is made without a parent, since an object with a parent cannot be moved to another
// thread. It is set up before the move; afterwards its requests are made in worker thread 0,
// through post() or a slot that runs there.
ApplicationLighting6In12Out::DeviceElectricBox::DeviceElectricBox(const QList<ElectricBox*>& boxes)
    : boxes(boxes)
{
    master = new O_ODeviceModbusPlus;
    master->setWriteWords(&writeWords);
    master->moveToThread(O_OThread::i(0));
}

// Enters the device under each of its box names. Within one row and column a name entered twice
// leads to the device saved last.
void ApplicationLighting6In12Out::saveWorkshopInfos(int row, int column, DeviceElectricBox* device,
                                                    const FloorList& boxes)
{
    for (const auto& pair : boxes)
        devices[row][column][pair.first] = device;
}

void ApplicationLighting6In12Out::createDevice()
{
    // The server and its gateway rule have no parent, so that they can be moved, and both go to
    // the masters' thread.
    tcpServer = new O_OTcpServer;
    tcpServer->moveToThread(O_OThread::i(0));
    // The name table is complete and never changes from here on: the worker
    // reads its own copy.
    const DeviceTable names = deviceNames;
    gatewayServer = new LightingGatewayServer(tcpServer, [names](const QHostAddress& peer) {
        LightingGatewayServer::Gateway gateway;
        LightingPlan::GatewayKey key;
        // Being known and having a master are settled separately: an address can be in the plan
        // while no device stands under its key. value() returns an empty table or null for a
        // missing key, so the chain needs no tests between its steps.
        gateway.known = LightingPlan::gatewayAt(peer.toIPv4Address(), &key);
        if (Device* device = names.value(key.row).value(key.column).value(key.device))
            gateway.master = device->master;
        return gateway;
    });
    gatewayServer->moveToThread(O_OThread::i(0));
    // Connected before listen() is queued, so the outcome of the first attempt cannot be missed.
    // The two slots change GUI items and run in the GUI thread, where this object lives.
    connect(gatewayServer, &LightingGatewayServer::listenFailed, this, &ApplicationLighting6In12Out::sayLinkStatus);
    connect(gatewayServer, &LightingGatewayServer::listening, this, &ApplicationLighting6In12Out::sayListening);
    LightingGatewayServer* gateways = gatewayServer;
    const QHostAddress listenAddress = LightingPlan::listenAddress();
    const quint16 listenPort = LightingPlan::listenPort();
    // listen() is queued to run in the thread the server now lives in; address and port were read
    // beforehand and travel as values.
    QMetaObject::invokeMethod(
        gateways, [gateways, listenAddress, listenPort] { gateways->listen(listenAddress, listenPort, maxGatewayConnections); },
        Qt::QueuedConnection);
}

// Walks deviceNames and not devices: in devices one gateway appears once per box name, and its
// signals would be connected once for each.
void ApplicationLighting6In12Out::connectSignal()
{
    for (const auto& columns : qAsConst(deviceNames)) {
        for (const auto& names : columns) {
            for (Device* device : names) {
                if (device->master)
                    wireDevice(device);
            }
        }
    }
}

// Uses the context object to choose the thread. Handlers with this object as context touch box
// items and run in the GUI thread; those with the master as context run in worker thread 0 and may
// use groupSends without a lock.
void ApplicationLighting6In12Out::wireDevice(Device* device)
{
    Master* master = device->master;
    const QList<ElectricBox*> boxes = device->boxes;
    // The boxes share their gateway's link, so they all change colour together. The list is copied
    // into the handler, and a box added later would not be coloured.
    connect(master, &O_ODevice::connected, this, [boxes](bool on) {
        for (ElectricBox* box : boxes)
            box->background->setColor(on ? QColorConstants::Svg::green : QColorConstants::Svg::red);
    });
    for (int k = 0; k < boxes.size(); ++k)
        wireBox(device, k);
    // One handler per device: each reply is applied to the box its note names.
    connect(master, &Master::received03Bit, this,
            [this, device](const QString& note, ushort reg, ushort, const QList<bool>& values) {
                routeBits(device, note, reg, values);
            });
    connect(master, &Master::received03UShort, this,
            [this, device](const QString& note, ushort reg, ushort, const QList<ushort>& values) {
                routeWords(device, note, reg, values);
            });
    connect(master, &Master::received03UChar, this,
            [this, device](const QString& note, ushort reg, ushort, const QList<uchar>& values) {
                routeBytes(device, note, reg, values);
            });
    // The answers of scene-group writes are counted where they were queued.
    connect(master, &Master::received10, master,
            [this, device](const QString& note) { groupSendReply(device, note, true); });
    connect(master, &Master::received06, master,
            [this, device](const QString& note) { groupSendReply(device, note, true); });
    // A write that times out or is refused by the module counts as answered too, but as failed.
    // Without these two connections the send's count would never reach zero and the group window
    // would get no report.
    connect(master, &Master::writeTimedOut, master,
            [this, device](const QString& note) { groupSendReply(device, note, false); });
    connect(master, &Master::receivedException, master,
            [this, device](const QString& note) { groupSendReply(device, note, false); });
}

ApplicationLighting6In12Out::LinkPeriods ApplicationLighting6In12Out::linkPeriods;
// Taken from a fresh LinkPeriods, not from linkPeriods, so changing the timeout there leaves this
// one at 2000 ms.
int ApplicationLighting6In12Out::groupWriteTimeoutMs = LinkPeriods().timeoutMs;

void ApplicationLighting6In12Out::sendSceneGroup(DeviceElectricBox* device, const QString& name,
                                                 const QList<int>& modules, const SceneGroupSend& data)
{
    struct SceneCommand
    {
        const char* prefix;
        ushort reg;
        ushort value;
    };
    // Indexed by scene - 1, with the registers and values of sceneSwitch(). The underscore in each
    // prefix is what lets groupSendReply() recognise the write and find the box name behind it.
    static const SceneCommand commands[] = {
        {"设置场景_", fullOpenRegister, 1},  {"设置场景_", halfOpenRegister, 1},  {"设置场景1_", sceneSelectRegister, 1},
        {"设置场景2_", sceneSelectRegister, 2}, {"设置场景3_", sceneSelectRegister, 4}, {"设置场景4_", sceneSelectRegister, 8},
    };
    Master* master = device->master;
    const QString tail = QLatin1Char('_') + name;
    // Must grow by one for each request queued below, since the send ends only when that many
    // replies have come. Two modules with three times and a chosen scene make 2 * (2 + 3 + 1) =
    // 12.
    int writes = 0;
    // Without a link every write would be refused, each with its own
    // message: the group window says once that the box did not take it.
    for (int i = 0; master->comAdminPlus && i < modules.size(); ++i) {
        if (!address(master, modules.at(i)))
            continue;
        // The first module takes the masks of row 01 and each later one those of row 02. This goes
        // by position in the list, so a skipped first module does not hand its masks to the
        // second.
        const bool first = i == 0;
        master->set10(groupSendPrefix + QStringLiteral("成员1") + tail, ushort(membersRegister + 1),
                      first ? data.m21 : data.m22, groupWriteTimeoutMs, pace().pollGapMs);
        master->set10(groupSendPrefix + QStringLiteral("成员2") + tail, ushort(membersRegister + 2),
                      first ? data.m31 : data.m32, groupWriteTimeoutMs, pace().pollGapMs);
        writes += 2;
        // Entries 0, 1 and 2 go to registers 30200, 30202 and 30204, each entry filling a start
        // and an end register.
        for (int j = 0; j < data.timings.size() && j < 3; ++j) {
            master->set10(groupSendPrefix + QStringLiteral("定时") + QString::number(j) + tail,
                          ushort(timesRegister + 2 * j), data.timings.at(j), groupWriteTimeoutMs, pace().pollGapMs);
            ++writes;
        }
        if (data.scene >= 1 && data.scene <= 6) {
            const SceneCommand& command = commands[data.scene - 1];
            master->set06(QString::fromUtf8(command.prefix) + name, command.reg, command.value, groupWriteTimeoutMs,
                          pace().pollGapMs);
            ++writes;
        }
    }
    DeviceElectricBox::GroupSend send;
    send.remaining = master->comAdminPlus ? writes : 0;
    send.failed = !master->comAdminPlus || writes == 0;
    // With nothing queued, because there is no link, no module or no usable address, no reply will
    // ever come, so the box is reported as failed at once instead of being entered in groupSends.
    if (send.remaining > 0) {
        device->groupSends[name].append(send);
        return;
    }
    auto* app = instance();
    // The group window belongs to the GUI thread, so even the test for its existence is made
    // there.
    QMetaObject::invokeMethod(app, [app, name] {
        if (app->multipleSceneWindow)
            app->multipleSceneWindow->sended(name, false);
    }, Qt::QueuedConnection);
}

// Sees the replies to all writes of this master. Notes without an underscore or without the group
// prefix belong to single-box writes and are passed over, as is a name with no send under way.
void ApplicationLighting6In12Out::groupSendReply(DeviceElectricBox* device, const QString& note, bool ok)
{
    const int underscore = note.indexOf(QLatin1Char('_'));
    if (underscore < 0 || !note.startsWith(groupSendPrefix))
        return;
    const QString name = note.mid(underscore + 1);
    auto it = device->groupSends.find(name);
    if (it == device->groupSends.end() || it->isEmpty())
        return;
    // The master answers its writes in the order they were queued: the
    // oldest send of this name is the one answered.
    DeviceElectricBox::GroupSend& send = it->first();
    // One failed write marks the whole send, and later good answers do not clear it. Of 12 writes,
    // the first 11 answers end here and the twelfth goes on to the report.
    send.failed = send.failed || !ok;
    if (--send.remaining > 0)
        return;
    // Copied before removeFirst(), because send refers to the entry about to be removed.
    const bool done = !send.failed;
    it->removeFirst();
    if (it->isEmpty())
        device->groupSends.erase(it);
    O_ODEBUG << "scene group sent to" << name << (done ? "" : "with a failed write");
    QMetaObject::invokeMethod(this, [this, name, done] {
        if (multipleSceneWindow)
            multipleSceneWindow->sended(name, done);
    }, Qt::QueuedConnection);
}

// Connects one box to its gateway's master. The module addresses are read once, here, and copied
// into the handlers, so a later change of moduleMap would not reach the polls.
void ApplicationLighting6In12Out::wireBox(Device* device, int k)
{
    Master* master = device->master;
    ElectricBox* box = device->boxes.at(k);
    const QList<int> modules = box->moduleMap.keys();
    post(master, [master, k, modules] { bindClock(master, k, modules, pace().clockLoopMs); });

    QQuickItem* content = box->contentItem();
    // Reads the enabled state in the GUI thread and hands it over as a plain bool; outputRule()
    // then works without touching the item.
    auto applyOutputRule = [device, k, modules, content] {
        const bool enabled = content->isEnabled();
        O_ODEBUG << "获取输出状态= visibleChanged===" << content->isVisible() << content->opacity() << enabled;
        post(device->master, [device, k, modules, enabled] { outputRule(device, k, modules, enabled); });
    };
    // Called once by hand, because enabledChanged reports only changes and a box enabled from the
    // start would never be polled.
    applyOutputRule();
    connect(content, &QQuickItem::enabledChanged, this, applyOutputRule);
    // This object is the context because visionState has to be read in the GUI thread; only the
    // number goes to the worker.
    connect(box, &ElectricBox::visionChanged, this, [master, box, k, modules] {
        const int state = box->visionState;
        post(master, [master, k, modules, state] { visionRule(master, k, modules, state); });
    });
    // These carry values only: they run in the master's thread.
    connect(box, &ElectricBox::sceneClicked, master,
            [master, modules](int scene, int status) { sceneSwitch(master, modules, scene, status); });
    connect(box, &ElectricBox::sceneButtonVisibleChanged, master,
            [master, modules](bool visible) { sceneStateRule(master, modules, visible); });
    connect(box->sceneEditor, &SingleScene::sceneTimeSetted, master,
            [master, k, modules](int scene, ushort start, ushort end) {
                O_ODEBUG << "=场景1234设置= 定时==" << scene << start << end;
                for (int a : modules) {
                    if (!address(master, a))
                        continue;
                    master->set10(QStringLiteral("设置场景定时") + QString::number(a), ushort(timesRegister + 2 * scene),
                                  hexWords({start, end}), pace().timeoutMs, pace().pollGapMs);
                    // The earlier read was cleared after its first shown reply, so it is bound
                    // again here, after the write, and the editor's fields are filled from the
                    // module once more.
                    bindTimes(master, k, a);
                }
            });
    // The editor's copy of the box holds the wanted lamp states. They are turned into one mask per
    // module in the GUI thread, before anything is posted.
    connect(box->sceneEditor, &SingleScene::sceneSetted, this, [master, k](int scene, ElectricBox* copy) {
        QList<QPair<int, int>> masks;
        for (auto it = copy->lamps.cbegin(); it != copy->lamps.cend(); ++it) {
            int mask = 0;
            for (int i = 0; i < it.value().size() && i < 16; ++i) {
                // Lamp i is bit i: with lamps 0 and 3 lit the mask is 1 + 8 = 9. Lamps from index
                // 16 on have no bit in the one register and are left out.
                if (it.value().at(i)->status)
                    mask |= 1 << i;
            }
            O_ODEBUG << "=场景1234设置=opens==" << it.key() << mask;
            masks.append({it.key(), mask});
        }
        post(master, [master, k, scene, masks] {
            for (const auto& module : masks) {
                if (!address(master, module.first))
                    continue;
                // The scene index is the offset from 30100, so scene 2 is written to 30102. The
                // members are then read again, as their read was cleared once it had been shown.
                master->set10(QStringLiteral("设置场景成员") + QString::number(module.first),
                    ushort(membersRegister + scene), hexWords({module.second}), pace().timeoutMs, pace().pollGapMs);
                bindMembers(master, k, module.first);
            }
        });
    });
    for (const QList<Lamp*>& moduleLamps : qAsConst(box->lamps)) {
        for (Lamp* lamp : moduleLamps) {
            // The signal carries everything the write needs, so the lamp itself is not touched in
            // the master's thread. A status of 0 writes 1 to the output, any other status writes
            // 0.
            connect(lamp, &Lamp::clicked, master, [master](int modbus, int index, int status) {
                O_ODEBUG << "=int modbus, int index, int status===" << modbus << index << status;
                if (address(master, modbus))
                    master->set05(QStringLiteral("设置单路输出"), ushort(index), status == 0 ? 1 : 0, pace().timeoutMs,
                        pace().pollGapMs);
            });
        }
    }
}

// Tells two replies apart by size, register and note: 16 bits are a module's outputs, 64 bits the
// members of its four scenes. In the latter, scene s starts at bit (3 - s) * 16, so scene 0 has
// bits 48 to 63 and scene 3 has bits 0 to 15.
void ApplicationLighting6In12Out::routeBits(Device* device, const QString& note, ushort reg,
                                           const QList<bool>& values)
{
    O_ODEBUG << "modbus接收测试====" << note << reg << values;
    if (values.size() == 16 && reg == outputRegister && note.startsWith(outputPrefix)) {
        const int a = note.mid(outputPrefix.size()).toInt();
        O_ODEBUG << "modbus接收测试=2===";
        // The output poll is shared by the device's boxes and its note names no box, so each of
        // them is given the module address and the bits.
        for (ElectricBox* box : qAsConst(device->boxes))
            box->setStatus(a, values);
        return;
    }
    int k = 0;
    int a = 0;
    if (values.size() != 64 || reg != membersRegister || !parseBoxNote(note, membersPrefix, &k, &a)
        || k >= device->boxes.size())
        return;
    O_ODEBUG << "== 场景成员获取==";
    const QList<ElectricBox*>& copies = device->boxes.at(k)->sceneEditor->sceneCopies;
    // The editor is built once the opened box is wide enough to show it: a
    // reply before that has nowhere to go, and the read goes on until one
    // is shown.
    if (copies.isEmpty())
        return;
    // The first register read (30100, scene index 0) is the most significant part.
    for (int s = 0; s < copies.size() && s < SingleScene::sceneCount; ++s)
        copies.at(s)->setStatus(a, values.mid((3 - s) * 16, 16));
    // One shown reply is enough. If the read went on, it would set the copies again over what the
    // operator is changing in them.
    Master* master = device->master;
    post(master, [master, note] { master->clearNote(note); });
}

// Handles one-word replies for the scene buttons and seven-word replies for the module clock.
void ApplicationLighting6In12Out::routeWords(Device* device, const QString& note, ushort reg,
                                            const QList<ushort>& values)
{
    O_ODEBUG << "modbus接收测试=received03UShort===" << note << reg << values;
    if (values.size() == 1 && (reg == fullOpenRegister || reg == halfOpenRegister || reg == sceneSelectRegister)) {
        // The address comes from the front of the note. In the select register 4 means scene 5,
        // while a value with several bits, such as 3, matches no button and is ignored.
        const int a = leadingAddress(note);
        const ushort v = values.at(0);
        int scene = 0;
        if (reg == fullOpenRegister && v != 0)
            scene = 1;
        else if (reg == halfOpenRegister && v != 0)
            scene = 2;
        else if (reg == sceneSelectRegister)
            scene = v == 1 ? 3 : v == 2 ? 4 : v == 4 ? 5 : v == 8 ? 6 : 0;
        if (scene == 0)
            return; // a lit button is cleared only by the operator
        for (ElectricBox* box : qAsConst(device->boxes)) {
            if (box->moduleMap.contains(a))
                box->setSceneButton(scene, v);
        }
        return;
    }
    int k = 0;
    int a = 0;
    if (values.size() != 7 || !parseBoxNote(note, clockPrefix, &k, &a) || k >= device->boxes.size())
        return;
    // Without the field the whole reply is dropped, the clock comparison included.
    O_OLineEdit2* field = device->boxes.at(k)->sceneEditor->deviceTime;
    if (!field)
        return;
    const QDateTime moduleTime(QDate(values.at(0) + 2000, values.at(1), values.at(2)),
                               QTime(values.at(3), values.at(4), values.at(5)));
    if (moduleTime.isValid())
        field->setText(moduleTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    O_ODEBUG << "设备时间====" << note << moduleTime;
    const QDateTime now = QDateTime::currentDateTime();
    // A module that reads no valid date is set as well.
    if (moduleTime.isValid() && std::llabs(moduleTime.toSecsSinceEpoch() - now.toSecsSinceEpoch()) <= clockToleranceS)
        return;
    O_ODEBUG << "设备时间相差大于3====" << moduleTime << now;
    // The clock is polled every second in an opened box, so further late readings can arrive
    // before a write has taken effect. After a write at 0 s, readings at 1 s and 2 s post nothing,
    // and one from 3 s on may write again. The hold is kept by module address, so boxes sharing a
    // module share it.
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const auto last = device->clockWrittenAt.constFind(a);
    if (last != device->clockWrittenAt.constEnd() && nowMs - last.value() < pace().clockWriteHoldMs)
        return;
    // Noted when the write is posted, not when it is answered, so a failed write is also repeated
    // only after the hold.
    device->clockWrittenAt[a] = nowMs;
    Master* master = device->master;
    post(master, [master, a] { clockWrite(master, a); });
}

// Fills the editor's start and end fields from a 16-byte reply; any other size, register or note
// is ignored.
void ApplicationLighting6In12Out::routeBytes(Device* device, const QString& note, ushort reg,
                                            const QList<uchar>& values)
{
    O_ODEBUG << "modbus接收测试=received03UChar===" << note << reg << values;
    int k = 0;
    int a = 0;
    if (values.size() != 16 || reg != timesRegister || !parseBoxNote(note, timesPrefix, &k, &a)
        || k >= device->boxes.size())
        return;
    const auto& fields = device->boxes.at(k)->sceneEditor->timeFields;
    if (fields.isEmpty())
        return; // the editor is not built yet: read again
    auto text = [&values](int i) {
        return O_O::doubleLimitToQString(99, 0, 2, 0, values.at(i)) + QLatin1Char(':')
               + O_O::doubleLimitToQString(99, 0, 2, 0, values.at(i + 1));
    };
    for (int s = 0; s < fields.size() && s < SingleScene::sceneCount; ++s) {
        // The operator is typing in one of them: leave both as they are.
        if (fields.at(s).first->isCursorVisible() || fields.at(s).second->isCursorVisible())
            continue;
        // Each scene has four bytes, two for its start and two for its end: scene 1 shows bytes 4
        // and 5 in the first field, 6 and 7 in the second.
        fields.at(s).first->setText(text(4 * s));
        fields.at(s).second->setText(text(4 * s + 2));
    }
    // The read ends here even if a pair was skipped for the typing operator; that pair is filled
    // at the next bindTimes(), after a time is set or the box is opened again.
    Master* master = device->master;
    post(master, [master, note] { master->clearNote(note); });
}
