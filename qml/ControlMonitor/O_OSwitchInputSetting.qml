import QtQuick 2.15
import O_OSwitchInputSettingModel 1.0

// The texts of the switch inputs.
O_OPointSetting {
    pageTitle: qsTr("Switch inputs setting", "开关量输入设置")
    settingModel: O_OSwitchInputSettingModel {}
}
