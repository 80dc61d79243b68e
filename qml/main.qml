import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/"

// The older application window on the older data object ("dataAdmin"): the
// older main page with the device centre, whose online entries open the
// control monitor in the same stack, and the data object's messages in the
// user area beside it, and the older PLC programming page in the PLC tab.
// The window opens on the device centre.
ApplicationWindow {
    id: rootApplicationWindow
    width: 1280
    height: 720
    visible: true
    title: "PLC编程软件"

    MainWindowQml {
        id: mainPage
        objectName: "mainPage"
        anchors.fill: parent
        Component.onCompleted: {
            // The tabs in the program's language, as the word table has them;
            // English words are spaced, Chinese ones run together.
            var gap = TR.isTr ? "" : " "
            mainPage.t_t.names = [TR.device + gap + TR.center, "PLC" + gap + TR.program]
            mainPage.footer.currentIndex = 0
        }
    }

    StackView {
        id: devices
        objectName: "deviceStackView"
        parent: mainPage.t_t.itemDevice
        anchors.fill: parent
        clip: true
        initialItem: O_OPageDevice {
            objectName: "pageDevice"
            onOpenControlMonitor: rootApplicationWindow.openControlMonitor(row)
        }
    }

    // Made when first opened, so that the window works before the monitor's
    // types are registered.
    function openControlMonitor(row) {
        // The monitor polls the link of the entry it was opened from.
        dataAdmin.monitorDeviceRow(row)
        var monitor = devices.push("qrc:/ControlMonitor/O_OPageControlMonitor.qml",
                                   { objectName: "pageControlMonitor" })
        if (!monitor || !monitor.returnPop)
            return
        // Fourteen tabs and their tables need more than the device list's third.
        mainPage.deviceWide = true
        monitor.returnPop.connect(function() {
            devices.pop()
            mainPage.deviceWide = false
            dataAdmin.senderClear(-1)
        })
    }

    O_OTextEdit {
        id: messages
        objectName: "messages"
        parent: mainPage.t_t.itemUser
        anchors.fill: parent
        // What the data object said before this window was there to show
        // it: a stored Wi-Fi direct entry listens, or cannot, at its start.
        Component.onCompleted: {
            var early = dataAdmin.takeEarlyMessages()
            for (var i = 0; i < early.length; ++i)
                messages.append(early[i])
        }
    }

    Connections {
        target: dataAdmin
        function onPopUpMessage(message) { messages.append(message) }
    }

    // The PLC tab: the programming page and the views it pushes. Shown
    // half a second after start, once the window's first frame is out.
    StackView {
        id: plcStackView
        objectName: "plcStackView"
        parent: mainPage.t_t.itemPLC
        anchors.fill: parent
        clip: true
        visible: false
        initialItem: O_OPageProgramPLC {}
    }
    Timer {
        interval: 500
        running: true
        onTriggered: plcStackView.visible = true
    }

    Dialog {
        id: rootMessageDialog
        objectName: "rootMessageDialog"
        property alias text: messageText.text
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(560, rootApplicationWindow.width - 40)
        modal: true
        title: qsTr("Warning")
        standardButtons: Dialog.Ok
        Label {
            id: messageText
            width: rootMessageDialog.availableWidth
            wrapMode: Text.Wrap
        }
    }

    function showMessage(text) {
        rootMessageDialog.text = text
        rootMessageDialog.open()
    }
}
