import QtQuick 2.15
import Designer 1.0

// The page designer's editing screen: the canvas in the middle, between the
// places of the palette on the left and the attribute panel on the right.
Item {
    id: designerRoot
    property Designer t_t: designer

    Designer {
        id: designer
        designerDropArea: canvas.t_t
    }

    Row {
        anchors.fill: parent

        Item {
            id: palette
            width: parent.width / 8
            height: parent.height
        }
        DesignerDropAreaQml {
            id: canvas
            width: parent.width - palette.width - side.width
            height: parent.height
        }
        Item {
            id: side
            width: parent.width / 5
            height: parent.height
        }
    }
}
