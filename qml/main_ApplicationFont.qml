import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "qrc:/"
import O_OApplicationFont 1.0
import O_OTextCenterAuto 1.0
import O_OTextLeftAuto 1.0
import O_OTextField 1.0

Item {
    id: root

    O_OApplicationFont {
        root: root
        comboBox: comboBox
        flush: flush
        open: open
        send: send
        text: text
        status: status
        textField: textField
        objectName: "fontController"
        id: controller
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 5

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 60
            Layout.maximumHeight: 60
            Layout.minimumHeight: 60

            ComboBox { id: comboBox; Layout.preferredWidth: 200 }
            Button { id: flush; text: qsTr("Refresh", "刷新") }
            Button { id: open; text: qsTr("Open", "打开") }
            Button { id: send; text: qsTr("Send all", "发送全部") }
            Label { text: qsTr("Interval", "间隔时间") }
            O_OTextField {
                id: textField
                placeholderText: "500"
                // At the size of the buttons' words, the hint too.
                largestPixelSize: open.font.pixelSize
                Layout.preferredWidth: 100
                Layout.maximumWidth: 100
                Layout.fillHeight: true
            }
            // The link's state at the size of the buttons' words, not grown
            // to the bar's height.
            O_OTextLeftAuto {
                id: text
                text: qsTr("Serial port not open", "未打开串口")
                font.pixelSize: open.font.pixelSize
                Layout.preferredWidth: 180
                Layout.fillHeight: true
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                border.width: 1
                border.color: "red"
                radius: 5
                O_OTextCenterAuto {
                    id: status
                    anchors.fill: parent
                    anchors.margins: 2
                    text: ""
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: list
                Layout.preferredWidth: 100
                Layout.maximumWidth: 100
                Layout.fillHeight: true
                spacing: 3
                model: 32
                cacheBuffer: 1000
                clip: true
                highlight: Rectangle { color: "lightsteelblue"; radius: 5 }
                delegate: ItemDelegate {
                    width: list.width
                    height: 50
                    onPressed: list.currentIndex = index
                    RowLayout {
                        anchors.fill: parent
                        // One size for every number: fitted alone, "0" to "9"
                        // filled the entry and "10" up had to shrink.
                        O_OTextCenterAuto {
                            text: index
                            font.pixelSize: 20
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                        }
                        Button {
                            id: sendButton
                            text: qsTr("Send", "发送")
                            Component.onCompleted: controller.addButton(index, sendButton)
                        }
                    }
                }
            }

            StackLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: list.currentIndex

                Repeater {
                    model: 32
                    Rectangle {
                        border.width: 1
                        border.color: "black"
                        radius: 5
                        ScrollView {
                            anchors.fill: parent
                            anchors.margins: 1
                            TextArea {
                                id: area
                                font.pointSize: 15
                                wrapMode: TextEdit.Wrap
                                selectByMouse: true
                                persistentSelection: true
                                padding: 6
                                background: null
                                Component.onCompleted: controller.addTextEdit(index, area)
                                MouseArea {
                                    anchors.fill: parent
                                    acceptedButtons: Qt.RightButton
                                    onClicked: menu.popup()
                                    onPressAndHold: menu.popup()
                                }
                                Menu {
                                    id: menu
                                    MenuItem { text: "Copy"; onTriggered: area.copy() }
                                    MenuItem { text: "Cut"; onTriggered: area.cut() }
                                    MenuItem { text: "Paste"; onTriggered: area.paste() }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
