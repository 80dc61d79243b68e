/*
 * Makes the shared parts of buttons, either from the Ui factory or directly as pictures. Factory
 * results arrive as plain QObjects, so each is cast to the type needed and deleted when the cast
 * fails, and callers must expect null.
 */
#include "O_OButtonParts.h"

#include "O_OUi.h"
#include "Ui.h"

#include <O_OGlobal.h>

#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickprogressbar_p.h>

QObject* O_OButtonParts::fillingDelegate(QQuickItem* owner)
{
    QObject* created = Ui::instance()->create(Ui::ItemDelegate);
    auto item = qobject_cast<QQuickItem*>(created);
    if (!item) {
        O_ODEBUG << "no ItemDelegate from the factory for" << owner;
        // Created is null or an object of another type here; deleting null does nothing.
        delete created;
        return nullptr;
    }
    O_OUi::setParentAnchorsFill(item, owner);
    return item;
}

QQuickColorImage* O_OButtonParts::image(QQuickItem* parent)
{
    auto picture = new QQuickColorImage;
    picture->setFillMode(QQuickImage::PreserveAspectFit);
    // Without a parent the picture belongs to the caller, who has to place it.
    if (parent)
        O_OUi::setParentItem(picture, parent);
    return picture;
}

QQuickColorImage* O_OButtonParts::fillingImage(QQuickItem* owner)
{
    QQuickColorImage* picture = image(owner);
    O_OUi::anchorsFill(picture, owner);
    return picture;
}

QQuickProgressBar* O_OButtonParts::sendProgressBar()
{
    QObject* created = Ui::instance()->create(Ui::ProgressBar);
    auto bar = qobject_cast<QQuickProgressBar*>(created);
    if (!bar) {
        delete created;
        return nullptr;
    }
    bar->setClip(true);
    bar->setPadding(0);
    bar->setTopInset(0);
    bar->setBottomInset(0);
    bar->setLeftInset(0);
    bar->setRightInset(0);
    // A bar may come without a content item.
    if (bar->contentItem())
        bar->contentItem()->setImplicitHeight(100);
    // The range 0 to 1 matches the fraction sendPercent() takes.
    bar->setFrom(0);
    bar->setTo(1);
    bar->setValue(0);
    return bar;
}

QString O_OButtonParts::sendPercent(double value)
{
    // The cast cuts toward zero and nothing clamps the value: 0.5 gives "50%" and 1.5 gives
    // "150%".
    return QString::number(int(value * 100)) + QStringLiteral("%");
}
