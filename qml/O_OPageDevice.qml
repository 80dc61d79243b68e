import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import O_ODeviceStatusInterface 1.0
import "qrc:/"

// The older device centre: the devices of the older data object's list, each
// with its state; a 4G entry has its menu, an online entry opens the control
// monitor of the older screens (openControlMonitor).
Page {
    id: root
    signal openControlMonitor(int row)

    readonly property var model: dataAdmin.deviceModel

    function cell(row, column) {
        // A row being dropped while the model reselects reads as empty.
        var value = model ? model.data(model.index(row, column)) : undefined
        return value === undefined ? "" : value
    }

    // The older device list's edit, delete and password operations change
    // nothing: an Ok must not look like a change made.
    function sayStoreUnchanged() {
        dataAdmin.popUpMsg(qsTr("The device list was not changed: this window keeps its entries as the store has them."))
    }

    header: O_OToolBarDeviceCenter {
        objectName: "toolBar"
    }

    AddDialog {
        id: addDialog
        objectName: "addDialog"
        parent: Overlay.overlay
        // As wide as the window: a strip of the page beside the dialog read
        // as part of it.
        x: 0
        y: root.Window.height / 8
        width: root.Window.width
        height: root.Window.height / 2
        onDealWithAccepted: {}
    }

    Dialog {
        id: errorDialog
        objectName: "errorDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        title: TR.error
        standardButtons: Dialog.Ok
        Label { text: TR.imeiLengthIs15 }
        onAccepted: addDialog.open()
    }

    Dialog {
        id: editDialog
        objectName: "editDialog"
        property int row: -1
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: root.Window.width / 2
        height: root.Window.height / 2
        title: TR.edit
        standardButtons: Dialog.Ok | Dialog.Cancel
        AddDialogPLC_4G {
            id: editFields
            objectName: "editFields"
            anchors.fill: parent
        }
        onAccepted: {
            root.model.editDevice(row, editFields.imei, editFields.password, editFields.postscript)
            root.sayStoreUnchanged()
        }
    }

    Dialog {
        id: deleteDialog
        objectName: "deleteDialog"
        property int row: -1
        parent: Overlay.overlay
        anchors.centerIn: parent
        title: TR.Delete
        standardButtons: Dialog.Ok | Dialog.Cancel
        Label { text: TR.confirmToDeleteThisDevice }
        onAccepted: {
            root.model.deleteDevice(row)
            root.sayStoreUnchanged()
        }
    }

    Dialog {
        id: passwordDialog
        objectName: "passwordDialog"
        property int row: -1
        parent: Overlay.overlay
        anchors.centerIn: parent
        title: TR.changePassword
        standardButtons: Dialog.Ok | Dialog.Cancel
        O_OTextFieldQml {
            id: passwordField
            objectName: "passwordField"
            width: root.Window.width / 3
            placeholderText: TR.clearPasswordLower6
        }
        onAccepted: {
            root.model.changePassword(row, passwordField.text)
            root.sayStoreUnchanged()
        }
    }

    Menu {
        id: entryMenu
        objectName: "entryMenu"
        property int row: -1
        property bool online: false
        MenuItem {
            objectName: "editEntry"
            text: TR.edit
            onTriggered: {
                editDialog.row = entryMenu.row
                editFields.imei = root.cell(entryMenu.row, 6)
                editFields.password = ""
                editFields.postscript = root.cell(entryMenu.row, 7)
                editDialog.open()
            }
        }
        MenuItem {
            objectName: "deleteEntry"
            text: TR.Delete
            onTriggered: {
                deleteDialog.row = entryMenu.row
                deleteDialog.open()
            }
        }
        MenuItem {
            objectName: "passwordEntry"
            text: TR.changePassword
            enabled: entryMenu.online
            onTriggered: {
                passwordDialog.row = entryMenu.row
                passwordField.text = ""
                passwordDialog.open()
            }
        }
    }

    // What the column is for until a controller is listed, as the program
    // list says it.
    Text {
        objectName: "emptyHint"
        x: 8
        y: 8
        width: parent.width - 16
        visible: list.count === 0
        text: qsTr("No devices yet: the controllers this window reaches are listed here. \"Search Serial Port\" "
                   + "finds one on a serial cable; \"+\" adds a Wi-Fi direct entry that waits for its controller.")
        wrapMode: Text.WordWrap
        font.pixelSize: 14
        color: "dimgray"
    }

    ListView {
        id: list
        objectName: "deviceList"
        anchors.fill: parent
        clip: true
        model: root.model

        delegate: ItemDelegate {
            id: entry
            objectName: "entry" + index
            width: list.width
            height: list.height / 8
            readonly property string comWay: root.cell(index, 5)
            readonly property string deviceName: root.cell(index, 6)
            readonly property string postscript: root.cell(index, 7)
            readonly property bool online: status.online === 1

            O_ODeviceStatusInterface {
                id: status
                objectName: "status"
                Component.onCompleted: onCompletedInterface(entry.comWay, entry.deviceName)
            }

            function openMenu(x, y) {
                if (comWay !== "4G")
                    return
                entryMenu.row = index
                entryMenu.online = online
                entryMenu.popup(entry, x, y)
            }

            Rectangle {
                id: square
                objectName: "square"
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                width: parent.height - 20
                height: width
                radius: 10
                color: status.online === 2 ? "#FF0000" : entry.online ? "#5bd14b" : "#a7aaaa"
                Text {
                    anchors.centerIn: parent
                    text: status.signalIntensity
                    color: "white"
                }
            }
            Column {
                anchors.left: square.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                Text { objectName: "postscript"; text: entry.postscript; font.pixelSize: entry.height / 4 }
                Text { objectName: "deviceName"; text: entry.deviceName; font.pixelSize: entry.height / 5; color: "#606060" }
                // Who is on the link: the Wi-Fi direct controller (what it
                // answered, its address), or where this computer waits for it
                // to dial in, after the holder freed for its silence if one was.
                Text {
                    objectName: "peerAddress"
                    text: status.address !== "" ? (status.identity !== "" ? status.identity + " · " : "") + status.address
                        : entry.comWay !== "WifiDirect" ? ""
                        : status.listenPort > 0 ? (status.released !== "" ? status.released + " · " : "")
                                                  + qsTr("Waiting on TCP port %1").arg(status.listenPort)
                        : status.listenError !== "" ? status.listenError
                        : qsTr("Not listening: see the messages")
                    visible: text !== ""
                    width: entry.width - square.width - 30
                    // Why it cannot listen is read whole: on two lines
                    // where one does not hold it.
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: entry.height / 6
                    color: "#606060"
                }
            }

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                onClicked: entry.openMenu(mouse.x, mouse.y)
            }
            onPressAndHold: openMenu(width / 2, height / 2)
            onClicked: {
                dataAdmin.listViewItemOnClicked(index)
                if (online)
                    root.openControlMonitor(index)
            }
        }
    }
}
