#include "CommandPLC.h"

#include "CommandVersion.h"
#include "O_OButtonCenterText.h"
#include "O_OCommandTableModel.h"
#include "O_OPLC.h"
#include "O_OPLCTableAll.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"
#include "Tr.h"

#include <QTimer>
#include <QtQuickTemplates2/private/qquickbutton_p.h>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global
// initialiser.
static void initPlcPaletteResources()
{
    Q_INIT_RESOURCE(plc_palette);
}

namespace {
// The button texts in kind order: button i adds kind i + 1.
QStringList paletteNames()
{
    const Tr* tr = Tr::instance();
    return {tr->delay,       tr->output,     tr->wait,          tr->jumpZ,
            tr->loop,        tr->scan,       tr->If,            tr->dater,
            tr->timerT,      tr->counterC,   tr->timerM,        tr->coder,
            tr->A_And,       tr->H_Or,       tr->TX_CMD,        tr->TW_CMD,
            tr->combinedOutputY, tr->pulse_CMD, tr->taskControl, tr->readExternalHardware,
            tr->shortcutVariable, tr->history, tr->emptyLine};
}

// The kind the button at `index` adds. Its caption is no key: it is broken
// into words to fit the button.
int kindOf(int index)
{
    return index + 1;
}

// A kind's name as a button shows it: the words of a name run together
// ("ReadExternalHardware") apart, so the caption may take a second line in
// a narrow button. A capital that ends a name ("TimerT") stays with it.
QString captionOf(const QString& name)
{
    QString caption;
    caption.reserve(name.size() + 4);
    for (int i = 0; i < name.size(); ++i) {
        if (i > 0 && i + 1 < name.size() && name.at(i).isUpper() && name.at(i - 1).isLower()
            && name.at(i + 1).isLower())
            caption.append(QLatin1Char(' '));
        caption.append(name.at(i));
    }
    return caption;
}

} // namespace

O_OTaskTableHost* CommandPLC::tableHost() const
{
    return m_host ? m_host.data() : O_OPLC::instance()->tableHost;
}

void CommandPLC::setTableHost(O_OTaskTableHost* host)
{
    m_host = host;
    enbaleLimitButton();
}

void CommandPLC::setEditing(bool editing)
{
    m_editing = editing;
    enbaleLimitButton();
}

void CommandPLC::initResources()
{
    initPlcPaletteResources();
}

CommandPLC::CommandPLC(QObject* parent)
    : QObject(parent)
    , m_names(paletteNames())
{
}

void CommandPLC::set_root(QQuickItem* value)
{
    if (m_root == value)
        return;
    m_root = value;
    emit rootChanged();
}

void CommandPLC::set_names(const QStringList& value)
{
    if (m_names == value)
        return;
    m_names = value;
    emit namesChanged();
}

void CommandPLC::set_gridView(QQuickItem* value)
{
    if (m_gridView == value)
        return;
    m_gridView = value;
    emit gridViewChanged();
}

void CommandPLC::set_cellWidth(int value)
{
    if (m_cellWidth == value)
        return;
    m_cellWidth = value;
    for (const QPointer<O_OButtonCenterText>& item : qAsConst(buttons))
        if (item && item->root)
            item->root->setWidth(value);
    emit cellWidthChanged();
}

void CommandPLC::set_cellHeight(int value)
{
    if (m_cellHeight == value)
        return;
    m_cellHeight = value;
    for (const QPointer<O_OButtonCenterText>& item : qAsConst(buttons))
        if (item && item->root)
            item->root->setHeight(value);
    emit cellHeightChanged();
}

void CommandPLC::set_commandVersion(CommandVersion* value)
{
    if (m_commandVersion == value)
        return;
    m_commandVersion = value;
    emit commandVersionChanged();
}

void CommandPLC::addItem(int index, O_OButtonCenterText* item)
{
    buttons.insert(index, item);
    if (!item || !item->root)
        return;
    QQuickButton* button = item->root;
    button->setWidth(m_cellWidth);
    button->setHeight(m_cellHeight);
    button->setText(captionOf(m_names.value(index)));
    connect(button, &QQuickAbstractButton::pressed, this, [this, index] { addKind(kindOf(index)); });
}

void CommandPLC::buttonClicked(const QString& name)
{
    addKind(O_OCommandTableModel::stringToAttributeTypeEnum(name));
}

void CommandPLC::addKind(int kind)
{
    // The GUI side's copy of the shown page and its allowed kinds: the
    // document's own copy in the worker thread may not have the page yet.
    O_OTaskTableHost* host = tableHost();
    if (!m_editing || !host || !host->isKindAllowed(kind))
        return;
    const int page = host->shownTask();
    if (page < 0 || page >= O_OPLCTableAll::MenuPage)
        return;
    if (O_OTaskTableModel* table = host->table(page))
        table->addCommand(O_OCommandTableModel::AttributeType(kind));
}

void CommandPLC::enbaleLimitButton()
{
    if (buttons.size() > leastButtons) {
        applyLimits();
        return;
    }
    if (waitForButtons)
        return;
    // The grid makes its buttons after the palette: wait for them.
    auto* timer = new QTimer;
    waitForButtons = timer;
    timer->setInterval(retryMs);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        if (buttons.size() <= leastButtons)
            return;
        timer->stop();
        timer->deleteLater();
        applyLimits();
    });
    connect(this, &QObject::destroyed, timer, &QObject::deleteLater);
    timer->start();
}

void CommandPLC::applyLimits()
{
    O_OTaskTableHost* host = m_editing ? tableHost() : nullptr;
    for (auto it = buttons.cbegin(); it != buttons.cend(); ++it) {
        O_OButtonCenterText* item = it.value();
        if (!item || !item->root)
            continue;
        item->root->setEnabled(host && host->isKindAllowed(kindOf(it.key())));
    }
}
