import QtQuick 2.12
import O_OListButtonUnderText 1.0

// A list of tool-bar buttons: captions and pictures come from t_t's actions
// and sources.
ListView {
    id: list
    property alias t_t: controller
    property int captionLines: 1

    O_OListButtonUnderText {
        id: controller
        root: list
    }

    model: controller.actions.length
    delegate: O_OButtonUnderTextQml {
        captionLines: list.captionLines
        Component.onCompleted: controller.addButton(index, t_t)
    }
}
