#pragma once

#include <QQuickItem>

class O_OItemDelegateText;
class O_OLayout;
class O_OLineBottom;
class O_OTextCenterAuto;
class QQuickRectangle;

// The header bar of a page: a back cell, the title and a menu cell, on white
// with a line along the bottom. It wires nothing: the owning page sets the
// title and connects the cells it uses.
class PageHeader : public QQuickItem
{
    Q_OBJECT
public:
    explicit PageHeader(QQuickItem* parent = nullptr);

    QQuickRectangle* background = nullptr;
    O_OLineBottom* lineBottom = nullptr;
    O_OItemDelegateText* back = nullptr;
    O_OTextCenterAuto* title = nullptr;
    O_OItemDelegateText* menu = nullptr;

private:
    O_OLayout* row = nullptr;
};
