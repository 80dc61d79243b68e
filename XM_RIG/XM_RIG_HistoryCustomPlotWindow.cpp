/*
 * Builds the header strip of a window for one stored channel: a column fills the content item and
 * holds a single row, whose left part carries three centred texts and whose right part is an empty
 * item. The texts are set once, in the constructor.
 */
#include "XM_RIG_HistoryCustomPlotWindow.h"

#include "La.h"
#include "O_OLayout.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

namespace {
constexpr int headerHeight = 35;

O_OTextCenterAuto* headerText(const QString& text)
{
    auto item = new O_OTextCenterAuto(nullptr);
    item->setText(text);
    return item;
}
} // namespace

// The cast picks the QWindow* constructor of QQuickWindow: a bare nullptr would fit the render
// control one as well.
XM_RIG_HistoryCustomPlotWindow::XM_RIG_HistoryCustomPlotWindow(XM_RIG_History* history, const QString& fileName,
                                                               int zone, int channel, QWindow*)
    : QQuickWindow(static_cast<QWindow*>(nullptr))
    , history(history)
{
    auto column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, contentItem());
    O_OUi::anchorsFill(column, contentItem());
    auto header = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    column->push_back(header, La(La::Fill), La(La::Fixed, headerHeight));
    auto names = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    header->push_back(names, La(La::Fill), La(La::Fill));
    header->push_back(new QQuickItem(nullptr), La(La::Fill), La(La::Fill));
    fileText = headerText(fileName);
    // Shown from 1, as in the folder names of a day: zone 0 reads "1区".
    zoneText = headerText(QString::number(zone + 1) + QStringLiteral("区"));
    channelText = headerText(QString::number(channel + 1) + QStringLiteral("路"));
    for (O_OTextCenterAuto* text : {fileText, zoneText, channelText})
        names->push_back(text, La(La::Fill), La(La::Fill));
}
