#pragma once

#include <QQuickItem>

class O_OListModel;

// A QML ListView with a string list model, delegates pooled and reused.
class O_OListView : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OListView(QQuickItem* parent = nullptr);

    void create(const QString& delegateType);
    void setScrollBar(Qt::ScrollBarPolicy vertical, Qt::ScrollBarPolicy horizontal);

    QObject* listView = nullptr;
    O_OListModel* listModel = nullptr;
};
