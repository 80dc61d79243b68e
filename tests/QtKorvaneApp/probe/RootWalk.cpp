#include "RootWalk.h"

#include "Application.h"
#include "DtuCalls.h"
#include "DtuSim.h"
#include "LegibleDone.h"
#include "ModbusRig.h"
#include "PlcMonitorSim.h"
#include "PtyPair.h"
#include "SimThread.h"
#include "O_OComCreator.h"
#include "O_ODataAdmin.h"
#include "O_OListenRetry.h"
#include "O_OSerialPortPLC.h"
#include "O_OTcpThreadCall.h"
#include "O_OZoomItem.h"
#include "ProbeWalk.h"
#include "QuickWindow.h"
#include "ScreenCheck.h"
#include "XM_RIG_AgingEquipment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QTcpServer>
#include <QThread>
#include "TestSupport.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickoverlay_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>
#include <QtCore/private/qabstractanimation_p.h>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qwindowsysteminterface.h>

#include <fcntl.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// A root's main screens and how a user gets to each from the one before.
// `how` is a list of steps separated by ';', each waiting until its target
// is shown:
//   click T        a click on the first shown item whose text or object
//                  name (#name) is T, or whose class name starts with
//                  C (%C; "%C:T" with the text T as well, where a
//                  heading has the text of an entry); "A|B" names the
//                  target in either language;
//                  "T at X,Y" clicks the point X,Y of T instead of its
//                  centre (an empty spot of a canvas, an item on it)
//   dclick T       a double click there
//   drag T to U    T dragged with the mouse and dropped on U, as a palette
//                  entry onto a canvas; either may be "at X,Y" (a knob)
//   wheel T N      N notches of the wheel over T (up when N > 0)
//   type T = X     a click on T, then X typed
//   key K          a key to the window that has the focus ("Escape")
//   gone T         waits until no item named T is shown (a dialog closed)
//   shown T        waits until an item named T is shown (a word that comes
//                  after the screen has stopped moving); "T*" names any
//                  text that starts with T, "*T*" any that holds T
//   whole T        waits until the item named T is shown whole: a text
//                  neither cut nor running out of its box, at the size
//                  its layout has settled on
//   true T P       waits until the item named T is shown with its property
//                  P true (an entry that answers a click only when online)
//   false T P      the same, P false (a cell that shows no state)
//   at T = X,Y     waits until the item named T stands at X,Y in its
//                  parent (a widget moved by a value typed for it)
//   inside T M     waits until the item named T lies inside its window
//                  with at least M px to each edge (a frame off the border)
//   empty T        waits until the item named T is shown with no text (a
//                  name field that a dialog opened anew has cleared)
//   close          the newest window opened by the walk is closed
//   end            the walk is done ("legible done"), and the root's own
//                  window is closed: the program must then end by itself,
//                  status 0, as a user's close ends it
//   free           the port a "freed" walk holds is let go
//   windows N      waits until N windows of the program are shown
//   dialog T       waits until one of Qt's own dialogs (a widget window:
//                  a message box, a file dialog) is shown with a button or
//                  label whose text is T ("A|B": either); it is grabbed
//                  with the screen
//   dismiss        every such dialog shown is closed
//   plug           the walk's serial cable is plugged in: the root's port
//                  list shows the line its controller answers on
//   dial           the walk's Wi-Fi direct controller dials the port the
//                  root waits on for it
//   leave          that controller ends its link
//   dtu A          the walk's DTU answers the next Ao values so: accept,
//                  refuse, or silent (no answer at all from then on)
// A root's walk may come in variants, named <root>-<variant> and run with
// KORVANE_PROBE_WALK=<variant>: "held" starts the root with its listening
// port held by the test (KORVANE_PROBE_HELD_PORT, on 127.0.0.1); "freed"
// has the probe itself hold that port until the step "free", with the
// listen retry shortened, so that the walk sees the root take it.
// The first screen is the one the root starts on; it is read before these.
// No step opens a serial port of the machine (ttyS0): a check must not open
// or write to one. The roots of listsWalkPort() list a pseudo-terminal of the
// walk's own instead, which their Open may take and nothing answers on; the
// others list no port, so a search finds none.
struct RootScreen
{
    const char* name;
    const char* how;
};

struct RootScreens
{
    const char* root;
    QList<RootScreen> screens;
};

const QList<RootScreens>& rootScreens()
{
    static const QList<RootScreens> table{
        {"rig",
         {
             // The first zone answers: its page fills with what was read.
             {"zone", "click 1区; gone ----"},
             // The command goes to the first zone, which answers; the
             // foot then says the end, the fifteen without a link in one
             // clause.
             {"start-all", "click 全部启动; shown *全部启动结束: 16个区中1个区已接收*"},
             {"mode-edit", "click 全部; click 模式编辑"},
             // Two channels of the first zone are in a burn-in: asked first,
             // then written; the zones without a link are named.
             {"downloaded", "click 确认; click 全部下发; shown 参数下发结束*"},
             {"data-save", "close; click 数据保存"},
             // The day recorded so far exported: Qt's Save As dialog speaks
             // the rig's language (with no day, its message box's OK).
             {"export", "click 导出Excel; dialog 保存(S)|确定"},
             {"user", "dismiss; close; click 切换用户"},
             {"notices", "close; click 通知详情"},
             // The main window closed while the notifications are open:
             // the program ends, status 0.
             {"closed-with-notices", "end"},
         }},
        // No zone can be reached: the command's end names all sixteen at
        // the foot, in the rig's words.
        {"rig-unreached",
         {
             {"start-all", "click 全部启动; shown *全部启动结束: 16个区中0个区已接收*"},
         }},
        {"legacy",
         {
             {"plc", "click PLC Program|PLC编程"},
             // A program open, the controller's operations are shown.
             {"program-file", "click #Add; type #nameField = walk; click OK|确定; gone #nameField"},
             // Add again: a new name, nothing of the last one in the field.
             {"add-again", "click #Add; empty #nameField"},
             // The program opened: the controller's operations, each caption whole.
             {"operations", "click Cancel|取消; gone #nameField; dclick walk; whole Detect Connection|检测连接"},
             {"point-device", "click #Point Device"},
             {"add-device", "click Device Center|设备中心; click #addButton"},
             // The walk's port list is empty: the search says so and opens nothing.
             {"search-serial", "click #title; gone #menuNote; click #searchButton"},
             // The cable plugged in: the search finds the controller and lists it.
             {"found", "click OK|确定; gone OK|确定; plug; click #searchButton; shown *Controller found on*|*找到控制器*"},
             // The monitor opened from the entry reads the controller; a
             // click on an output writes its coil. The entries are made
             // again once the controller is found, and an entry opens the
             // monitor only once it shows its link online.
             {"monitor", "true #entry0 online; click #entry0"},
             {"output", "click #output5"},
             // A Wi-Fi direct entry: its controller dials in, its monitor
             // shows an output on; the controller leaves, and the cells show
             // no state rather than the last one read.
             {"wifi-direct", "click ‹; gone #pageControlMonitor; false #deviceStackView busy; click #addButton; click #wifiDirectItem; shown Waiting on TCP port*|正在TCP端口*"},
             {"wifi-monitor", "dial; true #entry1 online; click #entry1; shown #output5; false #deviceStackView busy; click #output5; true #output5 on"},
             {"wifi-away", "leave; false #output5 known; false #output0 known"},
         }},
        // The Wi-Fi direct port held by another program: the entry and the
        // messages say where it cannot listen and why, whole.
        {"legacy-held",
         {{"reason-whole",
           "click #addButton; click #wifiDirectItem;"
           " shown Wi-Fi direct cannot listen on 127.0.0.1 port*|WiFi直连无法监听 127.0.0.1 端口*;"
           " whole #peerAddress"}}},
        // The same port let go during the walk: the root listens without a
        // restart, the entry says where it waits, and the controller that
        // dials in is on its link.
        {"legacy-freed",
         {{"freed",
           "click #addButton; click #wifiDirectItem;"
           " shown Wi-Fi direct cannot listen on 127.0.0.1 port*|WiFi直连无法监听 127.0.0.1 端口*;"
           " free; shown Waiting on TCP port*|正在TCP端口*"},
          {"served", "dial; shown * · 127.0.0.1"}}},
        {"legacyplc",
         {
             {"add", "click Add|添加"},
             {"program", "type Please enter the Task's name|请输入程序名称 = walk; click OK|确定; gone OK|确定; dclick walk"},
             // This root reaches no controller: the button says so.
             {"point-device", "click Point Device|指定设备"},
             // Edited, the palette adds a command to the shown task.
             {"command-added", "click (Read)|(只读); true Delay|延时 enabled; click Delay|延时; shown Delay*|延时*"},
             // Add again: a new name, nothing of the last one in the field.
             {"add-again", "click File|文件; click Add|添加; empty #nameField"},
         }},
        {"lighting",
         {
             // The path bar names the workshop once the zoom has ended.
             {"workshop", "dclick Painting workshop1|涂装车间1; shown /Painting workshop1|/涂装车间1"},
             // The group map shows every workshop's name whole, the
             // narrow ones of its middle band as well.
             {"group-settings",
              "click Group settings|分组设置; whole Punching and welding workshop|冲焊车间;"
              " whole Painting workshop1|涂装车间1; whole Painting workshop2|涂装车间2;"
              " whole Final assembly workshop|总装车间; whole Die casting workshop|压铸车间;"
              " whole Electric assembly workshop|电装车间; whole Rain detection workshop|淋雨检测车间;"
              " whole Commercialization workshop|商品化车间; whole Testing workshop|测试车间;"
              " whole PDI workshop|PDI车间; whole Comprehensive station building|综合站房;"
              " whole PACK workshop|PACK车间; whole Modular workshop|模块化车间;"
              " whole Comprehensive testing workshop1|综合检测车间11;"
              " whole Comprehensive testing workshop2|综合检测车间12"},
             // The right column (scenes, times, Send) ends inside the window,
             // Send's frame clear of the border.
             {"group-margin", "inside #sendButton 10"},
             // Send presses that reach no device: nothing picked, then a
             // box whose gateway has not come.
             {"send-nothing-picked", "click Send|发送; shown Pick the boxes to send to first|请先选择要发送的电箱"},
             {"send-no-gateway",
              "click 3AL5; click Send|发送; shown 1 of 1 boxes did not take the group|1个电箱中有1个未接收分组"},
         }},
        // An output pressed before the gateway has dialled in: nothing goes
        // out, and the message window says why.
        {"lighting2", {{"press-output", "click 12; shown *No gateway holds the link yet*|*网关尚未连接*"}}},
        // The gateways' port held by another program: the line under the
        // legend says where it cannot listen and why, whole.
        {"lighting2-held",
         {{"reason-whole",
           "shown The gateways cannot connect: no listening on 127.0.0.1 port*|网关无法连接: 无法监听 127.0.0.1 端口*;"
           " shown *already in use|*已经被使用; whole #linkStatus"}}},
        // Let go during the walk: the line says the gateways can connect.
        {"lighting-freed",
         {{"freed",
           "shown The gateways cannot connect: no listening on 127.0.0.1 port*|网关无法连接: 无法监听 127.0.0.1 端口*;"
           " free; shown The gateways can connect: listening on 127.0.0.1 port*|网关可以连接: 正在监听 127.0.0.1 端口*"}}},
        {"lighting2-freed",
         {{"freed",
           "shown The gateways cannot connect: no listening on 127.0.0.1 port*|网关无法连接: 无法监听 127.0.0.1 端口*;"
           " free; shown The gateways can connect: listening on 127.0.0.1 port*|网关可以连接: 正在监听 127.0.0.1 端口*;"
           " whole #linkStatus"}}},
        {"hc25at", {{"set", "click Set|设置"}}},
        {"dtu485",
         {
             {"no-imei", "click Test 485-1|测试485-1"},
             {"imei", "click OK|确定; type IMEI = 861234567890123"},
             // On the check's broker no DTU answers: the test runs until its time-out.
             {"testing", "click Test 485-2|测试485-2"},
         }},
        // The walk's DTU answers on the root's broker (walkDtuImei): each
        // Ao Send ends with the answer said, whichever it was.
        {"dtu1in1out",
         {
             {"typed", "type IMEI = 861234567890123; type 0-10 = 5"},
             // Connect switches Y1 on, and says so.
             {"connect", "click Connect|连接; shown Connect switches Y1 on*|连接时打开Y1*"},
             {"ao-accepted", "click OK|确定; click Send|发送; shown Ao set to 5 V*|Ao已设置为5 V*"},
             {"ao-refused", "click OK|确定; dtu refuse; click Send|发送; shown Setting Ao failed!|Ao设置失败!"},
             {"ao-no-answer", "click OK|确定; dtu silent; click Send|发送; shown Setting Ao timed out*|Ao设置超时*"},
         }},
        {"font",
         {
             {"send-all", "click Send all|发送全部"},
             {"opened", "click Open|打开; shown Opened /dev/pts/*|已打开/dev/pts/*"},
         }},
        // The stream's port is a file that is no serial line: the line over
        // the chart says so once the open has been tried.
        {"speedtest", {{"open-failed", "shown Cannot open /dev/null*|无法打开/dev/null*"}}},
        {"image",
         {
             {"full-screen", "click Full screen|全屏"},
             {"opened", "key Escape; click Open|打开; shown Opened /dev/pts/*|已打开/dev/pts/*"},
         }},
        {"lvglsim",
         {
             {"slider-moved", "drag %O_OLvglPaintedItem at 60,242 to %O_OLvglPaintedItem at 250,242"},
             {"second-page", "click >"},
         }},
        {"qmldesigner",
         {
             {"dropped", "drag Text to %O_OQmlDropArea at 120,80; click %O_OQmlDropArea at 126,86"},
             {"deselected", "click %O_OQmlDropArea at 20,400"},
             {"ui-file", "click uiFile|ui文件"},
             // The design runs in a window of its own.
             {"run", "click Run|启动; windows 2"},
             // Closed with its run window open, the designer ends the program.
             {"closed-while-running", "end"},
         }},
        {"lvgl",
         {
             {"dropped", "drag ImageButton to %O_OLvglDropArea at 120,60; click %O_OLvglDropArea at 150,90"},
             // A value typed into the attribute panel moves the button.
             {"typed-move",
              "click #lvglAttribute_x; key Ctrl+A; key Backspace; type #lvglAttribute_x = 300;"
              " at %O_OLvglDragBorder = 300,60"},
             // Copied and pasted on the canvas, the copy has an id of its own.
             {"pasted", "click %O_OLvglDropArea at 310,70; key Ctrl+C; copied; key Ctrl+V; shown Button2"},
             // The tool bar's Copy and Paste do the same.
             {"pasted-tool-bar", "click Copy|复制; copied; click Paste|粘贴; shown Button3"},
             {"deselected", "click %O_OLvglDropArea at 20,400"},
             {"ui-file", "click uiFile|ui文件"},
             {"simulate", "click Simulate|模拟"},
         }},
        {"pagedesigner",
         {
             {"add", "click Add|添加"},
             {"page", "type Please enter the page's name|请输入页面名称 = walk; click OK|确定; gone OK|确定; dclick walk"},
             {"dropped", "drag %O_OTextLeftAuto:Text|%O_OTextLeftAuto:文本 to %DesignerDropAreaQml at 200,150; click %DesignerDropAreaQml at 206,156"},
             // The text a script sets is on the canvas as it is typed.
             {"script-text",
              "click #attributeValue5; key Ctrl+A; key Backspace; type #attributeValue5 = text:'Hello'; shown Hello"},
             {"deselected", "click %DesignerDropAreaQml at 20,400"},
             // A Button dropped and let go: drawn on the canvas, not only
             // its selection marks.
             {"button-dropped",
              "drag %O_OTextLeftAuto:Button|%O_OTextLeftAuto:按钮 to %DesignerDropAreaQml at 400,150;"
              " click %DesignerDropAreaQml at 20,400"},
         }},
    };
    return table;
}

// A root's first window may take a while to come on a loaded machine; its
// pages load after it. A step's target comes within the same bound: one
// against a hang, not a pace, shorter than the test's bound on silence.
constexpr int comeTimeoutMs = 60000;
// Layouts, loaders and first answers settle within this; a clock or a live
// chart never holds still, so the screen is read by then at the latest.
constexpr int firstSettleMs = 1000;
constexpr int settleMs = 300;
// From the root's close to the program's end: its saves and workers' stop
// take well under a second; a program that is still there then stays.
constexpr int endBoundMs = 20000;
constexpr int pollMs = 20;
constexpr int stillPolls = 3;
// The pointer's way in a drag: the target answers each position before the
// next, and the last one before the drop.
constexpr int dragSteps = 10;
constexpr int dragStepMs = 30;
constexpr int dropAfterMs = 100;
constexpr qreal animationPace = 0.05;

// A zoom's move and the step that ends it, against the product's 1000 and
// 1200 ms: the walk reads where a zoom ends, and waits for that end.
constexpr int zoomMoveMs = 100;
constexpr int zoomStepMs = 120;

void shortenZooms(QQuickItem* item)
{
    if (auto* zoom = qobject_cast<O_OZoomItem*>(item)) {
        zoom->duration = zoomMoveMs;
        zoom->stepDelay = zoomStepMs;
    }
    for (QQuickItem* child : item->childItems())
        shortenZooms(child);
}

// Set by the walk's "plug" step: a root that lists the controller's line
// lists it from then on.
bool cablePlugged = false;

// The older main window's Wi-Fi direct controller: dials the port the root
// waits on, from a thread of its own as the DTU below.
SimThread<PlcMonitorSim>& wifiController()
{
    static SimThread<PlcMonitorSim> controller;
    return controller;
}

// True once it has dialled in; false while the root does not listen yet.
bool dialWifiDirect()
{
    const quint16 port = O_ODataAdmin::dataAdmin ? O_ODataAdmin::dataAdmin->wifiDirectListeningPort() : 0;
    if (port == 0)
        return false;
    return wifiController().call([port](PlcMonitorSim& sim) {
        sim.setFirstGenerationBits(true);
        sim.loadRegisterImage();
        return sim.connectTcp(port);
    });
}

// The IMEI the walk types into a DTU page, and its DTU answers to.
const char walkDtuImei[] = "861234567890123";

// The one-in one-out root's DTU, on the root's own test broker. It answers
// from a thread of its own: the GUI thread draws the walk's screens, and an
// answer held up there would end as the page's time-out.
struct WalkDtu
{
    QThread thread;
    QObject home;
    DtuSim* sim = nullptr;
};
WalkDtu* walkDtu = nullptr;

bool startWalkDtu()
{
    // Kept until the probe ends: the walk ends the process without tearing
    // anything down.
    auto* dtu = new WalkDtu;
    dtu->thread.setObjectName(QStringLiteral("walk DTU"));
    dtu->home.moveToThread(&dtu->thread);
    dtu->thread.start();
    const QString host = DtuCalls::testBrokerHost();
    const quint16 port = DtuCalls::testBrokerPort();
    const bool started = O_OTcpThreadCall::call(&dtu->home, [dtu, host, port] {
        dtu->sim = new DtuSim(QString::fromLatin1(walkDtuImei));
        return dtu->sim->start(host, port);
    });
    walkDtu = dtu;
    return started;
}

// The walk's "dtu" step: how the next Ao values are answered.
bool setWalkDtuAnswer(const QString& answer)
{
    const bool known = answer == QLatin1String("accept") || answer == QLatin1String("refuse")
                       || answer == QLatin1String("silent");
    if (!walkDtu || !known)
        return false;
    O_OTcpThreadCall::call(&walkDtu->home, [answer] {
        walkDtu->sim->setStatusFor(QStringLiteral("setAo"), answer == QLatin1String("refuse") ? 0 : 1);
        walkDtu->sim->answerOnly(answer == QLatin1String("silent") ? 0 : -1);
    });
    return true;
}

// The older controller's speed: the first of the device centre's search that
// a pseudo-terminal takes, 8 data bits, no parity, one stop bit.
constexpr qint32 firstSearchedBaud = 460800;

// Its search candidate, remembered when the cable goes in as if an earlier
// search had found it: asked first, the search does not walk the candidates
// before it at a pace the walk slows down.
int legacyControllerCandidate()
{
    for (int baud = 0; O_OSerialPortPLC::baudRateOf(baud) != 0; ++baud) {
        if (O_OSerialPortPLC::baudRateOf(baud) == firstSearchedBaud)
            return baud * O_OSerialPortPLC::formatCount;
    }
    return 0;
}

QString language()
{
    return qEnvironmentVariable("KORVANE_PROBE_LANG") == QLatin1String("zh") ? QStringLiteral("zh")
                                                                              : QStringLiteral("en");
}

// The program's windows a person sees now, in the order they were made.
QList<QQuickWindow*> shownWindows()
{
    QList<QQuickWindow*> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick->isVisible() && quick->width() > 0 && quick->height() > 0)
            windows << quick;
    }
    return windows;
}

bool isMessageWindow(const QQuickWindow* window)
{
    return app && window == static_cast<const QQuickWindow*>(app->bottomWindow);
}

QString plainText(const QString& text)
{
    if (Qt::mightBeRichText(text))
        return QTextDocumentFragment::fromHtml(text).toPlainText().simplified();
    return text.simplified();
}

bool shownOnScreen(QQuickItem* item)
{
    for (QQuickItem* at = item; at; at = at->parentItem()) {
        if (!at->isVisible() || at->opacity() < 0.01 || QQuickItemPrivate::get(at)->culled)
            return false;
    }
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRectF scene(QPointF(0, 0), item->window()->size());
    if (box.width() <= 0 || box.height() <= 0 || !scene.contains(box.center()))
        return false;
    // A point that a clipping item around it cuts away is not seen, and a
    // press there goes to what lies under it: a tool bar's button drawn
    // larger than its bar for a moment shows its caption to no one.
    for (QQuickItem* at = item->parentItem(); at; at = at->parentItem()) {
        if (at->clip() && !at->mapRectToScene(at->boundingRect()).contains(box.center()))
            return false;
    }
    return true;
}

// The "text" an item shows, if its class has one. A look for a step's target
// reads every item of the windows at each poll: the property is looked up by
// name once for each class (a QML type's class name is its own), not for
// every item.
QVariant textOf(const QQuickItem* item)
{
    static QHash<QByteArray, int> indexes;
    const QMetaObject* meta = item->metaObject();
    const QByteArray name = QByteArray::fromRawData(meta->className(), int(qstrlen(meta->className())));
    auto at = indexes.constFind(name);
    if (at == indexes.cend())
        at = indexes.insert(QByteArray(name.constData(), name.size()), meta->indexOfProperty("text"));
    if (*at >= 0)
        return meta->property(*at).read(item);
    // One set on the object itself, as QObject::property() finds it.
    return item->dynamicPropertyNames().isEmpty() ? QVariant() : item->property("text");
}

bool names(QQuickItem* item, const QStringList& targets)
{
    // Read once, for the first target that asks for it.
    bool read = false;
    QVariant text;
    const auto textOnce = [&]() -> const QVariant& {
        if (!read) {
            text = textOf(item);
            read = true;
        }
        return text;
    };
    for (const QString& target : targets) {
        if (target.startsWith(QLatin1Char('#'))) {
            if (item->objectName() == target.midRef(1))
                return true;
            continue;
        }
        if (target.startsWith(QLatin1Char('%'))) {
            // A QML type's class name carries a suffix of its own.
            const QString kind = target.section(QLatin1Char(':'), 0, 0).mid(1);
            if (!QLatin1String(item->metaObject()->className()).startsWith(kind))
                continue;
            if (!target.contains(QLatin1Char(':')))
                return true;
            if (textOnce().isValid() && plainText(textOnce().toString()) == target.section(QLatin1Char(':'), 1))
                return true;
            continue;
        }
        if (!textOnce().isValid())
            continue;
        const QString shown = plainText(textOnce().toString());
        const bool anyStart = target.startsWith(QLatin1Char('*'));
        const bool anyEnd = target.size() > 1 && target.endsWith(QLatin1Char('*'));
        const QString word = target.mid(anyStart ? 1 : 0, target.size() - int(anyStart) - int(anyEnd));
        if (anyStart && anyEnd ? shown.contains(word)
                               : anyEnd ? shown.startsWith(word) : anyStart ? shown.endsWith(word) : shown == word)
            return true;
    }
    return false;
}

QQuickItem* findShown(QQuickItem* item, const QStringList& targets)
{
    if (!item->isVisible())
        return nullptr;
    if (names(item, targets) && shownOnScreen(item))
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findShown(child, targets))
            return found;
    }
    return nullptr;
}

// A text that shows all its words: not elided, and its lines within the
// room its padding leaves.
bool shownWhole(QQuickItem* item)
{
    auto* text = qobject_cast<QQuickText*>(item);
    if (!text || text->truncated())
        return false;
    const qreal roomWidth = text->width() - text->leftPadding() - text->rightPadding();
    const qreal roomHeight = text->height() - text->topPadding() - text->bottomPadding();
    return text->contentWidth() > 0 && text->contentWidth() <= roomWidth + 0.5
           && text->contentHeight() <= roomHeight + 0.5;
}

// The newest window first: a dialog's controls lie over the page's.
QQuickItem* findTarget(const QString& target)
{
    const QStringList targets = target.split(QLatin1Char('|'));
    const QList<QQuickWindow*> windows = shownWindows();
    for (int i = windows.size() - 1; i >= 0; --i) {
        if (QQuickItem* found = findShown(windows.at(i)->contentItem(), targets))
            return found;
    }
    return nullptr;
}

// A modal popup that is closing still takes every press of its window
// until its exit has run, though its buttons may look gone already.
// A shown popup's item lies in its window's overlay until its exit has run:
// the popups are found there, not among every object of the window. A
// window that never had a popup has no overlay, and none is made for it.
bool popupClosing(QQuickWindow* window)
{
    for (QQuickItem* layer : window->contentItem()->childItems()) {
        if (!qobject_cast<QQuickOverlay*>(layer))
            continue;
        for (QQuickItem* child : layer->childItems()) {
            auto* popup = qobject_cast<QQuickPopup*>(child->parent());
            if (popup && popup->isVisible() && !popup->isOpened())
                return true;
        }
    }
    return false;
}

QPointF centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

// "T at X,Y": the target T and the point of it; its centre without "at".
struct Spot
{
    QString target;
    bool atPoint = false;
    QPointF point;
};

Spot spotOf(const QString& text)
{
    static const QRegularExpression at(QStringLiteral("^(.*) at (-?\\d+),(-?\\d+)$"));
    const QRegularExpressionMatch match = at.match(text);
    if (!match.hasMatch())
        return {text, false, {}};
    return {match.captured(1), true, QPointF(match.captured(2).toInt(), match.captured(3).toInt())};
}

QPointF sceneSpot(QQuickItem* item, const Spot& spot)
{
    return spot.atPoint ? item->mapToScene(spot.point) : centreOf(item);
}

// Through the window system, as the platform's drag follows the pointer
// and the buttons held from there, not from the events a window gets.
void sendMouse(QQuickWindow* window, QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons)
{
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, at, window->mapToGlobal(at.toPoint()), buttons, Qt::LeftButton, type);
}

void sendWheel(QQuickItem* item, int notches)
{
    QQuickWindow* window = item->window();
    const QPointF at = centreOf(item);
    const QPoint delta(0, notches * 120);
    QWheelEvent event(at, window->mapToGlobal(at.toPoint()), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &event);
}

// A key or click of the walk comes without an X event, so Qt still holds the
// time of the last one it saw and takes the clipboard with it. The other
// language's program on the same display may have copied since, and the
// server refuses an owner older than the last one: the copy is lost. A
// user's key or click brings the server's time along; the walk's take it here.
void catchUpXTime()
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!native || !screen || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    using SetAppTime = void (*)(QScreen*, quint32);
    const auto setAppTime =
        reinterpret_cast<SetAppTime>(reinterpret_cast<void*>(native->nativeResourceFunctionForScreen("setapptime")));
    if (setAppTime)
        setAppTime(screen, quint32(quintptr(native->nativeResourceForScreen("gettimestamp", screen))));
}

void sendKey(const QString& name)
{
    catchUpXTime();
    const QKeySequence sequence = QKeySequence::fromString(name);
    const int key = sequence.isEmpty() ? 0 : sequence[0];
    QWindow* window = QGuiApplication::focusWindow();
    if (!window && !shownWindows().isEmpty())
        window = shownWindows().constLast();
    if (!window)
        return;
    const auto code = Qt::Key(key & ~Qt::KeyboardModifierMask);
    const auto modifiers = Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask);
    QKeyEvent press(QEvent::KeyPress, code, modifiers);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers);
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
}

bool listTexts()
{
    return qEnvironmentVariableIsSet("KORVANE_PROBE_ROOT_TEXTS");
}

// For one who writes a root's screens into the table: what can be named.
void listShownTexts(const QList<QQuickWindow*>& windows)
{
    std::function<void(QQuickItem*)> list = [&list](QQuickItem* item) {
        if (!item->isVisible())
            return;
        const QVariant text = item->property("text");
        const bool named = !item->objectName().isEmpty();
        if ((named || (text.isValid() && !text.toString().trimmed().isEmpty())) && shownOnScreen(item)) {
            const QPointF at = centreOf(item);
            probeLine("legible text " + QByteArray::number(at.x(), 'f', 0) + "," + QByteArray::number(at.y(), 'f', 0)
                      + " " + item->metaObject()->className() + (named ? " #" + item->objectName().toUtf8() : QByteArray())
                      + " \"" + plainText(text.toString()).left(40).toUtf8() + "\"");
        }
        for (QQuickItem* child : item->childItems())
            list(child);
    };
    for (QQuickWindow* window : windows) {
        probeLine("legible window \"" + window->title().toUtf8() + "\" " + QByteArray::number(window->width()) + "x"
                  + QByteArray::number(window->height()));
        list(window->contentItem());
    }
}

void sendText(QWindow* window, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window, &press);
        QCoreApplication::sendEvent(window, &release);
    }
}

// "<root>-<variant>" under KORVANE_PROBE_WALK, else the root's own walk.
QByteArray walkName(const QByteArray& root)
{
    const QByteArray variant = qgetenv("KORVANE_PROBE_WALK");
    return variant.isEmpty() ? root : root + "-" + variant;
}

// The port the test holds on loopback for a "held" walk; 0 for the others.
quint16 heldPort()
{
    return quint16(qEnvironmentVariableIntValue("KORVANE_PROBE_HELD_PORT"));
}

// The probe's own hold of that port in a "freed" walk, until "free".
QTcpServer*& freedPortHolder()
{
    static QTcpServer* holder = nullptr;
    return holder;
}

class RootCheck : public QObject
{
public:
    explicit RootCheck(const QByteArray& root) : root(root), walk(walkName(root))
    {
        for (const RootScreens& entry : rootScreens()) {
            if (walk == entry.root)
                screens = entry.screens;
        }
    }

    void start()
    {
        clock.start();
        connect(&poll, &QTimer::timeout, this, &RootCheck::tick);
        poll.start(pollMs);
    }

private:
    // Before the first screen: the root's window comes.
    void tick()
    {
        const QList<QQuickWindow*> windows = shownWindows();
        if (windows.isEmpty()) {
            if (clock.elapsed() > comeTimeoutMs)
                fail("root-" + walk);
            return;
        }
        poll.stop();
        rootWindow = windows.first();
        shortenZooms(rootWindow->contentItem());
        // Only now has the start-up applied the root's broker address.
        if (root == "dtu1in1out" && !startWalkDtu()) {
            fail("root-dtu1in1out (no DTU on the test broker)");
            return;
        }
        screen = "first";
        settle(firstSettleMs);
    }

    void fail(const QByteArray& at)
    {
        poll.stop();
        // What the walk saw instead, for the one who reads the failure.
        listShownTexts(shownWindows());
        probeLine("legible failed at " + at);
        QCoreApplication::exit(3);
    }

    void settle(int boundMs)
    {
        settleBound = boundMs;
        places.clear();
        still = 0;
        looks = 0;
        disconnect(&poll, nullptr, this, nullptr);
        connect(&poll, &QTimer::timeout, this, &RootCheck::settleTick);
        poll.start(pollMs);
    }

    void settleTick()
    {
        const QList<QQuickWindow*> windows = shownWindows();
        bool settled = false;
        const QByteArray now = itemPlaces(windows, &settled);
        // The bound runs from the first look, and a moving screen is looked
        // at as often as a still one must be: on a loaded machine a new
        // window may hold the thread past the whole bound, and one look then
        // reads it in the middle of its layout.
        if (looks++ == 0)
            settling.start();
        still = now == places && settled ? still + 1 : 0;
        places = now;
        if (still < stillPolls
            && (settling.elapsed() < settleBound || looks <= stillPolls
                || (!settled && settling.elapsed() < unsettledBoundMs)))
            return;
        poll.stop();
        // The grab polishes, syncs and renders the scene itself: what it
        // shows is what was read, with no frame to wait for.
        QTimer::singleShot(0, this, [this] {
            const QList<QQuickWindow*> windows = shownWindows();
            layOutNow(windows);
            // What this turn or the layout made (a list's rows) finishes in
            // the next turn: the screen is looked at again then.
            if (halfMade(windows) && settling.elapsed() < unsettledBoundMs) {
                still = 0;
                poll.start(pollMs);
                return;
            }
            read();
            next();
        });
    }

    void next()
    {
        if (screens.isEmpty()) {
            waitForScreenPngs();
            probeLine(LegibleDone::line(readCount, found, compared, toCompare));
            // The check is over: a root's own close is tried by its own
            // tests, so the half second of tearing the root down is spared.
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(0);
            return;
        }
        const RootScreen current = screens.takeFirst();
        screen = current.name;
        steps.clear();
        for (const QString& step : QString::fromUtf8(current.how).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            steps << step.trimmed();
        clock.start();
        disconnect(&poll, nullptr, this, nullptr);
        connect(&poll, &QTimer::timeout, this, &RootCheck::stepTick);
        poll.start(pollMs);
        // The screen before is read and drawn: its first step need not wait
        // a poll.
        stepTick();
    }

    // One step of the way to the next screen, once its target is shown.
    void stepTick()
    {
        // A drag runs an events' loop of its own, inside the step that starts
        // it: the poll comes inside it, and after it until the drop is done.
        if (stepping || dragging || ending)
            return;
        for (;;) {
            if (steps.isEmpty()) {
                poll.stop();
                settle(settleMs);
                return;
            }
            const QString step = steps.first();
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            const QString rest = step.section(QLatin1Char(' '), 1);
            stepping = true;
            const bool done = act(verb, rest);
            stepping = false;
            if (!done) {
                if (clock.elapsed() > comeTimeoutMs)
                    fail(screenName() + " (" + step.toUtf8() + ")");
                return;
            }
            // Progress for the test, which bounds the walk's silence.
            probeLine("legible step " + screenName() + " (" + steps.takeFirst().toUtf8() + ")");
            clock.start();
            // What a step did comes in later turns of the loop; a step that
            // only looked leaves the screen as it was, and the next look,
            // or the settling, need not wait a poll for it.
            if (dragging || ending || !looksOnly(verb)
                || (!steps.isEmpty() && !looksOnly(steps.first().section(QLatin1Char(' '), 0, 0))))
                return;
        }
    }

    // The steps that wait for what is shown and do nothing themselves.
    static bool looksOnly(const QString& verb)
    {
        static const QStringList looks{QStringLiteral("gone"),   QStringLiteral("shown"),  QStringLiteral("whole"),
                                       QStringLiteral("empty"),  QStringLiteral("at"),     QStringLiteral("inside"),
                                       QStringLiteral("true"),   QStringLiteral("false"),  QStringLiteral("windows"),
                                       QStringLiteral("dialog")};
        return looks.contains(verb);
    }

    // The walk is over; the root's window closed as a user closes it, the
    // program has to end by itself. A program that stays is named here
    // rather than by the test's long silence bound.
    void endByClose()
    {
        poll.stop();
        disconnect(&poll, nullptr, this, nullptr);
        ending = true;
        waitForScreenPngs();
        probeLine(LegibleDone::line(readCount, found, compared, toCompare));
        const QByteArray at = screenName();
        QTimer::singleShot(0, rootWindow, [this] { rootWindow->close(); });
        auto* stuck = new QTimer(QCoreApplication::instance());
        stuck->setSingleShot(true);
        connect(stuck, &QTimer::timeout, [at] {
            listShownTexts(shownWindows());
            probeLine("legible failed at " + at + " (the program did not end with its window)");
            std::fflush(stderr);
            std::_Exit(3);
        });
        stuck->start(endBoundMs);
    }

    bool act(const QString& verb, const QString& rest)
    {
        if (verb == QLatin1String("key")) {
            sendKey(rest);
            return true;
        }
        // Right after a copy: it is done or lost by then, and a paste of a
        // lost copy would leave the walk waiting out its bound for nothing.
        // The other language's program may have copied in the same instant
        // and won; its owner refuses a request dated before its copy, so the
        // clipboard is read at the server's time, as the paste will be.
        if (verb == QLatin1String("copied")) {
            catchUpXTime();
            if (QGuiApplication::clipboard()->text().isEmpty()) {
                fail(screenName() + " (copied: the copy did not reach the clipboard)");
                return false;
            }
            return true;
        }
        if (verb == QLatin1String("plug")) {
            cablePlugged = true;
            O_OSerialPortPLC::remember(legacyControllerCandidate());
            return true;
        }
        if (verb == QLatin1String("dtu"))
            return setWalkDtuAnswer(rest);
        if (verb == QLatin1String("gone"))
            return !findTarget(rest);
        if (verb == QLatin1String("empty")) {
            QQuickItem* item = findTarget(rest);
            return item && item->property("text").toString().isEmpty();
        }
        if (verb == QLatin1String("shown"))
            return findTarget(rest);
        if (verb == QLatin1String("whole"))
            return shownWhole(findTarget(rest));
        if (verb == QLatin1String("at")) {
            QQuickItem* item = findTarget(rest.section(QStringLiteral(" = "), 0, 0));
            const QStringList place = rest.section(QStringLiteral(" = "), 1).split(QLatin1Char(','));
            return item && place.size() == 2 && item->position() == QPointF(place.at(0).toDouble(), place.at(1).toDouble());
        }
        if (verb == QLatin1String("inside")) {
            QQuickItem* item = findTarget(rest.section(QLatin1Char(' '), 0, -2));
            const qreal margin = rest.section(QLatin1Char(' '), -1).toDouble() - 0.5;
            if (!item || item->width() <= 0 || item->height() <= 0)
                return false;
            const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            const QRectF room = QRectF(QPointF(0, 0), item->window()->size()).adjusted(margin, margin, -margin, -margin);
            return room.contains(box);
        }
        if (verb == QLatin1String("true") || verb == QLatin1String("false")) {
            QQuickItem* item = findTarget(rest.section(QLatin1Char(' '), 0, -2));
            return item
                   && item->property(rest.section(QLatin1Char(' '), -1).toLatin1().constData()).toBool()
                              == (verb == QLatin1String("true"));
        }
        if (verb == QLatin1String("dial"))
            return dialWifiDirect();
        if (verb == QLatin1String("windows"))
            return shownWindows().size() == rest.toInt();
        if (verb == QLatin1String("dialog"))
            return dialogSays(rest);
        if (verb == QLatin1String("dismiss")) {
            for (QWidget* dialog : shownDialogs())
                dialog->close();
            return true;
        }
        if (verb == QLatin1String("free")) {
            delete freedPortHolder();
            freedPortHolder() = nullptr;
            return true;
        }
        if (verb == QLatin1String("end")) {
            endByClose();
            return true;
        }
        if (verb == QLatin1String("leave")) {
            wifiController().call([](PlcMonitorSim& sim) { sim.close(); });
            return true;
        }
        if (verb == QLatin1String("close")) {
            QList<QQuickWindow*> shown = shownWindows();
            for (int i = shown.size() - 1; i >= 0; --i) {
                if (asked.contains(shown.at(i))) {
                    shown.at(i)->close();
                    return true;
                }
            }
            return false;
        }
        if (verb == QLatin1String("drag"))
            return drag(spotOf(rest.section(QStringLiteral(" to "), 0, 0)), spotOf(rest.section(QStringLiteral(" to "), 1)));
        Spot spot{rest, false, {}};
        if (verb == QLatin1String("wheel"))
            spot.target = rest.section(QLatin1Char(' '), 0, -2);
        else if (verb == QLatin1String("type"))
            spot.target = rest.section(QStringLiteral(" = "), 0, 0);
        else
            spot = spotOf(rest);
        QQuickItem* item = findTarget(spot.target);
        if (!item || popupClosing(item->window()))
            return false;
        noteWindows();
        if (verb == QLatin1String("wheel")) {
            sendWheel(item, rest.section(QLatin1Char(' '), -1).toInt());
        } else if (verb == QLatin1String("type")) {
            probeClick(item->window(), centreOf(item));
            sendText(item->window(), rest.section(QStringLiteral(" = "), 1));
        } else {
            catchUpXTime();
            probeClick(item->window(), sceneSpot(item, spot), verb == QLatin1String("dclick"));
        }
        return true;
    }

    // A platform drag, as a user's: pressed on the source, moved in steps
    // and released over the drop. The drag may start inside the press or
    // inside one of the first moves and run its own loop until the release,
    // so each move is timed before the event that may enter that loop.
    bool drag(const Spot& source, const Spot& drop)
    {
        QQuickItem* from = findTarget(source.target);
        QQuickItem* onto = findTarget(drop.target);
        if (!from || !onto || from->window() != onto->window())
            return false;
        noteWindows();
        QQuickWindow* window = from->window();
        const QPointF start = sceneSpot(from, source);
        const QPointF end = sceneSpot(onto, drop);
        // A mouse area's drag starts past its threshold, a few pixels on.
        QList<QPointF> way{start + QPointF(2, 0), start + QPointF(4, 0)};
        for (int step = 1; step <= dragSteps; ++step)
            way << start + (end - start) * step / dragSteps;
        dragWay = way;
        dragging = true;
        dragWindow = window;
        dragEnd = end;
        QTimer::singleShot(dragStepMs, this, &RootCheck::dragMove);
        sendMouse(window, QEvent::MouseButtonPress, start, Qt::LeftButton);
        return true;
    }

    void dragMove()
    {
        if (dragWay.isEmpty()) {
            sendMouse(dragWindow, QEvent::MouseButtonRelease, dragEnd, Qt::NoButton);
            dragging = false;
            return;
        }
        const QPointF at = dragWay.takeFirst();
        QTimer::singleShot(dragWay.isEmpty() ? dropAfterMs : dragStepMs, this, &RootCheck::dragMove);
        sendMouse(dragWindow, QEvent::MouseMove, at, Qt::LeftButton);
    }

    // A window that comes after a step of the walk was asked for; those
    // shown with the root's first screen were not.
    void noteWindows()
    {
        const QList<QQuickWindow*> shown = shownWindows();
        for (QQuickWindow* window : shown) {
            if (watching && !known.contains(window) && !isMessageWindow(window))
                asked << window;
        }
        known = shown;
    }

    QByteArray screenName() const { return "root-" + walk + "/" + screen; }

    void read()
    {
        ++readCount;
        noteWindows();
        watching = true;
        const QList<QQuickWindow*> windows = shownWindows();
        if (listTexts())
            listShownTexts(windows);
        const QString dir = qEnvironmentVariable("KORVANE_PROBE_ROOT");
        QDir().mkpath(dir);
        const QString stem = language() + pictureRendererTag() + QStringLiteral("_root_") + QString::fromLatin1(walk) + QLatin1Char('_')
                             + QString::fromLatin1(screen);
        const QByteArray name = screenName();
        if (readCount == 1)
            probeLine("legible renderer " + rendererName(rootWindow));
        probeLine("legible screen " + name);
        auto report = [&](const QString& line) {
            ++found;
            probeLine("legible finding " + name + " " + line.toUtf8());
        };
        // A dialog the user opened covers the page on purpose, as a modal
        // one does; the page is read on its own screen.
        QList<QWindow*> above;
        for (QQuickWindow* window : windows) {
            if (window != rootWindow && !asked.contains(window))
                above << window;
        }
        int extra = 0;
        for (QQuickWindow* window : windows) {
            int backgrounds = 0;
            int raised = 0;
            QImage drawn;
            for (const ScreenFinding& finding : checkWindow(window, window == rootWindow ? above : QList<QWindow*>(),
                                                            &backgrounds, &raised, &drawn))
                report(finding.line());
            compared += backgrounds;
            toCompare += raised;
            if (window != rootWindow && !asked.contains(window) && !isMessageWindow(window)) {
                report(QStringLiteral("window \"") + window->title() + QStringLiteral("\": ")
                       + QString::number(window->width()) + QLatin1Char('x') + QString::number(window->height())
                       + QStringLiteral(" shown beside the root's window"));
            }
            const QString file = window == rootWindow ? stem : stem + QLatin1Char('_') + QString::number(++extra);
            // The check's own picture where it took one: drawing the window
            // again would show the same.
            saveScreenPng(drawn.isNull() ? window->grabWindow() : drawn, QDir(dir).filePath(file + QStringLiteral(".png")));
        }
        // Qt's own dialogs are widgets, drawn by no scene graph: as they are.
        int dialogs = 0;
        for (QWidget* dialog : shownDialogs())
            saveScreenPng(dialog->grab().toImage(),
                          QDir(dir).filePath(stem + QStringLiteral("_dialog") + QString::number(++dialogs) + QStringLiteral(".png")));
    }

    // Qt's own dialogs shown now (message boxes, file dialogs).
    static QList<QWidget*> shownDialogs()
    {
        QList<QWidget*> shown;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->isWindow())
                shown << widget;
        }
        return shown;
    }

    // A shown dialog has a button or label reading one of `texts` ("A|B"),
    // its mnemonic marks aside.
    static bool dialogSays(const QString& texts)
    {
        const QStringList wanted = texts.split(QLatin1Char('|'));
        for (QWidget* dialog : shownDialogs()) {
            QStringList words;
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
                words << button->text();
            for (QLabel* label : dialog->findChildren<QLabel*>())
                words << label->text();
            for (QString word : qAsConst(words)) {
                word.remove(QLatin1Char('&'));
                if (wanted.contains(word))
                    return true;
            }
        }
        return false;
    }

    QByteArray root;
    // The root's walk, or its variant's.
    QByteArray walk;
    QList<RootScreen> screens;
    QByteArray screen;
    QStringList steps;
    QTimer poll;
    QElapsedTimer clock;
    QElapsedTimer settling;
    int settleBound = 0;
    QByteArray places;
    int still = 0;
    int looks = 0;
    int readCount = 0;
    int found = 0;
    // Backgrounds the pixel rule compared and had to compare, over every
    // screen.
    int compared = 0;
    int toCompare = 0;
    QQuickWindow* rootWindow = nullptr;
    bool watching = false;
    bool stepping = false;
    // The last step closed the root: nothing more is stepped or read.
    bool ending = false;
    bool dragging = false;
    QQuickWindow* dragWindow = nullptr;
    QList<QPointF> dragWay;
    QPointF dragEnd;
    QList<QQuickWindow*> known;
    QList<QQuickWindow*> asked;
};

} // namespace

bool rootCheckRequested()
{
    return qEnvironmentVariableIsSet("KORVANE_PROBE_ROOT");
}

// The roots whose Open the walk presses, on its own pseudo-terminal.
bool listsWalkPort(const QByteArray& root)
{
    return root == "font" || root == "image";
}

// The terminal's other end stays open, unread, for the whole walk: the
// root's port opens and takes writes, and nothing answers.
QString openWalkPort()
{
    const int controller = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (controller < 0 || ::grantpt(controller) != 0 || ::unlockpt(controller) != 0)
        return QString();
    const char* name = ::ptsname(controller);
    return name ? QString::fromLocal8Bit(name) : QString();
}

namespace {

// The rig's first zone answers from a libmodbus peer on loopback (unless
// none is to answer); the other fifteen dial a loopback port where nothing
// listens and stay offline. The
// peer holds one channel of each state, so the zone's page shows them all.
bool startRigZonePeer(bool firstAnswers)
{
    constexpr int zoneRegisters = 4608;
    constexpr int statusOffset = 81;
    constexpr int stateCount = 8;
    static LibmodbusSlave peer(zoneRegisters);
    const quint16 refused = TestSupport::refusedLoopbackPort();
    if (!peer.startTcp() || refused == 0)
        return false;
    for (int channel = 1; channel <= stateCount; ++channel)
        peer.map->tab_registers[XM_RIG_Device::channelBase(channel) + statusOffset] = quint16(channel - 1);
    const quint16 answering = peer.port();
    XM_RIG_AgingEquipment::Options& options = XM_RIG_AgingEquipment::options();
    options.endpoint = [answering, refused, firstAnswers](int zone) {
        return qMakePair(QStringLiteral("127.0.0.1"), zone == 0 && firstAnswers ? answering : refused);
    };
    options.linkDelayMs = 0;
    // The zone's write pace on its link, against the field's 20 ms: a
    // download writes the seven globals once per channel, 112 rests for
    // sixteen channels, and the walk reads where it ends. The same frames go
    // out. The block reads keep the field's rest: at 2 ms the zone was read
    // ten times as often through the whole walk, which cost the program's
    // link thread, the zone peer and the window's updates about a third of
    // the entry's processor time, for screens that come as soon.
    XM_RIG_Device::zoneWriteDelayMs = 1;
    return true;
}

// The older main window's controller: a PLC simulator on one end of a
// pseudo-terminal pair, answering at the first speed of the device centre's
// search that a pseudo-terminal takes. The root lists the other end once the
// walk plugs its cable in.
QString startLegacyController()
{
    static PtyPair line;
    static SimThread<PlcMonitorSim> controller;
    if (!line.isOpen())
        return QString();
    const QString far = line.pathB();
    const QString failure = controller.call([far](PlcMonitorSim& sim) {
        sim.setFirstGenerationBits(true);
        sim.loadRegisterImage();
        return sim.openSerial(far, firstSearchedBaud) ? QString() : sim.errorString();
    });
    if (!failure.isEmpty())
        probeLine("controller: " + failure.toUtf8());
    return failure.isEmpty() ? line.pathA() : QString();
}

} // namespace

void startRootCheck(const QByteArray& root)
{
    // The older data object's numbering steps at start (the older roots):
    // in the order and to the end they take, without their pause, so that
    // the first screen is not read between them nor waits them out.
    O_ODataAdmin::startUpSteps = {0, 1, 2, 3};
    // Transitions at twenty times their pace, as the main window's walk has
    // them: a screen is read where they end, within its settle bound, not
    // in the middle of a slide that outlasts it.
    QUnifiedTimer::instance()->setSlowModeEnabled(true);
    QUnifiedTimer::instance()->setSlowdownFactor(animationPace);
    if (qgetenv("KORVANE_PROBE_WALK") == "freed" && heldPort()) {
        // Taken before the root listens; the root's retries then come
        // often enough for the walk to see the port taken at once.
        freedPortHolder() = new QTcpServer(QCoreApplication::instance());
        if (!freedPortHolder()->listen(QHostAddress::LocalHost, heldPort())) {
            probeLine("legible failed at root-" + root + " (the walk cannot hold its port)");
            QCoreApplication::exit(3);
            return;
        }
        O_OListenRetry::intervalMs = 300;
    }
    if (root == "legacy") {
        // On loopback, on the port the test holds or on one of its own: two
        // walks side by side, or another program, may hold the firmware's 5000.
        O_ODataAdmin::wifiDirectListenDefault() = {QHostAddress(QHostAddress::LocalHost), heldPort()};
        const QString port = startLegacyController();
        if (port.isEmpty()) {
            probeLine("legible failed at root-legacy (no controller line)");
            QCoreApplication::exit(3);
            return;
        }
        O_OComCreator::instance()->setPortLister([port] { return cablePlugged ? QStringList{port} : QStringList(); });
        // The simulator's reply crosses a relay and two threads: on a loaded
        // machine it can take longer than the fastest speeds' ticks, and a
        // reply read after the setting changed is garbled.
        O_OSerialPortPLC::setTickFloor(2000);
        auto* check = new RootCheck(root);
        check->setParent(QCoreApplication::instance());
        check->start();
        return;
    }
    if (root == "rig" && !startRigZonePeer(qgetenv("KORVANE_PROBE_WALK") != "unreached")) {
        probeLine("legible failed at root-rig (no zone peer)");
        QCoreApplication::exit(3);
        return;
    }
    if (listsWalkPort(root)) {
        const QString port = openWalkPort();
        if (port.isEmpty()) {
            probeLine("legible failed at root-" + root + " (no pseudo-terminal)");
            QCoreApplication::exit(3);
            return;
        }
        O_OComCreator::instance()->setPortLister([port] { return QStringList{port}; });
    } else {
        O_OComCreator::instance()->setPortLister([] { return QStringList(); });
    }
    auto* check = new RootCheck(root);
    check->setParent(QCoreApplication::instance());
    check->start();
}
