// Group boxes: where the border pieces, title and content lie, how the title
// row follows the title's text and font, and the simpler corner grid.

#include "La.h"
#include "O_OGroupBox.h"
#include "O_OGroupBoxArc.h"
#include "O_OGroupBoxCornerBase.h"
#include "O_OGroupBoxRadio.h"
#include "O_OGroupBoxRect.h"
#include "O_OLineHCenter.h"
#include "O_OLineVCenter.h"
#include "O_ORadioButtonTick.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>

#include <memory>

namespace {
constexpr int lineWidth = 2;
constexpr int offset = 20;
const QColor frameColour(200, 0, 0);

QRectF boxRect(const QQuickItem* item, const QQuickItem* box)
{
    return item->mapRectToItem(box, QRectF(QPointF(0, 0), item->size()));
}

QString describe(const QRectF& r)
{
    return QString("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

#define COMPARE_RECT(actual, expected) \
    do { \
        const QRectF a = (actual); \
        const QRectF e = (expected); \
        QVERIFY2(a == e, qPrintable(QString(#actual) + ": " + describe(a) + " != " + describe(e))); \
    } while (false)

double textWidth(const QString& text, int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    const QRect r = QFontMetrics(font).boundingRect(text);
    return r.right() - r.left() + 1;
}

double textHeight(const QString& text, int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).boundingRect(text).height();
}
}

class tst_GroupBoxes : public QObject
{
    Q_OBJECT

private slots:
    void borderPieces();
    void bothConstructorsBuildTheSameBox();
    void titleFollowsText_data();
    void titleFollowsText();
    void fontChangeReachesTheRowAtTheNextResize();
    void narrowBoxDrawsNoRightTopPiece();
    void cornerGrid();
    void rectClipsToItsEllipse();
};

void tst_GroupBoxes::borderPieces()
{
    O_OGroupBox box(frameColour, lineWidth, La(La::Fixed, offset));
    box.setSize(QSizeF(300, 200));
    const double tw = box.title->width();
    QCOMPARE(tw, textWidth(QString(), 20));
    QCOMPARE(box.title->font().pixelSize(), 20);

    // The middle row lies under the 20-px title row, above the bottom border.
    COMPARE_RECT(boxRect(box.lineLeft, &box), QRectF(0, 20, 2, 178));
    COMPARE_RECT(boxRect(box.lineRight, &box), QRectF(298, 20, 2, 178));
    COMPARE_RECT(boxRect(box.content, &box), QRectF(2, 20, 296, 178));
    COMPARE_RECT(boxRect(box.lineBottom, &box), QRectF(0, 198, 300, 2));
    // The corners take the lower half of the title row.
    COMPARE_RECT(boxRect(box.cornerLeft, &box), QRectF(0, 10, 2, 10));
    COMPARE_RECT(boxRect(box.cornerRight, &box), QRectF(298, 10, 2, 10));
    // The top border runs 2 thick through the middle of the row (y 9) and is
    // interrupted by the title, which starts 2 + 20 from the left.
    COMPARE_RECT(boxRect(box.lineTopLeft, &box), QRectF(2, 9, offset, 2));
    COMPARE_RECT(boxRect(box.title, &box), QRectF(22, 0, tw, 20));
    COMPARE_RECT(boxRect(box.lineTopRight, &box), QRectF(22 + tw, 9, 300 - 2 - 22 - tw, 2));
    QVERIFY(box.lineTopRight->isVisible());

    for (QQuickRectangle* piece : {box.lineLeft, box.lineRight, box.cornerLeft, box.cornerRight,
                                   static_cast<QQuickRectangle*>(box.lineTopLeft),
                                   static_cast<QQuickRectangle*>(box.lineTopRight), box.lineBottom})
        QCOMPARE(piece->color(), frameColour);
}

void tst_GroupBoxes::bothConstructorsBuildTheSameBox()
{
    O_OGroupBox first(frameColour, 3, La(La::Fixed, 10));
    O_OGroupBox second(La(La::Fixed, 10), frameColour, 3);
    O_OGroupBoxRadio radio(La(La::Fixed, 10), frameColour, 3);
    for (QQuickItem* box : {static_cast<QQuickItem*>(&first), static_cast<QQuickItem*>(&second),
                            static_cast<QQuickItem*>(&radio)})
        box->setSize(QSizeF(200, 100));
    COMPARE_RECT(boxRect(second.content, &second), boxRect(first.content, &first));
    COMPARE_RECT(boxRect(second.lineTopLeft, &second), QRectF(3, 8.5, 10, 3));
    COMPARE_RECT(boxRect(radio.content, &radio), QRectF(3, 20, 194, 77));
    QCOMPARE(boxRect(radio.title, &radio).topLeft(), QPointF(13, 0));
}

void tst_GroupBoxes::titleFollowsText_data()
{
    QTest::addColumn<bool>("radio");
    QTest::addColumn<QString>("text");
    QTest::newRow("text title") << false << QStringLiteral("Network settings");
    QTest::newRow("text title, Chinese") << false << QString::fromUtf8("网络设置");
    QTest::newRow("tick title") << true << QStringLiteral("Use DHCP");
}

void tst_GroupBoxes::titleFollowsText()
{
    QFETCH(bool, radio);
    QFETCH(QString, text);
    std::unique_ptr<QQuickItem> box;
    QQuickItem* title = nullptr;
    QQuickText* label = nullptr;
    O_OLineHCenter* rightPiece = nullptr;
    if (radio) {
        auto b = new O_OGroupBoxRadio(frameColour, lineWidth, La(La::Fixed, offset));
        title = b->title;
        label = b->title->text;
        rightPiece = b->lineTopRight;
        box.reset(b);
    } else {
        auto b = new O_OGroupBox(frameColour, lineWidth, La(La::Fixed, offset));
        title = b->title;
        label = b->title;
        rightPiece = b->lineTopRight;
        box.reset(b);
    }
    box->setSize(QSizeF(400, 120));
    const double rightBefore = rightPiece->width();

    // Setting the text re-solves the title row at once.
    label->setText(text);
    double expected = textWidth(text, 20);
    if (radio)
        expected += textHeight(text, 20);
    QCOMPARE(title->width(), expected);
    COMPARE_RECT(boxRect(title, box.get()), QRectF(22, 0, expected, 20));
    // The right top piece gives up what the title took.
    QCOMPARE(rightPiece->width(), 400 - 2 - offset - expected - 2);
    QVERIFY(rightPiece->width() < rightBefore);
    QCOMPARE(boxRect(rightPiece, box.get()).x(), 22 + expected);
}

// The title row takes the new font at once; the outer column gives the row
// its new height only when it is solved again, at the next resize.
void tst_GroupBoxes::fontChangeReachesTheRowAtTheNextResize()
{
    O_OGroupBox box(frameColour, lineWidth, La(La::Fixed, offset));
    box.setSize(QSizeF(300, 200));
    box.title->setText(QStringLiteral("Zone"));
    QFont font = box.title->font();
    font.setPixelSize(30);
    box.title->setFont(font);
    QCOMPARE(box.title->width(), textWidth(QStringLiteral("Zone"), 30));
    QCOMPARE(boxRect(box.content, &box).y(), 20.0);

    box.setHeight(201);
    COMPARE_RECT(boxRect(box.title, &box), QRectF(22, 0, textWidth(QStringLiteral("Zone"), 30), 30));
    COMPARE_RECT(boxRect(box.content, &box), QRectF(2, 30, 296, 201 - 30 - 2));
    COMPARE_RECT(boxRect(box.lineTopLeft, &box), QRectF(2, 14, offset, 2));
}

// Narrower than both borders, the offset and the title: the layout hands the
// right top piece a negative width, and the piece is hidden so that nothing
// of it is drawn (the screen test looks at the pixels); the pieces left of
// it keep their places.
void tst_GroupBoxes::narrowBoxDrawsNoRightTopPiece()
{
    O_OGroupBox box(Qt::red, lineWidth, La(La::Fixed, offset));
    box.title->setText(QStringLiteral("A long title"));
    const double tw = box.title->width();
    box.setSize(QSizeF(2 + offset + tw / 2, 60));
    QVERIFY(box.lineTopRight->width() < 0);
    QVERIFY(box.lineTopRight->parentItem()->width() < 0);
    QVERIFY(!box.lineTopRight->isVisible());
    QVERIFY(box.lineTopLeft->isVisible());
    // Room again: the piece shows again.
    box.setWidth(400);
    QVERIFY(box.lineTopRight->width() > 0);
    QVERIFY(box.lineTopRight->isVisible());
    COMPARE_RECT(boxRect(box.lineTopLeft, &box), QRectF(2, 9, offset, 2));
    COMPARE_RECT(boxRect(box.title, &box), QRectF(22, 0, tw, 20));
}

void tst_GroupBoxes::cornerGrid()
{
    O_OGroupBoxArc arc(La(La::Fixed, 10), La(La::Fixed, 99));
    arc.setSize(QSizeF(100, 60));
    COMPARE_RECT(boxRect(arc.topLeft, &arc), QRectF(0, 0, 10, 10));
    COMPARE_RECT(boxRect(arc.top, &arc), QRectF(10, 0, 80, 10));
    COMPARE_RECT(boxRect(arc.topRight, &arc), QRectF(90, 0, 10, 10));
    COMPARE_RECT(boxRect(arc.left, &arc), QRectF(0, 10, 10, 40));
    COMPARE_RECT(boxRect(arc.center, &arc), QRectF(10, 10, 80, 40));
    COMPARE_RECT(boxRect(arc.right, &arc), QRectF(90, 10, 10, 40));
    COMPARE_RECT(boxRect(arc.bottomLeft, &arc), QRectF(0, 50, 10, 10));
    COMPARE_RECT(boxRect(arc.bottom, &arc), QRectF(10, 50, 80, 10));
    COMPARE_RECT(boxRect(arc.bottomRight, &arc), QRectF(90, 50, 10, 10));
    // White outline lines through the edge cells; the corners stay empty.
    const auto top = arc.top->findChildren<O_OLineHCenter*>();
    QCOMPARE(top.size(), 1);
    COMPARE_RECT(boxRect(top.first(), &arc), QRectF(10, 4.5, 80, 1));
    QCOMPARE(top.first()->color(), QColor(Qt::white));
    const auto left = arc.left->findChildren<O_OLineVCenter*>();
    QCOMPARE(left.size(), 1);
    COMPARE_RECT(boxRect(left.first(), &arc), QRectF(4.5, 10, 1, 40));
    QVERIFY(arc.right->findChildren<O_OLineVCenter*>().size() == 1);
    QVERIFY(arc.bottom->findChildren<O_OLineHCenter*>().size() == 1);
    QVERIFY(arc.topLeft->childItems().isEmpty());
    QVERIFY(arc.bottomRight->childItems().isEmpty());
}

void tst_GroupBoxes::rectClipsToItsEllipse()
{
    O_OGroupBoxRect item;
    item.setSize(QSizeF(40, 20));
    const auto rects = item.findChildren<QQuickRectangle*>();
    QCOMPARE(rects.size(), 1);
    QCOMPARE(rects.first()->color(), QColor(Qt::red));
    QCOMPARE(rects.first()->size(), QSizeF(40, 20));
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setClipRect(0, 0, 5, 5);
    item.paint(&painter);
    QVERIFY(painter.hasClipping());
    // The ellipse replaced the earlier clip: a fill covers its middle only.
    painter.fillRect(QRect(0, 0, 40, 20), Qt::blue);
    painter.end();
    QCOMPARE(image.pixelColor(20, 10), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(image.pixelColor(39, 19), QColor(Qt::white));
}

QTEST_MAIN(tst_GroupBoxes)
#include "tst_groupboxes.moc"
