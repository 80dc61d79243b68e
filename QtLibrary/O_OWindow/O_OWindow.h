#pragma once

#include <QtQuick/QQuickWindow>

// Base of windows whose content is built in code: `init` builds it once,
// just before the window is first shown. Show a subclass through this type
// (show, showMaximized hide QWindow's) so that `init` runs first.
class O_OWindow : public QQuickWindow
{
    Q_OBJECT
public:
    explicit O_OWindow(Qt::WindowModality modality = Qt::NonModal);

    void initial();
    void show();
    void showMaximized();

protected:
    virtual void init() = 0;

private:
    bool initialized = false;
};
