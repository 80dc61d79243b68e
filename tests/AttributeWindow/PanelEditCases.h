#pragma once

#include "AttributePanelRig.h"

#include "O_O.h"
#include "O_OTaskImageCodec.h"

#include <QTest>
#include <QVersionNumber>

// One edit per command kind, made in the panel from the palette's line, and
// the task slot that the written line must encode to. The same table runs
// under both UIs (the English one in tst_O_OAttributeCodecAgreement, the
// Chinese one in tst_O_OAttributeChoicesInChinese): in either language a
// pick writes a line that the codec takes without a message, to the same
// image, and that line's upload selects the same choices again.
namespace PanelEditCases {

using K = O_OCommandTableModel;

struct Case {
    const char* name;
    int task;
    int kind;
    QStringList edits;
    const char* slot;   // the slot's words, 0000 from the last given on
};

inline QList<Case> cases()
{
    return {
        {"delay clock", 0, K::Delay, {"1=1", "2=2", "3=3", "4=4"}, "0002 0000 0000 0001 0000 0002 0000 0003 0000 0004"},
        {"delay by M", 0, K::Delay, {"0#1", "1=5"}, "0002 0001 0005"},
        {"output relay toggled", 0, K::Output, {"1=5", "2#2"}, "0003 0000 0005 0002"},
        {"output relay off", 0, K::Output, {"1=7", "2#1"}, "0003 0000 0007 0001"},
        {"wait input rising", 0, K::Wait, {"1=3", "2#2", "4=1", "5=50"}, "0005 0000 0003 0002 0001 0032"},
        {"wait output falling", 0, K::Wait, {"0#2", "1=31", "2#3"}, "0005 0003 001F 0003"},
        {"jump to a line", 0, K::Jump, {"1=12"}, "0006 0000 0001 0002"},
        {"jump by counter", 0, K::Jump, {"0#1", "1=7"}, "0006 0002 0007"},
        {"loop times", 0, K::Loop, {"0=12", "2=10"}, "0007 0000 0001 0002 0000 0000 0001 0000"},
        {"loop by Cval", 0, K::Loop, {"0=3", "1#1", "2=5"}, "0007 0000 0000 0003 000A 0005"},
        {"scan input off", 60, K::Scan, {"1=5", "2#1"}, "0001 0000 0005 0001"},
        {"scan task run", 60, K::Scan, {"0#6", "1=5", "2#2"}, "0001 0007 0005 0002"},
        {"if input on", 0, K::If, {"1=5", "2#0"}, "0012 0000 0005 0000"},
        {"if end", 0, K::If, {"0#12"}, "0012 000D"},
        {"date years", 64, K::Date, {"1=24", "2=25"}, "0001 0018 0019"},
        {"date weekdays", 64, K::Date, {"0#3", "2#1", "7#1"}, "0004 0000 0001 0000 0000 0000 0000 0001"},
        {"timer T", 0, K::Timer_T, {"0=7"}, "0001 0007"},
        {"counter of the code", 0, K::Counter, {"0=5", "1#2", "2#1", "3#2", "5=2"}, "0008 0005 0002 0001 0002 0000 0000 0000 0002"},
        {"timer M pause", 0, K::Timer_M, {"0=3", "1#2"}, "0009 0003 0002"},
        {"timer M clear", 0, K::Timer_M, {"0=4", "1#0"}, "0009 0004 0000"},
        {"coder 1", 0, K::Coder, {"0#1"}, "0011 0001"},
        {"and points", 0, K::And, {"1#1", "10#2"}, "000B 0001 0000 0000 0000 0000 0200"},
        {"or points", 0, K::Huo, {"0#1", "31#2"}, "000C 0100 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0002"},
        {"TX run/stop", 0, K::TX, {"0=5", "1=123", "2#9"}, "000A 0005 0000 0000 0001 0002 0003 0012 0000"},
        {"TW off on 485-2", 0, K::TW, {"0=12", "1=3", "2#1", "3#1"}, "0010 0001 0002 0000 0000 0003 0001 0001"},
        {"combined outputs", 0, K::CombinedOutputY, {"0#1", "2#2", "3#3", "31#1"}, "0004 0100 0203 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0001"},
        {"pulse forward", 0, K::Pulse, {"1#1", "4=12.5"}, "000E 0000 0001 0000 0000 0001 0002 0005"},
        {"pulse Y braking", 0, K::Pulse, {"0#1", "1#3"}, "000E 0001 0003"},
        {"task hold", 0, K::TaskControl, {"0=7", "1#3"}, "000D 0007 0003"},
        {"task wait and stop", 0, K::TaskControl, {"0=7", "1#5"}, "000D 0007 0005"},
        {"read hardware", 0, K::ReadExternalHardware, {"0=1", "1=00A0", "2#1", "3=5", "4=6"},
         "000F 0000 0001 0000 0000 000A 0000 0002 0000 0005 0000 0006"},
        {"history output closed", 3, K::History, {"0#1", "1=5", "2#1"}, "0013 0025 0001"},
        {"shortcut Cval", 65, K::ShortcutVariable, {"0#2", "1=3", "2=1234"}, "0003 0003 0000 0000 0000 0000 0001 0002 0003 0004"},
        {"shortcut Lval", 65, K::ShortcutVariable, {"0#4", "1#1", "2=24", "3=100"}, "0006 0018 0000 0001 0000 0000 0000 0000"},
        {"shortcut current time", 65, K::ShortcutVariable, {"0#3"}, "0004"},
    };
}

inline QString slotOf(const char* words)
{
    QStringList list = QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    while (list.size() < O_OTaskImageCodec::SlotWords)
        list << QStringLiteral("0000");
    return list.join(QString());
}

inline O_OTaskImageContext contextFor(int task)
{
    O_OTaskImageContext context;
    context.task = task;
    context.firmware = QVersionNumber(5, 5);
    return context;
}

inline void addRows()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("slot");
    for (const Case& c : cases())
        QTest::newRow(c.name) << c.task << c.kind << c.edits << QString::fromLatin1(c.slot);
}

// The combo choices and value cells of the panel's rows, the annotation left out.
inline QStringList choicesOf(const AttributePanelRig& rig)
{
    QStringList out;
    for (int r = 0; r + 1 < rig.panel.rowCount(); ++r) {
        if (rig.panel.data(r, 1, O_OTableBaseModel::QuickType).toInt() == O_OTableBaseModel::ComboBox)
            out << QStringLiteral("#%1").arg(rig.panel.getItemComboBoxCurrentIndex(r));
        else
            out << rig.panel.data(r, 1, Qt::DisplayRole).toString();
    }
    return out;
}

// Opens the kind's new line, makes the edits and checks what was written:
// it is no longer the palette's line, it encodes without a message, to the
// slot given, and its upload, taken again, selects the same choices and
// values.
inline void editEncodesAndReadsBack(int task, int kind, const QStringList& edits, const QString& slot)
{
    AttributePanelRig rig;
    QStringList said;
    QObject::connect(&rig.panel, &O_OAttributeTableModel::message, [&said](const QString& text) { said << text; });
    rig.take(task, AttributePanelRig::nameOf(kind));
    rig.apply(edits);
    const QString line = rig.compose(task);
    QVERIFY2(said.isEmpty(), qPrintable(said.join(QLatin1Char('\n'))));
    QVERIFY2(line != AttributePanelRig::nameOf(kind), qPrintable("the edit was not taken: " + line));
    const QStringList picked = choicesOf(rig);

    const O_OTaskImageContext context = contextFor(task);
    const QString end = O_OCommandTableModel::attributeTypeEnumToString(O_OCommandTableModel::End);
    const O_OTaskImageCodec::Encoded encoded = O_OTaskImageCodec::encode({line, end}, context, false);
    QVERIFY2(encoded.messages.isEmpty(), qPrintable(line + ": " + encoded.messages.join(QLatin1Char('\n'))));
    QCOMPARE(encoded.image.mid(O_OTaskImageCodec::HeaderDigits, O_OTaskImageCodec::SlotDigits),
             slotOf(qPrintable(slot)));

    const O_OTaskImageCodec::Decoded decoded =
            O_OTaskImageCodec::decode(encoded.image + O_O::plcCheckCode(encoded.image), context);
    QVERIFY(decoded.checkCodeOk);
    AttributePanelRig back;
    back.take(task, decoded.rows.value(0));
    QCOMPARE(choicesOf(back), picked);
}

} // namespace PanelEditCases
