#pragma once

#include <QQuickItem>

// Keeps `content` square and centred in whatever rectangle the item gets.
class O_OSquare : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OSquare(QQuickItem* parent = nullptr);

    // Re-centres the content; subclasses add what follows the new side.
    virtual void refresh();

    QQuickItem* content = nullptr;
};
