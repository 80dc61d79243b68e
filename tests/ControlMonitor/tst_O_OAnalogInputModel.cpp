// The settings of the older monitor's two analog inputs: defaults, what each
// change stores in the real settings store and announces to the chart, the
// quantity handed to the data object, and formulas the engine rejects.
#include "KTry.h"
#include "O_O.h"
#include "O_OAnalogInputModel.h"
#include "O_OComAdminBase.h"
#include "O_ODataAdmin.h"
#include "O_OFormula.h"
#include "O_OKeyValueModel.h"
#include "O_OMySql2.h"
#include "QtComAdministrator.h"
#include "QtMyFile.h"
#include "TempDocuments.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {
// The name selects the input and also starts its storage keys: "-0" to "-4" are appended for
// quantity, conversion, name, unit text and formula.
const QString ai0 = QStringLiteral("Analog AcquisitionAi0");
const QString ai1 = QStringLiteral("Analog AcquisitionAi1");

// Column 1 holds the value, column 0 the label.
QString cell(const O_OAnalogInputModel& model, int row)
{
    return model.data(row, 1, Qt::DisplayRole).toString();
}

// Reads the settings store itself, so a check sees what was saved and not what a model shows.
QString stored(const QString& key)
{
    return O_OMySql2::instance()->keyValue->getText(key);
}
} // namespace

// All cases share one data object and one settings store. init() empties the store and resets the
// input quantities before each case; a case that changes more, such as the current link, puts it
// back itself.
class tst_O_OAnalogInputModel : public QObject
{
    Q_OBJECT
    TempDocuments m_home;
    // Declared after the temporary folder, so it is destroyed first, while the folder still
    // exists.
    std::unique_ptr<O_ODataAdmin> m_admin;

    // A model as its page makes it: named, rows built, first load done.
    std::unique_ptr<O_OAnalogInputModel> loadedModel(const QString& name);

private slots:
    void initTestCase();
    void init();

    void defaultsOnFirstUse();
    void closedPageLoadsNothing();
    void quantityGoesToItsInputOnly_data();
    void quantityGoesToItsInputOnly();
    void voltageRestartsAnalogPagesOnly_data();
    void voltageRestartsAnalogPagesOnly();
    void conversionOffKeepsTheTexts();
    void settingsComeBackInANewModel();
    void formulaThroughTheEngine_data();
    void formulaThroughTheEngine();
    void rejectedFormulaIsReported_data();
    void rejectedFormulaIsReported();
};

// The spy is set up before the model exists, so the first announcement cannot be missed. Returns
// null when none comes within five seconds; callers check for that before using the model.
std::unique_ptr<O_OAnalogInputModel> tst_O_OAnalogInputModel::loadedModel(const QString& name)
{
    QSignalSpy announced(m_admin.get(), &O_ODataAdmin::analogChange);
    auto model = std::make_unique<O_OAnalogInputModel>();
    model->setTaskMenuModel(name);
    // The first load comes from the event loop and ends with an announcement.
    if (!announced.wait(5000))
        return nullptr;
    return model;
}

void tst_O_OAnalogInputModel::initTestCase()
{
    QVERIFY2(m_home.isValid(), qPrintable(m_home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    QVERIFY(O_OMySql2::instance()->keyValue);
    m_admin = std::make_unique<O_ODataAdmin>();
    // The data object gets the same key-value object that stored() reads.
    m_admin->keyValueModel = O_OMySql2::instance()->keyValue;
    // Each case waits for a first load; a short delay shows the same order.
    QCOMPARE(O_OAnalogInputModel::refreshDelayMs, 100);
    // The delay is static, so the short value holds for every later case of this run; the shipped
    // value is checked just before it is replaced.
    O_OAnalogInputModel::refreshDelayMs = 5;
}

void tst_O_OAnalogInputModel::init()
{
    QSqlQuery query;
    // The query uses the default database connection, which the store opened in initTestCase().
    // With no rows left, each case begins as a first use.
    QVERIFY(query.exec(QStringLiteral("Delete From KeyValue")));
    // 1 is the value that the cases compare with O_O::Current.
    m_admin->analogInputUnit0 = 1;
    m_admin->analogInputUnit1 = 1;
    // Cleared so that a later true can only come from the case itself.
    m_admin->resendAnalog = false;
}

void tst_O_OAnalogInputModel::defaultsOnFirstUse()
{
    QSignalSpy announced(m_admin.get(), &O_ODataAdmin::analogChange);
    O_OAnalogInputModel model;
    model.setTaskMenuModel(ai0);
    // The rows are checked before the event loop runs, so these defaults are there without the
    // first load.
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.data(0, 0, Qt::DisplayRole).toString(), QStringLiteral("Current/Voltage:"));
    QCOMPARE(model.data(4, 0, Qt::DisplayRole).toString(), QStringLiteral("Conversion Formula:"));
    QCOMPARE(model.getItemComboBoxCurrentString(O_OAnalogInputModel::UnitRow), QStringLiteral("Current"));
    QCOMPARE(model.getItemComboBoxCurrentString(O_OAnalogInputModel::ConversionRow), QStringLiteral("No"));
    QCOMPARE(cell(model, O_OAnalogInputModel::NameRow), QStringLiteral("Temperature"));
    QCOMPARE(cell(model, O_OAnalogInputModel::UnitTextRow), QStringLiteral("°"));
    QCOMPARE(cell(model, O_OAnalogInputModel::FormulaRow), QStringLiteral("y*1.2+0.2"));

    QVERIFY(announced.wait(5000));
    QCOMPARE(announced.count(), 1);
    // The arguments are input, conversion flag, name, unit text and formula. With the conversion
    // off the three texts go out empty, although the cells show Temperature, ° and the formula.
    QCOMPARE(announced.at(0), (QVariantList{0, 0, QString(), QString(), QString()}));
    // Nothing stored: the data object's quantity is not touched.
    QVERIFY(!m_admin->resendAnalog);
}

void tst_O_OAnalogInputModel::closedPageLoadsNothing()
{
    QSignalSpy announced(m_admin.get(), &O_ODataAdmin::analogChange);
    {
        // The block ends before the event loop has run, so this model dies with its first load
        // still pending.
        O_OAnalogInputModel closed;
        closed.setTaskMenuModel(ai0);
    }
    // A model made later loads later: by its announcement the closed one's
    // load would have come first.
    O_OAnalogInputModel open;
    open.setTaskMenuModel(ai1);
    KTRY_COMPARE(announced.count(), 1);
    // The first argument is the input: 1 is Ai1, while a load by the closed model would have
    // announced 0.
    QCOMPARE(announced.at(0).at(0).toInt(), 1);
}

void tst_O_OAnalogInputModel::quantityGoesToItsInputOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("channel");
    QTest::newRow("Ai0") << ai0 << 0;
    QTest::newRow("Ai1") << ai1 << 1;
}

void tst_O_OAnalogInputModel::quantityGoesToItsInputOnly()
{
    QFETCH(QString, name);
    QFETCH(int, channel);

    const auto model = loadedModel(name);
    QVERIFY(model);
    model->setItemComboBoxCurrentIndex(O_OAnalogInputModel::UnitRow, O_O::Voltage);
    // Setting the index changes the row's choice; this call reports the change to the model, as
    // the case needs both.
    model->layerChanged(O_OAnalogInputModel::UnitRow, O_O::Voltage);
    // For Ai0 the first quantity becomes Voltage and the second stays Current; for Ai1 it is the
    // other way round.
    QCOMPARE(m_admin->analogInputUnit0, channel == 0 ? int(O_O::Voltage) : int(O_O::Current));
    QCOMPARE(m_admin->analogInputUnit1, channel == 1 ? int(O_O::Voltage) : int(O_O::Current));
    QVERIFY(m_admin->resendAnalog);
    // The choice is stored as its word, not as its index.
    QCOMPARE(stored(name + QStringLiteral("-0")), QStringLiteral("Voltage"));

    // Created after the quantity change, so it counts only what the conversion switch announces.
    QSignalSpy announced(m_admin.get(), &O_ODataAdmin::analogChange);
    model->setItemComboBoxCurrentIndex(O_OAnalogInputModel::ConversionRow, 1);
    model->layerChanged(O_OAnalogInputModel::ConversionRow, 1);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.at(0),
             (QVariantList{channel, 1, QStringLiteral("Temperature"), QStringLiteral("°"), QStringLiteral("y*1.2+0.2")}));
    QCOMPARE(stored(name + QStringLiteral("-1")), QStringLiteral("Yes"));
}

void tst_O_OAnalogInputModel::voltageRestartsAnalogPagesOnly_data()
{
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<bool>("analogPolled");

    const int analog = O_OComAdminBase::GetAnalog;
    const int outputs = O_OComAdminBase::GetSwitchOutput;
    // The analog page is tried in both places of the list, since a restart must not depend on its
    // position.
    QTest::newRow("analog page first") << QList<int>{analog, outputs} << true;
    QTest::newRow("analog page second") << QList<int>{outputs, analog} << true;
    QTest::newRow("no analog page") << QList<int>{outputs} << false;
}

// Ai0 switched to voltage: a page polling the inputs now reads register 8
// (Ai0 as a voltage) beside register 3 (Ai1, still a current).
void tst_O_OAnalogInputModel::voltageRestartsAnalogPagesOnly()
{
    QFETCH(QList<int>, pages);
    QFETCH(bool, analogPolled);

    QtComAdministrator link;
    link.init();
    m_admin->currentAdministrator = &link;
    m_admin->pageMonitorType = pages;
    const auto model = loadedModel(ai0);
    QVERIFY(model);
    // Set up after the first load, so it records only frames written because of the switch to
    // voltage.
    QSignalSpy written(&link, &QtComAdministrator::write);
    model->setItemComboBoxCurrentIndex(O_OAnalogInputModel::UnitRow, O_O::Voltage);
    model->layerChanged(O_OAnalogInputModel::UnitRow, O_O::Voltage);
    // A restart can be waited for, but its absence cannot, so the other case gives the event loop
    // one pass and then looks.
    if (analogPolled)
        KTRY_VERIFY(!written.isEmpty());
    else
        QCoreApplication::processEvents(); // a restart would have been posted by now

    bool voltageRead = false;
    // A request may be in flight, repeating or asleep, so all three lists are searched; they may
    // contain null entries.
    for (const QList<Sender*>* list : {&link.sendersList, &link.loopSendersList, &link.sleepSendersList}) {
        for (const Sender* sender : *list) {
            // Blanks are removed before comparing, and only the beginning counts, so whatever
            // follows register 0008 and the count in the request does not matter.
            if (sender && QString(sender->data).remove(QLatin1Char(' ')).startsWith(QLatin1String("010300080001")))
                voltageRead = true;
        }
    }
    QCOMPARE(voltageRead, analogPolled);
    // The restart must leave the list of open pages as it was, order included.
    QCOMPARE(m_admin->pageMonitorType, pages);
    // The link is a local of this case, so the data object must let go of it before it is
    // destroyed. init() resets neither this pointer nor the pages.
    m_admin->currentAdministrator = nullptr;
    m_admin->pageMonitorType = {1};
}

void tst_O_OAnalogInputModel::conversionOffKeepsTheTexts()
{
    const auto model = loadedModel(ai1);
    QVERIFY(model);
    QSignalSpy announced(m_admin.get(), &O_ODataAdmin::analogChange);
    // An edit while the conversion is off is announced empty but stored as
    // written, so switching the conversion on later finds it.
    model->setItemText(O_OAnalogInputModel::NameRow, 1, QStringLiteral("Level"));
    model->setItemText(O_OAnalogInputModel::FormulaRow, 1, QStringLiteral("(y-4)*100/16"));
    // Only the name row is reported, yet the checks below find the unit text and the edited
    // formula stored as well: one report saves all the texts.
    model->textChanged(O_OAnalogInputModel::NameRow, 1);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.at(0), (QVariantList{1, 0, QString(), QString(), QString()}));
    QCOMPARE(stored(ai1 + QStringLiteral("-2")), QStringLiteral("Level"));
    QCOMPARE(stored(ai1 + QStringLiteral("-3")), QStringLiteral("°"));
    QCOMPARE(stored(ai1 + QStringLiteral("-4")), QStringLiteral("(y-4)*100/16"));

    model->layerChanged(O_OAnalogInputModel::ConversionRow, 0);
    QCOMPARE(stored(ai1 + QStringLiteral("-1")), QStringLiteral("No"));
    // Reporting the conversion as off again must not overwrite the stored name with the empty text
    // that is announced.
    QCOMPARE(stored(ai1 + QStringLiteral("-2")), QStringLiteral("Level"));
}

void tst_O_OAnalogInputModel::settingsComeBackInANewModel()
{
    {
        // This model is gone at the end of the block, so the second one can get its values only
        // from the store.
        const auto model = loadedModel(ai0);
        QVERIFY(model);
        model->setItemComboBoxCurrentIndex(O_OAnalogInputModel::ConversionRow, 1);
        model->layerChanged(O_OAnalogInputModel::ConversionRow, 1);
        model->setItemComboBoxCurrentIndex(O_OAnalogInputModel::UnitRow, O_O::Voltage);
        model->layerChanged(O_OAnalogInputModel::UnitRow, O_O::Voltage);
        // The apostrophes show that quotes in a text survive the way into the database and back.
        model->setItemText(O_OAnalogInputModel::NameRow, 1, QStringLiteral("tank's level"));
        model->setItemText(O_OAnalogInputModel::UnitTextRow, 1, QStringLiteral("'m'"));
        model->setItemText(O_OAnalogInputModel::FormulaRow, 1, QStringLiteral("y*10"));
        model->textChanged(O_OAnalogInputModel::FormulaRow, 1);
    }
    // Put back to current so that the checks below prove that loading alone hands the stored
    // voltage over and sets the flag again.
    m_admin->analogInputUnit0 = O_O::Current;
    m_admin->resendAnalog = false;

    // loadedModel() keeps its own spy to itself, so this one records the same load for the check
    // at the end.
    QSignalSpy announced(m_admin.get(), &O_ODataAdmin::analogChange);
    const auto model = loadedModel(ai0);
    QVERIFY(model);
    QCOMPARE(model->getItemComboBoxCurrentString(O_OAnalogInputModel::UnitRow), QStringLiteral("Voltage"));
    QCOMPARE(model->getItemComboBoxCurrentString(O_OAnalogInputModel::ConversionRow), QStringLiteral("Yes"));
    QCOMPARE(cell(*model, O_OAnalogInputModel::NameRow), QStringLiteral("tank's level"));
    QCOMPARE(cell(*model, O_OAnalogInputModel::UnitTextRow), QStringLiteral("'m'"));
    QCOMPARE(m_admin->analogInputUnit0, int(O_O::Voltage));
    QVERIFY(m_admin->resendAnalog);
    QCOMPARE(announced.last(),
             (QVariantList{0, 1, QStringLiteral("tank's level"), QStringLiteral("'m'"), QStringLiteral("y*10")}));
}

void tst_O_OAnalogInputModel::formulaThroughTheEngine_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<double>("reading");
    QTest::addColumn<double>("converted");

    // 10 * 1.2 + 0.2 = 12.2; in the next row (12 - 4) * 100 / 16 = 50.
    QTest::newRow("default maps 10 to 12.2") << "y*1.2+0.2" << 10.0 << 12.2;
    QTest::newRow("4-20 mA to 0-100") << "(y-4)*100/(20-4)" << 12.0 << 50.0;
    // The filter removes l and n, which leaves (y), so 7 stays 7.
    QTest::newRow("letters but y dropped") << "ln(y)" << 7.0 << 7.0;
    QTest::newRow("modulo") << "y%3" << 10.0 << 1.0;
}

void tst_O_OAnalogInputModel::formulaThroughTheEngine()
{
    QFETCH(QString, formula);
    QFETCH(double, reading);
    QFETCH(double, converted);

    O_OFormula compiled;
    // The text passes the data object's filter before it is compiled; a failed compilation reports
    // its reason.
    QVERIFY2(compiled.setFormula(m_admin->limitJavaScript(formula)), qPrintable(compiled.errorString()));
    // QCOMPARE compares doubles with a relative tolerance, so rounding in 12.2 does no harm.
    QCOMPARE(compiled.convert(reading), converted);
}

void tst_O_OAnalogInputModel::rejectedFormulaIsReported_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("rejected");

    QTest::newRow("unbalanced parenthesis") << "2*y+1)" << true;
    QTest::newRow("dangling operator") << "y*" << true;
    QTest::newRow("good formula") << "2*y+1" << false;
    // An empty formula is no error: no message appears, but it is still announced and stored.
    QTest::newRow("empty keeps the old one quietly") << "" << false;
}

void tst_O_OAnalogInputModel::rejectedFormulaIsReported()
{
    QFETCH(QString, formula);
    QFETCH(bool, rejected);

    const auto model = loadedModel(ai0);
    QVERIFY(model);
    model->setItemComboBoxCurrentIndex(O_OAnalogInputModel::ConversionRow, 1);
    // Both spies start after the model is loaded and the conversion is on, so they count only the
    // formula edit.
    QSignalSpy messages(m_admin.get(), &O_OData::popUpMessage);
    QSignalSpy announced(m_admin.get(), &O_ODataAdmin::analogChange);
    model->setItemText(O_OAnalogInputModel::FormulaRow, 1, formula);
    model->textChanged(O_OAnalogInputModel::FormulaRow, 1);
    QCOMPARE(messages.count(), rejected ? 1 : 0);
    // Only a rejected formula has a message to look at, and it must quote the formula as typed.
    if (rejected)
        QVERIFY2(messages.at(0).at(0).toString().contains(formula), qPrintable(messages.at(0).at(0).toString()));
    // The chart is told all the same: it keeps its previous compilation.
    QCOMPARE(announced.count(), 1);
    // The text is stored whether or not it compiled, so a rejected formula is still there to be
    // corrected.
    QCOMPARE(stored(ai0 + QStringLiteral("-4")), formula);
}

// The class with Q_OBJECT is defined in this source file, so its moc output is included below.
QTEST_MAIN(tst_O_OAnalogInputModel)
#include "tst_O_OAnalogInputModel.moc"
