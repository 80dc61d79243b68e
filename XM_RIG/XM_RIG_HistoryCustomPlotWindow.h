#pragma once
// A window for one stored channel file: a header naming the file, the zone
// and the channel. It shows nothing below the header.

#include <QQuickWindow>

class O_OTextCenterAuto;
class XM_RIG_History;

class XM_RIG_HistoryCustomPlotWindow : public QQuickWindow
{
    Q_OBJECT
public:
    // Zone and channel count from 0; the window has no parent window.
    XM_RIG_HistoryCustomPlotWindow(XM_RIG_History* history, const QString& fileName, int zone, int channel,
                                   QWindow* parent = nullptr);

    XM_RIG_History* history = nullptr;
    O_OTextCenterAuto* fileText = nullptr;
    O_OTextCenterAuto* zoneText = nullptr;
    O_OTextCenterAuto* channelText = nullptr;
};
