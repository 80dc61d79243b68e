import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "qrc:/"
import PageDesignerToolBar 1.0

// The page designer's tool bar: the file button, then the file and file-open
// lists (with the folder) or the layout and edit lists (with the canvas).
ToolBar {
    id: toolBar
    property alias t_t: o_o
    padding: 0

    PageDesignerToolBar {
        id: o_o
        background: backgroundRect
        fileButton: fileButton.t_t
        listViewOfFile: listOfFile.t_t
        listViewOfFileOpen: listOfFileOpen.t_t
        listViewOfDevice: listOfDevice.t_t
        listViewOfEdit: listOfEdit.t_t
    }

    Rectangle {
        id: backgroundRect

        RowLayout {
            anchors.fill: parent
            spacing: 0

            O_OButtonUnderTextQml {
                id: fileButton
                captionLines: 2
                Layout.fillHeight: true
                Layout.preferredWidth: height
                Rectangle {
                    anchors.right: parent.right
                    width: 1
                    height: parent.height
                    color: "lightgray"
                }
            }
            Item {
                Layout.fillHeight: true
                Layout.fillWidth: true
                Layout.preferredWidth: listOfFile.count * fileButton.width
                visible: listOfFileOpen.visible
                O_OListButtonUnderTextQml {
                    id: listOfFile
                    captionLines: 2
                    anchors.fill: parent
                    anchors.rightMargin: 1
                }
                Rectangle {
                    anchors.right: parent.right
                    width: 1
                    height: parent.height
                    color: "lightgray"
                }
            }
            O_OListButtonUnderTextQml {
                id: listOfFileOpen
                captionLines: 2
                Layout.fillHeight: true
                Layout.fillWidth: true
                Layout.preferredWidth: count * fileButton.width
            }
            Item {
                Layout.fillHeight: true
                Layout.fillWidth: true
                Layout.preferredWidth: listOfDevice.count * fileButton.width
                visible: listOfEdit.visible
                O_OListButtonUnderTextQml {
                    id: listOfDevice
                    captionLines: 2
                    anchors.fill: parent
                    anchors.rightMargin: 1
                }
                Rectangle {
                    anchors.right: parent.right
                    width: 1
                    height: parent.height
                    color: "lightgray"
                }
            }
            O_OListButtonUnderTextQml {
                id: listOfEdit
                captionLines: 2
                Layout.fillHeight: true
                Layout.fillWidth: true
                Layout.preferredWidth: count * fileButton.width
            }
        }
    }
}
