import QtQuick 2.15
import QtQuick.Controls 2.15

// The bottom message window's text. Lines are shown exactly as written: a
// file name, a device reply or a note may hold markup, which must neither be
// rendered nor become a link.
//
// A new line scrolls into view unless the user has scrolled up to read;
// then the view stays where it is and a marker says that new lines wait
// below (a click on it goes down to them). Where the owner caps the text,
// the lines dropped at the top do not move what the reader looks at.
Flickable {
    id: flickable
    flickableDirection: Flickable.VerticalFlick
    clip: true

    // The view shows the last line: new lines follow it into view.
    property bool following: true
    // Lines arrived while the user read further up.
    property bool newLinesBelow: false
    // Our own moves of the view, which are no user's scrolling.
    property bool moving: false

    // A function, not a binding: read in onContentYChanged, a binding on
    // contentY could still hold its value from before the change.
    function atEnd() {
        return contentHeight <= height || contentY >= contentHeight - height - 2
    }

    function scrollToEnd() {
        moving = true
        contentY = Math.max(0, contentHeight - height)
        moving = false
        following = true
        newLinesBelow = false
    }

    function append(theMessage) {
        var follow = following
        // The text at the top of the view, kept in place when the cap drops
        // lines above it.
        var lengthBefore = area.length
        var viewY = contentY
        var topPosition = area.positionAt(0, viewY)
        var topOffset = area.positionToRectangle(topPosition).y - viewY
        // The text area brings its cursor into view as the text changes;
        // where the user clicked once is no reason to move the view.
        moving = true
        area.append(theMessage)
        if (follow) {
            moving = false
            scrollToEnd()
            return
        }
        var added = theMessage.length + (lengthBefore > 0 ? 1 : 0)
        var dropped = lengthBefore + added - area.length
        if (dropped > 0) {
            var kept = topPosition - dropped
            viewY = kept > 0 ? Math.max(0, area.positionToRectangle(kept).y - topOffset) : 0
        }
        contentY = viewY
        moving = false
        // Lines that fit in the view wait nowhere.
        newLinesBelow = !atEnd()
        if (!newLinesBelow)
            following = true
    }

    onContentYChanged: {
        // A window not laid out yet has no height: every line would seem
        // below the view.
        if (moving || height <= 0)
            return
        following = atEnd()
        if (following)
            newLinesBelow = false
    }
    onContentHeightChanged: if (following && !moving) scrollToEnd()
    onHeightChanged: if (following) scrollToEnd()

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

    // Over the view, not in the scrolled content.
    Button {
        id: newLinesMarker
        objectName: "newLinesMarker"
        parent: flickable
        visible: flickable.newLinesBelow
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        text: qsTr("New lines below")
        // The word as written, not the style's capitals.
        font.capitalization: Font.MixedCase
        onClicked: flickable.scrollToEnd()
    }
}
