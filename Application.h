#pragma once

#include <QFileDialog>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTime>

#include <atomic>
#include <functional>

class Designer;
class MainItem;
class O_ODevicePLC_Modbus;
class O_ODialog;
class PageDesigner;
class PageControlMonitor;
class PageDevice;
class QQuickItem;
class QQuickPopup;
class QQuickTextArea;
class QQuickWindow;
class QuickWindow;
class PageProgramPLC;

// The program's root object, made once at start-up and never deleted. It
// publishes the process-wide objects to QML, routes the status texts of the
// creators, stores and factories into the bottom message window, and builds
// the main window, the bottom message window and the centre dialog.
//
// Its message interface is what every subsystem uses to tell the user what
// happens: popUpMessage and autoBottom may be called from any thread; the
// lines always reach the window on the GUI thread.
class Application : public QObject
{
    Q_OBJECT
public:
    // How long after its construction the device list is loaded; set
    // before the application object is made (tests shorten it).
    static constexpr int deviceListDelayMs = 3000;
    static void setDeviceListDelay(int ms) { listDelayMs = qMax(0, ms); }
    static int deviceListDelay() { return listDelayMs; }

    explicit Application(QObject* parent = nullptr);
    ~Application() override;

    // What a root that runs instead of the main window takes of the
    // application object: the file dialogs, the QML context properties, the
    // message routing and its own message window; no main window, no device
    // list. The one application object, made on the first call.
    static Application* forRoot();

    // Type 0: a line that brings the bottom window to the front; 1: a line
    // only appended; 2: the bare text to popUpMsgCenter; any other: nothing.
    void popUpMessage(int type, const QString& message);
    // "[hh:mm:ss.zzz]" + four blanks + the message.
    static QString logLine(const QTime& time, const QString& message);

    void createMainItem();
    void createBottomWindow();
    // Where the message window goes: half as wide and a fifth as high as the
    // main window, a quarter of its width in, just below its frame. Where the
    // screen has no room below, as low as the screen allows but never over
    // the tab bar (`tabBarTop`, in the screen's coordinates), nor above the
    // main window's top.
    static QRect bottomWindowPlace(const QRect& main, const QRect& mainFrame, const QRect& screen, int tabBarTop);
    // The alternative message display, a popup over the main item; the
    // program uses the bottom window and does not call it.
    void createBottomDialog();

    // The speed-test root: a window with the speed-test plot fed from the
    // test port in a thread of its own. Needs no application object; with
    // one, the window is kept as its main window.
    static QQuickWindow* ApplicationTest();
    // The test port ("COM2" unless set) and how long after the start it is
    // opened (1000 ms unless set).
    static void setTestPort(const QString& name, int openDelayMs = 1000);
    static QString testPortName();
    // The clock (milliseconds) by which the speed test measures a silent
    // stream; tests give their own. Null: the monotonic clock.
    static void setTestClock(std::function<qint64()> msecs);
    // How often the speed test's status line is redrawn (500 ms unless set;
    // read as the window is made); tests shorten it.
    static void setTestStatusInterval(int ms);

    QQuickWindow* mainWindow = nullptr;
    MainItem* mainItem = nullptr;
    // The device-centre page's controller; null when its document did not load.
    PageDevice* pageDevice = nullptr;
    // The device-centre document's root item, focused when its tab is shown.
    QQuickItem* deviceCentreItem = nullptr;
    QFileDialog programFileDialog;
    QFileDialog pageFileDialog;
    QFileDialog scriptFileDialog;
    // The type autoBottom uses. Written on the GUI thread, read from any.
    std::atomic<int> messageMode{0};
    O_ODialog* centerDialog = nullptr;
    QuickWindow* bottomWindow = nullptr;
    // The bottom window's view (it follows new lines) and its text area.
    QQuickItem* bottomView = nullptr;
    QQuickTextArea* bottomText = nullptr;
    // The bottom window keeps the last lines only: a program left running
    // for days adds a line for every re-identification. Read when the
    // window is made: 5000 lines; tests set fewer before that.
    static int bottomLineLimit;
    QQuickPopup* bottomDialog = nullptr;
    QQuickTextArea* bottomDialogText = nullptr;

    // The page designer's page controller and its designer while a page
    // designer exists; the page controller sets and clears both.
    QPointer<PageDesigner> pageDesigner;
    QPointer<Designer> designer;
    // The page designer is made by its own root: nothing to do here.
    void createDesigner() {}

public slots:
    void autoBottom(const QString& message);

signals:
    void popUpMsgCenter(QString message);
    void popUpMsgBottom(QString message);
    void addMsgBottom(QString message);
    void newDevice(int row);

private:
    enum class Shell { MainWindow, MessagesOnly };
    Application(Shell shell, QObject* parent);

    void setFileDialogs();
    void publishToQml();
    void connectMessages();
    void focusCurrentPage();
    void createDeviceCentre();
    void closeMainWindow();
    void showFileName();
    bool onGuiThread(const char* handler) const;
    void raiseLine(const QString& line);
    void appendLine(const QString& line);
    void writeLine(const QString& line);

    static inline int listDelayMs = deviceListDelayMs;

    // The older control monitor.
public:
    // Its two monitor pages, whose output grids follow one older device, and
    // the older devices by group.
    QPointer<PageControlMonitor> controlMonitorPage0;
    QPointer<PageControlMonitor> controlMonitorPage1;
    QMap<int, QPointer<O_ODevicePLC_Modbus>> controlMonitorDevices;
    // Binds the output grids of both monitor pages to the device of group n
    // (none yet: an empty entry is made and the grids are unbound).
    void connectUiAndPriorityGroup(int n);

    // The older PLC programming page while one exists; the page sets and
    // clears it. Every user checks for null.
    QPointer<PageProgramPLC> plcPage;
};

// The one application object; set at the start of its constructor.
extern Application* app;
