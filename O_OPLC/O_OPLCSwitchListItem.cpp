/*
 * Shows one task of the switcher as a coloured row with a label and a run/stop pair. Each time the
 * list shows the entry, reused() reads its index, refreshes label and pair, and binds the row to
 * the task table at that index. The table's error and search signals then set the marks, and the
 * marks together with the checked state choose the background. A press on the pair travels the
 * other way, through the switcher's forwardRun().
 */
#include "O_OPLCSwitchListItem.h"

#include "La.h"
#include "O_OPLC.h"
#include "O_OPLCSwitchButton.h"
#include "O_OPLCSwitchItem.h"
#include "O_OPLCSwitchTask.h"
#include "O_OPLCTableAll.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableModel.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "Tr.h"

#include <QTimer>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

O_OPLCSwitchListItem::O_OPLCSwitchListItem(QQuickItem* parent)
    : O_OListViewAbstractButton(parent)
{
    setLayout(new La(La::Fill), new La(La::Fixed, 30));
    item = new O_OPLCSwitchItem(this);
    O_OUi::anchorsFill(item, this);
    item->background->border()->setColor(QColor(0x00, 0x80, 0x00));
    item->background->border()->setWidth(1);
    O_OPLCSwitchButton* stop = item->buttons->secondButton;
    item->buttons->firstButton->label->setText(Tr::instance()->rn);
    stop->label->setText(Tr::instance()->stp);
    stop->setColors(QColor(0x8b, 0x00, 0x00), QColor(0xff, 0x00, 0x00), QColor(0xf0, 0x80, 0x80));
    stop->setChecked(true);
    connect(this, &QQuickAbstractButton::checkedChanged, this, &O_OPLCSwitchListItem::refreshBackground);
    connect(this, &O_OPLCSwitchListItem::isErrorChanged, this, &O_OPLCSwitchListItem::refreshBackground);
    connect(this, &O_OPLCSwitchListItem::isSearchedChanged, this, &O_OPLCSwitchListItem::refreshBackground);
    refreshBackground();
}

void O_OPLCSwitchListItem::setIsError(bool value)
{
    if (isError == value)
        return;
    isError = value;
    emit isErrorChanged();
}

void O_OPLCSwitchListItem::setIsSearched(bool value)
{
    if (isSearched == value)
        return;
    isSearched = value;
    emit isSearchedChanged();
}

// Pads one-digit indexes, so 5 becomes ":05" after the task word. The scan test uses the index and
// numbering, not the role, because 18 keeps role 18 in both numberings but is a scan task only
// under 23. Index 20 under 23 has role 64 and gets the dater word.
QString O_OPLCSwitchListItem::label(int index, int taskType)
{
    Tr* tr = Tr::instance();
    const int role = O_OPLCSwitchTask::roleOf(index, taskType);
    if (role == 66)
        return tr->totalMenu;
    QString text = tr->task + (index < 10 ? QStringLiteral(":0") : QStringLiteral(":")) + QString::number(index);
    const bool scan = taskType == 23 ? index == 18 : (index >= 60 && index <= 62);
    if (scan)
        text += QLatin1Char('(') + tr->scanType + QLatin1Char(')');
    else if (role == 64)
        text += QLatin1Char('(') + tr->dater + QLatin1Char(')');
    else if (role == 65)
        text += QLatin1Char('(') + tr->shortcutVariable + QLatin1Char(')');
    return text;
}

// The marks can hold at once, so their order decides: checked hides searched, and searched hides
// error.
void O_OPLCSwitchListItem::refreshBackground()
{
    QColor color(Qt::white);
    if (isChecked())
        color = QColor(0x1e, 0x90, 0xff);
    else if (isSearched)
        color = QColor(0xff, 0xd7, 0x00);
    else if (isError)
        color = QColor(0xf0, 0x80, 0x80);
    item->background->setColor(color);
}

void O_OPLCSwitchListItem::reused()
{
    const int at = index();
    if (at < 0)
        return;
    auto* list = qobject_cast<QQuickListView*>(view);
    if (list && list->currentIndex() == at)
        setChecked(true);
    O_OPLC* page = O_OPLC::instance();
    const int taskType = page->switchTask ? page->switchTask->taskType() : 67;
    // Shown again after a numbering change, an entry takes the pair, label
    // and table of its new index.
    item->buttons->setVisible(O_OPLCSwitchTask::hasPair(at, taskType));
    item->text->setText(label(at, taskType));
    // The stored default is applied at the first showing only; later showings leave the pair's
    // state as it is.
    if (!isBound) {
        isBound = true;
        buttonChecked();
    }
    bindTable();
}

void O_OPLCSwitchListItem::bindTable()
{
    O_OPLC* page = O_OPLC::instance();
    const int at = index();
    const int taskType = page->switchTask ? page->switchTask->taskType() : 67;
    const int role = O_OPLCSwitchTask::roleOf(at, taskType);
    if (!page->tableAll) {
        // The tables view comes with the page; wait for it.
        auto* timer = new QTimer;
        timer->setInterval(O_OPLC::loaderRetryMs);
        connect(timer, &QTimer::timeout, this, [this, timer] {
            if (!O_OPLC::instance()->tableAll)
                return;
            timer->stop();
            timer->deleteLater();
            // The retry reads index and numbering afresh, so an entry that was reused while
            // waiting binds to its present task.
            bindTable();
        });
        timer->start();
        return;
    }
    // Roles 63 and 66 have no table to watch; under numbering 23 these are entries 19 and 22.
    O_OTaskTableModel* wanted = (at < 0 || role == 63 || role == 66) ? nullptr : page->tableAll->tables.value(at);
    // Stops a repeated showing from connecting the same table twice.
    if (wanted == table)
        return;
    // The former table must be let go first, or its marks would still colour this entry.
    disconnect(errorConnection);
    disconnect(searchConnection);
    table = wanted;
    if (!table)
        return;
    // Taken on change only, as the table announces them.
    errorConnection = connect(table, &O_OTaskTableModel::isErrorChanged, this,
                              [this] { setIsError(table && table->get_isError()); });
    searchConnection = connect(table, &O_OTaskTableModel::isSearchedChanged, this,
                               [this] { setIsSearched(table && table->get_isSearched()); });
}

void O_OPLCSwitchListItem::buttonChecked()
{
    O_OPLC* page = O_OPLC::instance();
    const int at = index();
    O_OPLCSwitchButton* run = item->buttons->firstButton;
    O_OPLCSwitchButton* stop = item->buttons->secondButton;
    if (page->taskMenu && at >= 0 && at < page->taskMenu->taskDefault.size()
        && page->taskMenu->taskDefault.at(at) == 0) {
        run->setChecked(false);
        stop->setChecked(true);
    }
    // The press handler is connected once per entry, as a second connection would forward each
    // press twice.
    if (pairConnected)
        return;
    pairConnected = true;
    // Only the run button is watched, since the stop button is set to its opposite. The
    // runStopPressed test separates a user's press from changes made by a refresh, which must not
    // be written back. The index is read when the change comes, so a reused entry forwards for its
    // current task.
    connect(run, &QQuickAbstractButton::checkedChanged, this, [this, run] {
        O_OPLCSwitchTask* switcher = O_OPLC::instance()->switchTask;
        if (switcher && switcher->runStopPressed)
            switcher->forwardRun(index(), run->isChecked());
    });
}
