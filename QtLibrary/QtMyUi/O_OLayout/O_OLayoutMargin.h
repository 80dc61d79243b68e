#pragma once

#include <QtCore/QMargins>
#include <QtQuick/QQuickItem>

class O_OLayout;
class QQuickAnchors;

// An item holding one layout that fills it inside a margin.
class O_OLayoutMargin : public QQuickItem
{
    Q_OBJECT
public:
    // The defaults let QML create the type; code passes the type and parent.
    explicit O_OLayoutMargin(int type = 0, QQuickItem *parent = nullptr);
    O_OLayoutMargin(int type, int margin, QQuickItem *parent);
    O_OLayoutMargin(int type, const QMargins &margins, QQuickItem *parent);

    void setMargin(int margin);
    void setMargin(const QMargins &margins);

    O_OLayout *layout = nullptr;

signals:
    void exclusive(QObject *o = nullptr, int e = -1);

private:
    QQuickAnchors *anchors = nullptr;
};
