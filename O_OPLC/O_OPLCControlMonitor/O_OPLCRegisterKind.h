#pragma once
// What sets one register panel of the monitor apart from the others: its
// block of controller registers, its rows, how a value is shown and how an
// edited value goes back to the controller. The panels and their cells are
// one frame; each panel class picks its kind from the table.

#include <QList>
#include <QString>

struct O_OPLCRegisterKind
{
    // How a reply becomes the value texts.
    enum Shown { Number, TimerT, TimerM };
    // Which rows a reply updates: only rows with a loaded cell not being
    // edited, every row but one being edited, or every row.
    enum RowRule { LoadedRows, AllButEdited, AllRows };
    enum Write { ReadOnly, Single, Pair, TimerTFour };
    enum Names { TwoDigits, OneDigit, Letters };

    // One polling binding of the panel (the mapping panel has two).
    struct Binding {
        QString note;
        ushort firstRegister;
        int firstRow;
    };

    const char* typeName;     // the panel's QML type
    const char* itemName;     // its cell's QML type
    QList<Binding> bindings;
    ushort registers;         // per binding's request
    bool wide;                // register pairs, high word first
    int rows;
    int timeout;
    int intervalTime;
    QString rowPrefix;
    Names names;
    QString initialText;
    QString inputMask;
    Shown shown;
    double max;
    int intDigits;
    int decimals;
    double divisor;
    RowRule rowRule;
    Write write;
    int scaleDigits;          // the write factor is 10 to this power
    bool noteWithRow;         // "Aval" + row as the write's note
    QString notePrefix;       // "PLC_", "PLC_AC_"; empty: no notes are read

    // The poll interval of every panel's bindings; O_OPLCRegisterPanel
    // holds the one in use, which tests shorten.
    static constexpr int loopTime = 1000;

    QString note() const { return bindings.first().note; }
    ushort firstRegister() const { return bindings.first().firstRegister; }
    int valuesPerReply() const { return wide ? registers / 2 : registers; }
    QString rowName(int row) const;
    QString valueText(quint64 value) const;
    bool readOnly() const { return write == ReadOnly; }
    // The binding whose reply starts at this register; null for none.
    const Binding* bindingAt(ushort registerAddress) const;
    // The row whose write went to this register; -1 outside the panel's block.
    int rowOfRegister(ushort registerAddress) const;

    static const O_OPLCRegisterKind& aval();
    static const O_OPLCRegisterKind& sval();
    static const O_OPLCRegisterKind& analogOutput();
    static const O_OPLCRegisterKind& auxiliaryCoil();
    static const O_OPLCRegisterKind& lval();
    static const O_OPLCRegisterKind& cval();
    static const O_OPLCRegisterKind& counter();
    static const O_OPLCRegisterKind& timerT();
    static const O_OPLCRegisterKind& timerM();
    static const O_OPLCRegisterKind& ntc();
    static const O_OPLCRegisterKind& mapping();
    static const O_OPLCRegisterKind& analogInput();
};

// Entered texts become register values exactly as typed: decimal digits are
// scaled as digits, never through binary floating point, then truncated.
namespace O_OPLCRegisterValue {

// The text times 10^scaleDigits, digits beyond the factor cut ("0.295" at 2
// gives 29). A text that is no number gives 0, as the mask's empty field does.
quint64 scaled(const QString& text, int scaleDigits);
// The four fields of a T timer's "hh:mm:ss.zz" text, each 0 when unreadable.
QList<ushort> timerFields(const QString& text);

} // namespace O_OPLCRegisterValue
