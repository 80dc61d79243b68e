/*
 * Reports the edits of one text area to the file set, which saves after a delay, and its undo and
 * redo state to the tool bar that the editors share, once that is built.
 */
#include "O_OAir724CodeEditor.h"

#include "O_OAir724.h"
#include "O_OAir724CodeEditorAll.h"
#include "O_OAir724ToolBar.h"
#include "O_OStackLayoutView.h"
#include "O_OTextEdit.h"

#include <QtQuickTemplates2/private/qquicktextarea_p.h>

namespace {

void showUndoRedo(QQuickTextArea* area)
{
    if (O_OAir724ToolBar* toolBar = O_OAir724::instance()->toolBar) {
        toolBar->setUndo(area->canUndo());
        toolBar->setRedo(area->canRedo());
    }
}

} // namespace

O_OAir724CodeEditor::O_OAir724CodeEditor(QQuickItem* parent, O_OAir724CodeEditorAll* files)
    : O_OCodeEditor(parent != nullptr, 2, 2, files->stackView)
{
    connect(textArea, &QQuickTextEdit::textChanged, files, [this, files] {
        if (!isOpened)
            return;
        isChanged = true;
        files->hasTableChanged();
    });
    connect(textArea, &QQuickTextEdit::canUndoChanged, this, [this] {
        if (O_OAir724ToolBar* toolBar = O_OAir724::instance()->toolBar)
            toolBar->setUndo(textArea->canUndo());
    });
    connect(textArea, &QQuickTextEdit::canRedoChanged, this, [this] {
        if (O_OAir724ToolBar* toolBar = O_OAir724::instance()->toolBar)
            toolBar->setRedo(textArea->canRedo());
    });
    // With one tool bar for several editors, the editor that comes into view sets the buttons to
    // its own history.
    connect(this, &QQuickItem::visibleChanged, this, [this] {
        if (isVisible())
            showUndoRedo(textArea);
    });
    connect(this, &O_OCodeEditor::saving, files, &O_OAir724CodeEditorAll::saveNow);
}

// isOpened falls first: were it still set, emptying the text would count as an edit and start the
// save timer.
void O_OAir724CodeEditor::clear()
{
    isOpened = false;
    textArea->clear();
    isChanged = false;
    setVisible(false);
}

void O_OAir724CodeEditor::setReadOnly(bool readOnly)
{
    textArea->setReadOnly(readOnly);
}
