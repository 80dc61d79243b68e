import QtQuick 2.15
import QtQuick.Controls 2.15

// The bottom message window's text. Lines are shown exactly as written: a
// file name, a device reply or a note may hold markup, which must neither be
// rendered nor become a link.
Flickable {
    id: flickable
    flickableDirection: Flickable.VerticalFlick
    clip: true

    function append(theMessage) {
        area.append(theMessage)
        area.cursorPosition = area.length
    }

    function ensureVisible(r) {
        if (contentY >= r.y)
            contentY = r.y
        else if (contentY + height <= r.y + r.height)
            contentY = r.y + r.height - height
    }

    TextArea.flickable: TextArea {
        id: area
        font.pointSize: 15
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        readOnly: true
        selectByMouse: true
        persistentSelection: true
        leftPadding: 6
        rightPadding: 6
        topPadding: 6
        bottomPadding: 6
        background: null
        onCursorRectangleChanged: flickable.ensureVisible(cursorRectangle)

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            onClicked: menu.popup()
            onPressAndHold: menu.popup()
        }

        Menu {
            id: menu
            MenuItem {
                text: qsTr("Copy")
                enabled: area.selectedText.length > 0
                onTriggered: area.copy()
            }
            MenuItem {
                text: qsTr("Cut")
                enabled: area.selectedText.length > 0
                onTriggered: area.cut()
            }
            MenuItem {
                text: qsTr("Paste")
                enabled: area.canPaste
                onTriggered: area.paste()
            }
        }
    }

    ScrollBar.vertical: ScrollBar {}
}
