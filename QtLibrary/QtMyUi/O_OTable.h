#pragma once

#include "O_OTableView.h"

#include <QList>

class O_OTableBaseModel;
class QQuickRectangle;

// Table view over an O_OTableBaseModel whose O_OTableItem cells size their own
// columns: an equal share of the table's width, or the fraction in `widths`.
class O_OTable : public O_OTableView
{
    Q_OBJECT
public:
    explicit O_OTable(QQuickItem* parent = nullptr);

    static QString createUi(const QString& delegateType);
    void modelInit();
    void backgroundInit();

    QQuickRectangle* background = nullptr;
    O_OTableBaseModel* baseModel = nullptr;
    QList<double> widths;

signals:
    // Emitted by the user that changed `baseModel` (after modelInit) or `widths`.
    void modelChanged();
    void widthsChanged();

private:
    void refreshCells(const QModelIndex& topLeft, const QModelIndex& bottomRight);
};
