/*
 * Builds a test window whose content is one row with two live widget previews, then starts the
 * timer of the shared O_OLvgl instance.
 */
#include "O_OLvglWindow.h"

#include "La.h"
#include "O_OLayout.h"
#include "O_OLvgl.h"
#include "O_OLvglPaintedSingleItem.h"
#include "O_OMainWindow.h"

#include <QCoreApplication>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace {
constexpr int previewSpacing = 6;
}

O_OLvglWindow::O_OLvglWindow(QWindow* parent)
    : QQuickWindow(parent)
{
    setTitle(QStringLiteral("触摸屏组态软件"));
    resize(1280, 720);
    // Only a window that is the program's root ends the program; opened from
    // another window it just closes.
    if (!parent)
        O_OMainWindow::endsProgram(this);
    createUi();
}

void O_OLvglWindow::createUi()
{
    O_OLvgl::instance();
    auto* row = new O_OLayout(O_OLayout::Row, false, contentItem());
    row->setParent(contentItem());
    row->spacing = previewSpacing;
    // Anchors are reached through Qt's private item class; filling the content item makes the row
    // follow the window's size.
    QQuickItemPrivate::get(row)->anchors()->setFill(contentItem());
    row->push_back(new O_OLvglPaintedSingleItem(O_OLvgl::Slider, row), La(), La());
    row->push_back(new O_OLvglPaintedSingleItem(O_OLvgl::Button, row), La(), La());
    O_OLvgl::instance()->startTimer();
}
