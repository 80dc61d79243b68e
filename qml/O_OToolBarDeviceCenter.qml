import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// The tool bar of the older device-centre page.
ToolBar {
    id: root
    background: Rectangle { color: "white" }

    RowLayout {
        id: row
        anchors.fill: parent

        Image {
            id: logo
            objectName: "logo"
            Layout.fillHeight: true
            Layout.preferredWidth: height
            fillMode: Image.PreserveAspectFit
            source: "qrc:/QtKorvane/QtKorvane/onlyLogo.png"
            sourceSize.width: Math.max(1, row.height - 10)
        }

        Label {
            objectName: "title"
            Layout.fillWidth: true
            text: qsTr("Device Center", "设备中心")
            color: "black"
            elide: Text.ElideRight
        }

        RoundButton {
            objectName: "addButton"
            icon.source: "qrc:/QtKorvane/QtKorvane/add.png"
            icon.color: "black"
            onClicked: menu.open()

            Menu {
                id: menu
                objectName: "menu"
                y: parent.height
                MenuItem { text: TR.edit }
                MenuItem { text: TR.Delete }
            }
        }
    }
}
