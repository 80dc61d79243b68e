#include "O_OTextEditorCommon.h"

#include <algorithm>

#include "O_OColors.h"
#include "O_OTextLeftAuto.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>

namespace O_OTextEditorCommon {

QQuickRectangle* setUp(QQuickTextField* editor, O_OTextLeftAuto** placeholder)
{
    auto background = new QQuickRectangle(editor);
    background->setParent(editor);

    editor->setLeftPadding(8);
    editor->setSelectByMouse(true);
    editor->setImplicitHeight(100);
    editor->setHoverEnabled(true);
    editor->setPersistentSelection(true);
    editor->setHAlign(QQuickTextInput::AlignLeft);
    editor->setVAlign(QQuickTextInput::AlignVCenter);
    editor->setSelectionColor(materialPinkColor);
    editor->setPlaceholderTextColor(QColor(0x80, 0x80, 0x80));

    auto padByHeight = [editor] {
        editor->setTopPadding(editor->height() / 7);
        editor->setBottomPadding(editor->height() / 7);
    };
    padByHeight();
    QObject::connect(editor, &QQuickItem::heightChanged, editor, padByHeight);

    auto text = new O_OTextLeftAuto(editor);
    text->setParent(editor);
    QQuickItemPrivate::get(text)->anchors()->setFill(editor);
    text->setColor(editor->placeholderTextColor());
    text->setText(editor->placeholderText());
    text->setVisible(editor->text().isEmpty());
    QObject::connect(editor, &QQuickTextField::placeholderTextColorChanged, text,
                     [editor, text] { text->setColor(editor->placeholderTextColor()); });
    QObject::connect(editor, &QQuickTextField::placeholderTextChanged, text,
                     [editor, text] { text->setText(editor->placeholderText()); });
    QObject::connect(editor, &QQuickTextInput::textChanged, text,
                     [editor, text] { text->setVisible(editor->text().isEmpty()); });
    *placeholder = text;

    background->setZ(-1);
    return background;
}

void applyFirstFont(QQuickTextField* editor, O_OTextLeftAuto* placeholder, int largest)
{
    int pixelSize = int(editor->height() * 4 / 7);
    if (largest > 0)
        pixelSize = std::min(pixelSize, largest);
    if (pixelSize <= 0)
        return;
    QFont font = editor->font();
    font.setPixelSize(pixelSize);
    editor->setFont(font);
    QFont own = placeholder->font();
    own.setPixelSize(pixelSize);
    placeholder->setFont(own);
}

void fitFont(QQuickTextField* editor, int& lengthT, int largest)
{
    const double h = editor->height();
    const double w = editor->contentWidth();
    if (h < 10 || w <= 0)
        return;
    const double a = editor->width() - editor->leftPadding();
    QFont font = editor->font();
    const int s = font.pixelSize();
    if (s <= 0)  // still sized in points: the first showing has not run yet
        return;
    const int n = editor->text().length();
    // Grown only while the text still fits one size up, and shrunk whenever
    // it does not fit: a value that grew past its field showed as a
    // fragment, scrolled to its end.
    // Nor taller than the field: Chinese glyphs take lines a third higher
    // than Latin ones of the same size, and were cut at top and bottom. A
    // pixel of grace keeps the sizes Latin text has always had.
    const double room = h - editor->topPadding() - editor->bottomPadding() + 1;
    const double tall = editor->contentHeight();
    const bool aboveLargest = largest > 0 && s > largest;
    if ((s > 10 && (w > a || tall > room)) || aboveLargest) {
        font.setPixelSize(s - 1);
        editor->setFont(font);
    } else if (n <= lengthT && h * 4 / 7 > s && (largest <= 0 || s < largest) && w * (s + 1) / s < a
               && tall * (s + 1) / s <= room) {
        font.setPixelSize(s + 1);
        editor->setFont(font);
    }
    lengthT = n;
}

}
