import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "qrc:/"
import O_OTextCenterAuto 1.0
import SwitchTask 1.0

// The task switcher: the header with the title and the "Def"/"Wrk" pair
// over the list of task rows; its owner reaches the controller as t_t.
ColumnLayout {
    id: root
    property alias t_t: o_o
    Keys.enabled: true

    SwitchTask {
        id: o_o
        root: root
        header: header
        headerText: headerText
        listView: listView
        mouseArea: mouseArea
        defaultB: defaultB.t_t
        workingB: workingB.t_t
    }

    Rectangle {
        id: header
        Layout.fillWidth: true
        Layout.minimumHeight: 30
        Layout.maximumHeight: 30

        RowLayout {
            anchors.fill: parent
            spacing: 0
            O_OTextCenterAuto {
                id: headerText
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            RowLayout {
                spacing: 0
                Layout.fillHeight: true
                // Half the header: in a third, "Def" and "Wrk" were cut.
                Layout.minimumWidth: header.width / 2
                Layout.maximumWidth: header.width / 2
                O_OButtonCenterTextQml {
                    id: defaultB
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
                O_OButtonCenterTextQml {
                    id: workingB
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
            }
        }
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        ListView {
            id: listView
            clip: true
            delegate: SwitchTaskItemQml {
                Component.onCompleted: o_o.addItem(index, t_t)
            }
        }
        MouseArea {
            id: mouseArea
        }
    }
}
