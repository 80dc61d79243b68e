import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/"

// The older control monitor of one controller: outputs, inputs, analog
// inputs, tasks and ten register tables, one tab each. Only the shown tab is
// polled, from the moment it is shown: the tab the page opens on, and every
// change of tab, tell the data object which registers to ask for.
StackView {
    id: deviceStackView
    objectName: "deviceStackView"
    property int pageIndex: 0
    signal returnPop()
    signal menuOpen()

    // The older protocol's request kinds of the tabs, in tab order.
    readonly property var kinds: [1, 4, 5, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27]
    readonly property var buttonTexts: [
        qsTr("Switch Output", "开关量输出"), qsTr("Switch Intput", "开关量输入"),
        qsTr("Analog Acquisition", "模拟量采集"), qsTr("Task Start Stop", "程序启停"),
        qsTr("TimerT", "定时器T"), "Aval", "Cval", "Sval", "Lval",
        qsTr("Auxiliary Coil", "辅助线圈"), qsTr("Mapping Register", "映射寄存器"),
        qsTr("CounterC", "计数器C"), qsTr("TimerM", "计时器M"), TR.analogL + TR.output
    ]
    readonly property var titles: [
        qsTr("Switch outputs Control", "开关量输出控制"), qsTr("Switching inputs Monitor", "开关量输入监测"),
        qsTr("Analog acquisition Monitor", "模拟量采集监测"), qsTr("Task start stop Control", "程序启停控制"),
        buttonTexts[4] + "(R/W)", "Aval(R/W)", "Cval(R/W)", "Sval(R/W)", "Lval(R/W)",
        buttonTexts[9] + "(R/W)", buttonTexts[10] + "(R)", buttonTexts[11] + "(R/W)",
        buttonTexts[12] + "(R)", buttonTexts[13] + "(R/W)"
    ]
    // The share of the bar each tab asks for at least, minus a margin.
    readonly property var buttonShares: [[3, 20], [3, 20], [3, 20], [4, 0], [4, 0], [4, 0], [4, 0], [4, 0],
                                         [4, 0], [4, 0], [3, 0], [4, 0], [4, 0], [3, 0]]
    readonly property var settingPages: [outputSetting, inputSetting, analogSetting, taskSetting]

    function tabChanged(index) {
        bar.text = titles[index]
        bar.menu = index < 4 ? "⋮" : ""
        var table = pages.itemAt(index)
        if (index >= 4 && table && table.forceLayout)
            table.forceLayout()
        dataAdmin.qmlSwitchSender(pageIndex, kinds[index])
    }

    // The shown tab's registers are asked for now and repeatedly after; a
    // cell never shows a state that was not read.
    function pollShownTab() {
        var types = dataAdmin.pageMonitorType
        while (types.length <= pageIndex)
            types.push(0)
        dataAdmin.pageMonitorType = types
        dataAdmin.qmlSwitchSender(pageIndex, kinds[pages.currentIndex])
    }

    // A controller back after an absence is asked again at once: a read it
    // missed while away may have left the tab unpolled.
    Connections {
        target: dataAdmin
        function onMonitorOnlineChanged() {
            if (dataAdmin.monitorOnline && deviceStackView.StackView.status !== StackView.Deactivating)
                deviceStackView.pollShownTab()
        }
    }

    function openSetting() {
        var index = pages.currentIndex
        if (index < 0 || index >= settingPages.length)
            return
        var page = settingPages[index]
        deviceStackView.push(page)
        if (page.refresh && index !== 2)
            page.refresh()
        menuOpen()
    }

    initialItem: Page {
        id: monitorPage
        header: O_OToolBarReturn {
            id: bar
            objectName: "toolBar"
            text: deviceStackView.titles[0]
            onReturnPop: deviceStackView.returnPop()
            onSettingOpen: deviceStackView.openSetting()
        }

        SwipeView {
            id: pages
            objectName: "swipeView"
            anchors.fill: parent
            interactive: false
            clip: true
            currentIndex: tabs.currentIndex
            onCurrentIndexChanged: deviceStackView.tabChanged(currentIndex)

            O_OSwitchControl { objectName: "outputs" }
            O_OSwitchInput { objectName: "inputs" }
            O_OAnalogInput { objectName: "analogInputs" }
            O_OTaskControl { objectName: "tasks" }
            O_OTimerTRegister { objectName: "timerT" }
            O_OAvalRegister { objectName: "aval" }
            O_OCvalRegister { objectName: "cval" }
            O_OSvalRegister { objectName: "sval" }
            O_OLvalRegister { objectName: "lval" }
            O_OAuxiliaryCoilRegister { objectName: "auxiliaryCoil" }
            O_OMappingRegister { objectName: "mapping" }
            O_OCounterRegister { objectName: "counter" }
            O_OTimerMRegister { objectName: "timerM" }
            O_OAnalogOutputRegister { objectName: "analogOutput" }
        }

        footer: O_OWholeTabBar {
            id: tabs
            objectName: "tabBar"
            implicitWidth: 460
            currentIndex: pages.currentIndex
            captions: deviceStackView.buttonTexts.map(function(text, index) {
                return [text].concat(deviceStackView.buttonShares[index])
            })
        }
    }

    // The setting pages of the first four tabs, pushed by the menu button.
    O_OSwitchControlSetting { id: outputSetting; objectName: "outputSetting"; visible: false }
    O_OSwitchInputSetting { id: inputSetting; objectName: "inputSetting"; visible: false }
    O_OAnalogInputSetting { id: analogSetting; objectName: "analogSetting"; visible: false }
    O_OTaskControlSetting { id: taskSetting; objectName: "taskSetting"; visible: false }

    Component.onCompleted: {
        if (pageIndex === 1)
            pages.currentIndex = 1
        bar.text = titles[pages.currentIndex]
        // No change of tab announces the tab the page opens on.
        pollShownTab()
    }
}
