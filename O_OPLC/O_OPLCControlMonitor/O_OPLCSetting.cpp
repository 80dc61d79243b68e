/*
 * Builds one five-row table per analog input, fills it with default texts, lays the stored texts
 * over them and passes the result to the analog input panel and its charts. The tables may come
 * later than the constructor, because building waits for the shared component; a call of
 * setAnalogInput before that only leaves the panel and serial number for the build to use. The
 * models hold the state in between: column 0 is the label, which is also part of the store key,
 * and column 1 is the text or, in the two choice rows, the choices and the chosen text under their
 * own roles.
 */
#include "O_OPLCSetting.h"

#include "La.h"
#include "O_OKeyValueModel.h"
#include "O_OLayout.h"
#include "O_OMySql2.h"
#include "O_OPLCAnalogInputRegister.h"
#include "O_OPLCCustomPlot.h"
#include "O_OPLCRegisterPanel.h"
#include "O_OQTableModel.h"
#include "O_OTableBasic.h"
#include "Tr.h"
#include "Ui.h"

#include <QColor>
#include <QTimer>
#include <QtQml>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickgroupbox_p.h>
#include <QtQuickTemplates2/private/qquickscrollbar_p.h>

namespace {

constexpr int settingRows = 5;
const QColor settingBackground(0x00, 0x00, 0x8B); // darkblue
// Maps 4 to 0 and 20 to 100: a reading y of 12 gives (8*100)/16 = 50.
const QString settingDefaultFormula = QStringLiteral("((y-4)*100)/(20-4)");

QString settingLabel(const QString& word)
{
    // The colon becomes part of the store key, since keyOf() uses the label as shown. Another
    // label text means another key, and the setting stored under the old one is no longer found.
    return word + QLatin1Char(':');
}

} // namespace

O_OPLCSetting::O_OPLCSetting(QQuickItem* parent)
    : QQuickItem(parent)
{
    buildWhenFactoryFree();
}

void O_OPLCSetting::buildWhenFactoryFree()
{
    // While a creation by the shared component is still pending, the build is put off and tried
    // again at each timeout.
    if (!Ui::instance()->component->isCompletePending()) {
        build();
        return;
    }
    // The timer has no parent and deletes itself. If the settings view goes first, the guarded
    // pointer turns null and the timer ends without building.
    auto* wait = new QTimer;
    wait->setInterval(O_OPLCRegisterPanel::factoryRetryMs);
    QPointer<O_OPLCSetting> settings(this);
    connect(wait, &QTimer::timeout, wait, [wait, settings] {
        if (Ui::instance()->component->isCompletePending())
            return;
        // Stopped before the deferred delete, so that no further timeout can build the tables a
        // second time.
        wait->stop();
        wait->deleteLater();
        if (settings)
            settings->build();
    });
    wait->start();
}

void O_OPLCSetting::build()
{
    column = new O_OLayout(O_OLayout::Column, false, this);
    QQuickItemPrivate::get(column)->anchors()->setFill(this);
    buildTable(0);
    buildTable(1);
    // Comes after both tables, because nothing is applied until both models exist.
    setConversion();
}

// If the box or the table cannot be made, tables[index] and models[index] stay null;
// setAnalogInput() and setConversion() check for that.
void O_OPLCSetting::buildTable(int index)
{
    auto* box = qobject_cast<QQuickGroupBox*>(Ui::instance()->create(Ui::GroupBox));
    auto* table = qobject_cast<O_OTableBasic*>(Ui::instance()->create(Ui::O_OTableBasic,
                                                                      QStringLiteral("O_OPLCSettingItem")));
    if (!box || !table) {
        delete box;
        delete table;
        return;
    }
    box->setTitle(QStringLiteral("Ai%1").arg(index));
    tables[index] = table;
    // The cells find their panel, serial number and input through the table, so these are set
    // before the model is attached. The object name "0" or "1" selects the input and ends the
    // store key.
    table->setProperty("plcAnalogInputRegister", QVariant::fromValue<QObject*>(panel.data()));
    table->setProperty("serialNumber", serialNumber);
    table->setObjectName(QString::number(index));
    // With pooling, a cell holding a combo box could come back for a text row and get a line edit
    // on top of it.
    table->setReuseItems(false);
    auto* background = new QQuickRectangle(table);
    background->setColor(settingBackground);
    background->setZ(-1);
    // The background has no size of its own and takes it from the content, so both connections are
    // made before the model brings in rows.
    connect(table, &QQuickFlickable::contentHeightChanged, background,
            [background, table] { background->setHeight(table->contentHeight()); });
    connect(table, &QQuickFlickable::contentWidthChanged, background,
            [background, table] { background->setWidth(table->contentWidth()); });
    models[index] = new O_OQTableModel(this);
    models[index]->setRowCount(settingRows);
    models[index]->setColumnCount(2);
    // The defaults go first: readStored() builds its keys from the labels written here and then
    // replaces only the values that have a stored text.
    fillDefaults(index);
    readStored(index);
    table->setModel(QVariant::fromValue<QObject*>(models[index]));
    table->setParent(box);
    box->setContentItem(table);
    box->setParent(this);
    column->push_back(box, La(La::Fill), La(La::Fill));
    if (auto* attached = qobject_cast<QQuickScrollBarAttached*>(
            qmlAttachedPropertiesObject<QQuickScrollBar>(table, true))) {
        if (auto* bar = qobject_cast<QQuickScrollBar*>(Ui::instance()->create(Ui::ScrollBar))) {
            bar->setParent(table);
            attached->setVertical(bar);
        }
    }
}

void O_OPLCSetting::fillDefaults(int index)
{
    const Tr* tr = Tr::instance();
    O_OQTableModel* model = models[index];
    model->setData(0, 0, settingLabel(tr->currentDL + QLatin1Char('/') + tr->voltage));
    // The order of the choices matters: a cell reports any index but 0 as voltage in this row and
    // as a yes in the next.
    model->setData(0, 1, QStringList{tr->currentDL, tr->voltage}, choicesRole);
    model->setData(1, 0, settingLabel(tr->isConversion));
    model->setData(1, 1, QStringList{tr->NoF, tr->YesS}, choicesRole);
    model->setData(2, 0, settingLabel(tr->conversionName));
    model->setData(2, 1, index == 0 ? tr->temperature : tr->liquidLevel);
    model->setData(3, 0, settingLabel(tr->conversionUnit));
    model->setData(3, 1, index == 0 ? QStringLiteral("℃") : QStringLiteral("cm"));
    model->setData(4, 0, settingLabel(tr->conversionFormula));
    model->setData(4, 1, settingDefaultFormula);
}

// With serial number "S1", label "Name:" and index 1 the key is "S1Name:_1".
// O_OPLCSettingItem::key() builds the same text by itself; if the two differ, edits are stored
// where they are not read back.
QString O_OPLCSetting::keyOf(int index, int row) const
{
    return serialNumber + models[index]->data(row, 0, 0).toString() + QLatin1Char('_') + QString::number(index);
}

// An empty stored text counts as absent: the row keeps what it shows.
void O_OPLCSetting::readStored(int index)
{
    for (int row = 0; row < settingRows; ++row) {
        const QString text = O_OPLCRegisterPanel::storedNote(keyOf(index, row));
        if (text.isEmpty())
            continue;
        // The two choice rows keep their list under choicesRole, so the stored text goes beside it
        // under chosenRole.
        models[index]->setData(row, 1, text, row < 2 ? chosenRole : Qt::DisplayRole);
    }
}

void O_OPLCSetting::setAnalogInput(QObject* obj, QString number)
{
    serialNumber = number;
    // A null object keeps the panel set before, while an object of another type clears it.
    if (obj)
        panel = qobject_cast<O_OPLCAnalogInputRegister*>(obj);
    for (int index = 0; index < 2; ++index) {
        if (!tables[index])
            continue;
        tables[index]->setProperty("plcAnalogInputRegister", QVariant::fromValue<QObject*>(panel.data()));
        tables[index]->setProperty("serialNumber", serialNumber);
        // The view was built before the page named the device: its stored
        // settings are read now and shown in the cells already made.
        fillDefaults(index);
        // fillDefaults() does not touch the chosen texts. Without clearing them, a device with
        // nothing stored would show the choices of the previous one.
        models[index]->setData(0, 1, QVariant(), chosenRole);
        models[index]->setData(1, 1, QVariant(), chosenRole);
        readStored(index);
        models[index]->setDataChanged(0, 0, settingRows - 1, 1);
    }
    setConversion();
}

// Does nothing until the panel and both models are there, so the build and setAnalogInput() can
// each call it, whichever comes first.
void O_OPLCSetting::setConversion()
{
    if (!panel || !models[0] || !models[1])
        return;
    const Tr* tr = Tr::instance();
    for (int index = 0; index < 2; ++index) {
        O_OQTableModel* model = models[index];
        const bool input = index == 1;
        // A row without a chosen text equals neither word and so counts as current and as no
        // conversion, matching the first entry that the combo box then shows.
        panel->setIsV(input, model->data(0, 1, chosenRole).toString() == tr->voltage);
        panel->setIsConversion(input, model->data(1, 1, chosenRole).toString() == tr->YesS);
        panel->chart(input)->setConversion(model->data(2, 1, 0).toString(), model->data(3, 1, 0).toString(),
                                           model->data(4, 1, 0).toString());
    }
}
