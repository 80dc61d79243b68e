/*
 * Builds the row and keeps its buttons exclusive by a loop of two signals: a checked button emits
 * the row's exclusive signal, whose handler unchecks the others. setChecked ends that loop,
 * because it does nothing when the state is already right.
 */
#include "XM_RIG_ChoiceRow.h"

#include "La.h"
#include "O_OLayout.h"
#include "O_ORadioButton.h"
#include "O_OTextLeftAuto.h"

namespace {
const char buttonsProperty[] = "buttons";
}

O_OLayout* XM_RIG_ChoiceRow::create(const QStringList& texts)
{
    auto row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    auto list = new QList<O_ORadioButton*>;
    QObject::connect(row, &QObject::destroyed, [list] { delete list; });
    // Stored as a plain void pointer, so buttons() must cast back to exactly this list type.
    row->setProperty(buttonsProperty, QVariant::fromValue(static_cast<void*>(list)));
    for (const QString& text : texts) {
        auto button = new O_ORadioButton(nullptr);
        button->text->setText(text);
        row->push_back(button, La(La::Fill), La(La::Fill));
        list->append(button);
        // Unchecking emits nothing further, so clearing the others does not start another round.
        QObject::connect(button, &O_ORadioButton::checkedChanged, row, [row, button] {
            if (button->checked)
                emit row->exclusive(button, -1);
        });
    }
    QObject::connect(row, &O_OLayout::exclusive, row, [list](QObject* origin, int e) {
        // With three buttons, exclusive(nullptr, 1) checks button 1; its checkedChanged then emits
        // exclusive(button, -1), which clears 0 and 2 in the loop below.
        if (e >= 0 && e < list->size()) {
            setChecked(list->at(e), true);
            return;
        }
        for (O_ORadioButton* button : qAsConst(*list)) {
            if (button != origin)
                setChecked(button, false);
        }
    });
    return row;
}

QList<O_ORadioButton*>* XM_RIG_ChoiceRow::buttons(const QQuickItem* row)
{
    // A null row, or one without the property, gives a null list.
    return row ? static_cast<QList<O_ORadioButton*>*>(row->property(buttonsProperty).value<void*>())
               : nullptr;
}

void XM_RIG_ChoiceRow::setChecked(O_ORadioButton* button, bool checked)
{
    if (button->checked == checked)
        return;
    // Flag and mark change before the signal, so its handlers read the new state.
    button->checked = checked;
    button->checkedRefresh();
    emit button->checkedChanged();
}

int XM_RIG_ChoiceRow::checkedIndex(const QQuickItem* row)
{
    const QList<O_ORadioButton*>* list = buttons(row);
    if (!list)
        return -1;
    for (int i = 0; i < list->size(); ++i) {
        if (list->at(i)->checked)
            return i;
    }
    return -1;
}
