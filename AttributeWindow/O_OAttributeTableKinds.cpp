#include "O_OAttributeTableModel.h"

// The dispatch of the attribute panel: per command kind its row builder,
// parser and composer, one line per kind. An entry of nulls is a kind whose
// rows are not offered yet: the panel shows no rows for it and never writes
// its lines.
namespace {

using M = O_OAttributeTableModel;
using Entry = O_OAttributeTableModel::KindEntry;

const Entry kindTable[] = {
    /* Undefined 0 */ {nullptr, nullptr, nullptr},
    /* Delay 1 */ {[](M* m, int, int l, int s) { m->timerDelayAttribute(l, s); },
                   [](M* m, QString& d) { m->timerDelayAnalysis(d); }, [](M* m) { m->timerDelayCommand(); }},
    /* Output 2 */ {nullptr, nullptr, nullptr},
    /* Wait 3 */ {nullptr, nullptr, nullptr},
    /* Jump 4 */ {[](M* m, int, int l, int s) { m->jumpAttribute(l, s); },
                  [](M* m, QString& d) { m->jumpAnalysis(d); }, [](M* m) { m->jumpCommand(); }},
    /* Loop 5 */ {[](M* m, int, int l, int s) { m->loopAttribute(l, s); },
                  [](M* m, QString& d) { m->loopAnalysis(d); }, [](M* m) { m->loopCommand(); }},
    /* Scan 6 */ {nullptr, nullptr, nullptr},
    /* If 7 */ {nullptr, nullptr, nullptr},
    /* Date 8 */ {[](M* m, int, int l, int s) { m->DateAttribute(l, s); },
                  [](M* m, QString& d) { m->DateAnalysis(d); }, [](M* m) { m->DateCommand(); }},
    /* Timer_T 9 */ {[](M* m, int, int, int) { m->timerAttribute(); },
                     [](M* m, QString& d) { m->timerAnalysis(d); }, [](M* m) { m->timerCommand(); }},
    /* Counter 10 */ {nullptr, nullptr, nullptr},
    /* Timer_M 11 */ {[](M* m, int, int, int) { m->MTimerCounterAttribute(); },
                      [](M* m, QString& d) { m->MTimerCounterAnalysis(d); }, [](M* m) { m->MTimerCounterCommand(); }},
    /* Coder 12 */ {[](M* m, int, int, int) { m->CoderAttribute(); },
                    [](M* m, QString& d) { m->CoderAnalysis(d); }, [](M* m) { m->CoderCommand(); }},
    /* And 13 */ {nullptr, nullptr, nullptr},
    /* Huo 14 */ {nullptr, nullptr, nullptr},
    /* TX 15 */ {[](M* m, int, int, int) { m->TXCommandAttribute(); },
                 [](M* m, QString& d) { m->TXCommandAnalysis(d); }, [](M* m) { m->TXCommandCommand(); }},
    /* TW 16 */ {[](M* m, int, int, int) { m->TWCommandAttribute(); },
                 [](M* m, QString& d) { m->TWCommandAnalysis(d); }, [](M* m) { m->TWCommandCommand(); }},
    /* CombinedOutputY 17 */ {nullptr, nullptr, nullptr},
    /* Pulse 18 */ {nullptr, nullptr, nullptr},
    /* TaskControl 19 */ {[](M* m, int, int, int) { m->TaskControlAttribute(); },
                          [](M* m, QString& d) { m->TaskControlAnalysis(d); }, [](M* m) { m->TaskControlCommand(); }},
    /* ReadExternalHardware 20 */ {[](M* m, int, int, int) { m->ExternalHardwareAttribute(); },
                                   [](M* m, QString& d) { m->ExternalHardwareAnalysis(d); },
                                   [](M* m) { m->ExternalHardwareCommand(); }},
    /* ShortcutVariable 21 */ {[](M* m, int, int l, int s) { m->shortcutVariableAttribute(l, s); },
                               [](M* m, QString& d) { m->shortcutVariableAnalysis(d); },
                               [](M* m) { m->shortcutVariableCommand(); }},
    /* History 22 */ {[](M* m, int, int l, int s) { m->historyAttribute(l, s); },
                      [](M* m, QString& d) { m->historyAnalysis(d); }, [](M* m) { m->historyCommand(); }},
};

} // namespace

const O_OAttributeTableModel::KindEntry* O_OAttributeTableModel::kindEntry(int kind)
{
    if (kind < 0 || kind >= int(sizeof(kindTable) / sizeof(kindTable[0])))
        return nullptr;
    return &kindTable[kind];
}
