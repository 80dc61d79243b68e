import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import O_OPLCAnalogInputRegister 1.0
import O_OPLCAnalogOutputRegister 1.0
import O_OPLCAuxiliaryCoilRegister 1.0
import O_OPLCAvalRegister 1.0
import O_OPLCCounterRegister 1.0
import O_OPLCCvalRegister 1.0
import O_OPLCLvalRegister 1.0
import O_OPLCMappingRegister 1.0
import O_OPLCNTCRegister 1.0
import O_OPLCSetting 1.0
import O_OPLCSettingNote 1.0
import O_OPLCSvalRegister 1.0
import O_OPLCTimerMRegister 1.0
import O_OPLCTimerTRegister 1.0

// The register monitor page of one controller: thirteen tabs over its
// panels. Only the panels of the current tab are visible, and a panel polls
// only while visible, so only the shown tab polls (the task tab also shows
// the mapping panel). The content exists while the page is visible.
Item {
    id: root
    property var dv: null
    property string serialNumber: ""
    property int swipeViewCurrentIndex: 0
    clip: true

    Loader {
        id: content
        anchors.fill: parent
        active: root.visible
        sourceComponent: Page {
            id: page

            // The loader of tab i (2 … 12).
            function loaderOf(i) {
                return [null, null, tab2, tab3, tab4, tab5, tab6, tab7, tab8, tab9, tab10, tab11, tab12][i]
            }

            function panelOf(i) {
                if (i === 0)
                    return switchColumn
                if (i === 1)
                    return taskPanel
                var loader = loaderOf(i)
                return loader && loader.item ? loader.item.initialItem : null
            }

            function switchTo(i) {
                swipe.interactive = i !== 2
                for (var t = 0; t <= 12; ++t) {
                    var shown = panelOf(t)
                    if (shown)
                        shown.visible = false
                }
                var wanted = i === 1 ? [1, 5] : [i]
                for (var k = 0; k < wanted.length; ++k) {
                    var w = wanted[k]
                    if (w >= 2)
                        loaderOf(w).active = true
                    var panel = panelOf(w)
                    if (panel)
                        panel.visible = true
                }
            }

            StackView {
                anchors.fill: parent
                initialItem: SwipeView {
                    id: swipe
                    currentIndex: tabBar.currentIndex
                    property bool completed: false
                    onCurrentIndexChanged: if (completed) page.switchTo(currentIndex)
                    Component.onCompleted: {
                        if (root.swipeViewCurrentIndex !== 0) {
                            // The tab bar leads; its binding to the swipe view comes back.
                            tabBar.currentIndex = root.swipeViewCurrentIndex
                            tabBar.currentIndex = Qt.binding(function() { return swipe.currentIndex })
                        }
                        completed = true
                        page.switchTo(currentIndex)
                    }

                    PLC_SingleUiPage {
                        title: TR.SwitchVar + TR.output + "/" + TR.input
                        initialItem: ColumnLayout {
                            id: switchColumn
                            spacing: 0
                            PLC_SwitchOutput {
                                id: outputs
                                dv: root.dv
                                serialNumber: root.serialNumber
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                            }
                            Rectangle {
                                color: "black"
                                Layout.fillWidth: true
                                Layout.preferredHeight: 2
                            }
                            PLC_SwitchInput {
                                id: inputs
                                dv: root.dv
                                serialNumber: root.serialNumber
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                            }
                        }
                        settingItem: ColumnLayout {
                            visible: false
                            O_OPLCSettingNote {
                                serialNumber: root.serialNumber
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                Component.onCompleted: setObject("PLC_SwitchOutput")
                                onHasChanged: outputs.refreshText()
                            }
                            O_OPLCSettingNote {
                                serialNumber: root.serialNumber
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                Component.onCompleted: setObject("PLC_SwitchInput")
                                onHasChanged: inputs.refreshText()
                            }
                        }
                    }

                    PLC_SingleUiPage {
                        title: qsTr("Task start stop Control", "程序启停控制")
                        initialItem: PLC_TaskControl {
                            id: taskPanel
                            dv: root.dv
                            serialNumber: root.serialNumber
                        }
                        settingItem: O_OPLCSettingNote {
                            visible: false
                            serialNumber: root.serialNumber
                            Component.onCompleted: setObject("PLC_TaskControl")
                            onHasChanged: taskPanel.refreshText()
                        }
                    }

                    Loader {
                        id: tab2
                        active: false
                        sourceComponent: PLC_SingleUiPage {
                            title: TR.AnalogVar
                            initialItem: ColumnLayout {
                                spacing: 0
                                O_OPLCAnalogOutputRegister {
                                    dv: root.dv
                                    serialNumber: root.serialNumber
                                    Layout.fillWidth: true
                                    Layout.preferredHeight: 62
                                }
                                O_OPLCAnalogInputRegister {
                                    id: analogInput
                                    dv: root.dv
                                    Layout.fillWidth: true
                                    Layout.fillHeight: true
                                }
                            }
                            settingItem: O_OPLCSetting {
                                visible: false
                                Component.onCompleted: setAnalogInput(analogInput, root.serialNumber)
                            }
                        }
                    }

                    Loader {
                        id: tab3
                        active: false
                        sourceComponent: PLC_SingleUiPage {
                            title: qsTr("TimerT", "定时器T") + "(R/W)"
                            initialItem: O_OPLCTimerTRegister {
                                id: panel3
                                dv: root.dv
                                serialNumber: root.serialNumber
                            }
                            settingItem: O_OPLCSettingNote {
                                visible: false
                                serialNumber: root.serialNumber
                                Component.onCompleted: setObject("O_OPLCTimerTRegister")
                                onHasChanged: panel3.refreshText()
                            }
                        }
                    }

                    Loader {
                        id: tab4
                        active: false
                        sourceComponent: PLC_SingleUiPage {
                            title: qsTr("CounterC", "计数器C") + "(R/W)"
                            initialItem: O_OPLCCounterRegister {
                                id: panel4
                                dv: root.dv
                                serialNumber: root.serialNumber
                            }
                            settingItem: O_OPLCSettingNote {
                                visible: false
                                serialNumber: root.serialNumber
                                Component.onCompleted: setObject("O_OPLCCounterRegister")
                                onHasChanged: panel4.refreshText()
                            }
                        }
                    }

                    Loader {
                        id: tab5
                        active: false
                        sourceComponent: PLC_SingleUiPage {
                            title: qsTr("Mapping Register", "映射寄存器") + "(R)"
                            initialItem: O_OPLCMappingRegister {
                                id: panel5
                                dv: root.dv
                                serialNumber: root.serialNumber
                            }
                            settingItem: O_OPLCSettingNote {
                                visible: false
                                serialNumber: root.serialNumber
                                Component.onCompleted: setObject("O_OPLCMappingRegister")
                                onHasChanged: panel5.refreshText()
                            }
                        }
                    }

                    Loader {
                        id: tab6
                        active: false
                        sourceComponent: PLC_SingleUiPage {
                            title: qsTr("TimerM", "计时器M") + "(R)"
                            initialItem: O_OPLCTimerMRegister {
                                id: panel6
                                dv: root.dv
                                serialNumber: root.serialNumber
                            }
                            settingItem: O_OPLCSettingNote {
                                visible: false
                                serialNumber: root.serialNumber
                                Component.onCompleted: setObject("O_OPLCTimerMRegister")
                                onHasChanged: panel6.refreshText()
                            }
                        }
                    }

                    Loader {
                        id: tab7
                        active: false
                        sourceComponent: PLC_SingleUiPage {
                            title: "Cval(R/W)"
                            initialItem: O_OPLCCvalRegister {
                                id: panel7
                                dv: root.dv
                                serialNumber: root.serialNumber
                            }
                            settingItem: O_OPLCSettingNote {
                                visible: false
                                serialNumber: root.serialNumber
                                Component.onCompleted: setObject("O_OPLCCvalRegister")
                                onHasChanged: panel7.refreshText()
                            }
                        }
                    }

                    Loader {
                        id: tab8
                        active: false
                        sourceComponent: PLC_SingleUiPage {
                            title: "Aval(R/W)"
                            initialItem: O_OPLCAvalRegister {
                                id: panel8
                                dv: root.dv
                                serialNumber: root.serialNumber
                            }
                            settingItem: O_OPLCSettingNote {
                                visible: false
                                serialNumber: root.serialNumber
                                Component.onCompleted: setObject("O_OPLCAvalRegister")
                                onHasChanged: panel8.refreshText()
                            }
                        }
                    }

                    Loader {
                        id: tab9
                        active: false
                        sourceComponent: PLC_SingleUiPage {
                            title: "Sval(R/W)"
                            initialItem: O_OPLCSvalRegister {
                                id: panel9
                                dv: root.dv
                                serialNumber: root.serialNumber
                            }
                            settingItem: O_OPLCSettingNote {
                                visible: false
                                serialNumber: root.serialNumber
                                Component.onCompleted: setObject("O_OPLCSvalRegister")
                                onHasChanged: panel9.refreshText()
                            }
                        }
                    }

                    Loader {
                        id: tab10
                        active: false
                        sourceComponent: PLC_SingleUiPage {
                            title: "Lval(R/W)"
                            initialItem: O_OPLCLvalRegister {
                                id: panel10
                                dv: root.dv
                                serialNumber: root.serialNumber
                            }
                            settingItem: O_OPLCSettingNote {
                                visible: false
                                serialNumber: root.serialNumber
                                Component.onCompleted: setObject("O_OPLCLvalRegister")
                                onHasChanged: panel10.refreshText()
                            }
                        }
                    }

                    Loader {
                        id: tab11
                        active: false
                        sourceComponent: PLC_SingleUiPage {
                            title: qsTr("Auxiliary Coil", "辅助线圈") + "(R/W)"
                            initialItem: O_OPLCAuxiliaryCoilRegister {
                                id: panel11
                                dv: root.dv
                                serialNumber: root.serialNumber
                            }
                            settingItem: O_OPLCSettingNote {
                                visible: false
                                serialNumber: root.serialNumber
                                Component.onCompleted: setObject("O_OPLCAuxiliaryCoilRegister")
                                onHasChanged: panel11.refreshText()
                            }
                        }
                    }

                    Loader {
                        id: tab12
                        active: false
                        sourceComponent: PLC_SingleUiPage {
                            title: "NTC(R)"
                            initialItem: O_OPLCNTCRegister {
                                id: panel12
                                dv: root.dv
                                serialNumber: root.serialNumber
                            }
                            settingItem: O_OPLCSettingNote {
                                visible: false
                                serialNumber: root.serialNumber
                                Component.onCompleted: setObject("O_OPLCNTCRegister")
                                onHasChanged: panel12.refreshText()
                            }
                        }
                    }
                }
            }

            footer: O_OWholeTabBar {
                id: tabBar
                implicitWidth: 460
                currentIndex: swipe.currentIndex
                // Each tab's caption and the share of the bar it asks for at
                // least (a third or a quarter).
                captions: [
                    [TR.SwitchVar + TR.output + "/" + TR.input, 3], [qsTr("Task Start Stop", "程序启停"), 4],
                    [TR.analogL, 4], [qsTr("TimerT", "定时器T"), 4], [qsTr("CounterC", "计数器C"), 4],
                    [qsTr("Mapping Register", "映射寄存器") + "R", 3], [qsTr("TimerM", "计时器M"), 4],
                    ["Cval", 4], ["Aval", 4], ["Sval", 4], ["Lval", 4], [qsTr("Auxiliary Coil", "辅助线圈"), 4],
                    ["NTC", 4]
                ]
            }
        }
    }
}
