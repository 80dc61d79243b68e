#pragma once

#include <QQuickWindow>

class QQuickText;

// The QML designer's run window: the design as a running scene, 640 x 480.
class O_OQmlShow : public QQuickWindow
{
    Q_OBJECT
public:
    explicit O_OQmlShow(QWindow* parent = nullptr);

    void createItem(const QByteArray& qml);
    void clearItem();

    QQuickItem* item = nullptr;
    QQuickText* notice = nullptr;
};
