/*
 * Holds pointers to cells built once, so that a pooled row can show another record without new
 * items.
 */
#pragma once
// One row of the notification window: date, zone, channel and detail.

#include "O_OListViewAbstractButton.h"

#include <QList>

class O_OTextCenterAuto;
class QQuickRectangle;

class XM_RIG_NotificationItem : public O_OListViewAbstractButton
{
    Q_OBJECT
public:
    // The default parent lets qmlRegisterType create rows without arguments.
    explicit XM_RIG_NotificationItem(QQuickItem* parent = nullptr);

    void reused() override;
    void pooled() override;

    QList<QQuickRectangle*> backgrounds;
    O_OTextCenterAuto* dateText = nullptr;
    O_OTextCenterAuto* zoneText = nullptr;
    O_OTextCenterAuto* channelText = nullptr;
    O_OTextCenterAuto* detailText = nullptr;
};
