import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import CommandVersion 1.0

// The firmware-version bar: one button per entry of the model.
Frame {
    id: root
    property alias t_t: o_o

    CommandVersion {
        id: o_o
        root: root
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Repeater {
            model: o_o.model.length
            CommandVersionItemQml {
                id: item
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: 3
                Component.onCompleted: o_o.addItem(index, item.t_t)
            }
        }
    }
}
