// Image items: pictures from memory tinted by the coloured image.

#include "O_OColorImage.h"

#include <QtQuick/private/qquickimagebase_p_p.h>
#include <QtTest>

namespace {
// The format has an alpha channel, so a transparent fill stays transparent. fill also sets every
// pixel, which a new QImage leaves uninitialised.
QImage filled(const QSize& size, const QColor& color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The picture the item hands to the scene graph.
QImage picture(QQuickImageBase* item)
{
    // QQuickItemPrivate::get returns the base private class; the downcast holds because the item
    // is a QQuickImageBase. This relies on private Qt headers and may need changes with a Qt
    // upgrade.
    return static_cast<QQuickImageBasePrivate*>(QQuickItemPrivate::get(item))->pix.image();
}
}

class tst_ImageItems : public QObject
{
    Q_OBJECT

private slots:
    void colorImageTakesPictureFromMemory_data();
    void colorImageTakesPictureFromMemory();
    void colorImageNewPictureReplacesOld();
};

void tst_ImageItems::colorImageTakesPictureFromMemory_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("tint");
    QTest::addColumn<QColor>("expected");

    // A fully transparent tint counts as no tint.
    QTest::newRow("untinted shows the picture") << QColor(Qt::red) << QColor(Qt::transparent) << QColor(Qt::red);
    QTest::newRow("tint replaces the colour") << QColor(Qt::red) << QColor(Qt::blue) << QColor(Qt::blue);
    QTest::newRow("tint keeps transparency") << QColor(Qt::transparent) << QColor(Qt::blue)
                                              << QColor(Qt::transparent);
}

void tst_ImageItems::colorImageTakesPictureFromMemory()
{
    QFETCH(QColor, fill);
    QFETCH(QColor, tint);
    QFETCH(QColor, expected);

    O_OColorImage image;
    // The tint is set before the picture here; the next test sets it afterwards.
    image.setColor(tint);
    image.setImage(filled(QSize(30, 20), fill));

    QCOMPARE(image.implicitWidth(), 30.0);
    QCOMPARE(image.implicitHeight(), 20.0);
    const QImage shown = picture(&image);
    QCOMPARE(shown.size(), QSize(30, 20));
    // rgba() includes alpha, which the transparent row depends on.
    QCOMPARE(shown.pixelColor(15, 10).rgba(), expected.rgba());
}

void tst_ImageItems::colorImageNewPictureReplacesOld()
{
    O_OColorImage image;
    image.setImage(filled(QSize(30, 20), Qt::red));
    image.setColor(Qt::blue);  // a later tint applies to the picture already shown
    QCOMPARE(image.implicitWidth(), 30.0);
    QCOMPARE(picture(&image).pixelColor(5, 5), QColor(Qt::blue));

    // The blue tint outlives the picture it was set on, so the green one also shows blue.
    image.setImage(filled(QSize(12, 8), Qt::green));
    QCOMPARE(image.implicitWidth(), 12.0);
    QCOMPARE(image.implicitHeight(), 8.0);
    QCOMPARE(picture(&image).pixelColor(5, 5), QColor(Qt::blue));
    image.resetColor();  // the untinted picture comes back
    QCOMPARE(picture(&image).pixelColor(5, 5), QColor(Qt::green));

    // A source file takes over from the picture in memory for good.
    QTemporaryDir folder;
    // At 6 by 4 the file differs in size from both earlier pictures, so the size alone tells which
    // one is shown.
    const QString file = folder.filePath("yellow.png");
    QVERIFY(filled(QSize(6, 4), Qt::yellow).save(file));
    image.setSource(QUrl::fromLocalFile(file));
    QTRY_COMPARE_WITH_TIMEOUT(image.status(), QQuickImageBase::Ready, 1000);
    // A new tint makes the item colour its picture again; if the 12 by 8 picture from memory were
    // still held, it would come back here.
    image.setColor(Qt::red);
    QTRY_COMPARE_WITH_TIMEOUT(picture(&image).size(), QSize(6, 4), 1000);
    QCOMPARE(picture(&image).pixelColor(2, 2), QColor(Qt::red));
}

QTEST_MAIN(tst_ImageItems)
#include "tst_imageitems.moc"
