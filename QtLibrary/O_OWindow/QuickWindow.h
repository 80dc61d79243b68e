#pragma once

#include <QtQuick/QQuickWindow>

class QQmlComponent;
class QQmlEngine;

// A window whose content is a QML document of the resources, loaded on an
// engine of its own (separate from the factory's, so the factory's context
// properties are not visible here).
class QuickWindow : public QQuickWindow
{
    Q_OBJECT
public:
    explicit QuickWindow(QWindow* parent = nullptr);

    // Imports of its documents are also looked up under "qrc:/".
    QQmlEngine* engine = nullptr;
    // The subclass loads its document here and creates the root item.
    QQmlComponent* component = nullptr;
};
