import QtQuick 2.15

// The page of a PLC on a serial port: both panels' device objects are put on
// the record's port while the device centre and this page are shown, and a
// presence poll reports the controller online at its first answer.
Item {
    id: root

    property string serialNumber: text(UserData.SerialNumber)
    property string modbusAddress: text(UserData.ModbusAddress)
    property string com: text(UserData.COM)
    // The name the serial-port creator gives the port it sets up for `com`;
    // adding the devices under any other name would find no port.
    property string comName: KV.comName(com)
    property string baudRate: text(UserData.baudRate)
    property string dataBit: text(UserData.dataBit)
    property string parityBit: text(UserData.parityBit)
    property string stopBit: text(UserData.stopBit)
    property bool realConnected: false
    readonly property string presenceNote: "检测连接" + com

    function text(value) { return value === undefined || value === null ? "" : String(value) }

    function makeDevice() {
        var device = DV.createModbus(root)
        var address = parseInt(modbusAddress, 10)
        if (modbusAddress !== "" && !isNaN(address))
            device.setModbusAddress(address)
        return device
    }

    function connectPLC(isCreate) {
        if (!isCreate) {
            if (panels.dv0)
                SP.zombieDevice(panels.dv0)
            if (panels.dv1)
                SP.zombieDevice(panels.dv1)
            return
        }
        SP.setSerialPort(com, baudRate, dataBit, parityBit, stopBit)
        if (!panels.dv0) {
            panels.dv0 = makeDevice()
            panels.dv1 = makeDevice()
        }
        SP.clearDevice(panels.dv0)
        SP.clearDevice(panels.dv1)
        SP.addDevice(comName, panels.dv0)
        SP.addDevice(comName, panels.dv1)
        panels.dv0.bind03Bit(presenceNote, 0x0000, 1, KV.presencePeriodMs, 3000, 30)
    }

    PLC_PC {
        id: panels
        anchors.fill: parent
        serialNumber: root.serialNumber
    }

    Connections {
        target: panels.dv0
        // Only the presence poll counts: the panels poll the same object
        // and would report a controller that is on another port's answers.
        function onReceived03Bit(note, registerAddress, num, data) {
            if (note !== root.presenceNote)
                return
            if (!root.realConnected) {
                root.realConnected = true
                KV.setDeviceOnline(root.serialNumber, true)
            }
            panels.dv0.clearNote(root.presenceNote)
        }
        function onConnected(isConnected) {
            if (isConnected)
                return
            root.realConnected = false
            KV.setDeviceOnline(root.serialNumber, false)
        }
    }

    // A port that will not open (a path that names none, a port another
    // program holds) is said on the card until it opens.
    Connections {
        target: SP
        function onPortOpenFailed(port, why) {
            if (KV.samePort(port, root.comName))
                KV.setDeviceFailure(root.serialNumber, KV.portNotOpenText(why))
        }
        function onPortOpened(port) {
            if (KV.samePort(port, root.comName))
                KV.setDeviceFailure(root.serialNumber, "")
        }
    }

    Connections {
        target: KV
        function onDvCenterVisibleChanged() {
            if (!KV.dvCenterVisible)
                root.connectPLC(false)
            else if (!root.realConnected)
                root.connectPLC(true)
        }
    }

    onVisibleChanged: connectPLC(visible && KV.dvCenterVisible)
    onOpacityChanged: connectPLC(opacity !== 0 && KV.dvCenterVisible)
    onEnabledChanged: connectPLC(enabled && KV.dvCenterVisible)
    Component.onCompleted: {
        if (KV.dvCenterVisible)
            connectPLC(true)
    }
}
