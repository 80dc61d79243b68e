/*
 * Builds a Qt Quick window in which a user picks a recorded day and an area and sees sixteen
 * channel charts, eight to a page. A new choice goes through readFile(), which empties the charts
 * and queues one read per channel on the history object; the results come back by signal to
 * showFile(), which drops those that no longer match selectedDay and selectedArea. The chart stack
 * holds the two pages first and then one placeholder per channel, into which a channel's box is
 * moved while it is enlarged. Exporting asks for a path through a replaceable function and queues
 * the report on the same history object.
 */
#include "XM_RIG_HistoryWindow.h"

#include "La.h"
#include "O_OButtonCenterTextImage.h"
#include "O_OColor.h"
#include "O_OFrame.h"
#include "O_OGroupBox.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OLayout.h"
#include "O_OListViewBuild.h"
#include "O_OListViewOld.h"
#include "O_OQTableModel.h"
#include "O_OStackLayoutView.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OUi.h"
#include "XM_RIG_CustomPlotHistory.h"
#include "XM_RIG_CustomPlotTop.h"
#include "XM_RIG_HistoryItem.h"

#include <QDir>
#include <QFileDialog>
#include <QtQml>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <qcustomplot.h>

// Null before the first window is constructed and after the window it points to is destroyed, so a
// reader has to check it.
XM_RIG_HistoryWindow* historyWindow = nullptr;
// The constructor takes the list's row count from its size, so a later change of the names needs a
// new setRowCount() as well.
QStringList historyModel;

namespace {

// Must equal the 2 pages x 2 rows x 4 charts built in the constructor; with a larger value some
// chart entries would stay null and readFile() would call through them.
constexpr int historyChannels = 16;
constexpr int captionHeight = 35;
constexpr int folderLineHeight = 26;
const QColor chosenFill(0xAD, 0xD8, 0xE6);
const QColor frameBlue(0x00, 0x00, 0x8B);

O_OTextCenterAuto* caption(const QString& text)
{
    auto item = new O_OTextCenterAuto(nullptr);
    item->setText(text);
    return item;
}

// The flag sets just the first fill; selectArea() and showPage() repaint the frames later.
O_OItemDelegateTextFrame* historyButton(const QString& text, bool chosen)
{
    auto cell = new O_OItemDelegateTextFrame(nullptr);
    cell->text->setText(text);
    cell->frame->setBorder(frameBlue);
    cell->frame->setColor(chosen ? chosenFill : QColor(Qt::transparent));
    return cell;
}

// Connects nothing if the background is not a button. The context object ends the connection when
// it is destroyed, so an action that captures the window is not called after it.
void onPress(QObject* background, QObject* context, const std::function<void()>& action)
{
    if (auto button = qobject_cast<QQuickAbstractButton*>(background))
        QObject::connect(button, &QQuickAbstractButton::clicked, context, action);
}

// The day folders under "./history", oldest first.
QStringList recordedDays()
{
    // The order is that of the text, which agrees with time only for year-first, zero-padded
    // names. A folder that does not exist gives an empty list, and the window then opens with no
    // day selected.
    QStringList days = QDir(XM_RIG_History::folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    days.removeDuplicates();
    days.sort();
    return days;
}

} // namespace

QString XM_RIG_HistoryWindow::folderText()
{
    // A relative folder is resolved against the working directory at the moment of the call.
    return QStringLiteral("历史记录文件夹: %1").arg(QFileInfo(XM_RIG_History::folder()).absoluteFilePath());
}

// Returns a reference to the one stored function, so assigning to the result replaces the way
// every later export asks for its name.
XM_RIG_HistoryWindow::AskFileName& XM_RIG_HistoryWindow::askFileName()
{
    static AskFileName ask = [](const QString& proposed, const std::function<void(const QString&)>& done) {
        // One dialog for the life of the process: it remembers the folder
        // last used.
        static QFileDialog* fileDialog = nullptr;
        // The dialog is connected once, while each request brings its own callback. The connection
        // therefore calls whatever is stored here; connecting anew per request would run the older
        // callbacks again.
        static std::function<void(const QString&)> pending;
        if (!fileDialog) {
            fileDialog = new QFileDialog(nullptr, QString(), QDir::currentPath(), QStringLiteral("Excel(*.xlsx)"));
            fileDialog->setViewMode(QFileDialog::List);
            fileDialog->setAcceptMode(QFileDialog::AcceptSave);
            fileDialog->setDefaultSuffix(QStringLiteral("xlsx"));
            QObject::connect(fileDialog, &QFileDialog::fileSelected, [](const QString& path) {
                if (pending)
                    pending(path);
            });
        }
        // Stored before open(), which returns at once; the chosen path arrives later through
        // fileSelected.
        pending = done;
        fileDialog->selectFile(proposed);
        fileDialog->open();
    };
    return ask;
}

// The parent argument is not passed on, so the window is top-level. The order of the steps
// matters: the day is chosen before the day rows are requested, and reading starts after the
// charts exist and the signal is connected.
XM_RIG_HistoryWindow::XM_RIG_HistoryWindow(XM_RIG_History* history, QWindow*)
    : QQuickWindow(static_cast<QWindow*>(nullptr))
    , history(history)
{
    historyWindow = this;
    setTitle(QStringLiteral("数据保存"));
    resize(1280, 720);
    auto root = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    root->spacing = 1;
    O_OUi::setParentAnchorsFill(root, contentItem());

    auto days = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    days->push_back(caption(QStringLiteral("日期选择")), La(La::Fill), La(La::Fixed, captionHeight));
    // Registered before create() is given the same name, because QML can only instantiate a type
    // it already knows.
    qmlRegisterType<XM_RIG_HistoryItem>("XM_RIG_HistoryItem", 1, 0, "XM_RIG_HistoryItem");
    auto listHolder = new QQuickItem(nullptr);
    days->push_back(listHolder, La(La::Fill), La(La::Fill));
    dayList = new O_OListViewOld(listHolder);
    O_OUi::anchorsFill(dayList, listHolder);
    dayList->create(QStringLiteral("XM_RIG_HistoryItem"));
    if (dayList->listView) {
        dayList->listView->setProperty("spacing", 1);
        dayList->listView->setProperty("cacheBuffer", 100000);
        dayList->listView->setProperty("flickDeceleration", 4500);
        dayList->listView->setProperty("clip", true);
    }
    historyModel = recordedDays();
    // The window opens on the newest recorded day (today's while the rig
    // runs), so that its charts show something from the first moment; the
    // day rows mark the chosen one as they are made.
    if (!historyModel.isEmpty())
        selectedDay = historyModel.last();
    if (dayList->tableModel) {
        dayList->tableModel->setColumnCount(1);
        dayList->setRowCount(historyModel.size());
    }
    root->push_back(days, La(La::WidthPart, 8), La(La::Fill));

    auto areas = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    areas->push_back(caption(QStringLiteral("区域")), La(La::Fill), La(La::Fixed, captionHeight));
    auto areaColumn = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    areaColumn->spacing = 1;
    for (int a = 0; a < XM_RIG_History::areaCount; ++a) {
        // Area 0 starts filled to agree with selectedArea, which starts at 0. The label counts
        // from one, so index 0 reads "1区".
        O_OItemDelegateTextFrame* button = historyButton(QString::number(a + 1) + QStringLiteral("区"), a == 0);
        areaColumn->push_back(button, La(La::Fill), La(La::Fixed, 40));
        areaButtons.append(button);
        onPress(button->background, this, [this, a] { selectArea(a); });
    }
    areas->push_back(areaColumn, La(La::Fill), La(La::Fill));
    root->push_back(areas, La(La::WidthPart, 12), La(La::Fill));

    auto charts = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    auto bar = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    bar->push_back(new XM_RIG_CustomPlotTop(nullptr), La(La::Fill), La(La::Fill));
    auto pages = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    pages->spacing = 3;
    for (int p = 0; p < 2; ++p) {
        O_OItemDelegateTextFrame* button = historyButton(p == 0 ? QStringLiteral("01~08路") : QStringLiteral("09~16路"), p == 0);
        pages->push_back(button, La(La::Fill), La(La::Fill));
        pageButtons.append(button);
        onPress(button->background, this, [this, p] { showPage(p); });
    }
    bar->push_back(pages, La(La::WidthPart, 7), La(La::Fill));
    exportButton = historyButton(QStringLiteral("导出Excel"), false);
    bar->push_back(exportButton, La(La::WidthPart, 8), La(La::Fill));
    onPress(exportButton->background, this, [this] { exportDay(); });
    charts->push_back(bar, La(La::Fill), La(La::HeightPart, 15));
    chartStack = new O_OStackLayoutView(nullptr);
    charts->push_back(chartStack, La(La::Fill), La(La::Fill));
    // The days follow the working folder the rig was started in: said, so
    // that a start from elsewhere is seen for what it is.
    folderLine = new O_OTextLeftAuto(nullptr);
    folderLine->setText(folderText());
    charts->push_back(folderLine, La(La::Fill), La(La::Fixed, folderLineHeight));
    root->push_back(charts, La(La::Fill), La(La::Fill));

    // Filled with nulls first so that the loops below can assign by channel index.
    for (int n = 0; n < historyChannels; ++n) {
        // The local layout called charts hides the member list, hence the explicit this.
        this->charts.append(nullptr);
        cells.append(nullptr);
        boxes.append(nullptr);
        cornerButtons.append(nullptr);
        enlarged.append(false);
    }
    for (int p = 0; p < 2; ++p) {
        auto page = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
        for (int r = 0; r < 2; ++r) {
            auto row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
            row->spacing = 6;
            for (int k = 1; k <= 4; ++k) {
                // Channel numbers count from one and the lists from zero: p = 1, r = 0, k = 3
                // gives n = 3 + 0 + 8 = 11, titled "11路" and stored at index 10.
                const int n = k + 4 * r + 8 * p;
                auto cell = new QQuickItem(nullptr);
                auto box = new O_OGroupBox(O_OColor::randomColor(), 1, La(La::Fill));
                box->title->setText(QStringLiteral("%1路").arg(n, 2, 10, QLatin1Char('0')));
                O_OUi::setParentAnchorsFill(box, cell);
                // Gives the box a QObject owner, so it is deleted with its cell; toggleEnlarged()
                // changes this owner when it moves the box.
                box->setParent(cell);
                auto stack = new O_OStackLayoutView(nullptr);
                O_OUi::setParentAnchorsMargins(stack, box->content, 3);
                auto chart = new XM_RIG_CustomPlotHistory(nullptr);
                stack->anchorsFill(chart, true);
                auto corner = new O_OButtonCenterTextImage(chart);
                corner->image->setSource(QUrl(QStringLiteral("qrc:/imagesDesigner/mac/adjustsize.png")));
                corner->setSize(QSizeF(40, 40));
                // Keeps the button at the right edge: a chart 300 wide puts it at x = 260. The 40
                // must match the button's width set above, and a chart without a width yet is
                // skipped.
                auto place = [chart, corner] {
                    if (chart->width() > 0)
                        corner->setX(chart->width() - 40);
                };
                connect(chart, &QQuickItem::widthChanged, corner, place);
                connect(chart, &QQuickItem::heightChanged, corner, place);
                onPress(corner->background, this, [this, n] { toggleEnlarged(n); });
                this->charts[n - 1] = chart;
                cells[n - 1] = cell;
                boxes[n - 1] = box;
                cornerButtons[n - 1] = corner;
                row->push_back(cell, La(La::Fill), La(La::Fill));
            }
            page->push_back(row, La(La::Fill), La(La::Fill));
        }
        chartStack->anchorsFill(page, p == 0);
    }
    // Added after the two pages, because toggleEnlarged() finds a placeholder by its position in
    // the stack.
    for (int n = 0; n < historyChannels; ++n) {
        auto placeholder = new QQuickItem(nullptr);
        chartStack->anchorsFill(placeholder);
        placeholders.append(placeholder);
    }
    chartStack->setCurrentIndex(0);
    // Queued, so showFile() runs from this window's event loop whichever thread emits the signal.
    // The arguments are stored until then, which requires their types to be known to Qt's
    // meta-type system.
    connect(history, &XM_RIG_History::readedFile, this, &XM_RIG_HistoryWindow::showFile, Qt::QueuedConnection);
    // Asked only now: the answers arrive through the connection above.
    if (!selectedDay.isEmpty())
        readFile();
}

XM_RIG_HistoryWindow::~XM_RIG_HistoryWindow()
{
    // A window built later may have taken over the pointer, and clearing it then would lose a
    // window that still exists.
    if (historyWindow == this)
        historyWindow = nullptr;
}

// A read of an earlier day or area that ends late must not overwrite the
// charts of the one now chosen.
void XM_RIG_HistoryWindow::showFile(const QString& date, int area, int channel, const XM_RIG_History::SaveList& samples)
{
    if (date != selectedDay || area != selectedArea || channel < 0 || channel >= charts.size())
        return;
    charts.at(channel)->setDate(samples);
}

// Every chart is emptied first: a channel without a file for the new day
// or area must not keep the curve of the previous one.
void XM_RIG_HistoryWindow::readFile()
{
    for (XM_RIG_CustomPlotHistory* chart : qAsConst(charts))
        chart->setDate({});
    // Day and area are copied because the queued call runs later, when the members may already
    // hold another choice.
    const QString day = selectedDay;
    const int area = selectedArea;
    XM_RIG_History* store = history;
    // Runs in the thread that history lives in, and this function returns without waiting. Qt
    // discards the queued call if history is destroyed first.
    QMetaObject::invokeMethod(history, [store, day, area] {
        for (int c = 0; c < historyChannels; ++c)
            store->readFile(day, area, c, true);
    }, Qt::QueuedConnection);
}

void XM_RIG_HistoryWindow::selectDay(const QString& day)
{
    // Choosing the same day again reads nothing, whereas selectArea() reads again even for the
    // area already chosen.
    if (day == selectedDay)
        return;
    selectedDay = day;
    readFile();
}

void XM_RIG_HistoryWindow::selectArea(int area)
{
    selectedArea = area;
    for (int a = 0; a < areaButtons.size(); ++a)
        areaButtons.at(a)->frame->setColor(a == area ? chosenFill : QColor(Qt::transparent));
    readFile();
}

void XM_RIG_HistoryWindow::exportDay()
{
    if (selectedDay.isEmpty()) {
        history->postMessage(QStringLiteral("没有记录的日期,无法导出报表"));
        return;
    }
    // The report covers the day chosen when the export was asked for, even if another is selected
    // while the dialog is open. The callback captures the store and not the window, so it does not
    // depend on the window still existing.
    const QString day = selectedDay;
    XM_RIG_History* store = history;
    askFileName()(day + QStringLiteral("报表.xlsx"), [store, day](const QString& chosen) {
        if (chosen.isEmpty())
            return;
        // A report without its ending is not opened by a double click nor
        // found by a search for spreadsheets.
        QString path = chosen;
        // "a" becomes "a.xlsx", "a.XLSX" stays as it is, and "a.xls" becomes "a.xls.xlsx".
        if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
            path += QStringLiteral(".xlsx");
        store->postMessage(XM_RIG_History::writingText(path));
        QMetaObject::invokeMethod(store, [store, path, day] { store->saveWithExcelDay(path, day); },
                                  Qt::QueuedConnection);
    });
}

// The page must be 0 or 1, since 1 - page is used to find the other button.
void XM_RIG_HistoryWindow::showPage(int page)
{
    chartStack->setCurrentIndex(page);
    pageButtons.at(page)->frame->setColor(chosenFill);
    pageButtons.at(1 - page)->frame->setColor(Qt::transparent);
}

// Takes the channel number counted from one. The box is moved rather than rebuilt, so the chart
// keeps its curve and the corner button that leads back.
void XM_RIG_HistoryWindow::toggleEnlarged(int n)
{
    const int i = n - 1;
    if (!enlarged.at(i)) {
        enlarged[i] = true;
        // Channel 3 goes to index 4: indices 0 and 1 are the pages, 2 and 3 the placeholders of
        // channels 1 and 2.
        chartStack->setCurrentIndex(n + 1);
        boxes.at(i)->setParent(placeholders.at(i));
        O_OUi::setParentAnchorsFill(boxes.at(i), placeholders.at(i));
        // The enlarged time axis has room for seconds and milliseconds; the small one shows hours
        // and minutes.
        charts.at(i)->timeTicker->setTimeFormat(QStringLiteral("%h:%m:%s.%z"));
        return;
    }
    enlarged[i] = false;
    chartStack->pop();
    // The cell stayed in its row while the box was away, so the page layout is unchanged and the
    // box fits back in.
    boxes.at(i)->setParent(cells.at(i));
    O_OUi::setParentAnchorsFill(boxes.at(i), cells.at(i));
    charts.at(i)->timeTicker->setTimeFormat(QStringLiteral("%h:%m"));
}
