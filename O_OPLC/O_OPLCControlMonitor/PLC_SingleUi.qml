import QtQuick 2.15

// The register monitor page of the PLC page. Its register panels poll and
// write through dv, the QML front of the controller's Modbus master; the
// content exists only while the page is visible, so a hidden page polls
// nothing.
Item {
    id: root
    property var dv: null
    property string serialNumber: ""
    property int swipeViewCurrentIndex: 0

    Loader {
        id: content
        anchors.fill: parent
        active: root.visible
    }
}
