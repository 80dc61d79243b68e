#pragma once

#include <QQuickItem>

class QQuickRectangle;

// Base of rubber-band and click selection over child items. The hooks do
// nothing here; a selector overrides those it needs.
class O_OMouseAreaSelect : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OMouseAreaSelect(QQuickItem* parent = nullptr);

public slots:
    virtual void selectRect(QQuickRectangle*) {}
    virtual void selectPoint(int, int) {}
    virtual void selectPointNegation(int, int) {}
    virtual void clearSelectAll() {}
};
