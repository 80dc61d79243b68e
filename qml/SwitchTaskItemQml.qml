import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "qrc:/"
import O_OTextCenterAuto 1.0
import SwitchTaskItem 1.0

// One row of the task switcher: the checkable row with its label and the
// "Rn"/"Stp" pair; its owner reaches the controller as t_t.
Button {
    id: button
    property alias t_t: o_o

    padding: 0
    background: Rectangle {
        id: face
        anchors.fill: parent
    }
    contentItem: Item {}

    SwitchTaskItem {
        id: o_o
        root: button
        background: face
        text: label
        run: run.t_t
        stop: stop.t_t
    }

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 0

        O_OTextCenterAuto {
            id: label
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        RowLayout {
            spacing: 0
            Layout.fillHeight: true
            Layout.minimumWidth: row.width / 3
            Layout.maximumWidth: row.width / 3
            O_OButtonCenterTextQml {
                id: run
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            O_OButtonCenterTextQml {
                id: stop
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }
}
