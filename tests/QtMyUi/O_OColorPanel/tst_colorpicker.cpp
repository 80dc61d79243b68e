// The colour picker: the three text forms read as the user types them,
// setColor writing every form without a signal, and the transparent tick.

#include "O_OColorPicker.h"
#include "O_OLineEditAutoFrame.h"
#include "O_ORadioButtonTick.h"

#include <QSignalSpy>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QTest>
#include <QLoggingCategory>

// Checks that the picker's HTML, hex and RGB texts, its colour rectangle and its transparent tick
// stay in step. Text put into one field and announced with textEdited must either yield one
// colorChanged and rewrite every form, or change nothing. Colours given through setColor take the
// same path to the display but emit no signal. Each test builds a fresh picker and attaches its
// spy before the step whose signals it counts.
class tst_ColorPicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules("default.debug=false"); }
    void typedForms_data();
    void typedForms();
    void setColorIsSilent();
    void transparentTick();
};

void tst_ColorPicker::typedForms_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QColor>("colour");  // invalid: nothing happens

    QTest::newRow("html incomplete") << "html" << "#2A7FD" << QColor();
    QTest::newRow("html") << "html" << "#2A7FD4" << QColor(42, 127, 212);
    QTest::newRow("html lower case") << "html" << "#ff00aa" << QColor(255, 0, 170);
    // The digits are cut into two, two and the rest, and each number keeps its low eight bits: 2A
    // is 42, 7F is 127, and D4E is 3406, which leaves 78.
    QTest::newRow("html seven digits") << "html" << "#2A7FD4E" << QColor(42, 127, 78);
    QTest::newRow("html without hash") << "html" << "2A7FD4" << QColor();
    QTest::newRow("hex") << "hex" << "2A7FD4" << QColor(42, 127, 212);
    // The hash shifts the cuts: "#2" is no number and gives 0, A7 is 167, and FD4 keeps its low
    // byte D4, 212.
    QTest::newRow("hex with hash") << "hex" << "#2A7FD4" << QColor(0, 167, 212);
    QTest::newRow("rgb two parts") << "rgb" << "1,2" << QColor();
    QTest::newRow("rgb four parts") << "rgb" << "1,2,3,4" << QColor(1, 2, 3);
    QTest::newRow("rgb above 255") << "rgb" << "300,0,0" << QColor();
    QTest::newRow("rgb spaces") << "rgb" << "10, 20 ,30" << QColor(10, 20, 30);
    // 70000 does not fit 16 bits, so the conversion fails and yields 0, giving a valid black. 300
    // does fit, but is out of range for a colour and rejects the whole text.
    QTest::newRow("rgb not 16 bits") << "rgb" << "70000,0,0" << QColor(0, 0, 0);
}

void tst_ColorPicker::typedForms()
{
    QFETCH(QString, form);
    QFETCH(QString, typed);
    QFETCH(QColor, colour);

    O_OColorPicker picker;
    // A start colour that no row types, so both an unwanted change and a missing one are visible.
    picker.setColor(QColor(1, 1, 1));
    QSignalSpy changed(&picker, &O_OColorPicker::colorChanged);
    O_OLineEditAutoFrame* edit = form == "html" ? picker.htmlEdit : form == "hex" ? picker.hexEdit : picker.rgbEdit;
    edit->setText(typed);
    emit edit->textEdited();

    if (!colour.isValid()) {
        QCOMPARE(changed.count(), 0);
        QCOMPARE(picker.colorRect->color(), QColor(1, 1, 1));
        // Rejected text stays in its field as typed, so the user can finish it; the HTML field
        // keeps the old colour's text if another field was edited.
        QCOMPARE(picker.htmlEdit->text(), form == "html" ? typed : QString("#010101"));
        return;
    }
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QColor>(), colour);
    QCOMPARE(picker.colorRect->color(), colour);
    // QColor::name() gives lower-case digits after a hash, while the picker writes upper case,
    // with the hash only in the HTML form.
    const QString hex = colour.name().mid(1).toUpper();
    QCOMPARE(picker.htmlEdit->text(), "#" + hex);
    QCOMPARE(picker.hexEdit->text(), hex);
    QCOMPARE(picker.rgbEdit->text(),
             QString("%1, %2, %3").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
}

void tst_ColorPicker::setColorIsSilent()
{
    O_OColorPicker picker;
    QSignalSpy changed(&picker, &O_OColorPicker::colorChanged);
    picker.setColor(QColor(42, 127, 212));
    QCOMPARE(picker.htmlEdit->text(), QString("#2A7FD4"));
    QCOMPARE(picker.hexEdit->text(), QString("2A7FD4"));
    QCOMPARE(picker.rgbEdit->text(), QString("42, 127, 212"));
    QCOMPARE(picker.colorRect->color(), QColor(42, 127, 212));
    // An invalid colour is accepted and written as black.
    picker.setColor(QColor());
    QCOMPARE(picker.rgbEdit->text(), QString("0, 0, 0"));
    QCOMPARE(changed.count(), 0);
}

void tst_ColorPicker::transparentTick()
{
    O_OColorPicker picker;
    picker.setColor(Qt::red);
    QSignalSpy changed(&picker, &O_OColorPicker::colorChanged);
    picker.transparentTick->mouseAreaClicked();
    QVERIFY(picker.transparentTick->checked);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QColor>(), QColor(Qt::transparent));
    QCOMPARE(picker.colorRect->color(), QColor(Qt::transparent));
    // Qt::transparent is black with alpha 0, and the HTML form carries no alpha, so only the
    // rectangle tells it from plain black.
    QCOMPARE(picker.htmlEdit->text(), QString("#000000"));
    // A radio tick: a second click changes nothing.
    picker.transparentTick->mouseAreaClicked();
    QVERIFY(picker.transparentTick->checked);
    QCOMPARE(changed.count(), 1);
    // Another colour from the program unticks it, silently.
    picker.setColor(Qt::blue);
    QVERIFY(!picker.transparentTick->checked);
    QCOMPARE(changed.count(), 1);
}

QTEST_MAIN(tst_ColorPicker)
#include "tst_colorpicker.moc"
