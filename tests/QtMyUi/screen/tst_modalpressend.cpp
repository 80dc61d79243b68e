// A press whose release goes to a modal window: the pressed control of the
// window it blocks ends its press (no click, no ripple left drawn), as the
// image tool's slot does when its double click opens the file dialog.
#include "KTry.h"
#include "ModalPressEnd.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

class tst_ModalPressEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pressEndsWhenAModalWindowTakesTheRelease_data();
    void pressEndsWhenAModalWindowTakesTheRelease();

private:
    QQmlEngine engine;
};

void tst_ModalPressEnd::initTestCase()
{
    // The offscreen platform activates every window it shows, and the
    // change of active window ends a press by itself: the fault shows on a
    // display without a window manager, as under Xvfb.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server: its CTest entry runs under Xvfb");
    ModalPressEnd::install();
    // Twice is once: the second would end each press twice.
    ModalPressEnd::install();
}

void tst_ModalPressEnd::pressEndsWhenAModalWindowTakesTheRelease_data()
{
    QTest::addColumn<Qt::WindowModality>("modality");
    QTest::addColumn<bool>("clicked");
    QTest::newRow("a dialog modal to the window") << Qt::WindowModal << false;
    QTest::newRow("a dialog modal to the program") << Qt::ApplicationModal << false;
    // A window that blocks nothing leaves the press to its release.
    QTest::newRow("a window beside it") << Qt::NonModal << true;
}

void tst_ModalPressEnd::pressEndsWhenAModalWindowTakesTheRelease()
{
    QFETCH(Qt::WindowModality, modality);
    QFETCH(bool, clicked);
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport QtQuick.Controls 2.15\n"
                      "Window { width: 300; height: 200\n"
                      "    Button { objectName: \"slot\"; x: 20; y: 20; width: 120; height: 60; text: \"Slot\" } }\n",
                      QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    QVERIFY2(window, qPrintable(component.errorString()));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* button = window->findChild<QQuickItem*>(QStringLiteral("slot"));
    QVERIFY(button);
    QSignalSpy clicks(button, SIGNAL(clicked()));
    QSignalSpy canceled(button, SIGNAL(canceled()));

    // The dialog comes on the press, as a file dialog opened by a handler.
    QWindow dialog;
    dialog.setTransientParent(window.get());
    dialog.setModality(modality);
    dialog.resize(100, 80);
    QMetaObject::Connection opens =
        connect(button, SIGNAL(pressed()), &dialog, SLOT(show()));
    const QPoint at(80, 50);
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(dialog.isVisible());
    KTRY_COMPARE(button->property("pressed").toBool(), clicked);
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, at);
    disconnect(opens);
    QCOMPARE(button->property("pressed").toBool(), false);
    QCOMPARE(clicks.count(), clicked ? 1 : 0);
    QCOMPARE(canceled.count(), clicked ? 0 : 1);
    QCOMPARE(window->mouseGrabberItem(), nullptr);
}

QTEST_MAIN(tst_ModalPressEnd)
#include "tst_modalpressend.moc"
