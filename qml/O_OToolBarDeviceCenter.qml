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
            text: TR.isTr ? TR.device + TR.center : TR.device + " " + TR.center
            color: "black"
            elide: Text.ElideRight
        }

        // The controller on a serial cable is found by trying every port at
        // every line setting; it then takes its entry below.
        Button {
            id: searchButton
            objectName: "searchButton"
            flat: true
            text: TR.isTr ? TR.search + TR.serialPort : TR.search + " " + TR.serialPort
            enabled: !searching
            // Black on the bar's white, as the title: the style's tool-bar
            // foreground is light.
            contentItem: Label {
                text: searchButton.text
                color: searchButton.enabled ? "black" : "gray"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            property bool searching: false
            onClicked: {
                var refusal = dataAdmin.searchSerialController()
                if (refusal !== "")
                    rootApplicationWindow.showMessage(refusal)
                searching = dataAdmin.isSearchingSerial()
            }
            Timer {
                interval: 500
                repeat: true
                running: searchButton.searching
                onTriggered: searchButton.searching = dataAdmin.isSearchingSerial()
            }
        }

        RoundButton {
            objectName: "addButton"
            icon.source: "qrc:/QtKorvane/QtKorvane/add.png"
            icon.color: "black"
            onClicked: menu.open()

            // The older stack registers no device by hand: edit and delete
            // are shown disabled, with the reason under them. A Wi-Fi direct
            // entry is made here; it waits for its controller to dial in.
            Menu {
                id: menu
                objectName: "menu"
                y: parent.height
                width: 320
                MenuItem {
                    objectName: "wifiDirectItem"
                    text: TR.wifiDirect
                    onTriggered: {
                        var refusal = dataAdmin.addWifiDirectEntry()
                        if (refusal !== "")
                            rootApplicationWindow.showMessage(refusal)
                    }
                }
                MenuItem { objectName: "editItem"; text: TR.edit; enabled: false }
                MenuItem { objectName: "deleteItem"; text: TR.Delete; enabled: false }
                MenuSeparator {}
                Label {
                    objectName: "menuNote"
                    width: menu.availableWidth
                    padding: 12
                    wrapMode: Text.WordWrap
                    text: qsTr("This window cannot edit or delete a device: a controller on a serial cable is found and listed by \"Search Serial Port\"; a Wi-Fi direct entry waits for its controller to dial in.")
                }
            }
        }
    }
}
