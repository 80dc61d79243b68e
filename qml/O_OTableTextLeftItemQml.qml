import QtQuick 2.15
import O_OTableTextLeftItem 1.0

Item {
    id: root

    O_OTableTextLeftItem {
        root: root
        modelItem: model
        background: background
        text: text
    }
    Rectangle {
        id: background
        Text {
            id: text
        }
    }
}
