import QtQuick 2.15
import O_OTableBaseItem 1.0

Item {
    id: root

    O_OTableBaseItem {
        root: root
        modelItem: model
        background: background
    }
    Rectangle {
        id: background
    }
}
