import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "qrc:/"
import FolderDesigner 1.0
import O_OTextLeftAuto 1.0

// The page designer's folder of page files; its owner reaches the controller
// as t_t.
Flickable {
    id: root
    property var t_t: o_o

    ScrollBar.vertical: ScrollBar {}

    FolderDesigner {
        id: o_o
        root: root
    }

    Repeater {
        model: o_o.sectionSize
        delegate: Item {
            id: item
            property int modelIndex: index

            Button {
                id: button
            }

            ListView {
                id: listView

                Rectangle {
                    anchors.fill: parent
                    color: "darkblue"
                    z: -1
                }

                delegate: FolderItemQml {
                    id: entry
                    Component.onCompleted: o_o.addFileItem(item.modelIndex, index, entry.t_t)
                }
            }

            Component.onCompleted: o_o.addSection(modelIndex, item, button, listView)
        }
    }
}
