import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import O_OTextCenterAuto 1.0

// The 32 switch inputs X00 … X31: on when the input bit (0x0001, 0x0011) or
// the input's set register (0x0032 + i) is set; a click writes the set
// register, 0 on release and then the set value.
Item {
    id: root
    property var dv: null
    property string serialNumber: ""
    readonly property color onColor: "#23d117"
    readonly property color offColor: "#f14545"
    readonly property var notes: ["开关量输入00-15", "开关量输入16-31", "开关量输入32"]
    property var dataIn0: []
    property var dataIn1: []
    property bool bound: false
    // How often the controller is read while the panel is shown.
    property int pollIntervalMs: 300

    function twoDigits(n) { return (n < 10 ? "0" : "") + n }

    function poll() {
        if (!dv)
            return
        if (visible && enabled) {
            dv.bind03Bit(notes[0], 0x0001, 1, pollIntervalMs, 3000, 30)
            dv.bind03Bit(notes[1], 0x0011, 1, pollIntervalMs, 3000, 30)
            dv.bind03UShort(notes[2], 0x0032, 32, pollIntervalMs, 3000, 30)
            bound = true
        } else {
            for (var i = 0; i < 3; ++i)
                dv.clearNote(notes[i])
            bound = false
        }
    }

    function recolour(from, to) {
        for (var i = from; i < to; ++i) {
            var b = buttons.itemAt(i)
            b.shownOn = !!(dataIn0[i] || dataIn1[i])
            b.read = true
        }
    }

    function refreshText() {
        // No store (it could not be opened): the buttons keep their own names.
        if (!SQL.keyValue)
            return
        for (var i = 0; i < 32; ++i) {
            var key = serialNumber + "PLC_X" + twoDigits(i)
            if (SQL.keyValue.contains(key))
                buttons.itemAt(i).label = SQL.keyValue.getText(key)
        }
    }

    onVisibleChanged: poll()
    onPollIntervalMsChanged: if (bound) poll()
    onEnabledChanged: poll()
    onDvChanged: if (visible && enabled) poll()
    Component.onCompleted: {
        var zeros = []
        for (var i = 0; i < 32; ++i)
            zeros.push(0)
        dataIn0 = zeros.slice()
        dataIn1 = zeros.slice()
        refreshText()
    }
    Component.onDestruction: if (bound && dv) { for (var i = 0; i < 3; ++i) dv.clearNote(notes[i]) }

    Connections {
        target: root.dv
        ignoreUnknownSignals: true
        function onReceived03Bit(note, registerAddress, num, data) {
            var first = registerAddress === 0x0001 ? 0 : registerAddress === 0x0011 ? 16 : -1
            if (first < 0)
                return
            // The master lists the bits of the register from bit 0 up; entry k
            // is bit 15 - k.
            for (var k = 0; k < 16 && k < data.length; ++k)
                root.dataIn0[first + k] = data[15 - k] ? 1 : 0
            root.recolour(first, first + 16)
        }
        function onReceived03UShort(note, registerAddress, num, data) {
            if (registerAddress !== 0x0032)
                return
            for (var i = 0; i < 32 && i < data.length; ++i)
                root.dataIn1[i] = data[i] === 1 ? 1 : 0
            root.recolour(0, 32)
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
                property bool read: false
                property bool shownOn: false
                property string name: "X" + root.twoDigits(index)
                property alias label: caption.text
                Layout.fillWidth: true
                Layout.fillHeight: true
                font.pointSize: 10
                background: Rectangle {
                    radius: 3
                    color: !button.read ? "gray" : (button.shownOn ? root.onColor : root.offColor)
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
                onReleased: if (root.dv) root.dv.set06("", 0x0032 + index, 0)
                onClicked: {
                    if (!root.dv)
                        return
                    var v = (index >= 8 && index <= 13) ? (shownOn ? 0 : 1) : 1
                    root.dv.set06("", 0x0032 + index, v)
                }
            }
        }
    }
}
