#include "O_OButtonTextImage.h"

#include "La.h"
#include "O_OButtonParts.h"
#include "O_OLayout.h"
#include "O_OListViewItem.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextFit.h"
#include "O_OTextGroup.h"
#include "O_OUi.h"

#include <QTextLayout>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickcontrol_p.h>
#include <QtQuickTemplates2/private/qquicktooltip_p.h>

#include <algorithm>
#include <cmath>

namespace {

// Two lines of a caption in the height of a line and a half of its font.
constexpr qreal captionLineHeight = 0.85;

}

O_OButtonTextImage::O_OButtonTextImage(int n, QQuickItem* parent)
    : QQuickItem(parent)
{
    background = O_OButtonParts::fillingDelegate(this);
    auto layout = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, this);
    layout->spacing = 0;
    image = O_OButtonParts::image();
    layout->push_back(image, La(La::Fill), La(La::Fill));
    text = new O_OTextCenterAuto(nullptr);
    // A caption of two words takes two lines before it shrinks; one still
    // too long is cut, and the button's tooltip holds it whole.
    text->setWrapMode(QQuickText::WordWrap);
    text->setMaximumLineCount(2);
    text->setElideMode(QQuickText::ElideRight);
    text->setLineHeight(captionLineHeight);
    layout->push_back(text, La(La::Fill), La(La::HeightPart, n));
    // The captions of one tool bar are read as a row: one size for all.
    O_OTextGroup::joinToolBar(text);
    O_OUi::anchorsFill(layout, this);

    auto* control = qobject_cast<QQuickControl*>(background);
    if (!control)
        return;
    auto* tip = qobject_cast<QQuickToolTipAttached*>(qmlAttachedPropertiesObject<QQuickToolTip>(control, true));
    if (!tip)
        return;
    connect(text, &QQuickText::textChanged, tip, [this, tip] { tip->setText(text->text()); });
    connect(control, &QQuickControl::hoveredChanged, tip,
            [this, control, tip] { tip->setVisible(control->isHovered() && text->truncated()); });
}

qreal O_OButtonTextImage::captionWordsWidth() const
{
    QFont font = text->font();
    font.setPixelSize(O_OTextFit::lineFloor);
    // Laid out as narrow as it goes, each line holds what cannot be broken:
    // a word, or one Chinese character.
    QTextLayout layout(text->text(), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(0);
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return std::ceil(widest) + 2 * O_OTextFit::sideMargin;
}

void O_OButtonTextImage::keepEntryWideEnough(O_OListViewItem* entry)
{
    auto widen = [this, entry] { entry->setTheW(new La(La::Fixed, std::max(entry->height(), captionWordsWidth()))); };
    connect(entry, &QQuickItem::heightChanged, this, widen);
    connect(text, &QQuickText::textChanged, this, widen);
    widen();
}
