#include <Ui.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>

// Start-up order: the application object, then the application font, then
// the first read of the factory's metrics. Reads before that must neither
// crash nor freeze a font that start-up is about to replace.
class tst_UiFont : public QObject
{
    Q_OBJECT
private slots:
    void metricsFollowStartUpOrder();
};

void tst_UiFont::metricsFollowStartUpOrder()
{
    QCOMPARE(Ui::fontCnY(2), 0.0);
    QCOMPARE(Ui::fontCnX(1), 0.0);

    int argc = 1;
    char name[] = "tst_uifont";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    // The instance may exist before the font is set; it must not measure.
    QVERIFY(Ui::instance());
    const QString defaultFamily = QGuiApplication::font().family();
    const QString family = QStringLiteral("Noto Sans CJK SC");
    if (!QFontDatabase().families().contains(family) || defaultFamily == family)
        QSKIP("needs Noto Sans CJK SC beside a different default font");
    QFont before = QGuiApplication::font();
    before.setPointSize(10);
    QFont applicationFont(family, 14);
    QGuiApplication::setFont(applicationFont);
    QFont expected = QGuiApplication::font();
    expected.setPointSize(10);
    const QFontMetricsF metrics(expected);
    QVERIFY2(!qFuzzyCompare(QFontMetricsF(before).height(), metrics.height()),
             "the two fonts must differ for this test to show anything");

    QCOMPARE(Ui::fontCnY(2), 2 * metrics.height());
    QCOMPARE(Ui::fontCnX(1), metrics.horizontalAdvance(QStringLiteral("口")));
    QCOMPARE(Ui::fontEnX(1), metrics.horizontalAdvance(QStringLiteral("X")));

    // An explicit font replaces the measured one.
    QFont small(family);
    small.setPixelSize(8);
    Ui::setFont(small);
    QCOMPARE(Ui::fontEnY(1), QFontMetricsF(small).height());
}

QTEST_APPLESS_MAIN(tst_UiFont)
#include "tst_uifont.moc"
