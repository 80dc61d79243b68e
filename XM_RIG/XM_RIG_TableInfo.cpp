/*
 * Keeps running counters for the rig and shows two of them, the channel and online counts, in a
 * small two-column table. Event codes arrive through someoneChanged, which adjusts a counter,
 * emits its signal and, for product counts, recomputes the pass rate. The labels are refreshed by
 * the change signals, so code that writes a counter directly must emit the matching signal
 * afterwards.
 */
#include "XM_RIG_TableInfo.h"

#include "La.h"
#include "O_OLayout.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

#include <QtQuick/private/qquickrectangle_p.h>

namespace {

// Returns the label rather than the cell, so that the constructor can connect the value cells to
// their signals.
O_OTextCenterAuto* infoCell(O_OLayout* column, const QString& text, const QColor& colour)
{
    auto cell = new QQuickRectangle(nullptr);
    cell->setColor(colour);
    auto label = new O_OTextCenterAuto(nullptr);
    label->setText(text);
    O_OUi::setParentAnchorsFill(label, cell);
    column->push_back(cell, La(La::Fill), La(La::Fill));
    return label;
}

} // namespace

const QStringList XM_RIG_TableInfo::titles = {QStringLiteral("产品数量"), QStringLiteral("合格数量"),
                                              QStringLiteral("通道数量"), QStringLiteral("在线数量"),
                                              QStringLiteral("合格率")};

XM_RIG_TableInfo::XM_RIG_TableInfo(QQuickItem* parent)
    : QQuickItem(parent)
{
    auto background = new QQuickRectangle(this);
    background->setColor(Qt::black);
    background->setZ(-1);
    O_OUi::anchorsFill(background, this);

    auto row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->spacing = 1;
    O_OTextCenterAuto* values[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
        column->spacing = 1;
        // The shown titles are entries 2 and 3 of the list, and the loop order must match
        // values[0] for channel and values[1] for online.
        infoCell(column, titles.at(2 + i), QColor(0xc3, 0xcf, 0xcd));
        values[i] = infoCell(column, QStringLiteral("----"), Qt::white);
        row->push_back(column, La(La::Fill), La(La::Fill));
    }
    O_OUi::setParentAnchorsMargins(row, this, 1);
    O_OTextCenterAuto* channels = values[0];
    O_OTextCenterAuto* holding = values[1];
    // The signal carries no value: the label reads the field when it fires. The label is the
    // context object, so the connection ends with it.
    connect(this, &XM_RIG_TableInfo::channelChanged, channels, [this, channels] { channels->setText(QString::number(channel)); });
    connect(this, &XM_RIG_TableInfo::onlineChanged, holding, [this, holding] { holding->setText(QString::number(online)); });
}

// Codes 1 and 3 count separately: a qualified product needs both to raise total and qualified.
// Codes 5 and -1 take one off the online count and add one. Other codes change nothing.
void XM_RIG_TableInfo::someoneChanged(int code)
{
    switch (code) {
    case 1:
        ++total;
        emit totalChanged();
        updatePassRate();
        break;
    case 3:
        ++qualified;
        emit qualifiedChanged();
        updatePassRate();
        break;
    case 5:
        --online;
        emit onlineChanged();
        break;
    case -1:
        ++online;
        emit onlineChanged();
        break;
    default:
        break;
    }
}

// No product counted yet is no rate at all, not an infinite one.
void XM_RIG_TableInfo::updatePassRate()
{
    const double rate = total == 0 ? 0.0 : double(qualified) / double(total);
    // qFuzzyCompare is relative, so near zero it is of no use and two zero rates are compared
    // apart. Going from 3 of 4 to 3 of 5 moves the rate from 0.75 to 0.6 and emits the signal.
    if (qFuzzyCompare(rate, passRate) || (qFuzzyIsNull(rate) && qFuzzyIsNull(passRate)))
        return;
    passRate = rate;
    emit passRateChanged();
}
