import QtQuick.Controls 2.15
import QtQuick 2.15
import QtQuick.Layouts 1.15
import "qrc:/"

// The older add-device dialog without a controller: it collects the 4G
// fields and says so through dealWithAccepted; it stores nothing itself.
Dialog {
    id: root
    title: TR.addDevice
    standardButtons: Dialog.Ok | Dialog.Cancel
    // Modal, the page dimmed behind it: a text its edge crosses (the list's
    // header, an entry) then reads as the page behind a dialog, where half
    // a line beside a bright page read as a text cut in two.
    modal: true

    property string imei
    property string password
    property string postscript
    property int deviceType: typeBox.currentIndex
    signal dealWithAccepted()

    // The style's shadowed background is a shader effect, which the software
    // renderer leaves out; a plain one keeps the page from showing through.
    background: Rectangle { color: "white"; border.color: "#d0d0d0" }

    onAccepted: {
        imei = fourG.field(0).text
        password = fourG.field(1).text
        postscript = fourG.field(2).text
        dealWithAccepted()
    }

    ColumnLayout {
        id: column
        anchors.fill: parent

        RowLayout {
            id: typeRow
            Layout.fillWidth: true
            Layout.preferredHeight: column.height / 6
            Layout.maximumHeight: column.height / 6
            Text {
                id: typeText
                objectName: "typeText"
                Layout.preferredHeight: typeRow.height
                Layout.maximumHeight: typeRow.height
                text: qsTr("Device Tpye", "设备类型") + ":"
                // As high as the text's line; read from the row, which the font
                // does not size, so the two do not chase each other.
                font.pixelSize: Math.max(1, typeRow.height * 0.7)
                verticalAlignment: Text.AlignVCenter
            }
            ComboBox {
                id: typeBox
                objectName: "typeBox"
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: ["PLC-4G", "PLC-" + qsTr("WifiDirect", "Wifi直连")]
            }
        }

        StackLayout {
            objectName: "stack"
            Layout.fillWidth: true
            Layout.preferredHeight: column.height * 5 / 6
            currentIndex: typeBox.currentIndex

            Item {
                id: fourG
                function field(i) { return rows.itemAt(i).field }
                Repeater {
                    id: rows
                    model: ["IMEI", qsTr("Password", "密码"), qsTr("Postscript", "备注")]
                    Item {
                        property alias field: field
                        y: index * fourG.height / 3
                        width: fourG.width
                        height: fourG.height / 3
                        Item {
                            id: label
                            width: parent.width / 5
                            height: parent.height
                            Text {
                                anchors.centerIn: parent
                                text: modelData
                                font.pixelSize: Math.max(1, label.height / 3)
                            }
                        }
                        O_OTextFieldQml {
                            id: field
                            objectName: "field" + index
                            x: label.width
                            y: 8
                            width: parent.width * 4 / 5
                            height: parent.height - 16
                            placeholderText: index === 1 ? qsTr("If none, don't need to fill in", "无则不用填") : ""
                        }
                    }
                }
            }

            Text {
                objectName: "wifiDirectNote"
                text: qsTr("Note:Only one PLC-WiFiDirect can be added!", "注意:PLC-Wifi直连只能添加一个!")
                font.pointSize: 20
                wrapMode: Text.Wrap
            }
        }
    }
}
