import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import CommandPLC 1.0

// The command palette: 23 buttons in four columns, the version bar below.
ColumnLayout {
    id: root
    spacing: 0
    property alias t_t: o_o

    CommandPLC {
        id: o_o
        root: root
        gridView: grid
        cellWidth: grid.cellWidth
        cellHeight: grid.cellHeight
        commandVersion: versionBar.t_t
    }

    GridView {
        id: grid
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        interactive: false
        reuseItems: false
        cellWidth: width / 4
        cellHeight: height / 6
        model: o_o.names.length
        delegate: Item {
            width: grid.cellWidth
            height: grid.cellHeight
            O_OButtonCenterTextQml {
                id: button
                anchors.fill: parent
                anchors.margins: 2
                // "Read External Hardware" in a quarter of the column.
                captionLines: 3
                Component.onCompleted: o_o.addItem(index, button.t_t)
            }
        }
    }

    CommandVersionQml {
        id: versionBar
        Layout.fillWidth: true
        Layout.preferredHeight: visible ? 50 : 0
    }
}
