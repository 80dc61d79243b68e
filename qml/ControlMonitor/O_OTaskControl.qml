import QtQuick 2.15
import QtQuick.Layouts 1.15
import O_OTaskControlQmlInterface 1.0

// The start/stop state of the tasks; a click starts a stopped task and
// stops a running one. The 20th cell is task 20 (slot 19 counts as 20).
Rectangle {
    id: root

    Component {
        id: interfaceMaker
        O_OTaskControlQmlInterface {}
    }

    GridLayout {
        anchors.fill: parent
        columns: 4
        rows: 5
        rowSpacing: 0
        columnSpacing: 0
        Repeater {
            model: 20
            delegate: O_OPointCell {
                objectName: "task" + index
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: 6
                index: model.index
                defaultText: TR.task + (index < 10 ? "0" + index : (index === 19 ? "20" : index))
                clickable: true
                kind: 2
                maker: interfaceMaker
                owner: root
            }
        }
    }
}
