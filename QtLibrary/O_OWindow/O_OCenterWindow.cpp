#include "O_OCenterWindow.h"

#include "O_OGlobal.h"
#include "Tr.h"

namespace {

constexpr int messagePixelSize = 30;

QStringList orOk(const QStringList& names)
{
    return names.isEmpty() ? QStringList{Tr::instance()->ok} : names;
}

} // namespace

O_OCenterWindow::O_OCenterWindow(QObject* parent)
    : QObject(parent), names{Tr::instance()->ok}
{
}

void O_OCenterWindow::set_root(QQuickItem* item)
{
    if (root == item)
        return;
    root = item;
    emit rootChanged();
}

void O_OCenterWindow::set_text(QQuickText* item)
{
    if (text == item)
        return;
    text = item;
    if (text) {
        QFont font = text->font();
        font.setPixelSize(messagePixelSize);
        text->setFont(font);
        text->setWrapMode(QQuickText::Wrap);
    }
    emit textChanged();
}

void O_OCenterWindow::set_checkBox(QQuickCheckBox* box)
{
    if (checkBox == box)
        return;
    checkBox = box;
    if (checkBox) {
        checkBox->setText(Tr::instance()->doNotPromptAgain);
        // Shown only by a host that offers not to ask again.
        checkBox->setVisible(false);
    }
    emit checkBoxChanged();
}

void O_OCenterWindow::set_names(const QStringList& list)
{
    // Compared after an empty list became [OK]: setting it twice, or while
    // the box already offers only OK, changes nothing.
    const QStringList next = orOk(list);
    if (names == next)
        return;
    names = next;
    emit namesChanged();
}

void O_OCenterWindow::addButton(int index, QQuickButton* button)
{
    const int count = names.size();
    // The names may have shrunk since the button was made (its repeater has
    // not rebuilt yet): such a button has no name of its own.
    if (!button || index < 0 || index >= count) {
        O_ODEBUG << "addButton: index" << index << "outside" << count << "names, or no button";
        return;
    }
    buttons.insert(index, button);
    button->setText(names.at(count - 1 - index));
    connect(button, &QObject::destroyed, this, [this, index, button] {
        // A replacement may already have registered under the same index.
        if (buttons.value(index) == button)
            buttons.remove(index);
    });
    connect(button, &QQuickAbstractButton::clicked, this, [this, button] {
        emit clicked(button->text());
    });
}
