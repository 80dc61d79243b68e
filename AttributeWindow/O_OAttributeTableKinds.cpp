/*
 * Maps a command kind's number to the three functions that serve it, so the panel needs no switch
 * over kinds. The panel looks up the entry through kindEntry, calls build to make the rows when a
 * line is taken or a combo changes, parse to fill them from the line's text, and compose to turn
 * them back into text after an edit. Parsing counts on rows that build has already made. The table
 * is constant and keeps no state; the functions work on the panel handed to them.
 */
#include "O_OAttributeTableModel.h"

// The dispatch of the attribute panel: per command kind its row builder,
// parser and composer, one entry per kind. Kinds without an entry (none, an
// empty line, End) show no rows and are never written.
namespace {

using M = O_OAttributeTableModel;
using Entry = O_OAttributeTableModel::KindEntry;

// The position in the array is the kind's number, so the order must follow the AttributeType
// values; an entry inserted in the middle would hand later kinds the wrong functions. Lambdas
// without captures convert to the plain function pointers of KindEntry and even out the builders'
// differing parameters. Fixed layouts drop layer and status. Wait, Scan and If (3, 6, 7) share one
// set of functions, so their builder is told the kind; so is the builder shared by And, Huo and
// CombinedOutputY (13, 14, 17), after a cast back to the enum.
const Entry kindTable[] = {
    /* Undefined 0 */ {nullptr, nullptr, nullptr},
    /* Delay 1 */ {[](M* m, int, int l, int s) { m->timerDelayAttribute(l, s); },
                   [](M* m, QString& d) { m->timerDelayAnalysis(d); }, [](M* m) { m->timerDelayCommand(); }},
    /* Output 2 */ {[](M* m, int, int l, int s) { m->outputAttribute(l, s); },
                    [](M* m, QString& d) { m->outputAnalysis(d); }, [](M* m) { m->outputCommand(); }},
    /* Wait 3 */ {[](M* m, int k, int l, int s) { m->waitIfScanAttribute(k, l, s); },
                 [](M* m, QString& d) { m->waitIfScanAnalysis(d); }, [](M* m) { m->waitIfScanCommand(); }},
    /* Jump 4 */ {[](M* m, int, int l, int s) { m->jumpAttribute(l, s); },
                  [](M* m, QString& d) { m->jumpAnalysis(d); }, [](M* m) { m->jumpCommand(); }},
    /* Loop 5 */ {[](M* m, int, int l, int s) { m->loopAttribute(l, s); },
                  [](M* m, QString& d) { m->loopAnalysis(d); }, [](M* m) { m->loopCommand(); }},
    /* Scan 6 */ {[](M* m, int k, int l, int s) { m->waitIfScanAttribute(k, l, s); },
                 [](M* m, QString& d) { m->waitIfScanAnalysis(d); }, [](M* m) { m->waitIfScanCommand(); }},
    /* If 7 */ {[](M* m, int k, int l, int s) { m->waitIfScanAttribute(k, l, s); },
                 [](M* m, QString& d) { m->waitIfScanAnalysis(d); }, [](M* m) { m->waitIfScanCommand(); }},
    /* Date 8 */ {[](M* m, int, int l, int s) { m->DateAttribute(l, s); },
                  [](M* m, QString& d) { m->DateAnalysis(d); }, [](M* m) { m->DateCommand(); }},
    /* Timer_T 9 */ {[](M* m, int, int, int) { m->timerAttribute(); },
                     [](M* m, QString& d) { m->timerAnalysis(d); }, [](M* m) { m->timerCommand(); }},
    /* Counter 10 */ {[](M* m, int, int l, int s) { m->CCounterAttribute(l, s); },
                      [](M* m, QString& d) { m->CCounterAnalysis(d); }, [](M* m) { m->CCounterCommand(); }},
    /* Timer_M 11 */ {[](M* m, int, int, int) { m->MTimerCounterAttribute(); },
                      [](M* m, QString& d) { m->MTimerCounterAnalysis(d); }, [](M* m) { m->MTimerCounterCommand(); }},
    /* Coder 12 */ {[](M* m, int, int, int) { m->CoderAttribute(); },
                    [](M* m, QString& d) { m->CoderAnalysis(d); }, [](M* m) { m->CoderCommand(); }},
    /* And 13 */ {[](M* m, int k, int, int) { m->combinedAttribute(O_OCommandTableModel::AttributeType(k)); },
                 [](M* m, QString& d) { m->combinedAnalysis(d); }, [](M* m) { m->combinedCommand(); }},
    /* Huo 14 */ {[](M* m, int k, int, int) { m->combinedAttribute(O_OCommandTableModel::AttributeType(k)); },
                 [](M* m, QString& d) { m->combinedAnalysis(d); }, [](M* m) { m->combinedCommand(); }},
    /* TX 15 */ {[](M* m, int, int, int) { m->TXCommandAttribute(); },
                 [](M* m, QString& d) { m->TXCommandAnalysis(d); }, [](M* m) { m->TXCommandCommand(); }},
    /* TW 16 */ {[](M* m, int, int, int) { m->TWCommandAttribute(); },
                 [](M* m, QString& d) { m->TWCommandAnalysis(d); }, [](M* m) { m->TWCommandCommand(); }},
    /* CombinedOutputY 17 */ {[](M* m, int k, int, int) { m->combinedAttribute(O_OCommandTableModel::AttributeType(k)); },
                 [](M* m, QString& d) { m->combinedAnalysis(d); }, [](M* m) { m->combinedCommand(); }},
    /* Pulse 18 */ {[](M* m, int, int l, int s) { m->PulseCommandAttribute(l, s); },
                    [](M* m, QString& d) { m->PulseCommandAnalysis(d); }, [](M* m) { m->PulseCommandCommand(); }},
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

// Returns a pointer into the static table, which the caller must not free. Kind 0 yields a real
// entry whose functions are all null, so callers test the function as well as the pointer.
const O_OAttributeTableModel::KindEntry* O_OAttributeTableModel::kindEntry(int kind)
{
    // The bound comes from the table itself: with 23 entries, 22 is the last kind accepted, and
    // negative or larger numbers get a null pointer.
    if (kind < 0 || kind >= int(sizeof(kindTable) / sizeof(kindTable[0])))
        return nullptr;
    return &kindTable[kind];
}
