import QtQuick 2.15
import "qrc:/"

// The page of a PLC with a 4G module: its device objects are bound to the
// cloud client under the module's IMEI as soon as the page loads, polled for
// presence while the device centre is shown, and parked when the page is not.
// The router page is this page with `keepPolling` set.
Item {
    id: root

    property string serialNumber: text(UserData.SerialNumber)
    property string modbusAddress: text(UserData.ModbusAddress)
    property string imei: text(UserData.IMEI)
    property var dv: null
    property var dv0: null
    property var dv1: null
    property bool realConnected: false
    // A module behind a router keeps being read for as long as its devices
    // are bound, and its devices are parked as soon as the page is hidden.
    property bool keepPolling: false
    readonly property bool twoPanels: KV.isWindowsUi()
    readonly property var watched: twoPanels ? dv0 : dv
    readonly property string presenceNote: "检测连接"

    function text(value) { return value === undefined || value === null ? "" : String(value) }

    function makeDevice() {
        var device = DV.createModbus(root)
        var address = parseInt(modbusAddress, 10)
        if (modbusAddress !== "" && !isNaN(address))
            device.setModbusAddress(address)
        return device
    }

    function devices() { return twoPanels ? [dv0, dv1] : [dv] }

    function createDv() {
        if (twoPanels) {
            dv0 = makeDevice()
            dv1 = makeDevice()
        } else {
            dv = makeDevice()
        }
        var list = devices()
        for (var i = 0; i < list.length; ++i)
            KV.setKvMqttDv(list[i], serialNumber, imei)
    }

    function connectPLC(isCreate) {
        var list = devices()
        if (!watched)
            return
        if (!isCreate) {
            for (var i = 0; i < list.length; ++i)
                KV.setKvMqttDvZombie(list[i])
            return
        }
        for (var j = 0; j < list.length; ++j) {
            KV.clearKvMqttDevice(list[j])
            KV.setKvMqttDv(list[j], serialNumber, imei)
        }
        watched.bind03Bit(presenceNote, 0x0000, 1, KV.presencePeriodMs, 3000, 30)
    }

    function answered() {
        if (!realConnected) {
            realConnected = true
            KV.setDeviceOnline(serialNumber, true)
            KV.popUpMessage("[" + imei + "]:" + " " + TR.online)
        }
        if (keepPolling) {
            if (!visible)
                connectPLC(false)
            return
        }
        if (!(visible && enabled))
            connectPLC(false)
        watched.clearNote(presenceNote)
    }

    // The register panels poll whatever device they hold while they are
    // visible and enabled; the devices are bound to the cloud from the start,
    // so the panels are enabled only while the device centre is shown, or a
    // page made visible for a moment at a load would read the module. They
    // are kept, not unloaded, so that a value typed just before the centre
    // hides is still written.
    Loader {
        anchors.fill: parent
        active: root.twoPanels
        enabled: KV.dvCenterVisible
        sourceComponent: PLC_PC {
            dv0: root.dv0
            dv1: root.dv1
            serialNumber: root.serialNumber
        }
    }
    Loader {
        id: single
        anchors.fill: parent
        active: !root.twoPanels
        enabled: KV.dvCenterVisible
        source: active ? "qrc:/PLC_SingleUi.qml" : ""
    }
    Binding { target: single.item; property: "dv"; value: root.dv; when: single.status === Loader.Ready }
    Binding { target: single.item; property: "serialNumber"; value: root.serialNumber; when: single.status === Loader.Ready }

    Connections {
        target: root.watched
        function onReceived03Bit(note, registerAddress, num, data) { root.answered() }
        function onReceived03UShort(note, registerAddress, num, data) { root.answered() }
        function onReceived03UInt(note, registerAddress, num, data) { root.answered() }
        function onConnected(isConnected) {
            if (isConnected)
                return
            root.realConnected = false
            KV.setDeviceOnline(root.serialNumber, false)
            // Read again for presence only while the device centre shows:
            // the devices stay bound to the cloud when it does not, and a
            // read armed then would reach the module of a page nobody sees.
            if (KV.dvCenterVisible)
                root.watched.bind03Bit(root.presenceNote, 0x0000, 1, KV.presencePeriodMs, 3000, 30)
        }
    }

    Connections {
        target: KV
        function onDvCenterVisibleChanged() { root.connectPLC(KV.dvCenterVisible) }
    }

    onVisibleChanged: connectPLC(visible && KV.dvCenterVisible)
    onOpacityChanged: connectPLC(opacity !== 0 && KV.dvCenterVisible)
    onEnabledChanged: connectPLC(enabled && KV.dvCenterVisible)
    Component.onCompleted: {
        createDv()
        if (KV.dvCenterVisible)
            connectPLC(true)
    }
}
