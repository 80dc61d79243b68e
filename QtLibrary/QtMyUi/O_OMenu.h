#pragma once

#include <QMap>
#include <QObject>
#include <QStringList>

class QQuickMenu;
class QQuickMenuItem;

// Controller inside a QML Menu: holds the entry texts and the items that the
// menu's repeater made for them.
class O_OMenu : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickMenu* root READ getRoot WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QStringList contentModel READ getContentModel WRITE set_contentModel NOTIFY contentModelChanged)
public:
    explicit O_OMenu(QObject* parent = nullptr);

    QQuickMenu* getRoot() const { return root; }
    QStringList getContentModel() const { return contentModel; }

    Q_INVOKABLE void addItem(int index, QQuickMenuItem* item);

    QQuickMenu* root = nullptr;
    QStringList contentModel;
    QMap<int, QQuickMenuItem*> menuItems;

public slots:
    void set_root(QQuickMenu* value);
    void set_contentModel(const QStringList& value);

signals:
    void rootChanged();
    void contentModelChanged();
    // Emitted after addItem registered an item.
    void itemAdded(int index, QQuickMenuItem* item);
};
