#pragma once

#include <QStringList>
#include <QObject>
#include <QPointer>
#include <QString>

class QQuickContainer;
class QQuickItem;
class QQuickPage;
class QQuickSwipeView;
class QQuickTabBar;

// Controller of the older main page ("MainWindowQml.qml"): the device centre
// with a user area beside it and the PLC programming page in a swipe view
// that the hand cannot swipe, and a tab bar at the bottom kept in step with
// it both ways. It holds the document's items; other code fills them.
class MainWindow : public QObject
{
    Q_OBJECT
    // A QStringList, which QML reads as an array of texts (a QList<QString>
    // property reaches it as an opaque value).
    Q_PROPERTY(QStringList names MEMBER names WRITE set_names NOTIFY namesChanged)
    Q_PROPERTY(QQuickPage* root MEMBER root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickSwipeView* swipeView MEMBER swipeView WRITE set_swipeView NOTIFY swipeViewChanged)
    Q_PROPERTY(QQuickItem* itemDevice MEMBER itemDevice WRITE set_itemDevice NOTIFY itemDeviceChanged)
    Q_PROPERTY(QQuickItem* itemMonitor0 MEMBER itemMonitor0 WRITE set_itemMonitor0 NOTIFY itemMonitor0Changed)
    Q_PROPERTY(QQuickItem* itemMonitor1 MEMBER itemMonitor1 WRITE set_itemMonitor1 NOTIFY itemMonitor1Changed)
    Q_PROPERTY(QQuickItem* itemUser MEMBER itemUser WRITE set_itemUser NOTIFY itemUserChanged)
    Q_PROPERTY(QQuickItem* itemPLC MEMBER itemPLC WRITE set_itemPLC NOTIFY itemPLCChanged)
    Q_PROPERTY(QQuickTabBar* tabBar MEMBER tabBar WRITE set_tabBar NOTIFY tabBarChanged)

public:
    // The page the swipe view shows when it is handed over.
    static constexpr int plcPageIndex = 1;

    explicit MainWindow(QObject* parent = nullptr);

    // The older main window's documents and the control monitor's, kept in
    // this library's resources.
    static void initResources();

    QStringList names;
    QQuickPage* root = nullptr;
    QQuickSwipeView* swipeView = nullptr;
    QQuickItem* itemDevice = nullptr;
    QQuickItem* itemMonitor0 = nullptr;
    QQuickItem* itemMonitor1 = nullptr;
    QQuickItem* itemUser = nullptr;
    QQuickItem* itemPLC = nullptr;
    QQuickTabBar* tabBar = nullptr;

signals:
    void namesChanged();
    void rootChanged();
    void swipeViewChanged();
    void itemDeviceChanged();
    void itemMonitor0Changed();
    void itemMonitor1Changed();
    void itemUserChanged();
    void itemPLCChanged();
    void tabBarChanged();

public slots:
    void set_names(const QStringList& value);
    void set_root(QQuickPage* value);
    void set_swipeView(QQuickSwipeView* value);
    void set_itemDevice(QQuickItem* value);
    void set_itemMonitor0(QQuickItem* value);
    void set_itemMonitor1(QQuickItem* value);
    void set_itemUser(QQuickItem* value);
    void set_itemPLC(QQuickItem* value);
    void set_tabBar(QQuickTabBar* value);

private:
    // The same two as guarded pointers: the document may take either away
    // while the other still announces a change of page.
    QPointer<QQuickContainer> heldSwipeView;
    QPointer<QQuickContainer> heldTabBar;
    // A view or bar handed over later replaces the former in the exchange.
    QMetaObject::Connection swipeViewStep;
    QMetaObject::Connection tabBarStep;
};
