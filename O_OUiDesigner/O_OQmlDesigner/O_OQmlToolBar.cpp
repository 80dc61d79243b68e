/*
 * Builds the designer's tool bar strip and gives its buttons their icons, captions and actions.
 * The constructor fills the file-scope lists, then has O_OUiToolBar::buildStrip create two list
 * views sized from them. Each O_OQmlToolBarItem, on getting its button, passes itself to the
 * static setUpButton, which finds the entry by list view and row. Clicks then go through
 * layoutAction or editAction to the designer or its engine.
 */
#include "O_OQmlToolBar.h"

#include "La.h"
#include "O_OButtonTextImage.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OLineRight.h"
#include "O_OQmlDesigner.h"
#include "O_OQmlDesignerRegister.h"
#include "O_OQmlEngine.h"
#include "O_OQmlToolBarItem.h"
#include "O_OUi.h"
#include "O_OUiToolBar.h"
#include "O_OTextCenterAuto.h"
#include "Tr.h"
#include "Ui.h"

#include <QPointer>
#include <QUndoStack>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

namespace {

// At file scope because setUpButton is static and gets only the item. The QPointers turn null when
// their object is destroyed, so handlers test them at each use.
QPointer<O_OQmlDesigner> designer;
QStringList sourcesLayout;
QStringList textsLayout;
QStringList sourcesEdit;
QStringList textsEdit;
QPointer<QQuickListView> listViewLayout;
QPointer<QQuickListView> listViewEdit;

// Values are rows of sourcesLayout: 6 is signalslottool.png, 7 is forceRun.png. Inserting an icon
// before them means renumbering here.
enum LayoutAction { SignalSlot = 6, Run = 7 };
// Counts from 0 in the order of sourcesEdit and textsEdit; reordering one of the three requires
// reordering the others.
enum EditAction { Undo, Redo, Copy, Cut, Paste, Delete };

void layoutAction(int row)
{
    if (!designer)
        return;
    if (row == Run)
        designer->runDesign();
    else if (row == SignalSlot)
        designer->showSignalSlot();
}

void say(const QString& text)
{
    if (designer && designer->engine)
        emit designer->engine->message(text);
}

void editAction(int row)
{
    // Looked up at each press instead of captured at connection, so a destroyed designer gives
    // null here.
    O_OQmlEngine* engine = designer ? designer->engine : nullptr;
    if (!engine)
        return;
    switch (row) {
    case Undo: engine->undo(); break;
    case Redo: engine->redo(); break;
    case Copy: engine->copy(); break;
    case Cut: engine->cut(); break;
    case Paste: engine->pasteWithClipboard(short(0), short(0)); break;
    case Delete: engine->deleted(); break;
    default: break;
    }
}

} // namespace

O_OQmlToolBar::O_OQmlToolBar(O_OQmlDesigner* owner, QQuickItem* parent)
    : QQuickItem(parent)
{
    registerO_OQmlDesignerTypes();
    designer = owner;
    Tr* tr = Tr::instance();
    const QString mac = QStringLiteral("qrc:/imagesDesigner/mac/");
    const QString own = QStringLiteral("qrc:/QtKorvane/QtKorvane/");
    sourcesLayout = QStringList{mac + "edithlayout.png", mac + "editvlayout.png", mac + "editgrid.png",
                                mac + "edithlayoutsplit.png", mac + "editvlayoutsplit.png",
                                mac + "editbreaklayout.png", mac + "signalslottool.png", own + "forceRun.png"};
    const auto two = &O_OUiToolBar::caption;
    // Parallel to sourcesLayout by index. setUpButton checks the row against the icon list alone,
    // so a shorter caption list would make at() fail.
    textsLayout = QStringList{two(tr->row, tr->layout),        two(tr->column, tr->layout),
                              two(tr->grid, tr->layout),       two(tr->horizontal, tr->spliter),
                              two(tr->vertical, tr->spliter),  two(tr->Break, tr->layout),
                              tr->signalSlot, tr->run};
    sourcesEdit = QStringList{own + "undo.png", own + "redo.png", own + "copy.png",
                              own + "cut.png", own + "paste.png", own + "delete.png"};
    textsEdit = QStringList{tr->undo, tr->redo, tr->copy, tr->cut, tr->paste, tr->Delete};

    // The row counts, 8 and 6, come from the icon lists, so those must be filled first.
    folderButton = O_OUiToolBar::buildStrip(this, QStringLiteral("O_OQmlToolBarItem"), sourcesLayout.size(),
                                            sourcesEdit.size(), &listViewLayout, &listViewEdit);
    // The design is neither saved nor opened from here yet.
    O_OUiToolBar::sayNotYet(folderButton, this, say);
}

// Runs once per item, since reused() returns early when a button exists; a second run would
// connect the actions twice.
void O_OQmlToolBar::setUpButton(O_OQmlToolBarItem* item)
{
    const int i = item->index();
    O_OButtonTextImage* button = item->button;
    // Null if the background is no abstract button; icon and caption are still set, but no click
    // action is connected.
    auto* clickable = qobject_cast<QQuickAbstractButton*>(button->background);
    if (item->view && item->view == listViewLayout && i >= 0 && i < sourcesLayout.size()) {
        button->image->setSource(QUrl(sourcesLayout.at(i)));
        button->text->setText(textsLayout.at(i));
        // The layouts are not built yet: those buttons say so.
        if (i != Run && i != SignalSlot)
            O_OUiToolBar::sayNotYet(button, item, say);
        else if (clickable)
            QObject::connect(clickable, &QQuickAbstractButton::clicked, item, [i] { layoutAction(i); });
        return;
    }
    // An item in neither list, or with a row such as -1 or 6, is left without icon and action.
    if (!item->view || item->view != listViewEdit || i < 0 || i >= sourcesEdit.size())
        return;
    button->image->setSource(QUrl(sourcesEdit.at(i)));
    button->text->setText(textsEdit.at(i));
    O_OQmlEngine* engine = designer ? designer->engine : nullptr;
    if (engine && (i == Undo || i == Redo)) {
        QUndoStack* stack = engine->undoStack;
        // The stack's signals report changes only, so the present state is applied first. With the
        // button as context, the connections end when it is destroyed.
        O_OUiToolBar::tint(button, i == Undo ? stack->canUndo() : stack->canRedo());
        if (i == Undo)
            QObject::connect(stack, &QUndoStack::canUndoChanged, button, [button](bool can) { O_OUiToolBar::tint(button, can); });
        else
            QObject::connect(stack, &QUndoStack::canRedoChanged, button, [button](bool can) { O_OUiToolBar::tint(button, can); });
    }
    // Edit actions run as the button goes down, whereas the layout group waits for the full click.
    if (clickable)
        QObject::connect(clickable, &QQuickAbstractButton::pressed, item, [i] { editAction(i); });
}
