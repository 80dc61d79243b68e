#pragma once

#include <QObject>
#include <QPointer>

class QQuickColorImage;
class QQuickItem;
class QQuickItemDelegate;
class QQuickText;

// Controller of a tool-bar button with a picture above its caption
// ("O_OButtonUnderTextQml.qml"): it makes the picture in the area given and
// lets a checkable button show its checked state as its highlight.
class O_OButtonUnderText : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItemDelegate* root READ getRoot WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickItem* imageItem READ getImageItem WRITE set_imageItem NOTIFY imageItemChanged)
    Q_PROPERTY(QQuickText* text READ getText WRITE set_text NOTIFY textChanged)
public:
    explicit O_OButtonUnderText(QObject* parent = nullptr);

    QQuickItemDelegate* getRoot() const { return root; }
    QQuickItem* getImageItem() const { return imageItem; }
    QQuickText* getText() const { return text; }

    QQuickItemDelegate* root = nullptr;
    QPointer<QQuickColorImage> image;
    QQuickItem* imageItem = nullptr;
    QQuickText* text = nullptr;

public slots:
    void set_root(QQuickItemDelegate* value);
    void set_imageItem(QQuickItem* value);
    void set_text(QQuickText* value);

signals:
    void rootChanged();
    void imageItemChanged();
    void textChanged();
};
