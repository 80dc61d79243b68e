/*
 * Builds the parts that the designers' tool bars have in common. buildStrip() lays out the folder
 * button and two horizontal lists and returns the button, while the lists go to the caller through
 * guarded pointers. The other helpers make a button, split and rejoin its caption, grey its icon,
 * or announce that it has no action yet.
 */
#include "O_OUiToolBar.h"

#include "La.h"
#include "O_OButtonTextImage.h"
#include "O_OLayout.h"
#include "O_OLineRight.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextFit.h"
#include "O_OUi.h"
#include "Tr.h"
#include "Ui.h"

#include <QStringList>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

namespace {
// The base fills none of its button lists.
QStringList textsEdit;
QStringList sourcesEdit;
QStringList textsLayout;
QStringList sourcesLayout;
}

O_OUiToolBar::O_OUiToolBar(QQuickItem* parent)
    : QQuickItem(parent)
{
    Q_UNUSED(textsEdit)
    Q_UNUSED(sourcesEdit)
    Q_UNUSED(textsLayout)
    Q_UNUSED(sourcesLayout)
}

namespace {
const QColor tintGray(0x80, 0x80, 0x80);

QQuickListView* makeStripList(QPointer<QQuickListView>* list, const QString& delegate, int count)
{
    // Null when nothing was built or the result is no list view; the caller's pointer is then null
    // as well.
    auto* view = qobject_cast<QQuickListView*>(Ui::instance()->create(Ui::ListView, delegate));
    *list = view;
    if (!view)
        return nullptr;
    view->setSpacing(2);
    view->setOrientation(QQuickListView::Horizontal);
    // A number as model makes that many delegates, with indexes from 0 to count - 1.
    view->setModel(count);
    return view;
}
} // namespace

O_OButtonTextImage* O_OUiToolBar::buildStrip(QQuickItem* bar, const QString& delegate, int layoutCount, int editCount,
                                             QPointer<QQuickListView>* layoutList, QPointer<QQuickListView>* editList)
{
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, bar);
    O_OUi::anchorsFill(row, bar);
    auto* folder = newButton(nullptr);
    folder->image->setSource(QUrl(QStringLiteral("qrc:/QtKorvane/QtKorvane/folder.png")));
    folder->image->setFillMode(QQuickImage::PreserveAspectFit);
    folder->text->setText(QStringLiteral("ui") + Tr::instance()->file);
    // The checked state belongs to the background control, not to the button item around it.
    if (auto* button = qobject_cast<QQuickItemDelegate*>(folder->background)) {
        button->setCheckable(true);
        button->setChecked(true);
    }
    new O_OLineRight(folder);
    row->push_back(folder, La(La::HeightPart, 1.0), La(La::Fill));
    makeStripList(layoutList, delegate, layoutCount);
    makeStripList(editList, delegate, editCount);
    // A list that could not be made is left out, and the strip still gets its folder button.
    for (QQuickListView* view : {layoutList->data(), editList->data()}) {
        if (view)
            row->push_back(view, La(La::Fill), La(La::Fill));
    }
    row->refresh();
    return folder;
}

namespace {
const QChar captionBreak(QLatin1Char('\n'));
// The caption's share of a button's height (two lines of the smallest size),
// and its largest size.
constexpr int captionPart = 2;
constexpr int captionCeiling = 12;
}

O_OButtonTextImage* O_OUiToolBar::newButton(QQuickItem* parent)
{
    auto* button = new O_OButtonTextImage(captionPart, parent);
    // Fitted between a fixed floor and ceiling, so that a long caption shrinks no further than the
    // floor.
    O_OTextFit::fit(button->text, O_OTextFit::lineFloor, captionCeiling);
    return button;
}

QString O_OUiToolBar::caption(const QString& first, const QString& second)
{
    return first + captionBreak + second;
}

QString O_OUiToolBar::plain(const QString& caption)
{
    // Works on a copy: "Row", a break and "Layout" give "RowLayout", the joined form the word
    // table uses.
    return QString(caption).remove(captionBreak);
}

QMetaObject::Connection O_OUiToolBar::sayNotYet(O_OButtonTextImage* button, QObject* context,
                                                const std::function<void(const QString&)>& say)
{
    auto* clickable = qobject_cast<QQuickAbstractButton*>(button->background);
    if (!clickable)
        return {};
    // A click toggles a checkable button before clicked is emitted. The state is therefore read
    // here, at connection, and put back after each click.
    const bool checked = clickable->isChecked();
    // The caption is read at the click, so a later change of it is said correctly. The connection
    // ends with `context` or the control.
    return QObject::connect(clickable, &QQuickAbstractButton::clicked, context, [button, clickable, checked, say] {
        clickable->setChecked(checked);
        say(plain(button->text->text()) + QStringLiteral(": ") + Tr::instance()->notYet);
    });
}

void O_OUiToolBar::tint(O_OButtonTextImage* button, bool possible)
{
    // A transparent colour makes QQuickColorImage draw the picture untinted.
    button->image->setColor(possible ? QColor(Qt::transparent) : tintGray);
}
