import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "qrc:/"
import PageDevice 1.0
import PageDeviceItem 1.0

Page {
    id: root

    PageDevice {
        root: root
        listView: listView
    }

    O_OCameraQRCode {
        id: scanner
        objectName: "scanner"
        visible: false
        anchors.fill: parent
        z: 999
        onLastTagChanged: {
            if (lastTag.length === 15) {
                KV.addProperty("uiPath", ":/PLC_4G.qml")
                KV.addProperty("IMEI", lastTag)
                KV.addProperty("password", "")
                KV.addProperty("ModbusAddress", "01")
                KV.addProperty("postscript", "")
            } else if (lastTag.length === 16) {
                KV.addProperty("uiPath", ":/PLC_WiFiRouter.qml")
                KV.addProperty("IMEI", lastTag)
                KV.addProperty("ModbusAddress", "01")
                KV.addProperty("postscript", "")
            } else {
                return
            }
            KV.refreshDeviceInfo()
            scanner.visible = false
        }
    }

    header: ToolBarDeviceCenterQml {
        onScanQRCode: scanner.visible = true
    }

    // What the column is for until the first device is added, as the
    // program and script lists say it.
    Text {
        objectName: "emptyHint"
        x: 8
        y: 8
        width: parent.width - 16
        visible: listView.count === 0
        text: TR.noDeviceYet
        wrapMode: Text.WordWrap
        font.pixelSize: 14
        color: "dimgray"
    }

    ListView {
        id: listView
        objectName: "deviceList"
        clip: true
        delegate: PageDeviceItemQml {
            implicitHeight: 50
            implicitWidth: 100
        }
        highlight: Rectangle {
            color: "lightsteelblue"
            radius: 5
        }
    }
}
