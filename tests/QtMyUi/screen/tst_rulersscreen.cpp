// The rulers and painted controls on a control panel in real windows: every
// ruler at its size hint in a widget window and the painted controls in a
// Qt Quick window of the same size, grabbed into one picture under the
// build folder.

#include "../RulerCanvas.h"
#include "../RulerPage.h"
#include "KTry.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>

namespace {
// Without a display, run on the offscreen platform so the test can say
// why it skips instead of failing to start.
const bool rulersPlatformChosen = [] {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();
}

class tst_RulersScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void numbersStayApart();
    void panelPicture();
};

void tst_RulersScreen::initTestCase()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does) without QT_QPA_PLATFORM=offscreen");
}

void tst_RulersScreen::numbersStayApart()
{
    // At its real size every ruler's numbers lie inside it and no two of
    // them overlap (the double ruler's single style writes each number twice
    // on purpose; the same text in the same place counts as one).
    RulerPage panel;
    for (QWidget* ruler : panel.rulers) {
        const auto recorder = RulerCanvas::record(*ruler, ruler->size());
        const QFontMetrics metrics = ruler->fontMetrics();
        QVector<QPair<QString, QRect>> boxes;
        for (const GaugeRecorder::Text& text : recorder->texts) {
            if (text.pixelSize > 0)
                continue; // the value texts of their own size
            const QRect box(text.at.toPoint() - QPoint(0, metrics.ascent()),
                            QSize(metrics.horizontalAdvance(text.text), metrics.height()));
            const QString where = QString("%1 '%2'").arg(ruler->metaObject()->className(), text.text);
            QVERIFY2(QRect(QPoint(-2, -2), ruler->size() + QSize(4, 4)).contains(box), qPrintable(where));
            for (const auto& [other, otherBox] : boxes)
                QVERIFY2((other == text.text && otherBox == box) || !otherBox.intersects(box),
                         qPrintable(where + " overlaps '" + other + "'"));
            boxes.append({text.text, box});
        }
    }
}

void tst_RulersScreen::panelPicture()
{
    RulerPage panel;
    QWidget* page = panel.page.get();
    page->setWindowTitle(QStringLiteral("Rulers"));
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));

    // Every ruler and control at its size in its own cell, inside the page.
    QVector<QRect> cells;
    for (QWidget* ruler : panel.rulers) {
        QVERIFY(ruler->isVisible());
        QCOMPARE(ruler->size(), ruler->sizeHint());
        cells << ruler->geometry();
    }
    for (const auto& [item, rect] : panel.items)
        cells << rect;
    for (int i = 0; i < cells.size(); ++i) {
        QVERIFY2(page->rect().contains(cells[i]), qPrintable(QString("cell %1 leaves the page").arg(i)));
        for (int j = i + 1; j < cells.size(); ++j)
            QVERIFY2(!cells[i].intersects(cells[j]), qPrintable(QString("cells %1 and %2 overlap").arg(i).arg(j)));
    }

    QQuickWindow quick;
    quick.resize(page->size());
    quick.setColor(page->palette().color(QPalette::Window));
    for (auto& [item, rect] : panel.items) {
        item->setParentItem(quick.contentItem());
        item->setPosition(rect.topLeft());
    }
    panel.spinner->start();
    quick.show();
    QVERIFY(QTest::qWaitForWindowExposed(&quick));
    // Let the spinner and ant lines move once so the picture shows them on
    // their way.
    KTRY_VERIFY(panel.spinner->dot(0)->position() != QPointF(4 * panel.spinner->unit(), 2 * panel.spinner->unit()));

    QImage picture = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage quickPicture = quick.grabWindow();
    QVERIFY(!quickPicture.isNull());
    {
        QPainter painter(&picture);
        for (const auto& [item, rect] : panel.items)
            painter.drawImage(rect, quickPicture, rect);
    }
    const QString folder = QStringLiteral(KORVANE_SCREEN_DIR);
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/qtmyui-rulers.png");
    QVERIFY2(picture.save(file), qPrintable(file));
    qInfo("screen saved to %s", qPrintable(file));

    // Each cell drew something of its own.
    const QColor backgroundColour = page->palette().color(QPalette::Window);
    for (const QRect& cell : cells) {
        int drawn = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                drawn += picture.pixelColor(x, y) != backgroundColour;
        QVERIFY2(drawn > cell.width() * cell.height() / 50,
                 qPrintable(QString("cell at (%1, %2) is empty").arg(cell.x()).arg(cell.y())));
    }
}

QTEST_MAIN(tst_RulersScreen)
#include "tst_rulersscreen.moc"
