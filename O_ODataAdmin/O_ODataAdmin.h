#pragma once

#include "O_OData.h"
#include "O_OProgramFile.h"
#include "O_ODelayedSave.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

class O_OAnalogOutputRegisterModel;
class O_OAuxiliaryCoilRegisterModel;
class O_OAvalRegisterModel;
class O_OCounterRegisterModel;
class O_OCvalRegisterModel;
class O_OLvalRegisterModel;
class O_OMappingRegisterModel;
class O_OPLCWifiDirectDevice;
class O_OSerialPortPLC;
class O_OSvalRegisterModel;
class O_OSwitchControlQmlInterface;
class O_OSwitchInputQmlInterface;
class O_OTaskControlQmlInterface;
class O_OFileTask;
class O_OTaskMenu;
class O_OTaskTableHost;
class O_OTaskTableModel;
class O_OTimerMRegisterModel;
class O_OTimerTRegisterModel;
class QQuickItem;
class QtComAdministrator;
struct Sender;

// The central object of the older PLC pages and control monitor, published
// to their documents as "dataAdmin": the program being edited, the devices
// pointed at, the handler the monitor polls, the register models and panel
// interfaces, and the controller operations the pages run by name. Lives in
// the GUI thread with the handlers of its links. At the end of the run it
// answers for the program's edit (O_OUnsavedEdits).
class O_ODataAdmin : public O_OData, public O_OUnsavedEdits::Document
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* itemPLC READ getItemPLC WRITE set_itemPLC NOTIFY itemPLCChanged)
    Q_PROPERTY(quint64 firmwareFileSize READ getFirmwareFileSize WRITE set_firmwareFileSize
                   NOTIFY firmwareFileSizeChanged)
    Q_PROPERTY(int currentPack READ getCurrentPack WRITE set_currentPack NOTIFY currentPackChanged)
    Q_PROPERTY(int homePage READ getHomePage WRITE set_homePage NOTIFY homePageChanged)
    Q_PROPERTY(QList<O_OAuxiliaryCoilRegisterModel*> o_oAuxiliaryCoilRegisterModels
                   MEMBER o_oAuxiliaryCoilRegisterModels WRITE set_o_oAuxiliaryCoilRegisterModels
                   NOTIFY o_oAuxiliaryCoilRegisterModelsChanged)
    Q_PROPERTY(QList<O_OAvalRegisterModel*> o_oAvalRegisterModels MEMBER o_oAvalRegisterModels
                   WRITE set_o_oAvalRegisterModels NOTIFY o_oAvalRegisterModelsChanged)
    Q_PROPERTY(QList<O_OCounterRegisterModel*> o_oCounterRegisterModels MEMBER o_oCounterRegisterModels
                   WRITE set_o_oCounterRegisterModels NOTIFY o_oCounterRegisterModelsChanged)
    Q_PROPERTY(QList<O_OCvalRegisterModel*> o_oCvalRegisterModels MEMBER o_oCvalRegisterModels
                   WRITE set_o_oCvalRegisterModels NOTIFY o_oCvalRegisterModelsChanged)
    Q_PROPERTY(QList<O_OLvalRegisterModel*> o_oLvalRegisterModels MEMBER o_oLvalRegisterModels
                   WRITE set_o_oLvalRegisterModels NOTIFY o_oLvalRegisterModelsChanged)
    Q_PROPERTY(QList<O_OMappingRegisterModel*> o_oMappingRegisterModels MEMBER o_oMappingRegisterModels
                   WRITE set_o_oMappingRegisterModels NOTIFY o_oMappingRegisterModelsChanged)
    Q_PROPERTY(QList<O_OSvalRegisterModel*> o_oSvalRegisterModels MEMBER o_oSvalRegisterModels
                   WRITE set_o_oSvalRegisterModels NOTIFY o_oSvalRegisterModelsChanged)
    Q_PROPERTY(QList<O_OTimerMRegisterModel*> o_oTimerMRegisterModels MEMBER o_oTimerMRegisterModels
                   WRITE set_o_oTimerMRegisterModels NOTIFY o_oTimerMRegisterModelsChanged)
    Q_PROPERTY(QList<O_OTimerTRegisterModel*> o_oTimerTRegisterModels MEMBER o_oTimerTRegisterModels
                   WRITE set_o_oTimerTRegisterModels NOTIFY o_oTimerTRegisterModelsChanged)
    Q_PROPERTY(QList<O_OAnalogOutputRegisterModel*> o_oAnalogOutputRegisterModels
                   MEMBER o_oAnalogOutputRegisterModels WRITE set_o_oAnalogOutputRegisterModels
                   NOTIFY o_oAnalogOutputRegisterModelsChanged)
    Q_PROPERTY(int taskIndex READ getTaskIndex WRITE set_taskIndex NOTIFY taskIndexChanged)
    Q_PROPERTY(int taskType READ getTaskType WRITE set_taskType NOTIFY taskTypeChanged)
    Q_PROPERTY(bool canRedo READ getCanRedo WRITE set_canRedo NOTIFY canRedoChanged)
    Q_PROPERTY(bool canUndo READ getCanUndo WRITE set_canUndo NOTIFY canUndoChanged)
    // Plain stores: only the code that changes them says so.
    Q_PROPERTY(int currentIndex READ getCurrentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int isWifiDirectShow READ getIsWifiDirectShow WRITE setIsWifiDirectShow NOTIFY isWifiDirectShowChanged)
    Q_PROPERTY(bool wifiDirectOnline READ getWifiDirectOnline WRITE setWifiDirectOnline NOTIFY wifiDirectOnlineChanged)
    Q_PROPERTY(QString wifiDirectIMEI READ getWifiDirectIMEI CONSTANT)
    // Whether the monitor's controller is there: false while the Wi-Fi
    // direct controller it was opened on is away (its link stays, waiting),
    // or answers nothing while connected, or the serial one answers nothing (its port stays open, waiting) or
    // its port is closed; the monitor's cells then show no state, not the
    // last ones read.
    Q_PROPERTY(bool monitorOnline READ getMonitorOnline NOTIFY monitorOnlineChanged)
    Q_PROPERTY(QList<int> pageMonitorType READ getPageMonitorType WRITE setPageMonitorType
                   NOTIFY pageMonitorTypeChanged)
public:
    // The one data object; its constructor sets it, nothing clears it.
    static O_ODataAdmin* dataAdmin;

    explicit O_ODataAdmin(QObject* parent = nullptr);
    ~O_ODataAdmin() override;

    // The older screens import their types as modules named after them; the
    // standard start-up loads none of them and registers nothing of this.
    static void registerQmlTypes();
    // The tables of the older device list in the settings store ("Device",
    // "PlcPassword", "Korvane4G", "SerialPort"), where missing; the column
    // positions are those the models use.
    static bool createTables();

    // The start-up numbering steps (67, 23, 67) and the moment from which a
    // change of numbering is announced, in ms after construction.
    struct StartUpSteps
    {
        int first = 100;
        int second = 200;
        int third = 300;
        int announce = 500;
    };
    // Tests shorten the steps; set before the constructor runs.
    static StartUpSteps startUpSteps;

    QQuickItem* itemPLC = nullptr;
    quint64 firmwareFileSize = 0;
    int currentPack = 0;
    QList<QByteArray> firmwarePackets;
    int homePage = -1;
    O_OPLCWifiDirectDevice* wifiDirectDevice = nullptr;
    // The serial search the device centre started; a child, made once.
    QPointer<O_OSerialPortPLC> serialSearch;
    // Where the Wi-Fi direct server listens once created: any address, the
    // port the controller's firmware dials; tests narrow it to loopback.
    struct ListenPlace {
        QHostAddress address{QHostAddress::Any};
        quint16 port = 5000;
    };
    // What a data object takes at its making: a run that makes its data
    // object inside the start-up (a probe of the legacy root) sets it first.
    static ListenPlace& wifiDirectListenDefault();
    QHostAddress wifiDirectListenAddress{wifiDirectListenDefault().address};
    quint16 wifiDirectListenPort = wifiDirectListenDefault().port;
    // Each interface and register model appends itself when made (through
    // appendTracked), and leaves its list when destroyed, so no list keeps
    // a dangling pointer for QML or the handlers to call.
    QVector<O_OSwitchControlQmlInterface*> switchOutputInterfaces;
    QVector<O_OSwitchInputQmlInterface*> switchInputInterfaces;
    QVector<O_OTaskControlQmlInterface*> taskControlInterfaces;
    int analogInputUnit0 = 1; // 1 current, 0 voltage
    int analogInputUnit1 = 1;
    bool resendAnalog = false;
    QList<O_OAuxiliaryCoilRegisterModel*> o_oAuxiliaryCoilRegisterModels;
    QList<O_OAvalRegisterModel*> o_oAvalRegisterModels;
    QList<O_OCounterRegisterModel*> o_oCounterRegisterModels;
    QList<O_OCvalRegisterModel*> o_oCvalRegisterModels;
    QList<O_OLvalRegisterModel*> o_oLvalRegisterModels;
    QList<O_OMappingRegisterModel*> o_oMappingRegisterModels;
    QList<O_OSvalRegisterModel*> o_oSvalRegisterModels;
    QList<O_OTimerMRegisterModel*> o_oTimerMRegisterModels;
    QList<O_OTimerTRegisterModel*> o_oTimerTRegisterModels;
    QList<O_OAnalogOutputRegisterModel*> o_oAnalogOutputRegisterModels;
    QList<int> pageMonitorType{1};
    // The program's tables by task number, owned by this object: one per
    // task of numbering 67 (which covers those of 23), made at start.
    QMap<int, O_OTaskTableModel*> taskTables;
    int taskIndex = 0;
    int taskType = 23;
    O_OTaskMenu* taskMenu = nullptr;
    bool canRedo = false;
    bool canUndo = false;
    QList<QString> pointedDevices;
    QPointer<QtComAdministrator> currentAdministrator;
    // The monitor's link is the Wi-Fi direct one, which stays while its
    // controller is away, or the serial one of this port, closed while its
    // cable is out.
    bool monitorOnWifiDirect = false;
    QString monitorSerialPort;
    int currentIndex = -1;
    int isWifiDirectShow = 0;
    bool wifiDirectOnline = false;
    QString wifiDirectIMEI = QStringLiteral("1.连接PLC的Wifi 2.点击此处");
    // Whether the settings menu, not a task, is the shown table; the
    // download of the shown table reads it.
    bool menuVisible = false;

    QQuickItem* getItemPLC() const { return itemPLC; }
    quint64 getFirmwareFileSize() const { return firmwareFileSize; }
    int getCurrentPack() const { return currentPack; }
    int getHomePage() const { return homePage; }
    int getTaskIndex() const { return taskIndex; }
    int getTaskType() const { return taskType; }
    bool getCanRedo() const { return canRedo; }
    bool getCanUndo() const { return canUndo; }
    int getCurrentIndex() const { return currentIndex; }
    void setCurrentIndex(int value) { currentIndex = value; }
    QString getWifiDirectIMEI() const { return wifiDirectIMEI; }
    int getIsWifiDirectShow() const { return isWifiDirectShow; }
    void setIsWifiDirectShow(int value) { isWifiDirectShow = value; }
    bool getWifiDirectOnline() const { return wifiDirectOnline; }
    bool getMonitorOnline() const;
    // The Wi-Fi direct controller is connected and answers what it is sent.
    bool wifiDirectAnswering() const;
    void setWifiDirectOnline(bool value) { wifiDirectOnline = value; }
    QList<int> getPageMonitorType() const { return pageMonitorType; }
    void setPageMonitorType(const QList<int>& value) { pageMonitorType = value; }

    // Appends a register model or panel interface to its list, gives it C++
    // ownership against QML's collector, and drops it from the list when it
    // is destroyed. Called by the model or interface as it is made.
    template <typename List, typename T>
    void appendTracked(List& list, T* object)
    {
        list.append(object);
        m_objects.insert(object, object);
        keepFromQml(object);
        connect(object, &QObject::destroyed, this, [this, &list, object] {
            list.removeAll(object);
            m_objects.remove(object);
        });
    }

    QtComAdministrator* getComNameAdministrator(const QString& name) const;
    QtComAdministrator* getComNameAdministrator() const;
    QList<QtComAdministrator*> pointPlcAdministrators() const;
    void comNameWriteSender(Sender* sender);
    void comNameWriteSender(const QString& name, Sender* sender);
    void emitSender(QtComAdministrator* administrator, const QList<Sender*>& senders);
    void emitCurrentSender(const QList<Sender*>& senders);
    void emitCurrentSender(Sender* sender);
    void writeSenderCurrentIndex(Sender* sender);
    void createPLCWifiDirect();
    // The TCP port the Wi-Fi direct link waits on; 0 when it does not listen.
    quint16 wifiDirectListeningPort() const;
    void addToSqlData();
    // The shown table: the task table under taskIndex; null when there is
    // none.
    O_OTaskTableModel* currentTable() const;

    Q_INVOKABLE QString limitJavaScript(QString js);
    Q_INVOKABLE QString isImei(QString imei);
    // A click on an entry that is offline says so, and how its controller
    // is reached.
    Q_INVOKABLE void listViewItemOnClicked(int index);
    // Makes the Wi-Fi direct entry, which listens for its controller to
    // dial in. Empty when made, else why not (there is one already).
    Q_INVOKABLE QString addWifiDirectEntry();
    Q_INVOKABLE void senderClear(int i);
    Q_INVOKABLE void senderClear();
    Q_INVOKABLE QObject* getO_OSwitchControlQmlInterface(int index);
    Q_INVOKABLE QObject* getO_OSwitchInputQmlInterface(int index);
    Q_INVOKABLE QObject* getO_OTaskControlQmlInterface(int index);
    Q_INVOKABLE void addCommand(QString command);
    Q_INVOKABLE void refreshAttribute();
    Q_INVOKABLE void menuVisibleChanged(bool visible);
    // Edits the shown table by the edit's code, the English word the edit
    // list shows untranslated: "Undo", "Redo", "Copy", "Cut", "Paste",
    // "Delete"; other texts do nothing.
    Q_INVOKABLE void tableEdit(QString edit);
    Q_INVOKABLE void tableEditing(int edit);
    Q_INVOKABLE void pointDevice(QString IMEI);
    Q_INVOKABLE void clearDevice(QString IMEI);
    Q_INVOKABLE bool containsDevice(QString IMEI);
    // Runs an operation by its code, the English label untranslated
    // ("Download Current", ...), so the choice holds in every UI language.
    Q_INVOKABLE QString operationOfPLC(QString operation);
    // The monitor opened from a device entry polls that entry's link; false
    // (and said) when the entry has no open link.
    Q_INVOKABLE bool monitorDeviceRow(int row);
    // Searches every serial port for a controller; the one found takes its
    // entry in the device list with an open link under its port's name.
    // Empty when the search started, else why it did not.
    Q_INVOKABLE QString searchSerialController();
    Q_INVOKABLE bool isSearchingSerial() const;

signals:
    void itemPLCChanged();
    void firmwareFileSizeChanged();
    void currentPackChanged();
    void firmwareTextAppend(const QString& text);
    void homePageChanged();
    void o_oAuxiliaryCoilRegisterModelsChanged();
    void o_oAvalRegisterModelsChanged();
    void o_oCounterRegisterModelsChanged();
    void o_oCvalRegisterModelsChanged();
    void o_oLvalRegisterModelsChanged();
    void o_oMappingRegisterModelsChanged();
    void o_oSvalRegisterModelsChanged();
    void o_oTimerMRegisterModelsChanged();
    void o_oTimerTRegisterModelsChanged();
    void o_oAnalogOutputRegisterModelsChanged();
    void chartViewAppendData(double value1, double value2);
    void chartViewAppendDataOne(int Ai, double value);
    void chartViewUnit(int unit0, int unit1);
    void analogChange(int Ai, int changeEnable, const QString& changeName, const QString& changeUnit,
                      const QString& changeFormula);
    void taskIndexChanged();
    void taskTypeChanged();
    void setModelVisible(uint theIndex);
    void limitButton();
    void canRedoChanged();
    void canUndoChanged();
    void downLoadCompleted();
    void downLoading();
    void currentIndexChanged(int currentIdndex);
    void isWifiDirectShowChanged(int isWifiDirectShow);
    void wifiDirectOnlineChanged(bool wifiDirectOnline);
    void monitorOnlineChanged();
    void pageMonitorTypeChanged(QList<int> pageMonitorType);

public slots:
    void set_itemPLC(QQuickItem* value);
    void toDoPLC(int nameType);
    void set_firmwareFileSize(quint64 value);
    void set_currentPack(int value);
    void set_homePage(int value);
    void set_o_oAuxiliaryCoilRegisterModels(const QList<O_OAuxiliaryCoilRegisterModel*>& value);
    void set_o_oAvalRegisterModels(const QList<O_OAvalRegisterModel*>& value);
    void set_o_oCounterRegisterModels(const QList<O_OCounterRegisterModel*>& value);
    void set_o_oCvalRegisterModels(const QList<O_OCvalRegisterModel*>& value);
    void set_o_oLvalRegisterModels(const QList<O_OLvalRegisterModel*>& value);
    void set_o_oMappingRegisterModels(const QList<O_OMappingRegisterModel*>& value);
    void set_o_oSvalRegisterModels(const QList<O_OSvalRegisterModel*>& value);
    void set_o_oTimerMRegisterModels(const QList<O_OTimerMRegisterModel*>& value);
    void set_o_oTimerTRegisterModels(const QList<O_OTimerTRegisterModel*>& value);
    void set_o_oAnalogOutputRegisterModels(const QList<O_OAnalogOutputRegisterModel*>& value);
    void set_taskIndex(int value);
    void set_taskType(int value);
    void set_canRedo(bool value);
    void set_canUndo(bool value);

private:
    // The older link classes of the library reach the message window, the
    // settings, the device list and the Wi-Fi direct state through these,
    // while this object is the data object.
    void hostOlderLinks();
    // Takes over the port on which the serial search found a controller.
    void openFoundSerialLink(const QString& portName);
    static void releaseOlderLinks();
    static void keepFromQml(QObject* object);
    void watchItemPLC();
    void closeSerialPortDevices();
    void writeSenders(const QList<Sender*>& senders);
    QObject* objectAt(const void* entry) const { return m_objects.value(entry); }
    // Each tracked model or interface as QObject, by its own address.
    QHash<const void*, QObject*> m_objects;
    QPointer<QQuickItem> m_watchedItem;

public:
    // --- Further duties of this object are declared below, each in a
    // block of its own (polling sets, program text, firmware, editing). ---

    // Monitor polling: the Modbus reads each monitor page's kind needs, and
    // the rebuilding of the current link's polling when a page changes
    // (senderClear stops a kind).
public:
    // New requests the caller owns until it hands them to a handler.
    QList<Sender*> switchSender(int kind);
    void awakeAllMonitor();
    Q_INVOKABLE void qmlSwitchSender(int page, int nameType);
    // Cval is a 32-bit pair from register 600 on firmware above 4.4, else one
    // register from 350: the version the current link identified decides.
    bool cvalIs32Bit() const;

    // --- Program text: the whole program as the program file's text and
    // back; the delayed save writes it to the open program file. ---
public:
    // The program file the delayed save writes; empty while none is open.
    QString programFilePath;
    // Reads a program text of either UI language into the tables, the
    // numbering and the settings menu; false when the reading dropped
    // something (said).
    bool analysisFileData(QString& text);
    // The program as the file holds it: tasks 0 to 65 and the menu.
    QString programText() const;
    // The save the user asks for (Save Now): writes the open program to its
    // file even where the delayed save is held; false (and said) when no
    // file is open or the write failed. The caller says the success.
    bool saveNow();
public slots:
    // The delayed save: stops its timer and writes the program file, unless
    // the file was read incompletely or not copied before an upload (said).
    void centralToFile();
signals:
    void programSaved(const QString& path);
    // The tables and the menu hold another program (or none).
    void programOpened();
    // A line about the program file (refused, read in part, kept in a
    // copy, saved or not), said in popUpMessage too: a root without the
    // older message view shows these where the user looks.
    void programMessage(const QString& text);

    // --- Firmware update: the file cut into packets, sent on every pointed
    // device's handler. ---
public:
    Q_INVOKABLE void firmwareOpenFile(QString filePath);
    Q_INVOKABLE void firmwareWrite();
    // A time-stamped line for the firmware page; any thread.
    void firmwareShowMessage(const QString& text);

    // --- Task-table editing: keys on the page item, the undo state of the
    // shown table, the commands a task may hold, the delayed save and the
    // reset of the program. ---
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool limitAttributeType(int type) const;
    Q_INVOKABLE bool enbaleLimitButton(QString command) const;
    Q_INVOKABLE void clearModel();
    // The save follows the last change by this long; tests shorten it.
    int autosaveInterval = 10000;
    // What the tables need of a page (numbering, shown task, the kinds each
    // task takes, the settings menu), as the current page's tables have it:
    // an edit stores the command the user typed, and the shortcut-variable
    // task is told apart.
    O_OTaskTableHost* tableHost = nullptr;
    // The kinds task `page` takes under a numbering; History is a kind the
    // older controllers do not know.
    static QHash<int, quint32> allowedKindsByPage(int taskType);
    // Task table `task` for the page's views; null outside 0 to 66.
    Q_INVOKABLE QObject* taskTable(int task) const;
    // The open program follows the file-task object's open file: a pending
    // edit is written to the file it belongs to, then the new file is read
    // (an empty path closes the program and empties the tables).
    void followFileTask(O_OFileTask* files);
    // Makes the program file at path the open one, on the one way every
    // open takes: the file is read and judged first (a file that is no
    // program, or cannot be read, is refused and said, and the open program
    // stays); then the open file is left (leaveOpenFile), and only when that
    // lets go the tables take the new program. True when path is the open
    // program afterwards. An empty path closes the program unsaved (its
    // file went to the Trash).
    bool openProgramFile(const QString& path);
    // After "save as" wrote the program whole to path: the file left is
    // still offered the pending edit, but one that cannot take it keeps what
    // it had and is owed nothing (the edit is under the new name); then path
    // is opened as openProgramFile does.
    bool openSavedAs(const QString& path);
    // The one way out of the open program: a pending edit is written to
    // its file, or, where that cannot be done (a held save, a failed
    // write), into a copy beside it, and the user is told. False when the
    // edit is on no file: the program stays open with the edit waiting.
    // `outcome`, when given, gets what came of the edit.
    bool leaveOpenFile(O_OUnsavedEdits::Outcome* outcome = nullptr);
    // This object goes: the pending edit is put on a file as leaveOpenFile
    // does, and what it could not put there is left for the end to say.
    void saveOnClose();
    // The end of the run asks, in this thread.
    Settlement settlement() override;
    // An upload from a controller is about to replace the tables: the open
    // program is copied beside its file first (the pending edit when there
    // is one), else the delayed save is held. Called before the first image
    // reaches the tables.
    void keepCopyBeforeUpload();
    // Says where the copy went once more, behind the upload's task lines,
    // which come after the first saying and hide it.
    void sayUploadCopyAgain();
public slots:
    void hasTableChanged();
    // Follows the undo stack of the table now shown.
    void refreshUndoState();
private:
    // Writes the program file whole or leaves it; false after saying why.
    bool writeProgramFile(const QByteArray& bytes, const QString& path, QString* error = nullptr);
    // The open program's edit left for good (the end, this object's own
    // end): what came of it.
    O_OUnsavedEdits::Outcomes settleEdit();
    void sayProgram(const QString& text);
    QPointer<QObject> m_undoFollowed;
    O_OProgramFile m_programFile;
    // Where the last upload's copy went, as it was said.
    QString m_uploadCopyNote;
    // An edit not yet on a file; it outlives the delay's timer when a save
    // was held or failed.
    bool m_pending = false;

public:
    // The program text is composed by a slot of this object's own; looked up
    // by name so the save stays one path whoever arms the timer. The last
    // member: its own flush, as it goes, still finds every other one.
    O_ODelayedSave autosaveTimer{[this] { QMetaObject::invokeMethod(this, "centralToFile", Qt::DirectConnection); }};
};
