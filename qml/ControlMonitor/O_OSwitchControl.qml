import QtQuick 2.15
import QtQuick.Layouts 1.15
import O_OSwitchControlQmlInterface 1.0

// The 32 switch outputs Y00 ... Y31; a click switches an output.
Rectangle {
    id: root

    Component {
        id: interfaceMaker
        O_OSwitchControlQmlInterface {}
    }

    GridLayout {
        anchors.fill: parent
        columns: 4
        rows: 8
        rowSpacing: 0
        columnSpacing: 0
        Repeater {
            model: 32
            delegate: O_OPointCell {
                objectName: "output" + index
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: 6
                index: model.index
                defaultText: (index < 10 ? "Y0" : "Y") + index
                clickable: true
                kind: 0
                maker: interfaceMaker
                owner: root
            }
        }
    }
}
