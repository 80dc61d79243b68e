#include <QTest>

#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTextBlock>
#include <QTextDocument>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

#include "Application.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "QuickWindow.h"
#include "StartUp.h"
#include "TempDocuments.h"

// The bottom message window as the user reads it: a new line scrolls into
// view, also after the user clicked into the text; a user who scrolled up
// keeps the place and is told that new lines wait below; only the last
// lines are kept, without moving the text the user reads.
class tst_MessageWindow : public QObject
{
    Q_OBJECT
    TempDocuments home;

    QQuickItem* view() const { return app->bottomView; }
    qreal contentY() const { return view()->property("contentY").toReal(); }
    qreal lastLineTop() const
    {
        return view()->property("contentHeight").toReal() - view()->height();
    }
    bool showsLastLine() const { return contentY() >= lastLineTop() - 2; }
    QQuickAbstractButton* marker() const
    {
        return view()->findChild<QQuickAbstractButton*>(QStringLiteral("newLinesMarker"));
    }
    QTextDocument* document() const { return app->bottomText->textDocument()->textDocument(); }
    // The first line whose top is in view.
    QString lineAtTop() const
    {
        const int position = app->bottomText->positionAt(0, contentY() + 1);
        return document()->findBlock(position).text();
    }
    void add(int from, int count)
    {
        for (int i = from; i < from + count; ++i)
            app->popUpMessage(1, QStringLiteral("line %1").arg(i));
    }
    // The user drags the view, as the scroll bar or the wheel does.
    void scrollTo(qreal y) { view()->setProperty("contentY", y); }

private slots:
    void initTestCase();
    void init();
    void newLineScrollsIntoViewAfterAClick();
    void scrolledUpKeepsPlaceAndMarksNewLines();
    void keepsTheLastLines();
};

void tst_MessageWindow::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    // The rule is the same at any limit: a tenth of the program's keeps the
    // trimming case short, with still many views of lines.
    Application::bottomLineLimit = 500;
    new Application(nullptr);
    QVERIFY(app && app->bottomView && app->bottomText);
    QVERIFY(marker());
    app->popUpMessage(1, QStringLiteral("first"));
    QVERIFY(QTest::qWaitForWindowExposed(app->bottomWindow));
    // The window's first line arrives before it has a size: nothing waits
    // below a line that is in view.
    QVERIFY2(!marker()->isVisible(), "the first line is marked as waiting below");
}

void tst_MessageWindow::init()
{
    app->bottomText->clear();
    QMetaObject::invokeMethod(view(), "scrollToEnd");
}

void tst_MessageWindow::newLineScrollsIntoViewAfterAClick()
{
    add(0, 40);
    QVERIFY(lastLineTop() > 0);
    QVERIFY2(showsLastLine(), qPrintable(QString::number(contentY())));
    // The click puts the text cursor on a line in view; the lines after it
    // must still come into view.
    QTest::mouseClick(app->bottomWindow, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    QVERIFY(app->bottomText->cursorPosition() < app->bottomText->length());
    for (int i = 40; i < 60; ++i) {
        app->popUpMessage(i % 2, QStringLiteral("line %1").arg(i));
        QVERIFY2(showsLastLine(), qPrintable(QStringLiteral("line %1 out of view").arg(i)));
    }
    QVERIFY(!marker()->isVisible());
}

void tst_MessageWindow::scrolledUpKeepsPlaceAndMarksNewLines()
{
    add(0, 40);
    scrollTo(0);
    QVERIFY(!marker()->isVisible());
    add(40, 5);
    QCOMPARE(contentY(), 0.0);
    QCOMPARE(lineAtTop().right(6), QStringLiteral("line 0"));
    QVERIFY(marker()->isVisible());

    // The marker takes the user down to the new lines.
    emit marker()->clicked();
    QVERIFY(showsLastLine());
    QVERIFY(!marker()->isVisible());
    add(45, 3);
    QVERIFY(showsLastLine());

    // Scrolling back down by hand follows again as well.
    scrollTo(0);
    add(48, 1);
    QVERIFY(marker()->isVisible());
    scrollTo(lastLineTop());
    QVERIFY(!marker()->isVisible());
    add(49, 1);
    QVERIFY(showsLastLine());
}

void tst_MessageWindow::keepsTheLastLines()
{
    const int limit = Application::bottomLineLimit;
    add(0, limit + 20);
    QCOMPARE(document()->blockCount(), limit);
    QVERIFY(document()->firstBlock().text().endsWith(QStringLiteral("    line 20")));
    QVERIFY(document()->lastBlock().text().endsWith(QStringLiteral("    line %1").arg(limit + 19)));
    QVERIFY(showsLastLine());

    // Reading further up: the lines dropped at the top leave the line read
    // at the top of the view.
    scrollTo(contentY() / 2);
    const QString read = lineAtTop();
    add(limit + 20, 10);
    QCOMPARE(document()->blockCount(), limit);
    QCOMPARE(lineAtTop(), read);
    QVERIFY(marker()->isVisible());
}

QTEST_MAIN(tst_MessageWindow)
#include "tst_messagewindow.moc"
