#pragma once

#include <QQuickItem>

// A QML ListView without a model of its own (its user sets one).
class O_OListViewNum : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OListViewNum(QQuickItem* parent = nullptr);

    void create(const QString& delegateType);
    void setScrollBar(Qt::ScrollBarPolicy vertical, Qt::ScrollBarPolicy horizontal);

    QObject* listView = nullptr;
};
