import QtQuick.Controls 2.15
import QtQuick 2.15
import QtQuick.Layouts 1.15
import ToolBarDeviceCenter 1.0
import O_OTextLeftAuto 1.0

ToolBar {
    id: root
    signal scanQRCode()

    ToolBarDeviceCenter {
        id: toolBarController
        objectName: "toolBarController"
        root: root
        background: background
        imageLogo: imageLogo
        deviceText: deviceText
        addButton: addButton
        versionText: versionText
    }

    Rectangle {
        id: background

        RowLayout {
            id: row
            anchors.fill: parent

            Image {
                id: imageLogo
                objectName: "logo"
                Layout.fillHeight: true
                Layout.preferredWidth: height
            }

            O_OTextLeftAuto {
                id: versionText
                Layout.fillHeight: true
                Layout.preferredHeight: 0
                Layout.minimumWidth: row.width / 6
                Layout.maximumWidth: row.width / 6
            }

            O_OTextLeftAuto {
                id: deviceText
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 0
                Layout.preferredHeight: 0
            }

            RoundButton {
                id: addButton
                objectName: "addButton"
                Layout.fillHeight: true
                icon.color: "#000000"
                onClicked: menu.open()
            }

            Menu {
                id: menu
                objectName: "addMenu"
                x: root.width - width
                y: root.height

                MenuItem {
                    objectName: "addDeviceEntry"
                    text: TR.addDevice
                    onTriggered: toolBarController.addButtonClicked()
                }
                MenuItem {
                    objectName: "scanEntry"
                    text: TR.scanQRCode
                    onTriggered: root.scanQRCode()
                }
            }
        }
    }
}
