#pragma once

#include <QQuickItem>

// Bare tool-bar base of the designers; neither designer derives from it.
class O_OUiToolBar : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OUiToolBar(QQuickItem* parent = nullptr);

    QQuickItem* listView = nullptr;
};
