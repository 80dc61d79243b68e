#pragma once

#include <QtQuick/QQuickWindow>

// An application-modal dialog window in front of a parent window, with the
// same build-before-first-show protocol as O_OWindow.
class O_OWindowModal : public QQuickWindow
{
    Q_OBJECT
public:
    explicit O_OWindowModal(QWindow* parent);

    void initial();
    void show();
    void showMaximized();

protected:
    virtual void init() = 0;

private:
    bool initialized = false;
};
