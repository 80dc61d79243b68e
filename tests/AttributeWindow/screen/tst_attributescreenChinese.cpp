// The attribute panel under the Chinese UI in a real window, kept as a
// picture under the build folder.

#include "../../QtMyTable/TaskProgramRig.h"
#include "AttributePicture.h"
#include "KTry.h"
#include "WaitLimit.h"

#include <QTranslator>

class tst_attributescreenChinese : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void conditionLine();
    void delayLine();

private:
    QTranslator m_words;
};

void tst_attributescreenChinese::initTestCase()
{
    // Installed before the first word is read, as the program does.
    QVERIFY2(m_words.load(QStringLiteral(KORVANE_TR_QM)), KORVANE_TR_QM);
    QVERIFY(QCoreApplication::installTranslator(&m_words));
}

// An uploaded If line: the rows' names and the choices in Chinese, the
// choice shown being the word of the line itself.
void tst_attributescreenChinese::conditionLine()
{
    AttributeViewRig rig;
    rig.view.resize(480, 380);
    rig.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.view));
    O_OTaskTableModel* table = rig.table(5);
    TaskProgramRig::load(table, {{QStringLiteral("如果X05 下降沿 0510"), QStringLiteral("到位")}});
    TaskProgramRig::makeCurrent(table, 0);
    KTRY_COMPARE_WITH_TIMEOUT(rig.panel()->attributeType, int(O_OCommandTableModel::If), TestSupport::hangLimitMs);
    KTRY_COMPARE_WITH_TIMEOUT(
        rig.panel()->getItemComboBoxCurrentString(2), QStringLiteral("下降沿"), TestSupport::hangLimitMs);
    KTRY_VERIFY_WITH_TIMEOUT(rig.visibleItem(QStringLiteral("attributeCombo_2")), TestSupport::hangLimitMs);
    QCOMPARE(rig.panel()->data(0, 0, Qt::DisplayRole).toString(), QStringLiteral("如果模式:"));

    const QString saved = AttributePicture::save(rig, QStringLiteral("attribute_zh_if.png"));
    QVERIFY2(saved.isEmpty(), qPrintable(saved));
}

// A Delay line: its mode combo in Chinese too, not "Normal Delay".
void tst_attributescreenChinese::delayLine()
{
    AttributeViewRig rig;
    rig.view.resize(480, 380);
    rig.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.view));
    O_OTaskTableModel* table = rig.table(5);
    TaskProgramRig::load(table, {{QStringLiteral("延时  01:02:03.04"), QString()}});
    TaskProgramRig::makeCurrent(table, 0);
    KTRY_COMPARE_WITH_TIMEOUT(rig.panel()->attributeType, int(O_OCommandTableModel::Delay), TestSupport::hangLimitMs);
    KTRY_VERIFY_WITH_TIMEOUT(rig.visibleItem(QStringLiteral("attributeCombo_0")), TestSupport::hangLimitMs);
    QCOMPARE(rig.panel()->getItemComboBoxCurrentString(0), QStringLiteral("普通延时"));

    const QString saved = AttributePicture::save(rig, QStringLiteral("attribute_zh_delay.png"));
    QVERIFY2(saved.isEmpty(), qPrintable(saved));
}

QTEST_MAIN(tst_attributescreenChinese)
#include "tst_attributescreenChinese.moc"
