import QtQuick 2.15
import O_OSwitchOutputSettingModel 1.0

// The texts of the switch outputs.
O_OPointSetting {
    pageTitle: qsTr("Switch outputs setting", "开关量输出设置")
    settingModel: O_OSwitchOutputSettingModel {}
}
