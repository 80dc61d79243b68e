import QtQuick 2.15
import "qrc:/"

// The page of a PLC whose WiFi module runs in direct mode: the module dials
// this page's listener, and the page's device objects are put on that socket
// while the device centre is shown. The panels' own polls tell it online.
Item {
    id: root

    property string serialNumber: text(UserData.SerialNumber)
    property string modbusAddress: text(UserData.ModbusAddress)
    property var dv: null
    property var dv0: null
    property var dv1: null
    property bool realConnected: false
    property var tcpServer: null
    property var tcpSocket: null
    readonly property bool twoPanels: KV.isWindowsUi()
    readonly property var watched: twoPanels ? dv0 : dv

    function text(value) { return value === undefined || value === null ? "" : String(value) }

    function makeDevice() {
        var device = DV.createModbus(root)
        var address = parseInt(modbusAddress, 10)
        if (modbusAddress !== "" && !isNaN(address))
            device.setModbusAddress(address)
        return device
    }

    function createDv() {
        if (twoPanels) {
            dv0 = makeDevice()
            dv1 = makeDevice()
        } else {
            dv = makeDevice()
        }
    }

    function connectPLC(isCreate) {
        if (!tcpSocket)
            return
        if (!isCreate) {
            tcpSocket.zombieDevice()
            return
        }
        tcpSocket.clearDevice()
        if (twoPanels) {
            tcpSocket.addDevice(dv0)
            tcpSocket.addDevice(dv1)
        } else {
            tcpSocket.addDevice(dv)
        }
    }

    // The card was clicked: a port that could not be had is tried at once.
    function retryListen() {
        if (tcpServer)
            tcpServer.retryListen()
    }

    function answered() {
        if (!realConnected) {
            realConnected = true
            KV.setDeviceOnline(serialNumber, true)
        }
        // The module dials in as soon as it is up, so the first answers may
        // come while this page is hidden.
        if (!visible)
            connectPLC(false)
    }

    Loader {
        anchors.fill: parent
        active: root.twoPanels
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
        source: active ? "qrc:/PLC_SingleUi.qml" : ""
    }
    Binding { target: single.item; property: "dv"; value: root.dv; when: single.status === Loader.Ready }
    Binding { target: single.item; property: "serialNumber"; value: root.serialNumber; when: single.status === Loader.Ready }

    Connections {
        target: root.tcpServer
        function onTcpConnected(socket) {
            root.tcpSocket = socket
            KV.setTcpSocket_PLCWiFi(socket)
            root.connectPLC(KV.dvCenterVisible)
        }
        // The card keeps saying it: no controller can dial in. The server
        // tries the port again until it can be had.
        function onListenFailed(text) {
            KV.setDeviceFailure(root.serialNumber, text)
            KV.setWifiDirectListenError(text)
        }
        function onListened(port) {
            KV.setDeviceFailure(root.serialNumber, "")
            KV.setWifiDirectListenError("")
        }
        // The card says which controller holds the link.
        function onHolderChanged(identity, address) { KV.setDeviceLink(root.serialNumber, identity, address) }
        // And that it was freed when it stopped answering.
        function onHolderReleased(text) { KV.setDeviceLinkReleased(root.serialNumber, text) }
    }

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
        tcpServer = TCP.createTcpServer(root)
        // Any host can dial the port: only a controller that has identified
        // itself gets the link.
        KV.admitDialIn(tcpServer)
        tcpServer.listen(KV.wifiDirectAddress, KV.wifiDirectPort)
        createDv()
    }
}
