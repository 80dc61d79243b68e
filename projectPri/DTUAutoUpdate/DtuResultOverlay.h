#pragma once
// The white sheet a DTU page shows its result on: a centred text over an OK
// cell that hides it again. While it is shown the page's controls are hidden.

#include <QtQuick/private/qquickrectangle_p.h>

#include <functional>

class O_OItemDelegateText;
class O_OTextCenterAuto;

class DtuResultOverlay : public QQuickRectangle
{
    Q_OBJECT
public:
    // The room between the sheet's edges and its text and OK.
    static constexpr int edgeMargin = 12;

    // Fills the page at z 1, hidden; `controls` is shown exactly while it is hidden.
    DtuResultOverlay(QQuickItem* page, QQuickItem* controls);

    void show(const QString& message);
    // Hidden, with no text left from an earlier result.
    void clear();

    O_OTextCenterAuto* text = nullptr;
    O_OItemDelegateText* ok = nullptr;
};

// Runs action on the GUI thread at each click of the cell.
void onDtuClick(O_OItemDelegateText* cell, QObject* context, const std::function<void()>& action);
