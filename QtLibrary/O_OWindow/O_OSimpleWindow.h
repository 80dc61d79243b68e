#pragma once

#include "O_OWindow.h"

class QQuickAbstractButton;
class QQuickItem;

// Frame for subclasses: a content area above Sure and Cancel. Cancel hides
// the window; Sure is the subclass's to connect.
class O_OSimpleWindow : public O_OWindow
{
    Q_OBJECT
public:
    explicit O_OSimpleWindow(Qt::WindowModality modality);

signals:
    void refresh();

protected:
    void init() override;

    QQuickItem* centerArea = nullptr;
    QQuickAbstractButton* okButton = nullptr;
    QQuickAbstractButton* cancelButton = nullptr;
};
