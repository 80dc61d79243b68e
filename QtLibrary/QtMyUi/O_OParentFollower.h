#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <functional>

// Keeps a line placed against its parent item's size: places it when it
// attaches and again on each width or height change of the parent. Only the
// current parent is followed; a line that moves follows its new parent alone.
class O_OParentFollower
{
public:
    using Handler = std::function<void(QQuickItem* parent)>;

    O_OParentFollower(QQuickItem* line, Handler onAttach, Handler onWidth, Handler onHeight);
    ~O_OParentFollower();
    O_OParentFollower(const O_OParentFollower&) = delete;
    O_OParentFollower& operator=(const O_OParentFollower&) = delete;

    // Attaches to `parent` now (when there is one) and to every later parent
    // item of the line, delivered with `connection`.
    void start(QQuickItem* parent, Qt::ConnectionType connection = Qt::AutoConnection);
    void follow(QQuickItem* parent);

private:
    void leave();

    QQuickItem* m_line;
    Handler m_onAttach;
    Handler m_onWidth;
    Handler m_onHeight;
    QPointer<QQuickItem> m_parent;
    QMetaObject::Connection m_parentChanged;
    QMetaObject::Connection m_width;
    QMetaObject::Connection m_height;
};
