#pragma once

#include "O_OCommandTableModel.h"

#include <QModelIndex>
#include <QVersionNumber>

// The attribute panel: the command line under the cursor shown as rows of
// attributes. So far it holds the line it shows and can be emptied; the rows
// of each command kind come with the panel's own work.
class O_OAttributeTableModel : public O_OCommandTableModel
{
    Q_OBJECT
public:
    O_OAttributeTableModel();

    // Empties the panel: no rows, no line, no kind.
    void clear();

    int getAttributeType() const;

    // The firmware a command line needs (counter lines only; empty for the
    // rest). The task encoder applies the same rule.
    static QVersionNumber judgeVersion(const QString& text);

    QModelIndex editedIndex;
    int attributeType = Undefined;

signals:
    void attributeTypeChanged();
};
