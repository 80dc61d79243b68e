#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QQuickContainer;
class QQuickItem;
class QQuickPage;
class QQuickSwipeView;
class QQuickTabBar;

// Controller of the phone layout's main page ("MainWindowPhoneQml.qml"): two
// pages in a swipe view that the hand cannot swipe, and a tab bar kept in
// step with it both ways. It builds nothing of its own.
class MainWindowPhone : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList names MEMBER names WRITE set_names NOTIFY namesChanged)
    Q_PROPERTY(QQuickPage* root MEMBER root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickSwipeView* swipeView MEMBER swipeView WRITE set_swipeView NOTIFY swipeViewChanged)
    Q_PROPERTY(QQuickItem* itemDevice MEMBER itemDevice WRITE set_itemDevice NOTIFY itemDeviceChanged)
    Q_PROPERTY(QQuickItem* itemMonitor0 MEMBER itemMonitor0 WRITE set_itemMonitor0 NOTIFY itemMonitor0Changed)
    Q_PROPERTY(QQuickItem* itemMonitor1 MEMBER itemMonitor1 WRITE set_itemMonitor1 NOTIFY itemMonitor1Changed)
    Q_PROPERTY(QQuickItem* itemPLC MEMBER itemPLC WRITE set_itemPLC NOTIFY itemPLCChanged)
    Q_PROPERTY(QQuickTabBar* tabBar MEMBER tabBar WRITE set_tabBar NOTIFY tabBarChanged)

public:
    explicit MainWindowPhone(QObject* parent = nullptr);

    QStringList names;
    QQuickPage* root = nullptr;
    QQuickSwipeView* swipeView = nullptr;
    QQuickItem* itemDevice = nullptr;
    QQuickItem* itemMonitor0 = nullptr;
    QQuickItem* itemMonitor1 = nullptr;
    QQuickItem* itemPLC = nullptr;
    QQuickTabBar* tabBar = nullptr;

public slots:
    void set_names(const QStringList& value);
    void set_root(QQuickPage* value);
    void set_swipeView(QQuickSwipeView* value);
    void set_itemDevice(QQuickItem* value);
    void set_itemMonitor0(QQuickItem* value);
    void set_itemMonitor1(QQuickItem* value);
    void set_itemPLC(QQuickItem* value);
    void set_tabBar(QQuickTabBar* value);

signals:
    void namesChanged();
    void rootChanged();
    void swipeViewChanged();
    void itemDeviceChanged();
    void itemMonitor0Changed();
    void itemMonitor1Changed();
    void itemPLCChanged();
    void tabBarChanged();

protected:
    // Runs when a new swipe view has been made to fill its parent and to
    // follow the tab bar, before swipeViewChanged.
    virtual void swipeViewHandedOver() {}

private:
    // The view and bar as guarded pointers: the document may take either
    // away while the other still announces a change of page.
    QPointer<QQuickContainer> heldSwipeView;
    QPointer<QQuickContainer> heldTabBar;
    // A view or bar handed over later replaces the former in the exchange.
    QMetaObject::Connection swipeViewStep;
    QMetaObject::Connection tabBarStep;
};
