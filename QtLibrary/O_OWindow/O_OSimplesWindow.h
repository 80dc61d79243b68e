#pragma once

#include "O_OWindow.h"

#include <QList>

class QQuickButton;
class QQuickItem;

// Frame for subclasses: a content area on a light grey ground above a row of
// a given number of unlabelled buttons.
class O_OSimplesWindow : public O_OWindow
{
    Q_OBJECT
public:
    O_OSimplesWindow(int buttonCount, Qt::WindowModality modality);

signals:
    void refresh();

protected:
    void init() override;

    QQuickItem* centerArea = nullptr;
    int buttonCount = 0;
    QList<QQuickButton*> buttons;
};
