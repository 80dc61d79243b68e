import QtQuick 2.15
import QtQuick.Controls 2.15
import CommandVersionItem 1.0
import O_OTextCenterAuto 1.0

// One entry of the firmware-version bar.
Button {
    id: root
    property alias t_t: o_o

    background: Rectangle {
        id: face
    }
    contentItem: O_OTextCenterAuto {
        id: caption
    }

    CommandVersionItem {
        id: o_o
        root: root
        background: face
        text: caption
    }
}
