// The attribute panel on a Date line in a real window, kept as a picture
// under the build folder.

#include "../AttributeViewRig.h"
#include "../../QtMyTable/TaskProgramRig.h"

#include <QDir>

namespace {
const bool platformChosen = [] {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();
} // namespace

class tst_attributescreen : public QObject
{
    Q_OBJECT

private slots:
    void dateLine();
    void combinedOutputLine();
    void pulseLocationLine();

private:
    void grab(AttributeViewRig& rig, const QString& name);
};

void tst_attributescreen::grab(AttributeViewRig& rig, const QString& name)
{
    const QImage picture = rig.view.grabWindow();
    QVERIFY(!picture.isNull());
    const QString folder = QStringLiteral(KORVANE_SCREEN_DIR);
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + "/" + name;
    QVERIFY2(picture.save(file), qPrintable(file));
}

void tst_attributescreen::combinedOutputLine()
{
    AttributeViewRig rig;
    rig.view.resize(480, 560);
    rig.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.view));
    O_OTaskTableModel* table = rig.table(1);
    TaskProgramRig::load(table, {{QStringLiteral("Y 0/-/x/^/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-"),
                                  QStringLiteral("pattern")}});
    TaskProgramRig::makeCurrent(table, 0);
    QTRY_COMPARE_WITH_TIMEOUT(rig.panel()->rowCount(), 33, 1000);
    QTRY_VERIFY_WITH_TIMEOUT(rig.visibleItem(QStringLiteral("attributeCombo_3")), 1000);
    grab(rig, QStringLiteral("attribute_combinedoutput.png"));
}

void tst_attributescreen::pulseLocationLine()
{
    AttributeViewRig rig;
    rig.view.resize(480, 380);
    rig.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.view));
    O_OTaskTableModel* table = rig.table(2);
    TaskProgramRig::load(table, {{QStringLiteral("P-X Location -0012.50 mm"), QStringLiteral("to the mark")}});
    TaskProgramRig::makeCurrent(table, 0);
    QTRY_COMPARE_WITH_TIMEOUT(rig.panel()->rowCount(), 7, 1000);
    QTRY_VERIFY_WITH_TIMEOUT(rig.visibleItem(QStringLiteral("attributeInput_5")), 1000);
    grab(rig, QStringLiteral("attribute_pulselocation.png"));
}

void tst_attributescreen::dateLine()
{
    AttributeViewRig rig;
    rig.view.resize(480, 380);
    rig.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.view));
    // The dater task of numbering 67.
    O_OTaskTableModel* table = rig.table(64);
    TaskProgramRig::load(table, {{QStringLiteral("DWeek    -1-3-5-"), QStringLiteral("weekdays")}});
    TaskProgramRig::makeCurrent(table, 0);
    QTRY_COMPARE_WITH_TIMEOUT(rig.panel()->rowCount(), 9, 1000);
    QTRY_VERIFY_WITH_TIMEOUT(rig.visibleItem(QStringLiteral("attributeCombo_7")), 1000);
    QCOMPARE(rig.panel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Attribute(Dater)"));

    const QImage picture = rig.view.grabWindow();
    QVERIFY(!picture.isNull());
    const QString folder = QStringLiteral(KORVANE_SCREEN_DIR);
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/attribute_date.png");
    QVERIFY2(picture.save(file), qPrintable(file));
}

QTEST_MAIN(tst_attributescreen)
#include "tst_attributescreen.moc"
