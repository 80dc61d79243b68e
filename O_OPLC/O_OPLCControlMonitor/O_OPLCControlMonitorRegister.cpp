/*
 * Makes fourteen panel or view classes and their fourteen cell classes known to the QML engine by
 * name. One guarded function does it all in a single pass, handing each class with its name to a
 * small template that does the registration. Later calls return at once, so any code about to
 * build a panel can call it first.
 */
#include "O_OPLCControlMonitorRegister.h"

#include "O_OPLCAnalogInputRegister.h"
#include "O_OPLCAnalogInputRegisterItem.h"
#include "O_OPLCAnalogOutputRegister.h"
#include "O_OPLCAnalogOutputRegisterItem.h"
#include "O_OPLCAuxiliaryCoilRegister.h"
#include "O_OPLCAuxiliaryCoilRegisterItem.h"
#include "O_OPLCAvalRegister.h"
#include "O_OPLCAvalRegisterItem.h"
#include "O_OPLCCounterRegister.h"
#include "O_OPLCCounterRegisterItem.h"
#include "O_OPLCCvalRegister.h"
#include "O_OPLCCvalRegisterItem.h"
#include "O_OPLCLvalRegister.h"
#include "O_OPLCLvalRegisterItem.h"
#include "O_OPLCMappingRegister.h"
#include "O_OPLCMappingRegisterItem.h"
#include "O_OPLCNTCRegister.h"
#include "O_OPLCNTCRegisterItem.h"
#include "O_OPLCSetting.h"
#include "O_OPLCSettingItem.h"
#include "O_OPLCSettingNote.h"
#include "O_OPLCSettingNoteItem.h"
#include "O_OPLCSvalRegister.h"
#include "O_OPLCSvalRegisterItem.h"
#include "O_OPLCTimerMRegister.h"
#include "O_OPLCTimerMRegisterItem.h"
#include "O_OPLCTimerTRegister.h"
#include "O_OPLCTimerTRegisterItem.h"

#include <QtQml/qqml.h>

namespace {

// The name serves as both module and type, so QML imports O_OPLCCvalRegister 1.0 and then writes
// O_OPLCCvalRegister. T needs a constructor callable without arguments, which the default null
// parent provides.
template<class T>
void registerMonitorType(const char* name)
{
    qmlRegisterType<T>(name, 1, 0, name);
}

} // namespace

void registerControlMonitorTypes()
{
    // Shared by all calls and not locked, so the calls have to come from one thread.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // In the order of the program's list of names.
    registerMonitorType<O_OPLCTimerTRegister>("O_OPLCTimerTRegister");
    // Class and string are given separately and nothing compares them: a wrong string would
    // compile and publish the class under another name. For the register panels and their cells
    // the strings also have to equal the first two entries of their line in
    // O_OPLCRegisterKind.cpp.
    registerMonitorType<O_OPLCTimerTRegisterItem>("O_OPLCTimerTRegisterItem");
    registerMonitorType<O_OPLCCounterRegister>("O_OPLCCounterRegister");
    registerMonitorType<O_OPLCCounterRegisterItem>("O_OPLCCounterRegisterItem");
    registerMonitorType<O_OPLCMappingRegister>("O_OPLCMappingRegister");
    registerMonitorType<O_OPLCMappingRegisterItem>("O_OPLCMappingRegisterItem");
    registerMonitorType<O_OPLCTimerMRegister>("O_OPLCTimerMRegister");
    registerMonitorType<O_OPLCTimerMRegisterItem>("O_OPLCTimerMRegisterItem");
    registerMonitorType<O_OPLCCvalRegister>("O_OPLCCvalRegister");
    registerMonitorType<O_OPLCCvalRegisterItem>("O_OPLCCvalRegisterItem");
    registerMonitorType<O_OPLCAvalRegister>("O_OPLCAvalRegister");
    registerMonitorType<O_OPLCAvalRegisterItem>("O_OPLCAvalRegisterItem");
    registerMonitorType<O_OPLCSvalRegister>("O_OPLCSvalRegister");
    registerMonitorType<O_OPLCSvalRegisterItem>("O_OPLCSvalRegisterItem");
    registerMonitorType<O_OPLCLvalRegister>("O_OPLCLvalRegister");
    registerMonitorType<O_OPLCLvalRegisterItem>("O_OPLCLvalRegisterItem");
    registerMonitorType<O_OPLCAuxiliaryCoilRegister>("O_OPLCAuxiliaryCoilRegister");
    registerMonitorType<O_OPLCAuxiliaryCoilRegisterItem>("O_OPLCAuxiliaryCoilRegisterItem");
    registerMonitorType<O_OPLCAnalogOutputRegister>("O_OPLCAnalogOutputRegister");
    registerMonitorType<O_OPLCAnalogOutputRegisterItem>("O_OPLCAnalogOutputRegisterItem");
    registerMonitorType<O_OPLCAnalogInputRegister>("O_OPLCAnalogInputRegister");
    registerMonitorType<O_OPLCAnalogInputRegisterItem>("O_OPLCAnalogInputRegisterItem");
    // The two settings pairs have no line among the register kinds, so their names stand only
    // here.
    registerMonitorType<O_OPLCSetting>("O_OPLCSetting");
    registerMonitorType<O_OPLCSettingItem>("O_OPLCSettingItem");
    registerMonitorType<O_OPLCSettingNote>("O_OPLCSettingNote");
    registerMonitorType<O_OPLCSettingNoteItem>("O_OPLCSettingNoteItem");
    registerMonitorType<O_OPLCNTCRegister>("O_OPLCNTCRegister");
    registerMonitorType<O_OPLCNTCRegisterItem>("O_OPLCNTCRegisterItem");
}
