/*
 * Builds a page's header bar entirely in the constructor: a white rectangle behind, a row of three
 * cells over it and a line on top.
 */
#include "PageHeader.h"

#include "La.h"
#include "O_OItemDelegateText.h"
#include "O_OLayout.h"
#include "O_OLineBottom.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

#include <QColor>
#include <QtQuick/private/qquickrectangle_p.h>

PageHeader::PageHeader(QQuickItem* parent)
    : QQuickItem(parent)
{
    background = new QQuickRectangle(this);
    background->setColor(QColor(Qt::white));
    // A negative z draws it behind the header's other children.
    background->setZ(-1);
    O_OUi::anchorsFill(background, this);

    // Above whatever the page lays over its header's edge.
    lineBottom = new O_OLineBottom(this);
    lineBottom->setZ(65535);

    row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, this);
    O_OUi::anchorsFill(row, this);

    back = new O_OItemDelegateText;
    back->text->setText(QStringLiteral("<"));
    title = new O_OTextCenterAuto;
    menu = new O_OItemDelegateText;
    menu->text->setText(QString(QChar(0x22EE)));

    // The two cells are squares as high as the header.
    row->push_back(back, La(La::HeightPart, 1.0), La(La::Fill));
    // The title takes what the squares leave: in a header 400 wide and 50 high, 300 before any
    // gaps.
    row->push_back(title, La(La::Fill), La(La::Fill));
    row->push_back(menu, La(La::HeightPart, 1.0), La(La::Fill));
}
