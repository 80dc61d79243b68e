import QtQuick 2.15
import DesignerDropArea 1.0

// The page designer's canvas: the page is built into uiItem, drops of the
// palette land on the DropArea.
Item {
    id: canvas
    property DesignerDropArea t_t: designerDropArea

    DesignerDropArea {
        id: designerDropArea
        root: canvas
        uiItem: uiItem
        quickDropArea: dropArea
    }
    Item {
        id: uiItem
        anchors.fill: parent
    }
    DropArea {
        id: dropArea
        anchors.fill: parent
    }
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
    }
}
