import QtQuick 2.15
import QtQuick.Controls 2.15

// The devices a PLC operation goes to: a tick marks a pointed device.
Page {
    id: root
    objectName: "pagePointDevice"
    readonly property var devices: dataAdmin.deviceModel

    function cell(row, column) {
        var value = devices ? devices.data(devices.index(row, column)) : undefined
        return value === undefined ? "" : value
    }

    header: O_OToolBarReturn {
        text: TR.pointDevice
        menu: ""
        onReturnPop: plcStackView.pop()
    }

    Label {
        objectName: "emptyNote"
        anchors.centerIn: parent
        width: parent.width * 2 / 3
        visible: list.count === 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.pixelSize: 18
        color: "#606060"
        text: qsTr("No device to point: the device list is empty, and this window cannot register a device.")
    }

    ListView {
        id: list
        objectName: "pointList"
        anchors.fill: parent
        clip: true
        model: dataAdmin.pointDeviceModel
        delegate: ItemDelegate {
            id: entry
            readonly property string imei: root.cell(index, 6)
            property bool pointed: dataAdmin.containsDevice(imei)
            objectName: "point" + index
            width: list.width
            height: list.height / 8
            onClicked: {
                if (pointed)
                    dataAdmin.clearDevice(imei)
                else
                    dataAdmin.pointDevice(imei)
                pointed = dataAdmin.containsDevice(imei)
            }
            Rectangle {
                id: mark
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(parent.height * 0.6, 40)
                height: width
                radius: 10
                color: "#a7aaaa"
                Image {
                    anchors.fill: parent
                    anchors.margins: 4
                    visible: entry.pointed
                    source: "qrc:/QtKorvane/QtKorvane/tick.png"
                }
            }
            Column {
                anchors.left: mark.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Label { width: parent.width; elide: Text.ElideRight; font.pixelSize: 18; text: root.cell(index, 7) }
                Label { width: parent.width; elide: Text.ElideRight; color: "gray"; text: entry.imei }
            }
        }
    }
}
