/*
 * Shows a row's number in a cell as tall as one text line. The constructor sets a provisional
 * height, modelItemInit() corrects it from the cell's own view, and reused() writes the number and
 * colour for the current index.
 */
#include "O_OCodeEditorLineNumItem.h"

#include "La.h"
#include "O_OCodeEditor.h"
#include "O_OTextRightAuto.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

O_OCodeEditorLineNumItem::O_OCodeEditorLineNumItem(QQuickItem* parent)
    : O_OListViewItem(parent)
{
    // No view is passed here, so the height comes from the editor built last or, without one, from
    // the fallback.
    setLayout(new La(La::Fill, 1.0), new La(La::Fixed, lineHeight(nullptr)));
    background = new QQuickRectangle(this);
    background->setColor(O_OCodeEditor::backgroundColor);
    QQuickItemPrivate::get(background)->anchors()->setFill(this);
    text = new O_OTextRightAuto(this);
    QQuickItemPrivate::get(text)->anchors()->setFill(this);
}

// The height comes from the cell's own editor: an editor built earlier may be
// gone by the time this cell is made.
double O_OCodeEditorLineNumItem::lineHeight(QQuickItem* view)
{
    for (QQuickItem* item = view; item; item = item->parentItem()) {
        if (auto editor = qobject_cast<O_OCodeEditor*>(item)) {
            if (editor->textArea)
                return editor->textArea->cursorRectangle().height();
        }
    }
    if (O_OCodeEditor::lastTextArea)
        return O_OCodeEditor::lastTextArea->cursorRectangle().height();
    return O_OCodeEditor::fallbackLineHeight;
}

void O_OCodeEditorLineNumItem::modelItemInit()
{
    O_OListViewItem::modelItemInit();
    const double h = lineHeight(view);
    // A new layout object is made only when the height really differs, for example 20 against 17.
    if (theH && theH->value != h)
        setTheH(new La(La::Fixed, h));
}

void O_OCodeEditorLineNumItem::reused()
{
    O_OListViewItem::reused();
    // Indexes count from 0 and shown numbers from 1, so index 0 reads "1".
    const QString number = QString::number(index() + 1);
    if (text->text() != number)
        text->setText(number);
    if (text->color() != O_OCodeEditor::otherLinesNumberColor)
        text->setColor(O_OCodeEditor::otherLinesNumberColor);
}
