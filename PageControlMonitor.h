#pragma once

#include <QObject>
#include <QPointer>

class QQuickItem;
class QQuickStackView;
class QQuickSwipeView;
class SwitchControl;

// Controller of the control-monitor page ("PageControlMonitorQml.qml"): it
// holds the page's stack view and swipe view and finds the output grid's
// SwitchControl in the item that holds the grid, so that the application
// object can bind the grid to an older PLC device.
class PageControlMonitor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickStackView* root MEMBER root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickSwipeView* swipeView MEMBER swipeView WRITE set_swipeView NOTIFY swipeViewChanged)
    Q_PROPERTY(QQuickItem* switchControlQml MEMBER switchControlQml WRITE set_switchControlQml
                   NOTIFY switchControlQmlChanged)

public:
    explicit PageControlMonitor(QObject* parent = nullptr);

    QQuickStackView* root = nullptr;
    QQuickSwipeView* swipeView = nullptr;
    QQuickItem* switchControlQml = nullptr;
    // The grid controller found among switchControlQml's direct children;
    // null when there is none.
    SwitchControl* switchControl() const;

signals:
    void rootChanged();
    void swipeViewChanged();
    void switchControlQmlChanged();

public slots:
    void set_root(QQuickStackView* value);
    void set_swipeView(QQuickSwipeView* value);
    void set_switchControlQml(QQuickItem* value);

private:
    QPointer<SwitchControl> found;
};
