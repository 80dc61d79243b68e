#pragma once

#include "O_OWindow.h"

#include <QStringList>

class QQuickItem;

// Dialog on the O_OWindow base that answers with the index of the clicked
// button; closing it any other way answers nothing.
class O_ODialogWindowBase : public O_OWindow
{
    Q_OBJECT
public:
    O_ODialogWindowBase(const QString& title, Qt::WindowModality modality);

    // Before the first show the item is kept and placed by init; afterwards
    // it fills the centre area.
    void setCenterItem(QQuickItem* item);
    // May be called before init.
    void setButton(const QStringList& texts);

signals:
    void clicked(int i);

protected:
    void init() override;

    QQuickItem* centerItem = nullptr;
    QQuickItem* buttonBar = nullptr;
};
