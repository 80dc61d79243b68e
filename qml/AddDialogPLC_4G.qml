import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/"

// The 4G fields of the older add dialog as a block of their own: the three
// properties and the fields follow each other both ways.
Rectangle {
    id: root
    property string imei
    property string password
    property string postscript

    Repeater {
        id: rows
        model: ["IMEI", TR.password, TR.postscript]
        Item {
            y: index * root.height / 3
            width: root.width
            height: root.height / 3
            Item {
                id: label
                width: parent.width / 5
                height: parent.height
                Text {
                    anchors.centerIn: parent
                    text: modelData
                    font.pixelSize: Math.max(1, label.height / 3)
                }
            }
            O_OTextFieldQml {
                objectName: "field" + index
                x: label.width
                y: 8
                width: parent.width * 4 / 5
                height: parent.height - 16
                placeholderText: index === 1 ? qsTr("If none, don't need to fill in", "无则不用填") : ""
                text: index === 0 ? root.imei : index === 1 ? root.password : root.postscript
                onTextChanged: {
                    if (index === 0) root.imei = text
                    else if (index === 1) root.password = text
                    else root.postscript = text
                }
            }
        }
    }
}
