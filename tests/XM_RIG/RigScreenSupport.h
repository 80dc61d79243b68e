#pragma once
// Shared by the tests of the rig's screens: a shown window to put an item
// in, clicks at an item's centre, and typing into the focused item.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace RigTest {

struct ScreenWindow {
    explicit ScreenWindow(const QSize& size)
    {
        window.resize(size);
        window.setColor(Qt::white);
        window.show();
        window.requestActivate();
        ok = QTest::qWaitForWindowExposed(&window);
    }
    QQuickItem* root() { return window.contentItem(); }
    // Places `item` over the whole window, which deletes it.
    template<typename T>
    T* hold(T* item)
    {
        item->setParent(root());
        item->setParentItem(root());
        item->setSize(window.size());
        return item;
    }
    void click(QQuickItem* item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    }
    void type(const QString& text)
    {
        for (QChar c : text)
            QTest::keyClick(&window, c.toLatin1());
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&window, key, modifiers); }
    QQuickWindow window;
    bool ok = false;
};

// The signal arguments of every emission, as pairs.
inline QList<QPair<int, int>> pairs(const QList<QList<QVariant>>& spy)
{
    QList<QPair<int, int>> result;
    for (const auto& args : spy)
        result.append({args.at(0).toInt(), args.at(1).toInt()});
    return result;
}

} // namespace RigTest
