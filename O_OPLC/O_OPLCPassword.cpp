/*
 * Builds a form of two password rows and shows it in a dialog window. The constructor makes the
 * edits, so their text can be read before the first show(); the window waits for show(), and its
 * clicks go out as this object's own signal.
 */
#include "O_OPLCPassword.h"

#include "Application.h"
#include "La.h"
#include "O_ODialogWindow.h"
#include "O_OLayout.h"
#include "O_OLineEdit.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "Tr.h"

namespace {

void addPasswordRow(O_OLayout* column, const QString& label, O_OLineEdit* edit)
{
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, column);
    auto* text = new O_OTextCenterAuto(row);
    text->setText(label + QLatin1Char(':'));
    row->push_back(text, La(La::WidthPart, 3), La(La::Fill));
    edit->setParentItem(row);
    row->push_back(edit, La(La::Fill), La(La::Fill));
    column->push_back(row, La(La::Fill), La(La::Fill));
}

} // namespace

O_OPLCPassword::O_OPLCPassword(QObject* parent)
    : QObject(parent)
    , rootItem(new QQuickItem)
{
    auto* column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, rootItem);
    // The QObject parent makes rootItem the owner, so the column goes when the destructor deletes
    // rootItem.
    column->setParent(rootItem);
    O_OUi::anchorsFill(column, rootItem);
    adminEdit = new O_OLineEdit;
    taskEdit = new O_OLineEdit;
    // Typed where others may look on: shown as bullets.
    for (O_OLineEdit* edit : {adminEdit, taskEdit})
        edit->setEchoMode(QQuickTextInput::Password);
    addPasswordRow(column, Tr::instance()->adminPassword, adminEdit);
    addPasswordRow(column, Tr::instance()->taskPassword, taskEdit);
    column->refresh();
}

O_OPLCPassword::~O_OPLCPassword()
{
    // Null when show() was not called, which delete accepts. The window goes first because it was
    // given rootItem as its centre item.
    delete window;
    delete rootItem;
}

void O_OPLCPassword::show()
{
    if (!window) {
        // In front of the main window and centred on it.
        window = new O_ODialogWindow(app ? app->mainWindow : nullptr);
        window->setCenterItem(rootItem);
        window->setButton({Tr::instance()->cancel, Tr::instance()->ok});
        // Connected where the window is made, so repeated show() calls do not multiply the signal.
        connect(window, &O_ODialogWindow::clicked, this, &O_OPLCPassword::clicked);
    }
    window->show();
}

QString O_OPLCPassword::adminText() const
{
    return adminEdit->text();
}

QString O_OPLCPassword::taskText() const
{
    return taskEdit->text();
}
