import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import SwitchControl 1.0

// The output grid: 32 cells that the controller styles, labels Y00 ... Y31
// and, bound to an older PLC device, switches on a click.
Item {
    id: holder
    property alias t_t: switchControl

    SwitchControl {
        id: switchControl
        objectName: "switchControl"
        root: holder
        gridLayout: grid
    }

    GridLayout {
        id: grid
        rowSpacing: 0
        columnSpacing: 0

        Repeater {
            model: 32
            delegate: Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Rectangle {
                    id: cell
                    objectName: "cell" + index
                    anchors.fill: parent
                    anchors.margins: 6
                    Text {
                        id: label
                    }
                    ItemDelegate {
                        id: delegate
                    }
                }
                Component.onCompleted: switchControl.addItem(cell, label, delegate)
            }
        }
    }
}
