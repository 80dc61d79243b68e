import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import O_OCenterWindow 1.0
import O_OTextCenterAuto 1.0

Item {
    id: box
    property alias t_t: controller

    O_OCenterWindow {
        id: controller
        text: message
        checkBox: promptAgain
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        O_OTextCenterAuto {
            id: message
            Layout.fillWidth: true
            Layout.fillHeight: true
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.minimumHeight: 50
            Layout.preferredHeight: 50
            Layout.maximumHeight: 50
            spacing: 0

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
            }

            CheckBox {
                id: promptAgain
                Layout.fillWidth: true
                Layout.fillHeight: true
            }

            // Keyed on the list itself, not its length: a new list of the
            // same length must relabel the buttons too.
            Repeater {
                model: controller.names
                delegate: Button {
                    Layout.preferredWidth: 100
                    Layout.minimumWidth: 100
                    Layout.maximumWidth: 100
                    Layout.fillHeight: true
                    Component.onCompleted: controller.addButton(index, this)
                }
            }
        }
    }
}
