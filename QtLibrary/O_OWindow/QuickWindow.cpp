#include "QuickWindow.h"

#include "ModalPressEnd.h"
#include "SoftwareElevation.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

QuickWindow::QuickWindow(QWindow* parent)
    : QQuickWindow()
{
    // A top-level window that stays in front of the given one: as a child
    // window it would be embedded in it and could not be closed.
    setTransientParent(parent);
    engine = new QQmlEngine(this);
    SoftwareElevation::prepare(engine);
    ModalPressEnd::install();
    engine->addImportPath(QStringLiteral("qrc:/"));
    component = new QQmlComponent(engine, engine);
    connect(component, &QQmlComponent::progressChanged, this, [](qreal) {});
}
