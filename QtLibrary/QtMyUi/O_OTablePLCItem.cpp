/*
 * Adds a hint text to the cells of column 1. clewText may arrive before or after the root and the
 * model item, so set_clewText either fills the hint at once or connects updateHint to the signals
 * of what is absent. After that, each reuse refreshes the hint and pooling empties it.
 */
#include "O_OTablePLCItem.h"

#include "O_OTableBaseModel.h"

#include <QtQuick/private/qquicktext_p.h>

namespace {
constexpr int hintColumn = 1;
}

O_OTablePLCItem::O_OTablePLCItem(QObject* parent)
    : O_OTableTextLeftItem(parent)
{
}

void O_OTablePLCItem::initQuickText() {}

void O_OTablePLCItem::set_clewText(QQuickText* value)
{
    if (clewText == value)
        return;
    clewText = value;
    if (clewText) {
        clewText->setHAlign(QQuickText::AlignLeft);
        clewText->setVAlign(QQuickText::AlignVCenter);
        QFont font = clewText->font();
        font.setPixelSize(18);
        font.setCapitalization(QFont::MixedCase);
        clewText->setFont(font);
        clewText->setWrapMode(QQuickText::NoWrap);
        clewText->setColor(QColor(QStringLiteral("deeppink")));
        // The hint reads the cell's table, found through root.
        if (modelItem && root)
            updateHint();
        else
            connect(this, &O_OTableBaseItem::modelItemChanged, this, &O_OTablePLCItem::updateHint,
                    Qt::UniqueConnection);
        if (!root)
            connect(this, &O_OTableBaseItem::rootChanged, this, &O_OTablePLCItem::updateHint,
                    Qt::UniqueConnection);
    }
    emit clewTextChanged();
}

void O_OTablePLCItem::updateHint()
{
    if (!clewText)
        return;
    O_OTableBaseModel* model = tableModel();
    const int r = row();
    // The last row shows no hint: of 10 rows, rows 0 to 8 can have one and row 9 cannot.
    const bool shown = model && column() == hintColumn && r != model->rowCount() - 1;
    clewText->setVisible(shown);
    if (!shown)
        return;
    const QVariant hint = model->data(r, hintColumn, O_OQTableModel::PLCShortcutVarClew);
    // An invalid hint leaves the text unchanged.
    if (hint.isValid())
        clewText->setText(hint.toString());
}

void O_OTablePLCItem::reused()
{
    O_OTableTextLeftItem::reused();
    updateHint();
}

void O_OTablePLCItem::pooled()
{
    O_OTableTextLeftItem::pooled();
    if (clewText)
        clewText->setText(QString());
}
