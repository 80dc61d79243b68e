/*
 * Builds the application-modal box, finds its O_OCenterWindow in the loaded document and lets one
 * question at a time take it over. ask() fills the box, makes two connections and shows the
 * window; the first click, or the hiding of the window, removes both through dropQuestion(). The
 * two handles are the only record of a waiting question, so they must be set and cleared together.
 * If the document fails to load, centerWindow stays null and ask() refuses.
 */
#include "O_ODialog.h"

#include "O_OCenterWindow.h"
#include "O_OGlobal.h"
#include "O_OUi.h"
#include "O_OWindowPlacement.h"
#include "Tr.h"

#include <QPointer>
#include <QUrl>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickItem>
#include <QtQuickTemplates2/private/qquickcheckbox_p.h>

namespace {
constexpr int dialogWidth = 350;
constexpr int dialogHeight = 150;
}

O_ODialog::O_ODialog(QQuickWindow* parent)
    : QuickWindow(parent)
{
    resize(dialogWidth, dialogHeight);
    setMinimumSize(QSize(dialogWidth, dialogHeight));
    setTitle(Tr::instance()->warning);
    setModality(Qt::ApplicationModal);

    QQuickItem* root = setQml(QStringLiteral("qrc:/O_OCenterWindowQml.qml"));
    if (!root)
        return;
    centerWindow = root->findChild<O_OCenterWindow*>();
    if (!centerWindow) {
        O_ODEBUG << "the centre dialog's document holds no O_OCenterWindow";
        return;
    }
    connectButtons();
    // The document makes new buttons when the names change; each must close
    // the dialog too.
    connect(centerWindow, &O_OCenterWindow::namesChanged, centerWindow,
            [this] { connectButtons(); }, Qt::DirectConnection);
}

QQuickItem* O_ODialog::setQml(const QString& url)
{
    component->loadUrl(QUrl(url));
    QObject* created = component->create();
    auto* item = qobject_cast<QQuickItem*>(created);
    if (!item) {
        O_ODEBUG << "dialog document made no item:" << url << component->errorString();
        // The root may be an object that is no item; it is deleted because nothing else holds it,
        // and deleting null does nothing.
        delete created;
        return nullptr;
    }
    O_OUi::setParentAnchorsFill(item, contentItem());
    return item;
}

void O_ODialog::connectButtons()
{
    for (QQuickButton* button : qAsConst(centerWindow->buttons)) {
        // Unique: names set again must not make a button close the dialog twice.
        connect(button, &QQuickAbstractButton::clicked, this, &QWindow::close, Qt::UniqueConnection);
    }
}

bool O_ODialog::ask(const QString& text, const QStringList& names, bool withCheckBox, QObject* context,
                    Answer answer)
{
    if (!centerWindow || !context)
        return false;
    // The earlier question goes first, so its handler is gone before the box shows new words.
    dropQuestion();
    if (centerWindow->text)
        centerWindow->text->setText(text);
    if (centerWindow->names != names)
        centerWindow->set_names(names);
    if (centerWindow->checkBox)
        centerWindow->checkBox->setVisible(withCheckBox);
    QPointer<QObject> owner(context);
    questionClicked = connect(centerWindow, &O_OCenterWindow::clicked, this, [this, owner, answer](const QString& button) {
        // A hidden check box counts as unticked, even if an earlier question left it ticked.
        const bool checked = centerWindow->checkBox && centerWindow->checkBox->isVisible()
                && centerWindow->checkBox->isChecked();
        // Dropped before hiding and answering, so an answer that calls ask() again keeps its new
        // question.
        dropQuestion();
        hide();
        if (!owner)
            return;
        QMetaObject::invokeMethod(owner, [answer, button, checked] { answer(button, checked); },
                                  owner->thread() == thread() ? Qt::DirectConnection : Qt::QueuedConnection);
    });
    questionHidden = connect(this, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            dropQuestion();
    });
    show();
    return true;
}

void O_ODialog::showEvent(QShowEvent* event)
{
    O_OWindowPlacement::centreOver(this, transientParent());
    QuickWindow::showEvent(event);
}

bool O_ODialog::isAsking() const
{
    return bool(questionClicked);
}

void O_ODialog::dropQuestion()
{
    // Disconnecting an empty handle does nothing, so this may run with no question waiting; the
    // reset handles make isAsking() false.
    disconnect(questionClicked);
    disconnect(questionHidden);
    questionClicked = {};
    questionHidden = {};
}
