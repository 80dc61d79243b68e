#pragma once

// The older PLC page's tool bar alone, made from its QML document and shown
// in a window as wide as the page's window and as high as its header row.

#include "PageProgramToolBar.h"
#include "Ui.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>
#include <QUrl>

#include <memory>

struct ProgramToolBarWindow
{
    std::unique_ptr<QQuickWindow> window;
    PageProgramToolBar* bar = nullptr;

    // Empty when the bar shows; otherwise what went wrong. The header row is
    // 62.4 high: `barHeight` lets the bar have it in a window of whole pixels.
    QString show(qreal barHeight = 62)
    {
        QObject* document = Ui::instance()->create(QUrl(QStringLiteral("qrc:/PageProgramToolBarQml.qml")));
        auto* item = qobject_cast<QQuickItem*>(document);
        if (!item)
            return QStringLiteral("PageProgramToolBarQml.qml did not load");
        bar = item->property("t_t").value<PageProgramToolBar*>();
        if (!bar)
            return QStringLiteral("PageProgramToolBarQml.qml has no tool bar");
        window = std::make_unique<QQuickWindow>();
        window->resize(1280, 62);
        window->setColor(Qt::white);
        item->setParentItem(window->contentItem());
        item->setSize(QSizeF(window->width(), barHeight));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return QStringLiteral("the tool bar's window was not shown");
        return QString();
    }
};
