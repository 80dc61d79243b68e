/*
 * Shows the model's display text in a text input inset by 3 px on all sides, loading it on each
 * reuse and emptying it on pooling.
 */
#include "O_OTableItemText.h"

#include "O_OTable.h"
#include "O_OTableBaseModel.h"
#include "O_OTextInput.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>

O_OTableItemText::O_OTableItemText(QQuickItem* parent)
    : O_OTableItemBackground(parent)
    , textInput(new O_OTextInput(this))
{
    QQuickAnchors* anchors = QQuickItemPrivate::get(textInput)->anchors();
    anchors->setFill(this);
    anchors->setMargins(3);
}

void O_OTableItemText::reused()
{
    // Comes first because it updates the row and column used for the index below.
    O_OTableItemBackground::reused();
    O_OTableBaseModel* model = view ? view->baseModel : nullptr;
    textInput->setText(model ? model->data(model->index(row, column), Qt::DisplayRole).toString()
                             : QString());
}

void O_OTableItemText::pooled()
{
    O_OTableItemBackground::pooled();
    textInput->setText(QString());
}
