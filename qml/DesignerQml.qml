import QtQuick 2.15
import Designer 1.0

// The page designer's editing screen: the palette on the left, the canvas in
// the middle, the attribute panel on the right.
Item {
    id: designerRoot
    property Designer t_t: designer

    Designer {
        id: designer
        root: designerRoot
        listViewSection: palette.t_t
        attributeItem: attributeArea
        designerDropArea: canvas.t_t
    }

    Row {
        anchors.fill: parent

        O_OListViewSectionQml {
            id: palette
            width: parent.width / 8
            height: parent.height
            itemDelegate: Component {
                DesignerUiItemQml {
                    Component.onCompleted: palette.t_t.addItem(palette.modelIndex, index, this)
                }
            }
        }
        DesignerDropAreaQml {
            id: canvas
            width: parent.width - palette.width - side.width
            height: parent.height
        }
        Column {
            id: side
            width: parent.width / 5
            height: parent.height
            Item {
                width: parent.width
                height: parent.height - attributeArea.height
            }
            Item {
                id: attributeArea
                width: parent.width
                height: 6 * 31
            }
        }
    }
}
