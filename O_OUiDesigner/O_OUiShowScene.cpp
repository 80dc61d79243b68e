/*
 * Replaces the scene of a run window and keeps the caller's two pointers up to date. After show()
 * either `*item` is the new scene or it is null and the notice is visible.
 */
#include "O_OUiShowScene.h"

#include "O_OGlobal.h"
#include "O_OUi.h"
#include "Ui.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QtQuick/private/qquicktext_p.h>

namespace O_OUiShowScene {

const char* const notBuiltText = "The design does not build";

void clear(QQuickItem** item)
{
    if (!*item)
        return;
    (*item)->deleteLater();
    *item = nullptr;
}

void show(QQuickWindow* window, QQuickItem** item, QQuickText** notice, const QByteArray& text)
{
    clear(item);
    QObject* made = Ui::instance()->create(text, QUrl());
    *item = qobject_cast<QQuickItem*>(made);
    // A text may build an object that is no visual item; it is dropped and counts as not built.
    if (made && !*item)
        made->deleteLater();
    window->resize(640, 480);
    if (*item) {
        (*item)->setParentItem(window->contentItem());
        (*item)->setParent(window->contentItem());
        O_OUi::anchorsFill(*item, window->contentItem());
    } else {
        O_ODEBUG << "run window: the design does not build" << text;
    }
    // Made at the first failure only and kept for later runs, which just show or hide it.
    if (!*notice && !*item) {
        *notice = new QQuickText(window->contentItem());
        (*notice)->setText(QString::fromLatin1(notBuiltText));
        (*notice)->setHAlign(QQuickText::AlignHCenter);
        (*notice)->setVAlign(QQuickText::AlignVCenter);
        O_OUi::anchorsFill(*notice, window->contentItem());
    }
    if (*notice)
        (*notice)->setVisible(!*item);
    // show() alone does not map a visible window again, so it is hidden first.
    window->hide();
    window->show();
}

}
