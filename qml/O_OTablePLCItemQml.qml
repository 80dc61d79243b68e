import QtQuick 2.15
import QtQuick.Layouts 1.15
import O_OTablePLCItem 1.0

Item {
    id: root

    O_OTablePLCItem {
        root: root
        modelItem: model
        background: background
        text: text
        clewText: clewText
    }
    Rectangle {
        id: background
        anchors.fill: parent
        RowLayout {
            anchors.fill: parent
            spacing: 0
            Text {
                id: text
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 3
                Layout.rightMargin: 3
            }
            Text {
                id: clewText
                Layout.preferredWidth: contentWidth
                Layout.fillHeight: true
            }
        }
    }
}
