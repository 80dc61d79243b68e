import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import O_OTextCenterAuto 1.0

// The 32 switch outputs Y00 … Y31: read from registers 0x0000 and 0x0010,
// switched with coil writes.
Item {
    id: root
    property var dv: null
    property string serialNumber: ""
    readonly property color onColor: "#23d117"
    readonly property color offColor: "#f14545"
    readonly property var notes: ["开关量输出00-15", "开关量输出16-31"]
    property bool bound: false
    // How often the controller is read while the panel is shown.
    property int pollIntervalMs: 300

    function twoDigits(n) { return (n < 10 ? "0" : "") + n }

    function poll() {
        if (!dv)
            return
        if (visible && enabled) {
            dv.bind03Bit(notes[0], 0x0000, 1, pollIntervalMs, 3000, 30)
            dv.bind03Bit(notes[1], 0x0010, 1, pollIntervalMs, 3000, 30)
            bound = true
        } else {
            dv.clearNote(notes[0])
            dv.clearNote(notes[1])
            bound = false
        }
    }

    function refreshText() {
        // No store (it could not be opened): the buttons keep their own names.
        if (!SQL.keyValue)
            return
        for (var i = 0; i < 32; ++i) {
            var key = serialNumber + "PLC_Y" + twoDigits(i)
            if (SQL.keyValue.contains(key))
                buttons.itemAt(i).label = SQL.keyValue.getText(key)
        }
    }

    onVisibleChanged: poll()
    onPollIntervalMsChanged: if (bound) poll()
    onEnabledChanged: poll()
    Component.onCompleted: refreshText()
    // A panel torn down while shown must not leave its device polling.
    Component.onDestruction: if (bound && dv) { dv.clearNote(notes[0]); dv.clearNote(notes[1]) }

    Connections {
        target: root.dv
        ignoreUnknownSignals: true
        function onReceived03Bit(note, registerAddress, num, data) {
            var first = registerAddress === 0x0000 ? 0 : registerAddress === 0x0010 ? 16 : -1
            if (first < 0)
                return
            // The master lists the bits of the register from bit 0 up; entry k
            // is bit 15 - k.
            for (var k = 0; k < 16 && k < data.length; ++k)
                buttons.itemAt(first + k).status = data[15 - k] ? 1 : 0
        }
        function onReceived05(note, registerAddress, on, data) {
            for (var i = 0; i < 32; ++i) {
                if (buttons.itemAt(i).name === note)
                    buttons.itemAt(i).status = on
            }
        }
    }

    GridLayout {
        anchors.fill: parent
        columns: 4
        rowSpacing: 2
        columnSpacing: 2
        Repeater {
            id: buttons
            model: 32
            Button {
                id: button
                property int status: -1
                property string name: "Y" + root.twoDigits(index)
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
                    text: button.name
                }
                onClicked: if (root.dv) root.dv.set05(name, index, status ? 0 : 1)
            }
        }
    }
}
