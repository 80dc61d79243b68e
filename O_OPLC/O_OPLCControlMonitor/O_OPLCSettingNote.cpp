/*
 * Lists the entries of one register kind with their notes, showing the entry name where no note is
 * stored. setObject() fills the model and needs the serial number set before it, since the number
 * is part of each store key. The model exists from the constructor on, so it can be filled while
 * the view still waits for the shared component. The cells get from the table view to this object
 * through a dynamic property and take the serial number and key prefix from it when a note is
 * typed.
 */
#include "O_OPLCSettingNote.h"

#include "O_OGlobal.h"
#include "O_OPLCRegisterPanel.h"
#include "O_OQTableModel.h"
#include "O_OTableBasic.h"
#include "Tr.h"
#include "Ui.h"

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QtQml>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickscrollbar_p.h>

namespace {

const char* const settingNoteProperty = "plcSettingNote";
const QString plainKeyPrefix = QStringLiteral("PLC_");
const QString auxiliaryKeyPrefix = QStringLiteral("PLC_AC_");
const QString auxiliaryKind = QStringLiteral("O_OPLCAuxiliaryCoilRegister");

struct NoteKind {
    const char* who;
    const char* prefix;  // null: the word of the task entries
    int rows;
};

// One line per kind the page offers notes for; the argument is matched
// exactly, case included.
const NoteKind noteKinds[] = {
    {"PLC_SwitchOutput", "Y", 32},
    {"PLC_SwitchInput", "X", 32},
    {"PLC_TaskControl", nullptr, 65},
    {"O_OPLCTimerTRegister", "T", 25},
    {"O_OPLCCounterRegister", "C", 50},
    {"O_OPLCMappingRegister", "R", 50},
    {"O_OPLCTimerMRegister", "M", 50},
    {"O_OPLCCvalRegister", "Cval", 50},
    {"O_OPLCAvalRegister", "Aval", 50},
    {"O_OPLCSvalRegister", "Sval", 25},
    {"O_OPLCLvalRegister", "Lval", 25},
    {"O_OPLCAuxiliaryCoilRegister", "", 50},
};

// Null for a name that is not in the table.
const NoteKind* findNoteKind(const QString& who)
{
    for (const NoteKind& kind : noteKinds) {
        if (who == QLatin1String(kind.who))
            return &kind;
    }
    return nullptr;
}

// Auxiliary entries are a letter for the tens and a digit for the ones: row 23 is 'A' + 2 and 3,
// so "C3", and row 49 is "E9". The others are the prefix and at least two digits: "Y" with row 7
// gives "Y07". The names are part of the store keys, so another format would lose the notes
// already stored.
QString noteEntryName(const QString& who, const QString& prefix, int row)
{
    if (who == auxiliaryKind)
        return QChar(QLatin1Char('A').unicode() + row / 10) + QString::number(row % 10);
    return prefix + QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
}

} // namespace

O_OPLCSettingNote::O_OPLCSettingNote(QQuickItem* parent)
    : QQuickItem(parent)
    , model(new O_OQTableModel(this))
    , keyPrefix(plainKeyPrefix)
{
    buildViewWhenFactoryFree();
}

// Null when there is no view or it does not carry the property set in buildView().
O_OPLCSettingNote* O_OPLCSettingNote::ofView(const QObject* view)
{
    return view ? qobject_cast<O_OPLCSettingNote*>(view->property(settingNoteProperty).value<QObject*>()) : nullptr;
}

// Only takes the number and tells of the change; the rows keep their notes until setObject() reads
// them again.
void O_OPLCSettingNote::set_serialNumber(QString value)
{
    if (value == serialNumber)
        return;
    serialNumber = value;
    emit serialNumberChanged();
}

void O_OPLCSettingNote::setObject(QString who)
{
    const NoteKind* kind = findNoteKind(who);
    if (!kind) {
        // An unknown kind empties the table, while both prefixes keep their last values.
        model->setRowCount(0);
        model->setColumnCount(2);
        return;
    }
    entryPrefix = kind->prefix ? QString::fromLatin1(kind->prefix) : Tr::instance()->taskCX;
    // The cells build their keys from this prefix too, so it has to change together with the rows.
    // Auxiliary entry "C3" is stored under the serial number followed by "PLC_AC_C3".
    keyPrefix = who == auxiliaryKind ? auxiliaryKeyPrefix : plainKeyPrefix;
    model->setRowCount(kind->rows);
    model->setColumnCount(2);
    for (int row = 0; row < kind->rows; ++row) {
        const QString name = noteEntryName(who, entryPrefix, row);
        const QString note = O_OPLCRegisterPanel::storedNote(serialNumber + keyPrefix + name);
        model->setData(row, 0, name);
        // An empty stored note counts as absent, so clearing a note brings back the entry name at
        // the next filling.
        model->setData(row, 1, note.isEmpty() ? name : note);
    }
    // Rows that the view kept loaded show the new kind too.
    if (kind->rows > 0)
        model->setDataChanged(0, 0, kind->rows - 1, 1);
}

void O_OPLCSettingNote::buildViewWhenFactoryFree()
{
    if (!Ui::instance()->component->isCompletePending()) {
        buildView();
        return;
    }
    // Without a parent the timer outlives this view if need be; it then finds the guarded pointer
    // null and only deletes itself.
    auto* wait = new QTimer;
    wait->setInterval(O_OPLCRegisterPanel::factoryRetryMs);
    QPointer<O_OPLCSettingNote> notes(this);
    connect(wait, &QTimer::timeout, wait, [wait, notes] {
        if (Ui::instance()->component->isCompletePending())
            return;
        // Stopping at once keeps another timeout from building a second view before the deferred
        // delete runs.
        wait->stop();
        wait->deleteLater();
        if (notes)
            notes->buildView();
    });
    wait->start();
}

void O_OPLCSettingNote::buildView()
{
    auto* table = qobject_cast<O_OTableBasic*>(Ui::instance()->create(Ui::O_OTableBasic,
                                                                      QStringLiteral("O_OPLCSettingNoteItem")));
    // On failure the view stays null and the model goes on without being shown.
    if (!table) {
        O_ODEBUG << "notes view without its table";
        return;
    }
    view = table;
    // The cells reach this object only through this property; without it typed() drops the edit.
    view->setProperty(settingNoteProperty, QVariant::fromValue<QObject*>(this));
    auto* grid = new QQuickRectangle(view);
    grid->setColor(QColor(0x80, 0x80, 0x80));
    grid->setZ(-1);
    // The grey rectangle lies behind the cells and gets its size only from the content, so it is
    // connected before the model is set.
    connect(view, &QQuickFlickable::contentHeightChanged, grid, [grid, table] { grid->setHeight(table->contentHeight()); });
    connect(view, &QQuickFlickable::contentWidthChanged, grid, [grid, table] { grid->setWidth(table->contentWidth()); });
    view->setModel(QVariant::fromValue<QObject*>(model));
    // The parent item makes the table visible here, the parent makes it go with this object.
    view->setParentItem(this);
    view->setParent(this);
    QQuickItemPrivate::get(view)->anchors()->setFill(this);
    if (auto* attached = qobject_cast<QQuickScrollBarAttached*>(
            qmlAttachedPropertiesObject<QQuickScrollBar>(view, true))) {
        if (auto* bar = qobject_cast<QQuickScrollBar*>(Ui::instance()->create(Ui::ScrollBar))) {
            bar->setParent(view);
            attached->setVertical(bar);
        }
    }
}
