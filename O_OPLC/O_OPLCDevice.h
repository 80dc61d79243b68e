#pragma once

#include "O_OPLCProgramText.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>

class O_OAttributeTableModel;
class O_ODevicePLCPlus;
class O_OPLC;
class O_OTaskMenu;
class O_OTaskTableModel;
class O_OTcpSocket;
class QtMyFile;
class QTimer;

// The program document of the PLC page: the numbering, the task tables, the
// settings menu, the dirty mark with its autosave, the program file and the
// annotation blob the driver stores in the controller.
//
// It lives in worker thread 0 with the driver and owns the mark, the timer
// and the writes there. The tables, the menu and its pages stay in the GUI
// thread: a save is composed there and handed to this thread with the path
// taken there; a reading is parsed into plain values that the GUI thread
// applies. Every member below is this thread's, unless it says otherwise.
class O_OPLCDevice : public QObject
{
    Q_OBJECT
public:
    // The role a page plays under a numbering.
    enum TableClass { NoClass, Ordinary, ScanClass, SystemTimeClass, DaterClass, ShortcutVariableClass, MenuClass };

    static constexpr int AutoSaveInterval = 15000;

    explicit O_OPLCDevice(O_OPLC* page);

    static TableClass tableClass(int taskType, int page);
    // Bit k set: command kind k may go into a page of that class.
    static quint32 classMask(TableClass tableClass);
    // The mask of every page 0 to 66 under a numbering; -1 stands for no page.
    static QHash<int, quint32> allowedKindsByPage(int taskType);

    // Non-zero when the shown page allows the kind.
    bool limitAttributeType(int kind) const;
    bool enbaleLimitButton(const QString& name) const;

    void setTaskType(int taskType);
    // Sends the numbering and the allowed kinds to the GUI side.
    void publishKinds();

    // ---- the program file ----
    // Reads program text (the content of a file, not a path), from any
    // thread: the numbering is set here, the tables and the menu are filled
    // on the GUI thread. A text of the other UI language changes nothing.
    Q_INVOKABLE void openFile(const QString& text);
    // Saves to path, or to the open file when path is empty; from any
    // thread. The text is composed on the GUI thread, at once when called
    // there, and written here; a failed write keeps the mark and says so.
    Q_INVOKABLE void saveFile(const QString& path = QString());
    // Saves when changes wait for the autosave, and says so.
    Q_INVOKABLE void saveNow();
    // GUI thread, when the main window closes: changes not yet saved are
    // composed at once and their write queued, which worker thread 0 runs
    // before it stops. A file read incompletely is not written over.
    void saveOnClose();

    // GUI thread: the text of the program the tables and the menu hold.
    static QString composeProgram(int taskType, const QMap<int, O_OTaskTableModel*>& tables, const O_OTaskMenu& menu);
    // GUI thread: fills the tables and the menu from a reading.
    static void applyReading(const O_OPLCProgramText::Reading& reading, const QMap<int, O_OTaskTableModel*>& tables,
                             O_OTaskMenu* menu);
    // GUI thread: the annotations of every task as the controller keeps them.
    static QString combineAllAnnotation(const QMap<int, O_OTaskTableModel*>& tables);

    // The window title with and without the mark of unsaved changes.
    static QString markedTitle(const QString& title);
    static QString unmarkedTitle(const QString& title);

    // ---- annotations and the MyData blob, over the copy this thread keeps ----
    QString combineAllAnnotation() const;
    void refreshMD5();
    QByteArray dataToMap();

    // ---- the shown table ----
    // The task table of the shown page; null for the menu or no page. The
    // table lives in the GUI thread: reach it queued.
    O_OTaskTableModel* currentTable() const;
    int currentPage() const;
    Q_INVOKABLE void addCommand(const QString& name);

    // ---- the link, as the device-selection page chooses it ----
    // Points the page at a cloud controller by its name; an empty name
    // changes nothing. The name is kept; the cloud driver comes with the
    // controller driver.
    void pointDevice(const QString& name);
    // The socket of the WiFi-direct controller, from the device registry.
    Q_INVOKABLE void setTcpSocket_PLCWiFi(O_OTcpSocket* socket);
    // Uses (true) or leaves (false) the WiFi-direct link; without a WiFi
    // driver there is nothing to use.
    void pointDeviceWiFi(bool on);
    // Makes driver (or none) the page's current driver; whoever follows it
    // (monitor, firmware page) hears devicePLCPlusChanged. This thread only.
    void setDevicePLCPlus(O_ODevicePLCPlus* driver);

    // Given port settings: 0 port name, 1 baud rate, 2 data bits, 3 parity, 4 stop bits.
    QMap<int, QString> serialSettings{{0, QStringLiteral("COM1")}, {1, QStringLiteral("115200")},
                                      {2, QStringLiteral("8")}, {3, QStringLiteral("N")}, {4, QStringLiteral("1")}};
    // 1: search the serial ports for the PLC; 0: use the given port.
    int serialPortPlcType = 1;
    // Given to each driver that comes online.
    quint16 modbusAddress = 1;
    // The cloud controller last pointed at.
    QString pointName;
    // The WiFi-direct socket; sockets are kept for reuse, never freed.
    O_OTcpSocket* tcpSocket = nullptr;

    O_OPLC* plcUi = nullptr;
    O_ODevicePLCPlus* devicePLCPlus = nullptr;
    QByteArray ANT_MD5;
    QMap<QByteArray, QByteArray> myData;
    int taskType = 67;
    QMap<int, O_OTaskTableModel*> tables;
    // GUI thread objects: reached through queued calls only.
    O_OAttributeTableModel* attributeModel = nullptr;
    QPointer<O_OTaskMenu> taskMenu;
    bool fileChanged = false;
    QTimer* autoSaveTimer = nullptr;
    // Tests shorten it.
    int autoSaveInterval = AutoSaveInterval;
    // The open-file state, read on the GUI thread; the process's one unless
    // set before the first save.
    QPointer<QtMyFile> files;

public slots:
    void hasTableChanged();
    // Shows a task in the page's task switcher, posted to the GUI thread;
    // an index past the switcher's entries is ignored.
    void setModelVisible(int index);
    // The page shown by the tables view, posted here as it changes.
    void setShownPage(int page);
    // The annotations as the GUI thread last combined them.
    void setAnnotations(const QString& combined);

signals:
    void devicePLCPlusChanged();
    void serialPortPlcTypeChanged();
    void modbusAddressChanged();
    void taskTypeChanged();
    void fileChangedChanged();
    void kindsPublished(int taskType, const QHash<int, quint32>& allowedByPage);
    // A line for the bottom message window (type as Application::popUpMessage).
    void message(int type, const QString& text);
    // The window title gains (true) or loses (false) the mark of unsaved
    // changes; see markedTitle and unmarkedTitle.
    void titleMarkChanged(bool marked);
    // A save ended: written or not.
    void saved(bool ok, const QString& path);
    // A reading was applied to the tables and the menu.
    void opened(bool ok);

private:
    enum class SaveKind { Auto, User, Now };
    QObject* guiObject() const;
    void requestSave(const QString& path, SaveKind kind);
    void writeProgram(const QString& text, const QString& path, const QString& annotations, SaveKind kind);
    void autoSave();
    void createTimer();

    // Until the tables view reports, no page is known and nothing is allowed.
    static constexpr int Unknown = -2;
    int shownPage = Unknown;
    QString annotations;
    // A reading dropped something: the file is saved over only on request.
    bool autoSaveHeld = false;
    // What the close handler on the GUI thread may read of the mark.
    std::atomic<bool> unsavedMirror {false};
    std::atomic<bool> heldMirror {false};
};
