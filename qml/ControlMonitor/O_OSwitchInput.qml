import QtQuick 2.15
import QtQuick.Layouts 1.15
import O_OSwitchInputQmlInterface 1.0

// The 32 switch inputs X00 ... X31; they are only watched.
Rectangle {
    id: root

    Component {
        id: interfaceMaker
        O_OSwitchInputQmlInterface {}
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
                objectName: "input" + index
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: 6
                index: model.index
                defaultText: (index < 10 ? "X0" : "X") + index
                kind: 1
                maker: interfaceMaker
                owner: root
            }
        }
    }
}
