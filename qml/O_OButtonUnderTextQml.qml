import QtQuick 2.12
import QtQuick.Controls 2.12
import O_OButtonUnderText 1.0
import O_OTextCenterAuto 1.0

// A tool-bar button: a picture above a caption one fifth of its height
// (one line of the smallest font at least).
ItemDelegate {
    id: button
    property alias t_t: controller
    // A bar of two-word captions gives each a line of its own, as the
    // designers' bars do, instead of cutting them.
    property int captionLines: 1
    // The size the caption is drawn at, for a neighbour that draws its own.
    readonly property int captionPixelSize: caption.fontInfo.pixelSize

    O_OButtonUnderText {
        id: controller
        root: button
        imageItem: pictureArea
        text: caption
    }

    Column {
        anchors.fill: parent
        spacing: 0
        Item {
            id: pictureArea
            width: parent.width
            height: parent.height - caption.height
        }
        // A caption wider than the button at the smallest size is cut
        // with an ellipsis; the whole of it is in the tooltip.
        O_OTextCenterAuto {
            id: caption
            objectName: "caption"
            width: parent.width
            // Not below one line of the smallest caption font: a Chinese
            // line at 10 px is 15 px high.
            height: Math.max(button.height * button.captionLines / 5, 16 * button.captionLines)
            wrapMode: button.captionLines > 1 ? Text.WordWrap : Text.NoWrap
            maximumLineCount: button.captionLines
            elide: Text.ElideRight
        }
    }

    ToolTip.visible: hovered && caption.truncated
    ToolTip.text: caption.text
}
