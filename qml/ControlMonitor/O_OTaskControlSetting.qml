import QtQuick 2.15
import O_OTaskSettingModel 1.0

// The texts of the tasks' start/stop states.
O_OPointSetting {
    pageTitle: qsTr("Task start stop setting", "程序启停设置")
    settingModel: O_OTaskSettingModel {}
}
