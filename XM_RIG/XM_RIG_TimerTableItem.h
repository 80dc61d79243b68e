#pragma once
// One row of the step program: number, type choice and seconds.

#include "O_OListViewItem.h"
#include "UiMade.h"

#include <QList>

class O_OLineEdit2;
class O_OTextCenterAuto;
class QQuickComboBox;
class QQuickRectangle;

class XM_RIG_TimerTableItem : public O_OListViewItem
{
    Q_OBJECT
public:
    explicit XM_RIG_TimerTableItem(QQuickItem* parent = nullptr);

    void reused() override;
    void pooled() override;

    QList<QQuickRectangle*> cells;
    O_OTextCenterAuto* number = nullptr;
    QQuickComboBox* comboBox = nullptr;
    O_OLineEdit2* secondsEdit = nullptr;
    QQuickItem* secondsRow = nullptr;

public slots:
    void comboBoxCurrentIndexChanged();

private:
    void secondsEdited();

    // The type choice.
    UiMade made;
};
