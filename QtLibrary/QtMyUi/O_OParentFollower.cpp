#include "O_OParentFollower.h"

O_OParentFollower::O_OParentFollower(QQuickItem* line, Handler onAttach, Handler onWidth, Handler onHeight)
    : m_line(line)
    , m_onAttach(std::move(onAttach))
    , m_onWidth(std::move(onWidth))
    , m_onHeight(std::move(onHeight))
{
}

O_OParentFollower::~O_OParentFollower()
{
    // The item base unparents the line after this member is gone.
    QObject::disconnect(m_parentChanged);
    leave();
}

void O_OParentFollower::start(QQuickItem* parent, Qt::ConnectionType connection)
{
    if (parent)
        follow(parent);
    // The line is the context: the connection ends with it. The parent is
    // read on delivery, since a queued call may arrive after a further move.
    QObject::disconnect(m_parentChanged);
    m_parentChanged = QObject::connect(m_line, &QQuickItem::parentChanged, m_line,
                                       [this] { follow(m_line->parentItem()); }, connection);
}

void O_OParentFollower::follow(QQuickItem* parent)
{
    if (parent == m_parent && parent)
        return;
    leave();
    // A line taken off its parent keeps its last geometry.
    if (!parent)
        return;
    m_parent = parent;
    m_onAttach(parent);
    if (m_onWidth)
        m_width = QObject::connect(parent, &QQuickItem::widthChanged, m_line,
                                   [this, parent] { m_onWidth(parent); });
    if (m_onHeight)
        m_height = QObject::connect(parent, &QQuickItem::heightChanged, m_line,
                                    [this, parent] { m_onHeight(parent); });
}

void O_OParentFollower::leave()
{
    QObject::disconnect(m_width);
    QObject::disconnect(m_height);
    m_parent.clear();
}
