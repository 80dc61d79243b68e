#include "O_OPLCTableAll.h"

#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"

#include <QTime>

O_OPLCTableAll::O_OPLCTableAll(O_OTaskTableHost* host, QObject* parent)
    : QObject(parent)
    , host(host)
{
    for (int task = 0; task <= 65; ++task) {
        auto* table = new O_OTaskTableModel(this);
        table->taskNumber = task;
        tables.insert(task, table);
        host->addTable(table);
    }
    host->setShownTask(shownPage);
}

int O_OPLCTableAll::currentIndex() const
{
    return shownPage;
}

void O_OPLCTableAll::setCurrentIndex(int page)
{
    if (page < -1 || page > MenuPage || page == shownPage)
        return;
    shownPage = page;
    host->setShownTask(page);
    emit currentIndexChanged(page);
}

bool O_OPLCTableAll::is67() const
{
    return host->taskType() == 67;
}

bool O_OPLCTableAll::isMenuVisible() const
{
    return shownPage == MenuPage;
}

bool O_OPLCTableAll::isShortCutVar() const
{
    return shownPage == (is67() ? 65 : 21);
}

bool O_OPLCTableAll::isScanVisible() const
{
    return is67() ? (shownPage >= 60 && shownPage <= 62) : shownPage == 18;
}

bool O_OPLCTableAll::isDaterVisible() const
{
    return shownPage == (is67() ? 64 : 20);
}

bool O_OPLCTableAll::isSystemTime() const
{
    return shownPage == (is67() ? 63 : 19);
}

bool O_OPLCTableAll::isValidTask() const
{
    return !isMenuVisible() && !isShortCutVar() && !isScanVisible() && !isDaterVisible() && !isSystemTime();
}

void O_OPLCTableAll::refreshPLCPointer(const QList<unsigned char>& rows)
{
    pointerRows = rows;
    if (shownPage >= 0 && shownPage < rows.size())
        emit pointerRowChanged(shownPage, rows.at(shownPage));
}

void O_OPLCTableAll::refreshPLCTime(int task, unsigned int value)
{
    if (value == 0 || task != shownPage)
        return;
    const QString text = QTime(0, 0).addMSecs(int(qint64(value) * 10 % (24 * 3600 * 1000)))
                                 .toString(QStringLiteral("hh:mm:ss.zzz"))
                                 .left(11);
    if (text == runningTimeText)
        return;
    runningTimeText = text;
    emit runningTimeTextChanged();
}
