#pragma once

#include "O_OCodeEditor.h"

class O_OAir724CodeEditorAll;

// A script editor of the Air724 project: the code editor with two marks. It
// tells the open-file set about edits and the tool bar about undo and redo.
class O_OAir724CodeEditor : public O_OCodeEditor
{
public:
    // With a parent the editor has the line-number column (the structure
    // editor is made without); every editor is a page of the files' stack.
    O_OAir724CodeEditor(QQuickItem* parent, O_OAir724CodeEditorAll* files);

    // Empties the text area, drops both marks and hides the editor.
    void clear();
    // Resource files are shown, never written: their editors take no edits.
    void setReadOnly(bool readOnly);

    bool isOpened = false;
    bool isChanged = false;
};
