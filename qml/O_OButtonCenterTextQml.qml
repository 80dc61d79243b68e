import QtQuick 2.12
import QtQuick.Controls 2.12
import O_OButtonCenterText 1.0
import O_OTextCenterAuto 1.0

// A checkable button with a centred caption on a background coloured by
// its state.
Button {
    id: button
    property alias t_t: controller
    // A caption of three words in a narrow button takes a line for each.
    property alias captionLines: caption.maximumLineCount

    background: Item {}
    // The caption below draws the text, fitted to the button; the style's
    // own label would cut it in capitals.
    contentItem: Item {}
    ToolTip.text: text
    ToolTip.visible: hovered && caption.truncated

    O_OButtonCenterText {
        id: controller
        root: button
        background: face
        text: caption
    }

    Rectangle {
        id: face
    }

    O_OTextCenterAuto {
        id: caption
        text: button.text
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
