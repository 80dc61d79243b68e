// The rig's smaller panels: the global parameter table (values shown,
// clicks and keystrokes reported), the zone summary's counters and pass
// rate, and the channel status image with its captions.

#include "KTry.h"
#include "O_OLineEdit2.h"
#include "O_ORadioButton.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "RigScreenSupport.h"
#include "XM_RIG_CenterTextImage.h"
#include "XM_RIG_ChoiceRow.h"
#include "XM_RIG_TableGlobal.h"
#include "XM_RIG_TableInfo.h"

#include <QFile>
#include <QSignalSpy>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QTest>

#include <cmath>
#include <memory>

using RigTest::ScreenWindow;
using Pairs = QList<QPair<int, int>>;

namespace {

// Only for the choice rows 0, 4 and 6. Row 5 has a null item and rows 1 to 3 hold edit fields.
QList<O_ORadioButton*> globalButtons(XM_RIG_TableGlobal& table, int row)
{
    return *XM_RIG_ChoiceRow::buttons(table.items.at(row));
}

// An index of -1 means that no button is checked; it becomes an empty text, which the data rows
// write as "".
QString checkedText(XM_RIG_TableGlobal& table, int row)
{
    const int i = XM_RIG_ChoiceRow::checkedIndex(table.items.at(row));
    return i < 0 ? QString() : globalButtons(table, row).at(i)->text->text();
}

// The cast is unchecked, so this may be called only for rows 1 to 3, whose items are edit fields.
QString editText(XM_RIG_TableGlobal& table, int row)
{
    return static_cast<O_OLineEdit2*>(table.items.at(row))->text();
}

// Walks the tree depth first, each child's own text before those of its descendants, so the result
// follows the order of the items. Only O_OTextCenterAuto items are gathered; other kinds of text
// are passed over.
QStringList allTexts(QQuickItem* root)
{
    QStringList texts;
    for (QQuickItem* child : root->childItems()) {
        if (auto text = qobject_cast<O_OTextCenterAuto*>(child))
            texts << text->text();
        texts << allTexts(child);
    }
    return texts;
}

} // namespace

class tst_XM_RIG_Panels : public QObject
{
    Q_OBJECT

private slots:
    void globalTableStartsEmpty();
    void globalSetData_data();
    void globalSetData();
    void globalClicks_data();
    void globalClicks();
    void globalTyping();

    void summaryCounts_data();
    void summaryCounts();
    void summaryShowsChannelsAndHolding();

    void statusImages_data();
    void statusImages();
    void statusCaptions_data();
    void statusCaptions();
    void statusFromRecord();
};

void tst_XM_RIG_Panels::globalTableStartsEmpty()
{
    XM_RIG_TableGlobal table;
    QCOMPARE(table.items.size(), 7);
    // The brake value keeps its place as a null entry, so that an item's index stays the index of
    // its global value. Code that walks over the items has to allow for the gap.
    QVERIFY(!table.items.at(5));
    // Dashes mark a value not yet received, as distinct from a received 0.
    for (int row : {1, 2, 3})
        QCOMPARE(editText(table, row), QStringLiteral("----"));
    for (int row : {0, 4, 6})
        QCOMPARE(XM_RIG_ChoiceRow::checkedIndex(table.items.at(row)), -1);
    // No name and no editor for the brake value.
    QVERIFY(!allTexts(&table).contains(QStringLiteral("离合器是否刹车")));
    QVERIFY(allTexts(&table).contains(QStringLiteral("模式切换")));
}

void tst_XM_RIG_Panels::globalSetData_data()
{
    QTest::addColumn<QList<int>>("first");
    QTest::addColumn<QList<int>>("second");
    QTest::addColumn<QStringList>("shown");  // row 0, 1, 2, 3, 4, 6
    // Seven values, but only six texts are expected: the one at index 5 has no editor and is
    // skipped without shifting the last.
    QTest::newRow("all seven") << QList<int>{} << QList<int>{0, 10, 20, 30, 1, 1, 1}
                               << QStringList{"停止", "10", "20", "30", "停止计时", "流水线模式"};
    // The second list must uncheck "继续" again, not just check "停止". Rows the lists do not reach
    // stay unset.
    QTest::newRow("continue, then stop") << QList<int>{65535} << QList<int>{0}
                                         << QStringList{"停止", "----", "----", "----", "", ""};
    // 7, 9 and 2 are no values that a click would send, yet rows 4 and 6 show their second choice
    // for 7 and 2; only 0 selects the first.
    QTest::newRow("any non-zero is the second") << QList<int>{} << QList<int>{65535, 1, 2, 3, 7, 9, 2}
                                                << QStringList{"继续", "1", "2", "3", "停止计时", "流水线模式"};
    // Two values fill rows 0 and 1 and leave the others as they were.
    QTest::newRow("short list") << QList<int>{} << QList<int>{65535, 5}
                                << QStringList{"继续", "5", "----", "----", "", ""};
    QTest::newRow("beyond row 6 ignored") << QList<int>{} << QList<int>{0, 1, 2, 3, 0, 0, 0, 99, 98}
                                          << QStringList{"停止", "1", "2", "3", "继续计时", "橱柜模式"};
}

void tst_XM_RIG_Panels::globalSetData()
{
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, second);
    QFETCH(QStringList, shown);
    XM_RIG_TableGlobal table;
    QSignalSpy edits(&table, &XM_RIG_TableGlobal::textEdit);
    // An empty first list changes nothing, so most rows test a fresh table; the other one tests a
    // table that already shows a value.
    table.setData(first);
    table.setData(second);
    const QStringList actual{checkedText(table, 0), editText(table, 1), editText(table, 2), editText(table, 3),
                             checkedText(table, 4), checkedText(table, 6)};
    QCOMPARE(actual, shown);
    // Showing received values must not be reported as an edit, or data from the device would come
    // back as if the user had entered it.
    QCOMPARE(edits.count(), 0);
    // One checked button at most per row.
    for (int row : {0, 4, 6}) {
        const QList<O_ORadioButton*> buttons = globalButtons(table, row);
        QVERIFY(!(buttons.at(0)->checked && buttons.at(1)->checked));
    }
}

void tst_XM_RIG_Panels::globalClicks_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("sent");
    // Row 0 sends 65535 for its second button while rows 4 and 6 send 1, so the value sent is not
    // simply the button's index.
    QTest::newRow("继续") << 0 << 1 << 65535;
    QTest::newRow("停止") << 0 << 0 << 0;
    QTest::newRow("停止计时") << 4 << 1 << 1;
    QTest::newRow("橱柜模式") << 6 << 0 << 0;
    QTest::newRow("流水线模式") << 6 << 1 << 1;
}

void tst_XM_RIG_Panels::globalClicks()
{
    QFETCH(int, row);
    QFETCH(int, button);
    QFETCH(int, sent);
    ScreenWindow w(QSize(600, 300));
    QVERIFY(w.ok);
    auto table = w.hold(new XM_RIG_TableGlobal);
    QSignalSpy edits(table, &XM_RIG_TableGlobal::textEdit);
    O_ORadioButton* target = globalButtons(*table, row).at(button);
    w.click(target);
    QVERIFY(target->checked);
    // Each choice row has two buttons, so 1 - button is the other one.
    QVERIFY(!globalButtons(*table, row).at(1 - button)->checked);
    // A click on the checked button reports it again.
    w.click(target);
    // Two clicks give two equal reports: the second is not swallowed because the button was
    // already checked.
    QCOMPARE(RigTest::pairs(edits), (Pairs{{row, sent}, {row, sent}}));
}

void tst_XM_RIG_Panels::globalTyping()
{
    ScreenWindow w(QSize(600, 300));
    QVERIFY(w.ok);
    auto table = w.hold(new XM_RIG_TableGlobal);
    auto edit = static_cast<O_OLineEdit2*>(table->items.at(1));
    QSignalSpy edits(table, &XM_RIG_TableGlobal::textEdit);
    w.click(edit);
    // The keys below go to the item with focus, so typing must wait until the field has it.
    KTRY_VERIFY(edit->hasActiveFocus());
    // Selects whatever the field shows, the dashes at first, so that one Backspace empties it.
    edit->selectAll();
    w.key(Qt::Key_Backspace);
    w.type(QStringLiteral("150"));
    w.type(QStringLiteral("x"));
    // Every keystroke reports the whole text as a number: the emptied field gives 0, then come 1,
    // 15 and 150, and "150x" is no number and gives 0 again.
    QCOMPARE(RigTest::pairs(edits), (Pairs{{1, 0}, {1, 1}, {1, 15}, {1, 150}, {1, 0}}));
}

void tst_XM_RIG_Panels::summaryCounts_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("qualified");
    QTest::addColumn<int>("online");
    QTest::addColumn<double>("passRate");
    QTest::addColumn<int>("rateSignals");
    // The two products leave the rate at 0 and send no signal; only the qualified one moves it to
    // 1 / 2 = 0.5, hence a single signal.
    QTest::newRow("two products, one qualified") << QList<int>{1, 1, 3} << 2 << 1 << 0 << 0.5 << 1;
    // With a total of 0 there is nothing to divide by, so the rate stays 0 although one is
    // qualified.
    QTest::newRow("qualified before any product") << QList<int>{3} << 0 << 1 << 0 << 0.0 << 0;
    // The qualified one is remembered while the rate is still 0, so the product that follows gives
    // 1 / 1 = 1.
    QTest::newRow("then a product") << QList<int>{3, 1} << 1 << 1 << 0 << 1.0 << 1;
    // Code -1 adds one to the online count and 5 takes one away: 2 - 1 = 1. Neither touches the
    // total or the rate.
    QTest::newRow("holding in and out") << QList<int>{-1, -1, 5} << 0 << 0 << 1 << 0.0 << 0;
    QTest::newRow("other codes") << QList<int>{2, 0, 4, 7} << 0 << 0 << 0 << 0.0 << 0;
}

void tst_XM_RIG_Panels::summaryCounts()
{
    QFETCH(QList<int>, codes);
    QFETCH(int, total);
    QFETCH(int, qualified);
    QFETCH(int, online);
    QFETCH(double, passRate);
    QFETCH(int, rateSignals);
    XM_RIG_TableInfo info;
    QSignalSpy rate(&info, &XM_RIG_TableInfo::passRateChanged);
    QSignalSpy totals(&info, &XM_RIG_TableInfo::totalChanged);
    for (int code : codes)
        info.someoneChanged(code);
    QCOMPARE(info.total, total);
    QCOMPARE(info.qualified, qualified);
    QCOMPARE(info.online, online);
    // Checked before the comparison so that a division by zero is named in the failure, since NaN
    // and infinity are both possible results of one.
    QVERIFY2(std::isfinite(info.passRate), "the pass rate must stay a number");
    QCOMPARE(info.passRate, passRate);
    // The signal follows a change of the rate, not every code, while totalChanged comes once for
    // each product.
    QCOMPARE(rate.count(), rateSignals);
    QCOMPARE(totals.count(), total);
}

void tst_XM_RIG_Panels::summaryShowsChannelsAndHolding()
{
    XM_RIG_TableInfo info;
    QStringList texts = allTexts(&info);
    QCOMPARE(texts, (QStringList{"通道数量", "----", "在线数量", "----"}));
    info.channel = 32;
    // The number is a plain member here, so the text follows only when the signal is emitted after
    // the assignment.
    emit info.channelChanged();
    info.someoneChanged(-1);
    QCOMPARE(allTexts(&info), (QStringList{"通道数量", "32", "在线数量", "1"}));
}

void tst_XM_RIG_Panels::statusImages_data()
{
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<QString>("shown");
    QTest::newRow("new image: no product") << QList<int>{} << "17.png";
    QTest::newRow("no product again") << QList<int>{5} << "17.png";
    QTest::newRow("qualified") << QList<int>{3} << "10.png";
    QTest::newRow("stop") << QList<int>{0} << "11.png";
    QTest::newRow("time-out") << QList<int>{7} << "14.png";
    // The statuses run from 0 to 7. One beyond them clears the picture instead of keeping the
    // previous one, which would show a wrong state.
    QTest::newRow("status past the list: none") << QList<int>{8} << "";
    // A status past the list must not block the next valid one.
    QTest::newRow("past the list, then run") << QList<int>{65535, 1} << "15.png";
    // -100 is this test's own mark for a call of setDefaultStatus(), not a status passed to the
    // image.
    QTest::newRow("default after over-current") << QList<int>{4, -100} << "17.png";
}

void tst_XM_RIG_Panels::statusImages()
{
    QFETCH(QList<int>, statuses);
    QFETCH(QString, shown);
    XM_RIG_CenterTextImage image;
    for (int s : statuses) {
        if (s == -100)
            image.setDefaultStatus();
        else
            image.setStatus(s);
    }
    const QUrl source = image.image->source();
    // An empty source is the expected result for a status without a picture, so it is compared as
    // an empty text.
    QCOMPARE(source.isEmpty() ? QString() : source.fileName(), shown);
    if (!shown.isEmpty()) {
        QCOMPARE(source.toString(), QStringLiteral("qrc:/QtKorvane/QtKorvane/pngRIG/") + shown);
        // QFile knows resources by a leading ":" rather than "qrc:", so the path is rebuilt that
        // way. This catches a picture that is named but not built into the resources.
        QVERIFY2(QFile::exists(QLatin1Char(':') + source.path()), qPrintable(source.toString()));
    }
}

void tst_XM_RIG_Panels::statusCaptions_data()
{
    QTest::addColumn<int>("imageNumber");
    QTest::addColumn<QString>("caption");
    // Listed by status number, so the position of each caption is the status it belongs to.
    const QStringList captions{"停止", "运行", "暂停", "合格", "过流", "无产品", "过压", "超时"};
    // getString() takes the image number and not the status, so each status is translated through
    // the status list first.
    for (int s = 0; s < 8; ++s)
        QTest::newRow(qPrintable(captions.at(s))) << XM_RIG_CenterTextImage::status.at(s) << captions.at(s);
    // 5 is the status for "无产品", but its picture is 17; passing the status itself must give no
    // caption.
    QTest::newRow("a status is no image number") << 5 << QString();
    QTest::newRow("past the images") << 18 << QString();
}

void tst_XM_RIG_Panels::statusCaptions()
{
    QFETCH(int, imageNumber);
    QFETCH(QString, caption);
    QCOMPARE(XM_RIG_CenterTextImage::getString(imageNumber), caption);
}

void tst_XM_RIG_Panels::statusFromRecord()
{
    XM_RIG_CenterTextImage image;
    // newAllSender() returns a raw pointer that the test owns; setData() only gets to look at it
    // through get().
    std::unique_ptr<XM_RIG_Device::AllSender> record(XM_RIG_Device::newAllSender());
    // The status is the second 16-bit value; the first one does not take part in choosing the
    // picture.
    record->uint16Values[1] = 6;
    image.setData(record.get());
    QCOMPARE(image.currentStatus, 6);
    QCOMPARE(image.image->source().fileName(), QStringLiteral("12.png"));
    // A record too short for a status reads as stopped.
    record->uint16Values = {2};
    // With a single value left there is no status to read, so the image falls back to status 0 and
    // leaves the picture of status 6.
    image.setData(record.get());
    QCOMPARE(image.image->source().fileName(), QStringLiteral("11.png"));
    // The number over the picture is the screen's, never touched here.
    image.text->setText(QStringLiteral("07"));
    image.setStatus(1);
    QCOMPARE(image.text->text(), QStringLiteral("07"));
}

QTEST_MAIN(tst_XM_RIG_Panels)
#include "tst_xm_rig_panels.moc"
