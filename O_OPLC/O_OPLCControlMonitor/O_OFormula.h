#pragma once

#include <QJSEngine>
#include <QJSValue>
#include <QString>

#include <memory>

class O_OFormulaWatchdog;

// A user's conversion formula in y (for example "y*1.2+0.2"), compiled by
// Qt's JavaScript engine into a function of the reading. Both monitors'
// charts convert their analog readings through it.
class O_OFormula
{
public:
    // A formula call that works longer (the processor time of its thread,
    // not the time that passes while it waits) is interrupted and counts as
    // no number.
    static constexpr int limitMs = 100;

    O_OFormula();
    ~O_OFormula();
    O_OFormula(const O_OFormula&) = delete;
    O_OFormula& operator=(const O_OFormula&) = delete;

    // Compiles the formula; false, with the engine's message in errorString,
    // when the engine rejects it. A rejected formula leaves nothing to call.
    bool setFormula(const QString& formula);
    QString errorString() const { return error; }
    bool isValid() const { return function.isCallable(); }
    // The converted reading; not a number when the formula is broken,
    // throws or runs past the limit.
    double convert(double value);
    // The engine the formula runs in, for a caller that offers the formula
    // more than arithmetic.
    QJSEngine& jsEngine() { return engine; }

private:
    // Runs one engine call under the watchdog.
    template<typename Call>
    QJSValue watched(Call call);

    QJSEngine engine;
    QJSValue function;
    QString error;
    // One thread for the formula's life, started at the first compilation:
    // a chart converts a reading every few hundred ms.
    std::unique_ptr<O_OFormulaWatchdog> watchdog;
};
