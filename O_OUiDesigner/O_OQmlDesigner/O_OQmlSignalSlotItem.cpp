/*
 * Lays out one list row as field, combo box, field, combo box. The constructor builds all four
 * cells through the two helpers, and the combo boxes pass through the made member on their way
 * into the layout.
 */
#include "O_OQmlSignalSlotItem.h"

#include "La.h"
#include "O_OLayout.h"
#include "O_OLineEditFrameAuto.h"
#include "O_OUi.h"
#include "Ui.h"

namespace {

// A field between two 3 px spacers.
O_OLayout* spaced(QQuickItem* field)
{
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->push_back(new QQuickItem, La(La::Fixed, 3), La(La::Fill));
    row->push_back(field, La(La::Fill), La(La::Fill));
    row->push_back(new QQuickItem, La(La::Fixed, 3), La(La::Fill));
    return row;
}

QQuickItem* comboBox(UiMade& made)
{
    QObject* created = Ui::instance()->create(Ui::ComboBox);
    auto* item = qobject_cast<QQuickItem*>(created);
    // An object that is no QQuickItem can't be laid out, so it is released here.
    if (created && !item)
        created->deleteLater();
    // A plain item stands in when no combo box was made, so the row keeps its four cells.
    return item ? qobject_cast<QQuickItem*>(made.keep(item)) : new QQuickItem;
}

} // namespace

O_OQmlSignalSlotItem::O_OQmlSignalSlotItem(QQuickItem* parent)
    : O_OListViewDelegateItem(parent)
{
    setLayout(new La(La::Fill), new La(La::HeightPart, 20));
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, this);
    O_OUi::anchorsFill(row, this);
    lineEdit1 = new O_OLineEditFrameAuto;
    comboBox1 = comboBox(made);
    lineEdit2 = new O_OLineEditFrameAuto;
    comboBox2 = comboBox(made);
    row->push_back(spaced(lineEdit1), La(La::Fill), La(La::Fill));
    row->push_back(comboBox1, La(La::Fill), La(La::Fill));
    row->push_back(spaced(lineEdit2), La(La::Fill), La(La::Fill));
    row->push_back(comboBox2, La(La::Fill), La(La::Fill));
}

// Nothing in the row is set from the model, so a reused row keeps its contents.
void O_OQmlSignalSlotItem::reused() {}
