/*
 * Builds a row's four cells once and refills them whenever the list gives the row to another
 * record. The constructor puts column names in as first texts; reused() then takes index(), looks
 * the record up in the global notificationLog and writes its texts. The row keeps no record
 * itself, so the log has to be set before rows are filled.
 */
#include "XM_RIG_NotificationItem.h"

#include "La.h"
#include "O_OColors.h"
#include "O_OLayout.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "XM_RIG_NotificationWindow.h"

#include <QDateTime>
#include <QtQuick/private/qquickrectangle_p.h>

namespace {
constexpr int notificationRowHeight = 40;
}

XM_RIG_NotificationItem::XM_RIG_NotificationItem(QQuickItem* parent)
    : O_OListViewAbstractButton(parent)
{
    setLayout(new La(La::Fill), new La(La::Fixed, notificationRowHeight));
    auto row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->spacing = 1;
    const QStringList names{QStringLiteral("日期"), QStringLiteral("区域"), QStringLiteral("通道"), QStringLiteral("详情")};
    QList<O_OTextCenterAuto*> texts;
    for (int i = 0; i < names.size(); ++i) {
        auto background = new QQuickRectangle(nullptr);
        background->setColor(darkColor);
        auto text = new O_OTextCenterAuto(nullptr);
        text->setText(names.at(i));
        O_OUi::setParentAnchorsFill(text, background);
        // Zone and channel are narrow; the window's header uses the same widths and must be
        // changed along with these.
        const bool narrow = i == 1 || i == 2;
        row->push_back(background, narrow ? La(La::WidthPart, 6) : La(La::Fill), La(La::Fill));
        backgrounds.append(background);
        texts.append(text);
    }
    dateText = texts.at(0);
    zoneText = texts.at(1);
    channelText = texts.at(2);
    detailText = texts.at(3);
    O_OUi::setParentAnchorsFill(row, this);
}

void XM_RIG_NotificationItem::reused()
{
    const int row = index();
    for (QQuickRectangle* background : qAsConst(backgrounds))
        background->setColor(row % 2 == 0 ? darkColor : lightColor);
    // Without a log or a matching record the row gets its colour but keeps its former texts.
    if (!notificationLog || row < 0 || row >= notificationLog->list.size())
        return;
    const XM_RIG_Notification& n = notificationLog->list.at(row);
    // The stored UTC milliseconds are shown in local time.
    dateText->setText(QDateTime::fromMSecsSinceEpoch(n.time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
    // Indices count from 0, the display from 1. Widening first keeps even 2147483647 from
    // overflowing when 1 is added.
    zoneText->setText(QString::number(qint64(n.zone) + 1) + QStringLiteral("区"));
    channelText->setText(QString::number(qint64(n.channel) + 1) + QStringLiteral("路"));
    detailText->setText(XM_RIG_Notification::detailText(n.kind));
}

// Nothing to release: reused() sets colours and texts again.
void XM_RIG_NotificationItem::pooled()
{
}
