// The attribute panel on a Date line in a real window, kept as a picture
// under the build folder.

#include "../../QtMyTable/TaskProgramRig.h"
#include "AttributePicture.h"
#include "KTry.h"
#include "WaitLimit.h"

// Loads one command line into a task table, makes it the current row, waits until the panel's
// model and its QML cells have followed, then saves the window as a picture. The cases share the
// panel and tables of the one O_OPLC instance, so each uses its own table and waits for a row
// count the others do not have.
class tst_attributescreen : public QObject
{
    Q_OBJECT

private slots:
    void dateLine();
    void combinedOutputLine();
    void pulseLocationLine();
};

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
    // One combo for each of the 32 points plus the annotation row gives 33.
    KTRY_COMPARE_WITH_TIMEOUT(rig.panel()->rowCount(), 33, TestSupport::hangLimitMs);
    // The model can be filled before the QML cells exist, so a picture taken on the row count
    // alone could miss them.
    KTRY_VERIFY_WITH_TIMEOUT(rig.visibleItem(QStringLiteral("attributeCombo_3")), TestSupport::hangLimitMs);
    const QString saved = AttributePicture::save(rig, QStringLiteral("attribute_combinedoutput.png"));
    QVERIFY2(saved.isEmpty(), qPrintable(saved));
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
    KTRY_COMPARE_WITH_TIMEOUT(rig.panel()->rowCount(), 7, TestSupport::hangLimitMs);
    KTRY_VERIFY_WITH_TIMEOUT(rig.visibleItem(QStringLiteral("attributeInput_5")), TestSupport::hangLimitMs);
    const QString saved = AttributePicture::save(rig, QStringLiteral("attribute_pulselocation.png"));
    QVERIFY2(saved.isEmpty(), qPrintable(saved));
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
    // The mode combo, seven weekday rows and the annotation make 9; in "-1-3-5-" the last
    // character belongs to row 7.
    KTRY_COMPARE_WITH_TIMEOUT(rig.panel()->rowCount(), 9, TestSupport::hangLimitMs);
    KTRY_VERIFY_WITH_TIMEOUT(rig.visibleItem(QStringLiteral("attributeCombo_7")), TestSupport::hangLimitMs);
    QCOMPARE(rig.panel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Attribute(Dater)"));

    const QString saved = AttributePicture::save(rig, QStringLiteral("attribute_date.png"));
    QVERIFY2(saved.isEmpty(), qPrintable(saved));
}

// The platform is chosen during static initialisation, so it is already set when this main makes
// the application.
QTEST_MAIN(tst_attributescreen)
#include "tst_attributescreen.moc"
