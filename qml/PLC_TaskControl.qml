import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import O_OTextCenterAuto 1.0

// Start and stop of the controller's tasks 0 … 62 and 64 (task 63 has no
// button): the enable flags in registers 100 … 164.
Item {
    id: root
    property var dv: null
    property string serialNumber: ""
    readonly property color onColor: "#23d117"
    readonly property color offColor: "#f14545"
    readonly property string note: "程序控制启停"
    readonly property var tasks: {
        var list = []
        for (var n = 0; n <= 64; ++n)
            if (n !== 63)
                list.push(n)
        return list
    }
    property bool bound: false
    // How often the controller is read while the panel is shown.
    property int pollIntervalMs: 350
    // The buttons' notes are read this long after the panel is made.
    property int notesDelayMs: 2000

    function twoDigits(n) { return (n < 10 ? "0" : "") + n }
    function buttonOf(task) {
        var i = tasks.indexOf(task)
        return i < 0 ? null : buttons.itemAt(i)
    }

    function poll() {
        if (!dv)
            return
        if (visible) {
            dv.bind03UShort(note, 100, 65, pollIntervalMs, 3000, 30)
            bound = true
        } else {
            dv.clearNote(note)
            bound = false
        }
    }

    function refreshText() {
        // The settings store is absent until the database opens.
        if (!SQL.keyValue)
            return
        for (var n = 0; n <= 64; ++n) {
            var key = serialNumber + "PLC_" + TR.taskCX + twoDigits(n)
            var b = buttonOf(n)
            if (b && SQL.keyValue.contains(key))
                b.label = SQL.keyValue.getText(key)
        }
    }

    onVisibleChanged: poll()
    onPollIntervalMsChanged: if (bound) poll()
    onEnabledChanged: poll()
    Component.onDestruction: if (bound && dv) dv.clearNote(note)

    Timer {
        interval: root.notesDelayMs
        running: true
        onTriggered: root.refreshText()
    }

    Connections {
        target: root.dv
        ignoreUnknownSignals: true
        function onReceived03UShort(note, registerAddress, num, data) {
            if (registerAddress !== 100)
                return
            for (var r = 0; r < data.length && r <= 64; ++r) {
                var b = root.buttonOf(r)
                if (b)
                    b.status = data[r]
            }
        }
        function onReceived06(note, registerAddress, num, data) {
            var b = root.buttonOf(registerAddress - 100)
            if (b)
                b.status = num
        }
    }

    GridLayout {
        anchors.fill: parent
        columns: 4
        rowSpacing: 2
        columnSpacing: 2
        Repeater {
            id: buttons
            model: root.tasks.length
            Button {
                id: button
                property int task: root.tasks[index]
                property int status: -1
                property alias label: caption.text
                Layout.fillWidth: true
                Layout.fillHeight: true
                font.pointSize: 10
                background: Rectangle {
                    radius: 3
                    color: button.status === -1 ? "gray" : (button.status ? root.onColor : root.offColor)
                }
                contentItem: Item {}
                // The page's words beside them (the device list's lines, the
                // tab labels) are 14 to 16 px of normal weight: a caption
                // fitted to its cell filled it edge to edge, in bold.
                O_OTextCenterAuto {
                    id: caption
                    anchors.fill: parent
                    anchors.margins: 4
                    font.pixelSize: 16
                    font.weight: Font.Normal
                    text: TR.taskCX + root.twoDigits(button.task)
                }
                onClicked: if (root.dv) root.dv.set06("T", 100 + task, status ? 0 : 1)
            }
        }
    }
}
