import QtQuick 2.15
import QtQuick.Layouts 1.15

// Two register panels of equal width: the switches and inputs on the left,
// the task start and stop on the right, both on the device objects given.
RowLayout {
    id: root

    property var dv0: null
    property var dv1: null
    property string serialNumber: ""

    spacing: 0

    Loader {
        id: left
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 1
        source: "qrc:/PLC_SingleUi.qml"
    }
    Loader {
        id: right
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 1
        // The tab is given at creation: a page made while shown builds its
        // content at once, on the tab it has then, and a later change would
        // leave it on the switch tab, polling the switches.
        Component.onCompleted: setSource("qrc:/PLC_SingleUi.qml", {"swipeViewCurrentIndex": 1})
    }

    Binding { target: left.item; property: "dv"; value: root.dv0; when: left.status === Loader.Ready }
    Binding { target: left.item; property: "serialNumber"; value: root.serialNumber; when: left.status === Loader.Ready }
    Binding { target: right.item; property: "dv"; value: root.dv1; when: right.status === Loader.Ready }
    Binding { target: right.item; property: "serialNumber"; value: root.serialNumber; when: right.status === Loader.Ready }
}
