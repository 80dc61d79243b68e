/*
 * Checks the dialog from its defaults to its placement on screen: size, title and modality, button
 * labels, the effect of a click, a document that cannot be loaded, and centring over a main
 * window. The cases build dialogs of their own and share just the type registration and translator
 * set up once at the start, which must come before the first dialog loads its QML. Clicks are made
 * by emitting the button's signal, so no case depends on mouse positions.
 */
#include <QTest>
#include <QRegularExpression>
#include <QScreen>

#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>

#include "KTry.h"
#include "O_OCenterWindow.h"
#include "O_ODialog.h"
#include "QmlRegisterType.h"
#include "StartUp.h"

namespace {

// How many connections leave a button's clicked signal.
class ButtonPeek : public QQuickButton
{
public:
    // QObject::receivers() is protected, so the call goes through a subclass pointer. The buttons
    // passed in were not created as ButtonPeek, so the class must not gain fields or virtual
    // methods.
    static int clickedReceivers(QQuickButton* button)
    {
        return static_cast<ButtonPeek*>(button)->receivers(SIGNAL(clicked()));
    }
};

QStringList labels(const O_OCenterWindow* centre)
{
    QStringList texts;
    // Counts by names, not by buttons: a name whose button is still missing yields "-", so a
    // comparison fails or is retried instead of reading past the list.
    for (int i = 0; i < centre->names.size(); ++i)
        texts << (centre->buttons.value(i) ? centre->buttons.value(i)->text() : QStringLiteral("-"));
    return texts;
}

} // namespace

class tst_O_ODialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sizeTitleModality();
    void buttonClosesAfterClicked();
    void labelsFollowEveryChange_data();
    void labelsFollowEveryChange();
    void equalNamesConnectNoButtonTwice();
    void documentWithoutItem();
    void opensCentredOnItsWindow_data();
    void opensCentredOnItsWindow();
};

void tst_O_ODialog::initTestCase()
{
    myQmlRegisterType();
    installTranslator(false);
}

void tst_O_ODialog::sizeTitleModality()
{
    O_ODialog dialog;
    QVERIFY(dialog.centerWindow);
    QCOMPARE(dialog.size(), QSize(350, 150));
    QCOMPARE(dialog.minimumSize(), QSize(350, 150));
    QCOMPARE(dialog.title(), QStringLiteral("Warning"));
    QCOMPARE(dialog.modality(), Qt::ApplicationModal);
}

void tst_O_ODialog::buttonClosesAfterClicked()
{
    O_ODialog dialog;
    O_OCenterWindow* centre = dialog.centerWindow;
    centre->set_names({QStringLiteral("Yes"), QStringLiteral("No")});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The buttons may come later than the names, and the case indexes entry 1 below.
    KTRY_COMPARE(centre->buttons.size(), 2);

    QStringList order;
    connect(centre, &O_OCenterWindow::clicked, this, [&](const QString& text) {
        order << (dialog.isVisible() ? "clicked while open: " : "clicked after close: ") + text;
    });
    connect(&dialog, &QQuickWindow::closing, this, [&] { order << QStringLiteral("closing"); });
    // Buttons run from the end of the names: of Yes, No, button 0 is No and button 1 is Yes. The
    // exact list below also proves that the dialog closes once and that listeners hear the click
    // while it is still visible.
    emit centre->buttons.value(1)->clicked();
    QCOMPARE(order, (QStringList{"clicked while open: Yes", "closing"}));
    QVERIFY(!dialog.isVisible());
}

void tst_O_ODialog::labelsFollowEveryChange_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QStringList>("shown");
    // Labels are given from the end of the list.
    QTest::newRow("same length, empty becomes OK") << QStringList{"Z"} << QStringList{} << QStringList{"OK"};
    // The number of names stays at two, so new labels cannot depend on a change of count: C, D
    // must replace A, B and read D, C.
    QTest::newRow("same length, new words") << QStringList{"A", "B"} << QStringList{"C", "D"}
                                            << QStringList{"D", "C"};
    QTest::newRow("longer") << QStringList{"A"} << QStringList{"B", "C", "D"} << QStringList{"D", "C", "B"};
    QTest::newRow("shorter") << QStringList{"A", "B", "C"} << QStringList{"E"} << QStringList{"E"};
}

void tst_O_ODialog::labelsFollowEveryChange()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, shown);

    O_ODialog dialog;
    O_OCenterWindow* centre = dialog.centerWindow;
    centre->set_names(first);
    // Follows the first list without a wait, so the second change may meet buttons still being
    // built.
    centre->set_names(second);
    KTRY_COMPARE(labels(centre), shown);
    // Every button on screen closes the dialog, once.
    for (QQuickButton* button : qAsConst(centre->buttons))
        QCOMPARE(ButtonPeek::clickedReceivers(button), 2);
}

void tst_O_ODialog::equalNamesConnectNoButtonTwice()
{
    O_ODialog dialog;
    O_OCenterWindow* centre = dialog.centerWindow;
    const QStringList names{QStringLiteral("Save"), QStringLiteral("Discard")};
    centre->set_names(names);
    centre->set_names(names);
    QCOMPARE(centre->buttons.size(), 2);
    // Its own clicked report and the dialog's close.
    for (QQuickButton* button : qAsConst(centre->buttons))
        QCOMPARE(ButtonPeek::clickedReceivers(button), 2);
    // Announced again by hand: still one close per button.
    emit centre->namesChanged();
    for (QQuickButton* button : qAsConst(centre->buttons))
        QCOMPARE(ButtonPeek::clickedReceivers(button), 2);
}

void tst_O_ODialog::documentWithoutItem()
{
    O_ODialog dialog;
    // Must precede the call; Qt Test also fails the case if the announced message never comes.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("dialog document made no item"));
    QVERIFY(!dialog.setQml(QStringLiteral("qrc:/no-such-document.qml")));
}

void tst_O_ODialog::opensCentredOnItsWindow_data()
{
    QTest::addColumn<bool>("overTheEdge");  // the main window hangs over the screen's right edge
    QTest::newRow("main window on the screen") << false;
    QTest::newRow("main window over the right edge") << true;
}

// The question opens over the middle of the main window, not at the
// screen's top-left corner, and never off the screen; a dialog of no window
// stays where it is put.
void tst_O_ODialog::opensCentredOnItsWindow()
{
    QFETCH(bool, overTheEdge);
    QQuickWindow main;
    const QRect screen = main.screen()->availableGeometry();
    const QSize size(screen.width() / 2, screen.height() / 2);
    // On a 1920x1080 screen at 0,0 the window is 960x540. Over the edge it starts at x 1679, so
    // its centre, 2158, lies off screen. Otherwise it starts at 639,359 with its centre at
    // 1118,628, clear of the screen's centre 959,539, so a dialog centred on the screen would
    // fail.
    main.setGeometry(QRect(overTheEdge ? QPoint(screen.right() - size.width() / 4, screen.top() + 40)
                                       : screen.center() - QPoint(size.width() / 3, size.height() / 3),
                           size));
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    O_ODialog dialog(&main);
    QVERIFY(dialog.ask(QStringLiteral("Sure?"), {QStringLiteral("Yes")}, false, this, [](const QString&, bool) {}));
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Read while the dialog is open, and closed before the checks, since a failed check returns at
    // once.
    const QRect placed = dialog.frameGeometry();
    dialog.close();
    const QPoint offset = placed.center() - main.frameGeometry().center();
    if (overTheEdge) {
        QCOMPARE(placed.right(), screen.right());
        QVERIFY2(qAbs(offset.y()) <= 1, qPrintable(QString("dialog centre off by %1 vertically").arg(offset.y())));
    } else {
        // Leaves one pixel on each axis for rounding when sizes are halved.
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QString("dialog centre off by %1,%2").arg(offset.x()).arg(offset.y())));
    }
    QVERIFY(screen.contains(placed));

    O_ODialog alone;
    alone.setPosition(30, 40);
    alone.show();
    QVERIFY(QTest::qWaitForWindowExposed(&alone));
    const QPoint kept = alone.position();
    alone.close();
    QCOMPARE(kept, QPoint(30, 40));
}

QTEST_MAIN(tst_O_ODialog)
#include "tst_o_odialog.moc"
