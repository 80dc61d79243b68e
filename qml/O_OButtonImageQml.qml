import QtQuick 2.12
import QtQuick.Controls 2.12
import O_OButtonImage2 1.0

// A picture-only button; its user sets t_t.image's source.
ItemDelegate {
    id: button
    property alias t_t: controller

    O_OButtonImage2 {
        id: controller
        root: button
    }
}
