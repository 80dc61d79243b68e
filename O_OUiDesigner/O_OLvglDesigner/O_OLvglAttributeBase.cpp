/*
 * Builds the rows of the attribute panel: a column of lines, each pairing a label with an editor
 * on backgrounds that alternate by row. The editors are collected in row order, so a row number
 * serves as index into both the labels and edits. No values are filled in here; the owner of the
 * panel does that through edits.
 */
#include "O_OLvglAttributeBase.h"

#include "La.h"
#include "O_OColors.h"
#include "O_OLayout.h"
#include "O_OLineEdit2.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

#include <QFontMetricsF>
#include <QtQuick/private/qquickrectangle_p.h>

namespace {
constexpr double rowHeight = 30;
constexpr int rowCount = O_OLvglAttributeBase::RowCount;
constexpr int minimumPixelSize = 10;
}

const QStringList& O_OLvglAttributeBase::labels()
{
    // Needs one entry for each row below RowCount, in the order of the row numbers, since the
    // constructor reads it with at(row).
    static const QStringList rows{QStringLiteral("id:"), QStringLiteral("x:"),     QStringLiteral("y:"),
                                  QStringLiteral("z:"),  QStringLiteral("width:"), QStringLiteral("height:")};
    return rows;
}

O_OLvglAttributeBase::O_OLvglAttributeBase(QQuickItem* parent)
    : QQuickItem(parent)
{
    setHeight(rowHeight * rowCount);
    auto* column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    column->spacing = 1;
    for (int row = 0; row < rowCount; ++row) {
        const QColor color = row % 2 == 0 ? darkColor : lightColor;
        auto* line = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
        line->spacing = 1;
        auto* labelRect = new QQuickRectangle;
        labelRect->setColor(color);
        auto* label = new O_OTextCenterAuto(labelRect);
        O_OUi::anchorsFill(label, labelRect);
        label->setText(labels().at(row));
        auto* editRect = new QQuickRectangle;
        editRect->setColor(color);
        auto* edit = new O_OLineEdit2(editRect);
        // chopped(1) drops the colon, so "width:" gives the object name lvglAttribute_width.
        // Changing a label therefore changes the name too.
        edit->setObjectName(QStringLiteral("lvglAttribute_") + labels().at(row).chopped(1));
        O_OUi::anchorsFill(edit, editRect);
        // z is shown, not kept: a widget's place among its siblings is
        // its order on the page.
        edit->setReadOnly(row == ZRow);
        // The editor grows its font to one pixel below its height, and a
        // line of text is taller than its font: held to the row's height.
        connect(edit, &QQuickTextInput::fontChanged, edit, [edit] {
            // Each setFont that changes the size emits fontChanged and enters this handler again.
            // The recursion ends because sizes only go down, to the first that fits or to
            // minimumPixelSize, even if that is still too tall.
            QFont font = edit->font();
            while (font.pixelSize() > minimumPixelSize && QFontMetricsF(font).height() > edit->height()) {
                font.setPixelSize(font.pixelSize() - 1);
                edit->setFont(font);
            }
        });
        // Appended for every row, read-only z included; skipping one would shift the index of
        // those after it.
        edits.append(edit);
        line->push_back(labelRect, La(La::WidthPart, 3.0), La(La::Fill));
        line->push_back(editRect, La(La::Fill), La(La::Fill));
        column->push_back(line, La(La::Fill), La(La::Fixed, rowHeight));
    }
    column->setParent(this);
    O_OUi::setParentAnchorsFill(column, this);
}
