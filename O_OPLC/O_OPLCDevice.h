#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class O_OAttributeTableModel;
class O_ODevicePLCPlus;
class O_OPLC;
class O_OTaskMenu;
class O_OTaskTableModel;

// The program document of the PLC page. It lives in worker thread 0 with the
// driver; the task tables and the attribute panel stay in the GUI thread and
// learn the numbering and the allowed kinds from what it publishes.
class O_OPLCDevice : public QObject
{
    Q_OBJECT
public:
    // The role a page plays under a numbering.
    enum TableClass { NoClass, Ordinary, ScanClass, SystemTimeClass, DaterClass, ShortcutVariableClass, MenuClass };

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
    // The page the tables view shows (0 to 65 a task, 66 the settings menu),
    // -1 while none is known; the driver's operations read it here, in the
    // document's thread.
    int shownPageNumber() const { return shownPage < -1 ? -1 : shownPage; }

    O_OPLC* plcUi = nullptr;
    O_ODevicePLCPlus* devicePLCPlus = nullptr;
    int taskType = 67;
    QMap<int, O_OTaskTableModel*> tables;
    // The settings menu lives in the GUI thread like the tables: reached
    // through queued calls only.
    QPointer<O_OTaskMenu> taskMenu;
    O_OAttributeTableModel* attributeModel = nullptr;
    bool fileChanged = false;

public slots:
    void hasTableChanged();
    // The page shown by the tables view, posted here as it changes.
    void setShownPage(int page);

signals:
    void devicePLCPlusChanged();
    void taskTypeChanged();
    void fileChangedChanged();
    void kindsPublished(int taskType, const QHash<int, quint32>& allowedByPage);

private:
    // Until the tables view reports, no page is known and nothing is allowed.
    static constexpr int Unknown = -2;
    int shownPage = Unknown;
};
