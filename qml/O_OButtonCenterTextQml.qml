import QtQuick 2.12
import QtQuick.Controls 2.12
import O_OButtonCenterText 1.0
import O_OTextCenterAuto 1.0

// A checkable button with a centred caption on a background coloured by
// its state.
Button {
    id: button
    property alias t_t: controller

    background: Item {}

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
    }
}
