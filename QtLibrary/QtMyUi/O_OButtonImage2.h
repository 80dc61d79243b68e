#pragma once

#include <QObject>
#include <QPointer>

class QQuickColorImage;
class QQuickItemDelegate;

// Controller of a picture-only button ("O_OButtonImageQml.qml"): it makes the
// picture filling the button; its user sets the source.
class O_OButtonImage2 : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItemDelegate* root READ getRoot WRITE set_root NOTIFY rootChanged)
public:
    explicit O_OButtonImage2(QObject* parent = nullptr);

    QQuickItemDelegate* getRoot() const { return root; }

    QQuickItemDelegate* root = nullptr;
    QPointer<QQuickColorImage> image;

public slots:
    void set_root(QQuickItemDelegate* value);

signals:
    void rootChanged();
};
