import QtQuick 2.15
import QtQuick.Controls 2.15
import CommandVersionItem 1.0
import O_OTextCenterAuto 1.0

// One entry of the firmware-version bar.
Button {
    id: root
    property alias t_t: o_o

    // The bar shares its width out evenly. The caption fits its margins and
    // size to the width it is given, so its width cannot size the button too:
    // the layout would measure the button anew with every width it hands out.
    implicitWidth: leftPadding + rightPadding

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
