#pragma once

#include "O_ODelayedSave.h"
#include "O_OPLCProgramText.h"
#include "O_OProgramFile.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class O_OAttributeTableModel;
class O_ODocumentLink;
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
// At the end of the run it answers for its edit (O_OUnsavedEdits): composed
// in the GUI thread, settled here.
class O_OPLCDevice : public QObject, public O_OUnsavedEdits::Document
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
    // thread: the tables and the menu are filled on the GUI thread (at once
    // when called there), then the numbering is set here and opened()
    // emitted. A text of the other UI language changes nothing. It switches
    // no file: openProgramFile does.
    Q_INVOKABLE void openFile(const QString& text);
    // Saves to path, or to the open file when path is empty; from any
    // thread. The text is composed on the GUI thread, at once when called
    // there, and written here; a failed write keeps the mark and says so.
    Q_INVOKABLE void saveFile(const QString& path = QString());
    // Saves when changes wait for the autosave, and says so.
    Q_INVOKABLE void saveNow();
    // GUI thread, when the main window closes: the open program is left as
    // every switch leaves it (leaveOpenFile); worker thread 0 runs the write
    // before it stops.
    void saveOnClose();

    // ---- switching the open program: one path for every trigger ----
    enum class OpenResult { Switching, AlreadyOpen, Unreadable, Refused };
    // GUI thread: makes the program file at path, of the program name, the
    // open one (the file list, the tool bar's Open). The file is read and
    // judged first: a file that is no program, or one of the other UI
    // language, is refused with a message and nothing is opened or written.
    // Then the open file is left (leaveOpenFile) and only after that the
    // chosen one becomes the open file and fills the tables, in one step,
    // after which `switched` runs (GUI thread).
    OpenResult openProgramFile(const QString& name, const QString& path, std::function<void()> switched = nullptr);
    // GUI thread: Save As: the program is written to path, which becomes
    // the open file with the edit; a failed write keeps the open file, its
    // edit pending, and says so.
    void saveProgramAs(const QString& path);
    // GUI thread, at the end of the run (O_OUnsavedEdits::settleAll).
    Settlement settlement() override;
    // GUI thread: the one way out of the open program. The program the
    // tables hold is composed now; in this document's thread, when changes
    // wait, it is written to the open file's own path, or, where that cannot
    // be done (a held autosave, a failed write), into a copy beside it
    // ("name(1).txt") and the user is told where. `then` runs on the GUI
    // thread afterwards; it does not run when the changes are on no file.
    void leaveOpenFile(std::function<void()> then);
    // The program a chosen path names: its last part cut before the first
    // ".txt" ("/a/my.txtfile.txt" gives "my").
    static QString programNameOfPath(const QString& path);
    // Any thread: the autosave's delay, for tests; it applies from the next
    // change on.
    Q_INVOKABLE void setAutoSaveInterval(int ms);
    // GUI thread: the open-file state the page works with; tests give their
    // own before the page is used. Null: the process's one.
    static void setFileState(QtMyFile* files);
    static QtMyFile* fileState();
    // Any thread: whether changes wait to be saved (the mark's mirror).
    bool hasUnsavedChanges() const { return unsavedMirror; }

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

    // ---- the link to the controller; worker thread 0 unless said otherwise ----
    // Sets up the serial link of serialPortPlcType: in point mode binds
    // "MKRPLCPoint" to the given port (the first port listed when none is
    // given), in search mode waits for the creator's port report.
    Q_INVOKABLE void createDevicePLCPlus();
    // Starts or renews the serial link and the port search.
    Q_INVOKABLE void startSerialPort();
    // Points the page at a cloud or LAN controller by its name; an empty
    // name changes nothing.
    void pointDevice(const QString& name);
    // The socket of the WiFi-direct controller, from the device registry.
    Q_INVOKABLE void setTcpSocket_PLCWiFi(O_OTcpSocket* socket);
    // Uses (true) or leaves (false) the WiFi-direct link.
    void pointDeviceWiFi(bool on);
    // Puts the WiFi-direct driver back on the current socket while it is the
    // page's driver and the socket is connected; nothing otherwise.
    void reattachWiFi();
    // Makes the driver the page's current one; null: none.
    void deviceOnlinePLC(O_ODevicePLCPlus* driver);
    // A serial driver of this page whose port another page's flag holds (or
    // that no flag holds any more): the port is bound to the driver's own
    // flag again and the user told. True while such a renewal is under way,
    // so that nothing is sent meanwhile.
    bool renewSerialLink(O_ODevicePLCPlus* driver);
    // Compares the controller's numbering with the program's and offers to
    // convert the program.
    void synchronizeTaskType();
    // Makes driver (or none) the page's current driver; whoever follows it
    // (monitor, firmware page) hears devicePLCPlusChanged. This thread only.
    void setDevicePLCPlus(O_ODevicePLCPlus* driver);

    // GUI thread: moves the tables a numbering keeps in other places (scan,
    // dater, shortcut variables) to where `target` keeps them. Refused, with
    // the reason in `refusal`, when the program holds commands in tasks that
    // `target` has no place for. True when the tables were converted.
    static bool convertTables(int target, const QMap<int, O_OTaskTableModel*>& tables, QString* refusal);

    static const QString pointFlag;   // "MKRPLCPoint"
    static const QString searchPrefix; // "MKRPLC"
    // The search tries this many ports, searchStepMs apart: the last 4.5 s
    // after the first at the default step.
    static constexpr int searchPortCount = 10;
    static constexpr int defaultSearchStepMs = 500;
    static int searchStepMs() { return searchStep; }
    // Takes effect for a document whose link is made afterwards.
    static void setSearchStepMs(int ms) { searchStep = qMax(1, ms); }

    // Given port settings: 0 port name (empty: the first port listed), 1 baud
    // rate, 2 data bits, 3 parity, 4 stop bits.
    QMap<int, QString> serialSettings{{0, QString()}, {1, QStringLiteral("115200")},
                                      {2, QStringLiteral("8")}, {3, QStringLiteral("N")}, {4, QStringLiteral("1")}};
    // 1: search the serial ports for the PLC; 0: use the given port.
    int serialPortPlcType = 1;
    // 1 from startSerialPort until the first port report is handled.
    int searchPending = 0;
    // Given to each driver that comes online.
    quint16 modbusAddress = 1;
    // The cloud controller last pointed at, and the one its link serves.
    QString pointName;
    QString pointedName;
    // The WiFi-direct socket; sockets are kept for reuse, never freed.
    O_OTcpSocket* tcpSocket = nullptr;
    // Why no WiFi-direct controller can dial in (the port the page cannot
    // listen on), a copy of the GUI's given with each choice; empty while
    // the page listens.
    QString wifiDirectListenError;
    // Made once each, never freed: the registries keep pointers to them.
    O_ODevicePLCPlus* cloudDevice = nullptr;
    O_ODevicePLCPlus* wifiDevice = nullptr;

    // The numbering question's remembered answer: once asked with the box
    // ticked, the answer given then stands for later mismatches. This
    // thread's, like the rest; the question gets a copy.
    bool doNotPrompt = false;
    QString lastClicked;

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
    // Tests shorten it (setAutoSaveInterval).
    int autoSaveInterval = AutoSaveInterval;

public slots:
    void hasTableChanged();
    // Shows a task in the page's task switcher, posted to the GUI thread;
    // an index past the switcher's entries is ignored.
    void setModelVisible(int index);
    // The page shown by the tables view, posted here as it changes.
    void setShownPage(int page);
    // The annotations as the GUI thread last combined them.
    void setAnnotations(const QString& combined);
    // An upload is about to replace the tables: what the user sees is kept
    // beside the open file first (the autosave would write the controller's
    // program over it): the program the tables hold when changes wait, else
    // the file as it is; the user is told where the copy is. Call in this
    // thread before the upload's first image is posted to the tables.
    void keepCopyBeforeUpload();
    // Says where the copy went once more, behind the upload's task lines,
    // which come after the first saying and hide it. Call in this thread
    // once the last image is posted.
    void sayUploadCopyAgain();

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
    // Close: written only when changes wait and no hold is set, decided
    // in this thread.
    enum class SaveKind { Auto, User, Now };
    QObject* guiObject() const;
    // What the GUI thread composes a program from and where it finds the
    // open file, taken there from the page: never this document's members.
    struct GuiSide {
        QMap<int, O_OTaskTableModel*> tables;
        QPointer<O_OTaskMenu> menu;
        QPointer<QtMyFile> files;
    };
    static GuiSide guiSide();
    // A composed program with the open file's path, taken together.
    struct Composed {
        QString text;
        QString path;
        QString annotations;
        QPointer<QtMyFile> files;
    };
    // GUI thread: false without the page's menu.
    static bool compose(Composed* out);
    // GUI thread: fills the tables and the menu from a reading and hands the
    // numbering, the hold and the annotations to this thread.
    void applyOpened(const O_OPLCProgramText::Reading& reading);
    // GUI thread: the file at path is read and judged; the reading when it
    // is a program of this UI language, else the problem said.
    bool readProgramFile(const QString& path, O_OPLCProgramText::Reading* reading, OpenResult* result);
    void requestSave(const QString& path, SaveKind kind);
    // True when written; a failure keeps the mark and is said.
    bool writeProgram(const Composed& composed, const QString& path, SaveKind kind);
    // This thread: the pending edit of the open file put on a file; true
    // when the switch may go on. `outcome`, when given, gets what came of it.
    bool settleBeforeSwitch(const Composed& composed, O_OUnsavedEdits::Outcome* outcome = nullptr);
    // This thread: the edit left for good (the close, the end of the run).
    O_OUnsavedEdits::Outcomes settleEdit(const Composed& composed);
    // How this document writes a file: through the open-file state's owner.
    static O_OProgramFile::Write writerOf(const QPointer<QtMyFile>& files);
    void clearMark();
    void autoSave();
    void createTimer();
    // The link's helpers (O_OPLCDeviceLink.cpp).
    O_ODevicePLCPlus* makeDriver(int mode);
    O_ODocumentLink* documentLink();
    void serialDriverOnline(O_ODevicePLCPlus* driver);
    void copyPortSettings(int baudRate, int dataBits, int parity, int stopBits);
    // Connects the driver's state to the tool bar; the link helper drops
    // the connections when another driver becomes current.
    QList<QMetaObject::Connection> followDriver(O_ODevicePLCPlus* driver);
    void showSerialPort(bool open, const QString& portName);
    // GUI thread: asks whether to convert the program to the controller's
    // numbering, or converts at once by the remembered answer.
    void askNumbering(int controller, int program, bool convertAtOnce);
    void convertNumbering(int target);

    // The serial, cloud and current-driver logic the Lua tab shares.
    O_ODocumentLink* linkHelper = nullptr;

    // Until the tables view reports, no page is known and nothing is allowed.
    static constexpr int Unknown = -2;
    int shownPage = Unknown;
    QString annotations;
    // Reading, the hold, the way out of the open file and the upload's copy;
    // its hold is this thread's.
    O_OProgramFile programFile;
    // Where the last upload's copy went, as it was said; GUI thread only.
    QString uploadCopyNote;
    // The mark as the GUI thread may read it (the tool bar's Save Now tint).
    std::atomic<bool> unsavedMirror {false};
    static inline int searchStep = defaultSearchStepMs;

public:
    // Made in this document's thread. Run there when the delay ends; run
    // from the GUI thread at quit, where the program is composed. The last
    // member: its own flush, as it goes, still finds every other one.
    std::unique_ptr<O_ODelayedSave> autoSaveTimer;
};
