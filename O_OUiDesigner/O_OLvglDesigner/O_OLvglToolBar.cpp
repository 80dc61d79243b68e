/*
 * Builds the LVGL designer's top strip and gives its buttons their icons, captions and actions.
 * The constructor fills namespace-wide lists and has the strip built from their sizes; each
 * delegate then calls bind(), which picks the list by comparing the item's view and the entry by
 * its row. Edit presses go through the remembered designer to its engine. The lists and the
 * designer pointer are shared, so the tool bar constructed last decides what they hold.
 */
#include "O_OLvglToolBar.h"

#include "La.h"
#include "O_OButtonTextImage.h"
#include "O_OLayout.h"
#include "O_OLineRight.h"
#include "O_OLvglDesigner.h"
#include "O_OLvglDesignerRegister.h"
#include "O_OLvglEngine.h"
#include "O_OLvglToolBarItem.h"
#include "O_OTextCenterAuto.h"
#include "O_OUiToolBar.h"
#include "Tr.h"
#include "Ui.h"

#include <QPointer>
#include <QUndoStack>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

namespace lvgltoolbar {

// One set per designer: the page and QML designers keep lists of their own.
QPointer<O_OLvglDesigner> designer;
// bind() tells the two lists apart by comparing an item's view with these pointers.
QPointer<QQuickListView> listViewLayout;
QPointer<QQuickListView> listViewEdit;
QStringList sourcesLayout;
QStringList textsLayout;
QStringList sourcesEdit;
QStringList textsEdit;

// Row numbers of the edit list: they must keep the order of sourcesEdit and textsEdit. Row 4 is
// Paste and shows paste.png.
enum EditRow { Undo, Redo, Copy, Cut, Paste, Delete };

// Paste from the tool bar lands here, wherever the pointer is.
constexpr short pasteX = 50;
constexpr short pasteY = 50;

// Null without an owner or once the designer has been destroyed, because the QPointer clears
// itself; callers check for it.
O_OLvglEngine* engine()
{
    return designer ? designer->engine : nullptr;
}

void say(const QString& text)
{
    if (O_OLvglEngine* target = engine())
        emit target->message(text);
}

// Looks the engine up at the moment of the press, so a button that outlives its designer does
// nothing.
void editAction(int row)
{
    O_OLvglEngine* target = engine();
    if (!target)
        return;
    switch (row) {
    case Undo: target->undo(); break;
    case Redo: target->redo(); break;
    case Copy: target->copy(); break;
    case Cut: target->cut(); break;
    case Paste: target->pasteWithClipboard(pasteX, pasteY); break;
    case Delete: target->deleted(); break;
    default: break;
    }
}

} // namespace lvgltoolbar

using namespace lvgltoolbar;

O_OLvglToolBar::O_OLvglToolBar(O_OLvglDesigner* owner, QQuickItem* parent)
    : QQuickItem(parent)
{
    // The strip names its delegate by a string, so the types are registered before it is built.
    registerO_OLvglDesignerTypes();
    // Set before the strip is built, since bind() reaches the undo stack through it.
    designer = owner;
    Tr* tr = Tr::instance();
    const QString mac = QStringLiteral("qrc:/imagesDesigner/mac/");
    const QString own = QStringLiteral("qrc:/QtKorvane/QtKorvane/");
    // Icons and captions are matched by position, and bind() checks only the icon list's size: a
    // new row needs an entry in both.
    sourcesLayout = QStringList{mac + "edithlayout.png",      mac + "editvlayout.png",      mac + "editgrid.png",
                                mac + "edithlayoutsplit.png", mac + "editvlayoutsplit.png", mac + "editbreaklayout.png",
                                mac + "signalslottool.png",   own + "forceRun.png"};
    const auto two = &O_OUiToolBar::caption;
    textsLayout = QStringList{two(tr->row, tr->layout),        two(tr->column, tr->layout),
                              two(tr->grid, tr->layout),       two(tr->horizontal, tr->spliter),
                              two(tr->vertical, tr->spliter),  two(tr->Break, tr->layout),
                              tr->signalSlot, tr->simulate};
    sourcesEdit = QStringList{own + "undo.png", own + "redo.png",  own + "copy.png",
                              own + "cut.png",  own + "paste.png", own + "delete.png"};
    textsEdit = QStringList{tr->undo, tr->redo, tr->copy, tr->cut, tr->paste, tr->Delete};

    fileButton = O_OUiToolBar::buildStrip(this, QStringLiteral("O_OLvglToolBarItem"), sourcesLayout.size(),
                                          sourcesEdit.size(), &listViewLayout, &listViewEdit);
    // The design is neither saved nor exported from here yet.
    O_OUiToolBar::sayNotYet(fileButton, this, say);
    layoutList = listViewLayout;
    editList = listViewEdit;
}

void O_OLvglToolBar::bind(O_OLvglToolBarItem* item)
{
    // A reused button still carries its former row's connections. Left in place, one that went
    // from row 2 to row 5 would both copy and delete at a press.
    for (const QMetaObject::Connection& connection : qAsConst(item->bindings))
        QObject::disconnect(connection);
    item->bindings.clear();
    const int i = item->index();
    O_OButtonTextImage* button = item->button;
    auto* clickable = qobject_cast<QQuickAbstractButton*>(button->background);
    // Removes the tint an undo or redo row may have left on the button.
    button->image->setColor(Qt::transparent);
    // A null view would equal a list pointer that is null itself, so it is ruled out first.
    if (item->view && item->view == listViewLayout && i >= 0 && i < sourcesLayout.size()) {
        button->image->setSource(QUrl(sourcesLayout.at(i)));
        button->text->setText(textsLayout.at(i));
        // No layout, signal editor or simulation of the design is built yet.
        item->bindings << O_OUiToolBar::sayNotYet(button, item, say);
        return;
    }
    if (!item->view || item->view != listViewEdit || i < 0 || i >= sourcesEdit.size())
        return;
    button->image->setSource(QUrl(sourcesEdit.at(i)));
    button->text->setText(textsEdit.at(i));
    O_OLvglEngine* target = engine();
    if (target && (i == Undo || i == Redo)) {
        QUndoStack* stack = target->undoStack;
        // The signal reports changes only, so the present state is applied once by hand.
        O_OUiToolBar::tint(button, i == Undo ? stack->canUndo() : stack->canRedo());
        const auto signal = i == Undo ? &QUndoStack::canUndoChanged : &QUndoStack::canRedoChanged;
        item->bindings << QObject::connect(stack, signal, button, [button](bool can) { O_OUiToolBar::tint(button, can); });
    }
    // The row is captured by value and stays right until the next binding replaces the connection.
    if (clickable)
        item->bindings << QObject::connect(clickable, &QQuickAbstractButton::pressed, item, [i] { editAction(i); });
}
