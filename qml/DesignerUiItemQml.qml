import QtQuick 2.15
import QtQuick.Controls 2.15
import O_OListViewSectionItem 1.0
import O_OTextLeftAuto 1.0
import DesignerUiItem 1.0

// One palette entry: a thumbnail and the element's name; dragging it drops
// the element on the canvas.
O_OListViewSectionItem {
    id: entry
    property DesignerUiItem t_t: controller

    DesignerUiItem {
        id: controller
        root: entry
        imageItem: imageArea
        text: name
        mouseArea: mouse
        dragItem: dragged
    }

    ItemDelegate {
        id: delegate
        anchors.fill: parent
        // A name longer than the palette is elided; the whole name shows here.
        ToolTip.visible: hovered && name.truncated
        ToolTip.text: name.text
        Item {
            id: dragged
            width: parent.width
            height: parent.height
            Drag.dragType: Drag.None
            Item {
                id: imageArea
                x: 4
                y: 4
                height: parent.height - 8
                width: height
            }
            O_OTextLeftAuto {
                id: name
                x: imageArea.x + imageArea.width + 6
                y: 0
                width: parent.width - x
                height: parent.height
                // One modest size for every name, however short.
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            MouseArea {
                id: mouse
            }
        }
    }
}
