import QtQuick 2.15
import O_OTableTextCenterItem 1.0
import O_OTextCenterAuto 1.0

Item {
    id: root

    O_OTableTextCenterItem {
        root: root
        modelItem: model
        background: background
        text: text
    }
    Rectangle {
        id: background
        O_OTextCenterAuto {
            id: text
        }
    }
}
