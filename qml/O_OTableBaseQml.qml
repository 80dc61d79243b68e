import QtQuick 2.15
import O_OTableView 1.0
import O_OTableBase 1.0

O_OTableView {
    id: root
    property QtObject t_t: tableBase

    O_OTableBase {
        id: tableBase
        root: root
        background: background
    }
    Rectangle {
        id: background
    }
}
