/*
 * Shows one model row as a button, following the view's current index, with a guard for a row
 * object destroyed before its item.
 */
#pragma once

#include "O_OListViewDelegateButton.h"

#include <QPointer>

class O_OTextLeftAuto;

// One candidate word of the completion popup.
class O_OAir724CompleterItem : public O_OListViewDelegateButton
{
    Q_OBJECT
public:
    explicit O_OAir724CompleterItem(QQuickItem* parent = nullptr);

    void modelItemInit() override;
    void reused() override;

    O_OTextLeftAuto* text = nullptr;

private:
    QPointer<QObject> modelItemGuard;

private slots:
    void updateHighlighted();
};
