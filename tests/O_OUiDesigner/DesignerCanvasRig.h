#pragma once

// The page designer's canvas as its QML document makes it, shown in a window
// of its own, with its designer; shared by the canvas tests, the screen test
// and the benchmark.
#include "Designer.h"
#include "DesignerDropArea.h"
#include "O_ODragBorder1.h"
#include "O_OUiDesignerRegister.h"
#include "Ui.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

struct DesignerElement
{
    QString type;
    QRectF rect;
};

// A page as the designer writes it, one element after another.
inline QString designerPageOf(const QList<DesignerElement>& elements)
{
    QString text = Ui::Import + Ui::UiBoundary + QStringLiteral("Item{id:root;}");
    for (const DesignerElement& e : elements) {
        const QString body = Ui::createBody(e.type, text, e.rect.x(), e.rect.y(), 0, e.rect.width(), e.rect.height());
        text = Ui::addToUiDatas(QString::fromUtf8(Ui::getImport(Ui::enumIntQtUi(e.type))), body, text, Ui::root);
    }
    return text;
}

class DesignerCanvasRig
{
public:
    // False, with the reason in `error`, when the canvas document did not load.
    bool create(const QSize& size, QString* error)
    {
        registerO_OUiDesignerTypes();
        if (!qmlEngine)
            qmlEngine = new QQmlEngine;
        window = new QQuickWindow;
        window->resize(size);
        QQmlComponent component(qmlEngine, QUrl(QStringLiteral("qrc:/DesignerDropAreaQml.qml")));
        canvasItem = qobject_cast<QQuickItem*>(component.create());
        if (!canvasItem) {
            *error = component.errorString();
            return false;
        }
        canvasItem->setParentItem(window->contentItem());
        canvasItem->setSize(size);
        area = canvasItem->property("t_t").value<DesignerDropArea*>();
        designer = new Designer;
        designer->set_designerDropArea(area);
        window->show();
        return area && QTest::qWaitForWindowExposed(window);
    }

    void destroy()
    {
        delete canvasItem;
        delete designer;
        delete window;
        delete qmlEngine;
        qmlEngine = nullptr;
        canvasItem = nullptr;
        designer = nullptr;
        window = nullptr;
        area = nullptr;
    }

    QPoint at(double x, double y) const { return area->uiItem->mapToScene(QPointF(x, y)).toPoint(); }

    O_ODragBorder1* frameOf(const QString& id) const
    {
        for (O_ODragBorder1* frame : area->dragBorders) {
            if (frame->attached && frame->attached->objectName() == id)
                return frame;
        }
        return nullptr;
    }

    // A press, four moves as a hand makes them, a release.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(window, Qt::LeftButton, modifiers, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(window, from + (to - from) * i / 4);
        QTest::mouseRelease(window, Qt::LeftButton, modifiers, to);
    }

    QQmlEngine* qmlEngine = nullptr;
    QQuickWindow* window = nullptr;
    QQuickItem* canvasItem = nullptr;
    DesignerDropArea* area = nullptr;
    Designer* designer = nullptr;
};
