#pragma once

#include <QQuickItem>

class O_OQmlEngine;

// Bare object-tree base; neither designer derives from it.
class O_OUiTree : public QQuickItem
{
    Q_OBJECT
public:
    O_OUiTree(O_OQmlEngine* engine, QQuickItem* parent = nullptr);
};
