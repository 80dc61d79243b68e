/*
 * Registers seven classes with the QML type system so that documents can create them: three button
 * interfaces and four setting models.
 */
#include "ControlMonitorQmlTypes.h"

#include "O_OAnalogInputModel.h"
#include "O_OSwitchControlQmlInterface.h"
#include "O_OSwitchInputQmlInterface.h"
#include "O_OSwitchInputSettingModel.h"
#include "O_OSwitchOutputSettingModel.h"
#include "O_OTaskControlQmlInterface.h"
#include "O_OTaskSettingModel.h"

#include <QQmlEngine>

// Call this before the engine loads a document that imports one of these modules, because an
// import of an unregistered module fails.
void ControlMonitorQmlTypes::registerButtonsAndSettings()
{
    // A document reaches this type with import O_OSwitchControlQmlInterface 1.0; the others follow
    // the same pattern.
    qmlRegisterType<O_OSwitchControlQmlInterface>("O_OSwitchControlQmlInterface", 1, 0, "O_OSwitchControlQmlInterface");
    qmlRegisterType<O_OSwitchInputQmlInterface>("O_OSwitchInputQmlInterface", 1, 0, "O_OSwitchInputQmlInterface");
    qmlRegisterType<O_OTaskControlQmlInterface>("O_OTaskControlQmlInterface", 1, 0, "O_OTaskControlQmlInterface");
    qmlRegisterType<O_OSwitchInputSettingModel>("O_OSwitchInputSettingModel", 1, 0, "O_OSwitchInputSettingModel");
    qmlRegisterType<O_OSwitchOutputSettingModel>("O_OSwitchOutputSettingModel", 1, 0, "O_OSwitchOutputSettingModel");
    qmlRegisterType<O_OTaskSettingModel>("O_OTaskSettingModel", 1, 0, "O_OTaskSettingModel");
    qmlRegisterType<O_OAnalogInputModel>("O_OAnalogInputModel", 1, 0, "O_OAnalogInputModel");
}
