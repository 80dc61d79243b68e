import QtQuick.Controls 2.15
import QtQuick 2.15
import QtQuick.Layouts 1.15
import "qrc:/"
import AddDialog 1.0
import O_OTextCenterAuto 1.0
import O_OTextField 1.0

// The older add-device dialog: it offers the kinds and fields, and stores
// nothing; Ok and Cancel only close it.
Dialog {
    id: root

    AddDialog {
        objectName: "controller"
        root: root
        deviceTpyeText: typeText
        deviceTpyeComboBox: typeBox
        stackLayout: stack
        imeiText: imeiText
        passwordText: passwordText
        postscriptText: postscriptText
        imeiTextField: imeiField
        passwordTextField: passwordField
        postscriptTextField: postscriptField
    }

    ColumnLayout {
        id: column
        anchors.fill: parent

        RowLayout {
            id: typeRow
            Layout.fillWidth: true
            Layout.maximumHeight: column.height / 4
            O_OTextCenterAuto {
                id: typeText
                Layout.fillHeight: true
                Layout.preferredHeight: 0
                Layout.preferredWidth: typeRow.width / 4
            }
            ComboBox {
                id: typeBox
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }

        StackLayout {
            id: stack
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                RowLayout {
                    id: imeiRow
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    O_OTextCenterAuto { id: imeiText; Layout.fillHeight: true; Layout.preferredHeight: 0; Layout.preferredWidth: imeiRow.width / 4 }
                    O_OTextFieldQml { id: imeiField; Layout.fillWidth: true; Layout.fillHeight: true; Layout.preferredHeight: 0 }
                }
                RowLayout {
                    id: passwordRow
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    O_OTextCenterAuto { id: passwordText; Layout.fillHeight: true; Layout.preferredHeight: 0; Layout.preferredWidth: passwordRow.width / 4 }
                    O_OTextFieldQml { id: passwordField; Layout.fillWidth: true; Layout.fillHeight: true; Layout.preferredHeight: 0 }
                }
                RowLayout {
                    id: postscriptRow
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    O_OTextCenterAuto { id: postscriptText; Layout.fillHeight: true; Layout.preferredHeight: 0; Layout.preferredWidth: postscriptRow.width / 4 }
                    O_OTextFieldQml { id: postscriptField; Layout.fillWidth: true; Layout.fillHeight: true; Layout.preferredHeight: 0 }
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
