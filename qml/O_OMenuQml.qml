import QtQuick 2.12
import QtQuick.Controls 2.12
import O_OMenu 1.0

Menu {
    id: menu
    property alias t_t: controller

    O_OMenu {
        id: controller
        root: menu
    }

    Repeater {
        model: controller.contentModel.length
        delegate: MenuItem {
            Component.onCompleted: controller.addItem(index, this)
        }
    }
}
