#pragma once
// The rig's history window "数据保存": the recorded days, the 16 areas, and
// the history charts of the chosen day and area, eight at a time, each of
// which can be enlarged; "导出Excel" writes the day's report.

#include "XM_RIG_History.h"

#include <QList>
#include <QQuickWindow>
#include <QStringList>

#include <functional>

class O_OButtonCenterTextImage;
class O_OGroupBox;
class O_OItemDelegateTextFrame;
class O_OListViewOld;
class O_OStackLayoutView;
class O_OTextLeftAuto;
class XM_RIG_CustomPlotHistory;

class XM_RIG_HistoryWindow : public QQuickWindow
{
    Q_OBJECT
public:
    // Asks for the report's file name, proposing one; calls back with the
    // chosen path (empty: cancelled). The rig uses a save dialog; tests
    // answer themselves.
    using AskFileName = std::function<void(const QString& proposed, const std::function<void(const QString&)>& done)>;
    static AskFileName& askFileName();

    // "历史记录文件夹: " and the absolute folder the days are read from.
    static QString folderText();

    XM_RIG_HistoryWindow(XM_RIG_History* history, QWindow* parent = nullptr);
    ~XM_RIG_HistoryWindow() override;

    void readFile();
    void selectDay(const QString& day);
    void selectArea(int area);
    void exportDay();

    XM_RIG_History* history = nullptr;
    O_OListViewOld* dayList = nullptr;
    O_OStackLayoutView* chartStack = nullptr;
    QString selectedDay;
    int selectedArea = 0;
    QList<XM_RIG_CustomPlotHistory*> charts;

    QList<O_OItemDelegateTextFrame*> areaButtons;
    QList<O_OItemDelegateTextFrame*> pageButtons;
    O_OItemDelegateTextFrame* exportButton = nullptr;
    QList<O_OButtonCenterTextImage*> cornerButtons;
    QList<QQuickItem*> placeholders;
    O_OTextLeftAuto* folderLine = nullptr;

private:
    void showFile(const QString& date, int area, int channel, const XM_RIG_History::SaveList& samples);
    void showPage(int page);
    void toggleEnlarged(int channelNumber);

    QList<QQuickItem*> cells;
    QList<O_OGroupBox*> boxes;
    QList<bool> enlarged;
};

// The window built last and its day names, which the day rows read.
extern XM_RIG_HistoryWindow* historyWindow;
extern QStringList historyModel;
