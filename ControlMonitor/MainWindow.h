#pragma once

#include "MainWindowPhone.h"

class QQuickItem;

// Controller of the older main page ("MainWindowQml.qml"): the device centre
// with a user area beside it and the PLC programming page in a swipe view
// that the hand cannot swipe, and a tab bar at the bottom kept in step with
// it both ways. The phone layout's controller does the same with two
// monitor areas; this one adds the user area and opens on the PLC page.
class MainWindow : public MainWindowPhone
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* itemUser MEMBER itemUser WRITE set_itemUser NOTIFY itemUserChanged)

public:
    // The page the swipe view shows when it is handed over.
    static constexpr int plcPageIndex = 1;

    explicit MainWindow(QObject* parent = nullptr);

    // The older main window's documents and the control monitor's, kept in
    // this library's resources.
    static void initResources();

    QQuickItem* itemUser = nullptr;

signals:
    void itemUserChanged();

public slots:
    void set_itemUser(QQuickItem* value);

protected:
    void swipeViewHandedOver() override;
};
