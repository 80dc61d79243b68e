import QtQuick 2.15
import QtQuick.Controls 2.15

// A tool button with its label under the icon. Long labels are drawn with
// "D" for their first "Down" so that they fit the narrow button; a row
// widens the button to captionWordsWidth, so that no word is cut.
ToolButton {
    id: root
    property string iconSource: ""
    property string textName: ""
    property string iconColor: "transparent"
    property string textColor: "#287FC7"
    // What a click does, the label's untranslated word: the label itself is
    // shown in the UI's language.
    property string code: ""
    readonly property string drawnText: textName.replace("Down", "D")
    property alias label: label
    // The widest part of the label a line cannot break (a word, or one
    // Chinese character) at the label's size, with a margin each side:
    // "Connection" is wider than a square button.
    readonly property real captionWordsWidth: Math.ceil(words.contentWidth) + 4

    // Fixed, so that icon and padding may follow the size the layout gives.
    implicitWidth: 64
    implicitHeight: 64
    antialiasing: true
    display: AbstractButton.IconOnly
    icon.source: iconSource
    icon.color: enabled ? iconColor : "gray"
    icon.width: height / 2
    icon.height: height / 2
    bottomPadding: height / 3
    ToolTip.visible: hovered && label.truncated
    ToolTip.text: textName

    Text {
        id: label
        objectName: "label"
        width: root.width
        // A two-line label stays inside the button.
        y: Math.min(root.height * 7 / 8 - height / 2, root.height - height)
        horizontalAlignment: Text.AlignHCenter
        // Whole words on at most two lines, never broken or cut.
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        // From the height: a button widened to its words keeps the size of
        // its square neighbours.
        font.pixelSize: Math.max(1, root.height / 6)
        color: root.textColor
        text: root.drawnText
    }

    // Laid out as narrow as it goes, each line holds what cannot be broken.
    Text {
        id: words
        visible: false
        width: 1
        wrapMode: Text.WordWrap
        font: label.font
        text: root.drawnText
    }
}
