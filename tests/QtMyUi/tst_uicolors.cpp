/*
 * Holds the shared colour constants to fixed hexadecimal values and checks how the two attribute
 * colours derive from medium purple. The palette rows pass each constant with its expected text
 * through one common check. The last test compares results of QColor::lighter() and a few separate
 * channels.
 */
#include <O_OColors.h>

#include <QTest>

class tst_UiColors : public QObject
{
    Q_OBJECT
private slots:
    void palette_data();
    void palette();
    void attributeColoursAreLightenedMediumPurple();
};

void tst_UiColors::palette_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("name");
    QTest::newRow("lightColor") << lightColor << "#d0e1ff";
    QTest::newRow("darkColor") << darkColor << "#89b3ff";
    QTest::newRow("grayWhite") << grayWhite << "#f1f1f1";
    QTest::newRow("errorLightColor") << errorLightColor << "#f08080";
    QTest::newRow("errorDarkColor") << errorDarkColor << "#8b0000";
    QTest::newRow("searchLightColor") << searchLightColor << "#ffd700";
    QTest::newRow("searchDarkColor") << searchDarkColor << "#b8860b";
    QTest::newRow("selectedColor") << selectedColor << "#0078d7";
    QTest::newRow("attributeDarkColor") << attributeDarkColor << "#b08aff";
    QTest::newRow("attributeLightColor") << attributeLightColor << "#ddccff";
    QTest::newRow("switchOffColor") << switchOffColor << "#f14545";
    QTest::newRow("switchOnColor") << switchOnColor << "#23d117";
    QTest::newRow("materialPinkColor") << materialPinkColor << "#ea2b6a";
}

void tst_UiColors::palette()
{
    QFETCH(QColor, colour);
    QFETCH(QString, name);
    QVERIFY(colour.isValid());
    // name() leaves the alpha channel out, so opacity needs its own check.
    QCOMPARE(colour.alpha(), 255);
    QCOMPARE(colour.name(), name);
    // Equal to the colour parsed from its text, component precision included.
    QCOMPARE(colour, QColor(name));
}

void tst_UiColors::attributeColoursAreLightenedMediumPurple()
{
    const QColor mediumPurple(QStringLiteral("mediumpurple"));
    QCOMPARE(mediumPurple.name(), QStringLiteral("#9370db"));
    // lighter(120) raises the HSV value of 219 to about 263; what exceeds 255 is taken from the
    // saturation, which falls from about 125 to 117 and gives #b08aff. Comparing rgba() keeps to 8
    // bits per channel, because the HSV conversion can leave finer components than parsed text
    // has.
    QCOMPARE(attributeDarkColor.rgba(), mediumPurple.lighter(120).rgba());
    QCOMPARE(attributeLightColor.rgba(), mediumPurple.lighter(150).rgba());
    QVERIFY(attributeDarkColor.hsvSaturation() < mediumPurple.hsvSaturation());
    QCOMPARE(selectedColor.red(), 0);
    QCOMPARE(selectedColor.green(), 120);
    QCOMPARE(selectedColor.blue(), 215);
    QCOMPARE(materialPinkColor.red(), 234);
    QCOMPARE(materialPinkColor.green(), 43);
    QCOMPARE(materialPinkColor.blue(), 106);
}

QTEST_APPLESS_MAIN(tst_UiColors)
#include "tst_uicolors.moc"
