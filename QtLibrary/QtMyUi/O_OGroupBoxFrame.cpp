#include "O_OGroupBoxFrame.h"

#include "La.h"
#include "O_OLayout.h"
#include "O_OLineHCenter.h"
#include "O_OUi.h"

#include <QFontMetrics>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>

namespace {
constexpr int titlePixelSize = 20;

O_OLayout* newLayout(O_OLayout::Type type)
{
    auto layout = new O_OLayout(type, O_OLayout::golbalLimit, nullptr);
    layout->spacing = 0;
    return layout;
}

QQuickRectangle* newPiece(const QColor& colour)
{
    auto piece = new QQuickRectangle;
    piece->setColor(colour);
    return piece;
}

// A side column of the title row: empty above, the corner piece below, so
// the side border starts at the middle of the row.
O_OLayout* cornerColumn(QQuickRectangle* corner)
{
    O_OLayout* column = newLayout(O_OLayout::Column);
    column->push_back(new QQuickItem, La(La::Fill), La(La::Fill));
    column->push_back(corner, La(La::Fill), La(La::Fill));
    return column;
}

QRect textRect(const QQuickText* label)
{
    return QFontMetrics(label->font()).boundingRect(label->text());
}
}

double O_OGroupBoxFrame::textWidth(const QQuickText* label)
{
    const QRect r = textRect(label);
    return r.right() - r.left() + 1;
}

double O_OGroupBoxFrame::textWidthAndHeight(const QQuickText* label)
{
    const QRect r = textRect(label);
    return r.right() - r.left() + 1 + r.height();
}

O_OGroupBoxFrame O_OGroupBoxFrame::build(QQuickItem* box, const QColor& colour, int b,
                                         const La& titleOffset, QQuickItem* title,
                                         QQuickText* label, Measure measure)
{
    O_OGroupBoxFrame f;
    f.lineLeft = newPiece(colour);
    f.lineRight = newPiece(colour);
    f.cornerLeft = newPiece(colour);
    f.cornerRight = newPiece(colour);
    auto topLeftHolder = new QQuickItem;
    auto topRightHolder = new QQuickItem;
    f.lineTopLeft = new O_OLineHCenter(b, colour, topLeftHolder);
    f.lineTopRight = new O_OLineHCenter(b, colour, topRightHolder);
    f.lineBottom = newPiece(colour);
    f.content = new QQuickItem;
    // A box narrower than its title gives a top piece no room: the layout
    // hands it a negative width. Such a piece is hidden, so nothing of it is
    // drawn whatever a renderer makes of a negative size.
    for (O_OLineHCenter* piece : {f.lineTopLeft, f.lineTopRight}) {
        QObject::connect(piece, &QQuickItem::widthChanged, piece,
                         [piece] { piece->setVisible(piece->width() > 0); });
        piece->setVisible(piece->width() > 0);
    }

    O_OLayout* middle = newLayout(O_OLayout::Row);
    middle->push_back(f.lineLeft, La(La::Fixed, b), La(La::Fill));
    middle->push_back(f.content, La(La::Fill), La(La::Fill));
    middle->push_back(f.lineRight, La(La::Fixed, b), La(La::Fill));

    QFont font = label->font();
    font.setPixelSize(titlePixelSize);
    label->setFont(font);
    // Kept by the layouts that own them, changed when the title changes.
    auto titleWidth = new La(La::Fixed, measure(label));
    auto titleHeight = new La(La::Fixed, titlePixelSize);

    O_OLayout* titleRow = newLayout(O_OLayout::Row);
    titleRow->push_back(cornerColumn(f.cornerLeft), La(La::Fixed, b), La(La::Fill));
    titleRow->push_back(topLeftHolder, titleOffset, La(La::Fill));
    titleRow->push_back(title, titleWidth, new La(La::Fill), nullptr);
    titleRow->push_back(topRightHolder, La(La::Fill), La(La::Fill));
    titleRow->push_back(cornerColumn(f.cornerRight), La(La::Fixed, b), La(La::Fill));

    O_OLayout* outer = newLayout(O_OLayout::Column);
    outer->push_back(titleRow, new La(La::Fill), titleHeight, nullptr);
    outer->push_back(middle, La(La::Fill), La(La::Fill));
    outer->push_back(f.lineBottom, La(La::Fill), La(La::Fixed, b));
    O_OUi::setParentAnchorsFill(outer, box);

    // Only the title row is solved again: a new row height reaches the outer
    // column at its next solve, when the box is resized.
    QObject::connect(label, &QQuickText::fontChanged, titleRow,
                     [label, measure, titleWidth, titleHeight, titleRow] {
                         titleHeight->value = label->font().pixelSize();
                         titleWidth->value = measure(label);
                         titleRow->refresh();
                     });
    QObject::connect(label, &QQuickText::textChanged, titleRow,
                     [label, measure, titleWidth, titleRow] {
                         titleWidth->value = measure(label);
                         titleRow->refresh();
                     });
    return f;
}
