/*
 * Builds the shared state of the PLC pages: a task menu, a table host and one table for each of 67
 * tasks, tied together by signals. A setter stores a changed value and emits, and the
 * constructor's connections carry it on: a new taskType reaches the host, a new taskIndex reaches
 * the host and the undo state, a new itemPLC moves the event filter. Edit commands from QML go to
 * the table under taskIndex. The database tables are created early in the constructor, and the
 * destructor saves a waiting edit before it deletes the menu.
 */
#include "O_ODataAdmin.h"

#include "O_OComCreator.h"
#include "O_ODeviceModel.h"
#include "O_ODeviceStatusInterface.h"
#include "O_OFileTask.h"
#include "O_OGlobal.h"
#include "O_OKorvane4GModel.h"
#include "O_OPlcPasswordModel.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableRegister.h"
#include "PLC.h"
#include "O_OTaskTableModel.h"
#include "O_OPLCProgramText.h"
#include "QtComAdministrator.h"
#include "Tr.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSqlQuery>

O_ODataAdmin* O_ODataAdmin::dataAdmin = nullptr;
O_ODataAdmin::StartUpSteps O_ODataAdmin::startUpSteps;

namespace {

// Numbering 67 has the most tables (0 to 66); numbering 23 uses the first
// ones of them.
constexpr int TaskTableCount = 67;

// Returns true only when the value changed, which tells the setter to emit. Lists compare by their
// pointers in order, so a list with the same models in the same order counts as unchanged.
template <typename T>
bool storeDataAdminValue(T& member, const T& value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

// The order matters: the menu and host exist before the tables are added, and the host gets its
// starting numbering (23) and task (0) directly, because the connections that would pass them on
// are made afterwards.
O_ODataAdmin::O_ODataAdmin(QObject* parent)
    : O_OData(parent)
    , O_OUnsavedEdits::Document(this)
    , m_programFile(&O_OPLCProgramText::isProgram, [this](const QString& text) { sayProgram(text); })
{
    autosaveTimer.belongsTo([this] { return !calledOff(); });
    // The object constructed last takes this place; the destructor relies on that when it checks
    // whether it is still the current one.
    dataAdmin = this;
    O_OFileTask::dataAdmin = this;
    hostOlderLinks();
    // Its models work on these tables; the settings store has only its own.
    createTables();
    setObjectName(QStringLiteral("O_ODataAdmin!!!"));

    // Made without a parent, so the destructor has to delete it; the host and the tables are
    // children and go with this object.
    taskMenu = new O_OTaskMenu;
    tableHost = new O_OTaskTableHost(this);
    tableHost->taskMenu = taskMenu;
    tableHost->setAllowedKinds(allowedKindsByPage(taskType));
    tableHost->setTaskType(taskType);
    tableHost->setShownTask(taskIndex);
    // Task numbers run from 0 to 66 and serve as map keys, so taskIndex finds its table directly,
    // whichever numbering is in use.
    for (int task = 0; task < TaskTableCount; ++task) {
        auto* table = new O_OTaskTableModel(this);
        table->taskNumber = task;
        taskTables.insert(task, table);
        tableHost->addTable(table);
    }
    // The host follows the numbering whoever changes it (the handlers write
    // the member and emit), and the shown task; every edit arms the save.
    connect(this, &O_ODataAdmin::taskTypeChanged, tableHost, [this] {
        tableHost->setAllowedKinds(allowedKindsByPage(taskType));
        tableHost->setTaskType(taskType);
    });
    connect(this, &O_ODataAdmin::taskIndexChanged, tableHost, [this] { tableHost->setShownTask(taskIndex); });
    // The slot is run by name and directly, so it has finished before the host's signal returns.
    connect(tableHost, &O_OTaskTableHost::hasTableChanged, this, [this] {
        QMetaObject::invokeMethod(this, "hasTableChanged", Qt::DirectConnection);
    });

    // Being direct, this runs inside set_homePage, before the setter returns to its caller.
    connect(this, &O_ODataAdmin::homePageChanged, this, &O_ODataAdmin::closeSerialPortDevices,
            Qt::DirectConnection);

    // The numbering steps 67, 23, 67 as the older pages expect at start: the
    // pages bound to taskType see both numberings once and end on 67.
    QTimer::singleShot(startUpSteps.first, this, [this] { set_taskType(67); });
    // The member starts at 23, so the steps 67, 23, 67 each differ from the value before and each
    // get past the setter's equality check. A step that repeated the current value would signal
    // nothing.
    QTimer::singleShot(startUpSteps.second, this, [this] { set_taskType(23); });
    QTimer::singleShot(startUpSteps.third, this, [this] { set_taskType(67); });
    // The announcement is connected at 500 ms, after the last step at 300 ms, so the start-up
    // changes themselves are not announced. Tests that change the steps must keep this order. Any
    // numbering other than 67 is announced as 23.
    QTimer::singleShot(startUpSteps.announce, this, [this] {
        connect(this, &O_ODataAdmin::taskTypeChanged, this, [this] {
            popUpMsg(taskType == 67 ? Tr::instance()->Task67isComposedOf : Tr::instance()->Task23isComposedOf);
        });
    });

    // Each task has its own table, so showing another one means canUndo and canRedo must be worked
    // out again.
    connect(this, &O_ODataAdmin::taskIndexChanged, this, [this] {
        QMetaObject::invokeMethod(this, "refreshUndoState", Qt::DirectConnection);
    });
    connect(this, &O_ODataAdmin::itemPLCChanged, this, &O_ODataAdmin::watchItemPLC);

    addToSqlData();
    connect(O_OComCreator::instance(), &O_OComCreator::message, this, &O_OData::popUpMsg);
}

O_ODataAdmin::~O_ODataAdmin()
{
    // A window closed within the save's delay leaves the edit here; saved
    // (or put beside its file) before the menu the program text is
    // composed from goes.
    saveOnClose();
    delete taskMenu;
    // If a newer object has taken the place, the static pointer and the hosting of the older links
    // are its own and stay untouched.
    if (dataAdmin == this) {
        dataAdmin = nullptr;
        releaseOlderLinks();
    }
}

void O_ODataAdmin::registerQmlTypes()
{
    qmlRegisterType<O_ODataAdmin>("O_ODataAdmin", 1, 0, "O_ODataAdmin");
    // The PLC page's documents: the numberings and the task tables.
    qmlRegisterUncreatableMetaObject(PLC::staticMetaObject, "PLC", 1, 0, "PLC", QStringLiteral("numberings only"));
    registerO_OTaskTableTypes();
    // The pointDeviceModel property has this pointer type, which is registered here as a metatype
    // and not as a type that QML can name.
    qRegisterMetaType<O_OSqlTableModelBase2*>("O_OSqlTableModelBase2*");
    qmlRegisterUncreatableType<O_OPlcPasswordModel>("O_OPlcPasswordModel", 1, 0, "O_OPlcPasswordModel",
                                                    QStringLiteral("made by the program"));
    qmlRegisterType<O_ODeviceStatusInterface>("O_ODeviceStatusInterface", 1, 0, "O_ODeviceStatusInterface");
    qmlRegisterUncreatableType<O_ODeviceModel>("O_ODeviceModel", 1, 0, "O_ODeviceModel",
                                               QStringLiteral("made by the program"));
}

// Runs on the default database connection, which must be open by then. A table that already exists
// keeps its columns, so changing a statement here does not alter a store made earlier.
bool O_ODataAdmin::createTables()
{
    const QStringList statements{
        QStringLiteral("Create Table If Not Exists Device (Text1 nvarchar(300), Text2 nvarchar(300), "
                       "Text3 nvarchar(300), Id nvarchar(300), Address nvarchar(300), ComWay nvarchar(300), "
                       "ComName nvarchar(300), Postscript nvarchar(300))"),
        QStringLiteral("Create Table If Not Exists PlcPassword (Id nvarchar(300) Primary Key Not NULL, "
                       "First nvarchar(300), Second nvarchar(300))"),
        QStringLiteral("Create Table If Not Exists Korvane4G (Imei nvarchar(300) Primary Key Not NULL, "
                       "Password nvarchar(300))"),
        QStringLiteral("Create Table If Not Exists SerialPort (Name nvarchar(300), BaudRate int, DataBits int, "
                       "Parity int, StopBits int)"),
    };
    bool ok = true;
    for (const QString& statement : statements) {
        QSqlQuery query;
        // The query stands before the && so that it still runs after an earlier one failed; the
        // result is true only when all of them succeeded.
        ok = query.exec(statement) && ok;
    }
    return ok;
}

void O_ODataAdmin::keepFromQml(QObject* object)
{
    // Interfaces are made without a parent; a getter hands them to QML,
    // whose collector would otherwise delete them under their cells.
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
}

// ---- Setters -------------------------------------------------------------

void O_ODataAdmin::set_itemPLC(QQuickItem* value)
{
    // The signal leads to watchItemPLC, which moves the event filter to the new item; null just
    // ends the watch.
    if (storeDataAdminValue(itemPLC, value))
        emit itemPLCChanged();
}

void O_ODataAdmin::toDoPLC(int)
{
}

void O_ODataAdmin::set_firmwareFileSize(quint64 value)
{
    if (storeDataAdminValue(firmwareFileSize, value))
        emit firmwareFileSizeChanged();
}

void O_ODataAdmin::set_currentPack(int value)
{
    if (storeDataAdminValue(currentPack, value))
        emit currentPackChanged();
}

void O_ODataAdmin::set_homePage(int value)
{
    if (storeDataAdminValue(homePage, value))
        emit homePageChanged();
}

// Writes one setter per register list; the name must match the slot and the Changed signal
// declared in the header. appendTracked changes the lists directly and so does not pass through
// these setters or emit their signals.
#define O_ODATAADMIN_LIST_SETTER(Type, name)                                   \
    void O_ODataAdmin::set_##name(const QList<Type*>& value)                   \
    {                                                                          \
        if (storeDataAdminValue(name, value))                                       \
            emit name##Changed();                                              \
    }
O_ODATAADMIN_LIST_SETTER(O_OAuxiliaryCoilRegisterModel, o_oAuxiliaryCoilRegisterModels)
O_ODATAADMIN_LIST_SETTER(O_OAvalRegisterModel, o_oAvalRegisterModels)
O_ODATAADMIN_LIST_SETTER(O_OCounterRegisterModel, o_oCounterRegisterModels)
O_ODATAADMIN_LIST_SETTER(O_OCvalRegisterModel, o_oCvalRegisterModels)
O_ODATAADMIN_LIST_SETTER(O_OLvalRegisterModel, o_oLvalRegisterModels)
O_ODATAADMIN_LIST_SETTER(O_OMappingRegisterModel, o_oMappingRegisterModels)
O_ODATAADMIN_LIST_SETTER(O_OSvalRegisterModel, o_oSvalRegisterModels)
O_ODATAADMIN_LIST_SETTER(O_OTimerMRegisterModel, o_oTimerMRegisterModels)
O_ODATAADMIN_LIST_SETTER(O_OTimerTRegisterModel, o_oTimerTRegisterModels)
O_ODATAADMIN_LIST_SETTER(O_OAnalogOutputRegisterModel, o_oAnalogOutputRegisterModels)
#undef O_ODATAADMIN_LIST_SETTER

void O_ODataAdmin::set_taskIndex(int value)
{
    // The number is not checked against a range: one outside 0 to 66 is stored and signalled, and
    // currentTable then returns null, which its callers here test for.
    if (storeDataAdminValue(taskIndex, value))
        emit taskIndexChanged();
}

void O_ODataAdmin::set_taskType(int value)
{
    if (storeDataAdminValue(taskType, value))
        emit taskTypeChanged();
}

void O_ODataAdmin::set_canRedo(bool value)
{
    if (storeDataAdminValue(canRedo, value))
        emit canRedoChanged();
}

void O_ODataAdmin::set_canUndo(bool value)
{
    if (storeDataAdminValue(canUndo, value))
        emit canUndoChanged();
}

// ---- The page item ---------------------------------------------------------

void O_ODataAdmin::watchItemPLC()
{
    // The pointer turns null by itself when the item is destroyed, so a page that is already gone
    // is skipped.
    if (m_watchedItem)
        m_watchedItem->removeEventFilter(this);
    // Remembered separately because itemPLC already holds the new item when the change is
    // signalled; the former one could not be found otherwise.
    m_watchedItem = itemPLC;
    if (!itemPLC)
        return;
    itemPLC->installEventFilter(this);
    // The page takes the keyboard whenever it is shown or hidden, so its
    // shortcuts reach the filter.
    QQuickItem* item = itemPLC;
    // The item captured is also the sender, so it exists whenever this runs, and the connection
    // ends when either the item or this object goes.
    connect(item, &QQuickItem::visibleChanged, this, [item] { item->forceActiveFocus(); });
}

// ---- Small QML helpers -----------------------------------------------------

QString O_ODataAdmin::limitJavaScript(QString js)
{
    // Keeps digits, the variable y, parentheses, spaces and the signs + - * / % and the point, and
    // drops the rest: "2*y+abc(1)" becomes "2*y+(1)". Whether the remainder is a valid formula is
    // not checked.
    static const QRegularExpression notAllowed(QStringLiteral("[^\\/\\*\\-\\+\\.\\%0123456789y\\(\\) ]"));
    return js.remove(notAllowed);
}

QString O_ODataAdmin::isImei(QString imei)
{
    // Separators are removed before the length is tested, so "12345-6789 012345" gives
    // "123456789012345". With 14 or 16 digits the result is empty. The check digit is not
    // verified.
    static const QRegularExpression notDigit(QStringLiteral("[^0123456789]"));
    imei.remove(notDigit);
    return imei.size() == 15 ? imei : QString();
}


QObject* O_ODataAdmin::getO_OSwitchControlQmlInterface(int index)
{
    // An index out of range yields a null pointer, which has no entry in m_objects, so QML gets
    // null. The lookup by address returns the QObject that appendTracked stored, without a cast
    // from the interface's class.
    return objectAt(switchOutputInterfaces.value(index));
}

QObject* O_ODataAdmin::getO_OSwitchInputQmlInterface(int index)
{
    return objectAt(switchInputInterfaces.value(index));
}

QObject* O_ODataAdmin::getO_OTaskControlQmlInterface(int index)
{
    return objectAt(taskControlInterfaces.value(index));
}

void O_ODataAdmin::addCommand(QString command)
{
    // The edit list's command name; the host decides whether the shown task
    // takes it.
    if (O_OTaskTableModel* table = currentTable())
        table->addCommandStr(command);
}

void O_ODataAdmin::refreshAttribute()
{
    O_ODEBUG << "refreshAttribute";
}

void O_ODataAdmin::menuVisibleChanged(bool visible)
{
    // Only stored, with no signal; code that needs it reads the member at that moment.
    menuVisible = visible;
}

void O_ODataAdmin::tableEdit(QString edit)
{
    O_OTaskTableModel* table = currentTable();
    if (!table)
        return;
    using Edit = void (O_OTaskTableModel::*)();
    // Maps each edit code to a method of the table. The keys are compared exactly, so a translated
    // or lower-case word finds nothing.
    static const QHash<QString, Edit> edits{
        {QStringLiteral("Undo"), &O_OTaskTableModel::undo},   {QStringLiteral("Redo"), &O_OTaskTableModel::redo},
        {QStringLiteral("Copy"), &O_OTaskTableModel::copy},   {QStringLiteral("Cut"), &O_OTaskTableModel::cut},
        {QStringLiteral("Paste"), &O_OTaskTableModel::paste}, {QStringLiteral("Delete"), &O_OTaskTableModel::deleted},
    };
    // An unknown code yields a null method pointer, and the edit is skipped.
    if (const Edit run = edits.value(edit))
        (table->*run)();
}

void O_ODataAdmin::tableEditing(int)
{
}

void O_ODataAdmin::pointDevice(QString IMEI)
{
    // An IMEI is added once however often it is pointed at, which is why clearDevice needs to
    // remove a single entry.
    if (!pointedDevices.contains(IMEI))
        pointedDevices.append(IMEI);
}

void O_ODataAdmin::clearDevice(QString IMEI)
{
    pointedDevices.removeOne(IMEI);
}

bool O_ODataAdmin::containsDevice(QString IMEI)
{
    return pointedDevices.contains(IMEI);
}

O_OTaskTableModel* O_ODataAdmin::currentTable() const
{
    // A lookup with value() does not add an entry for a missing key, so asking for an unknown task
    // leaves the map as it is.
    return taskTables.value(taskIndex);
}

QObject* O_ODataAdmin::taskTable(int task) const
{
    // QML must not collect a table it was handed: this object owns them.
    O_OTaskTableModel* table = taskTables.value(task);
    if (table)
        QQmlEngine::setObjectOwnership(table, QQmlEngine::CppOwnership);
    return table;
}
